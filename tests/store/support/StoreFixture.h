#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "core/AppPaths.h"
#include "store/ContentWriter.h"
#include "store/KeyFile.h"

// Keys made for the tests (never the shipped ones).
StoreKeys TestKeys();

// A fresh app folder with data/Keys.ini and the small catalogue below, written
// through ContentWriter:
//   words: "Grundwortschatz" (Words01.dat), "Reise's Wörter" (Words02.dat), "用户词库" (u_Data.dat)
//     Grundwortschatz: units "G-Eins" (lessons "G-Eins L1" (3 words), "G-Eins L2" (1 word)),
//                      "G-Zwei" (lesson "G-Zwei L1" (0 words))
//     Reise's Wörter: unit "Reise's Einheit" (lesson "Reise's Lektion" (2 words))
//     user: units "U1" (lessons "U1第1组", "U1第2组"), "U2" (lesson "U2第1组")
//   sentences: "Sätze" (Sent01.dat), "Fehlt" (Missing.dat, file not written), "用户句子" (u_Data.dat)
struct StoreFixture {
    QTemporaryDir dir;
    AppPaths paths;
    StoreKeys keys;

    StoreFixture();
    bool build(QString* error = nullptr);
    QString data(const QString& name) const { return paths.dataDir() + QLatin1Char('/') + name; }
    static QByteArray sound(int seed, int size = 64); // stand-in MP3 bytes
};
