#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/AppPaths.h"
#include "core/Settings.h"
#include "store/KeyFile.h"

// A fresh app folder for the user-library tests: data/Keys.ini, Config.ini and
// data/u_Data.dat written through the content writer with
//   words:     "Reise" ("Reise第1组" 3 words with sounds, "ReiseAm Bahnhof" 1 word), "Küche" ("Küche第1组")
//   sentences: "Alltag" ("Alltag第1组" 2 sentences)
// a word book data/Words01.dat (not a user database) and the catalogue data/m_Data.dat
// listing "Grundwortschatz" (unit "U1", lesson "L1") and "用户词库" (words), "用户句子" (sentences).
struct UserLibFixture {
    QTemporaryDir dir;
    AppPaths paths;
    StoreKeys keys;
    std::unique_ptr<Settings> settings;

    UserLibFixture();
    bool build(QString* error = nullptr);
    QString data(const QString& name) const { return paths.dataDir() + QLatin1Char('/') + name; }
    QString userFile() const { return data(QStringLiteral("u_Data.dat")); }
    static QByteArray readAll(const QString& path);
    static bool writeAll(const QString& path, const QByteArray& bytes);
};
