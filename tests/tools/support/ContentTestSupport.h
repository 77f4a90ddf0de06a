#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "content/ContentBuilder.h"
#include "store/Database.h"
#include "store/KeyFile.h"

// Copies tests/tools/fixtures/content (or another folder) into dest; false on failure.
bool CopyTree(const QString& from, const QString& dest);
QString FixtureContentDir();
// A few lines of Unihan's readings (plain text) for the builds of the tests.
QString FixtureUnihan();

// Runs the builder with two encoder threads.
BuildResult BuildContent(const QString& contentDir, const QString& outDir, const QString& cacheDir,
                         bool force = false);

// All rows of one table of an enciphered database (or a plain one when password is empty).
struct TableRows {
    bool ok = false;
    QString error;
    QStringList columns;
    QVector<QVariantMap> rows;
};
TableRows ReadTable(const QString& path, const QByteArray& password, const QString& table);

// Decodes an MP3 or WAV file image with the audio engine's reader: sample frames, 0 when undecodable.
qint64 DecodedFrames(const QByteArray& bytes, int kind, int* rate = nullptr, int* channels = nullptr);

// Appends or replaces text in a file (for edits of a fixture copy).
bool WriteText(const QString& path, const QString& text);
QString ReadText(const QString& path);
