#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <memory>

#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"

#include "core/Settings.h"

// A word book (lessons "L5": five words, "L0": none; the third word has no part of
// speech, the fifth no meaning) and a sentence book (lesson "S3": three sentences) in
// a fresh folder, with a settings file. Sounds are stand-in bytes the player cannot
// decode, so every voicing reports its end at once.
struct LessonFixture {
    QTemporaryDir dir;
    StoreKeys keys;
    std::unique_ptr<CipherSet> ciphers;
    std::unique_ptr<Database> wordBook, sentenceBook;
    std::unique_ptr<Settings> settings;

    bool build(QString* error);
    static const QStringList& words();     // DanCi of L5, in stored order
    static const QStringList& sentences(); // JuZi of S3
};

// Headless Qt and SDL for the tests of this folder.
void SetupLessonEnvironment();
