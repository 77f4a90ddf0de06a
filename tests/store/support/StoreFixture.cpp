/*
 * Writes a small, complete word and sentence library into a temporary folder for the store tests
 * to read, switch between and damage. The constructor prepares the folder, and build() then stores
 * the keys and hands the same keys to one ContentWriter, which creates the catalogue, the book
 * files, the user database and the temp database in turn. Entries follow the creation of the
 * database they belong to, so the order of the blocks matters. One success flag runs through all
 * of them, and the first failure skips the writing that is left.
 */
#include "support/StoreFixture.h"

#include <QDir>

// Fixed values, so a separate call yields equal keys. Both passwords are 32 bytes long, while the
// two text keys differ in length (16 and 17 bytes).
StoreKeys TestKeys() {
    StoreKeys k;
    k.dbPassword = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    k.cuPassword = QByteArray::fromHex("f0eccde29bb57041433899aaabb8c8da828d3c2695a5ccd1f5edf6d60a49347a");
    k.wordKey = QByteArray("test-word-key-16");
    k.sentenceKey = QByteArray("test-sentence-key");
    return k;
}

// Relies on the members' declaration order: dir is created first, and paths is then derived from
// it. The data folder has to exist before build() writes into it.
StoreFixture::StoreFixture() : paths(dir.path()), keys(TestKeys()) {
    QDir(dir.path()).mkpath(QStringLiteral("data"));
}

QByteArray StoreFixture::sound(int seed, int size) {
    QByteArray b(size, '\0');
    // Gives repeatable bytes that tell recordings apart: seed 1 starts 31, 38, 45 and seed 2
    // starts 62, 69, 76. As 31 is odd, seeds less than 256 apart always differ in their first
    // byte.
    for (int i = 0; i < size; ++i)
        b[i] = char((seed * 31 + i * 7) & 0xff);
    return b;
}

bool StoreFixture::build(QString* error) {
    // The writer does not exist yet, so this failure has a fixed text of its own instead of
    // lastError(). The error pointer may be null here and at the end.
    if (!WriteKeys(paths.dataDir(), keys)) {
        if (error)
            *error = QStringLiteral("keys");
        return false;
    }
    ContentWriter w(keys);
    bool ok = w.createMenuDb(data(QStringLiteral("m_Data.dat")));
    const auto W = CatalogueKind::Word;
    const auto S = CatalogueKind::Sentence;
    // The order of the calls shows in the menus: tests expect the books numbered 1, 2, 3 as added
    // here, with the user's book last. Units name their book and lessons name their unit. The
    // apostrophes in one branch exercise quoting in queries.
    ok = ok && w.addBook(W, QStringLiteral("Grundwortschatz"), QStringLiteral("Words01.dat")) &&
         w.addBook(W, QStringLiteral("Reise's Wörter"), QStringLiteral("Words02.dat")) &&
         w.addBook(W, UserWordBook(), QStringLiteral("u_Data.dat")) &&
         w.addUnit(W, QStringLiteral("Grundwortschatz"), QStringLiteral("G-Eins")) &&
         w.addUnit(W, QStringLiteral("Grundwortschatz"), QStringLiteral("G-Zwei")) &&
         w.addUnit(W, QStringLiteral("Reise's Wörter"), QStringLiteral("Reise's Einheit")) &&
         w.addLesson(W, QStringLiteral("G-Eins"), QStringLiteral("G-Eins L1")) &&
         w.addLesson(W, QStringLiteral("G-Eins"), QStringLiteral("G-Eins L2")) &&
         w.addLesson(W, QStringLiteral("G-Zwei"), QStringLiteral("G-Zwei L1")) &&
         w.addLesson(W, QStringLiteral("Reise's Einheit"), QStringLiteral("Reise's Lektion")) &&
         w.addBook(S, QStringLiteral("Sätze"), QStringLiteral("Sent01.dat")) &&
         w.addBook(S, QStringLiteral("Fehlt"), QStringLiteral("Missing.dat")) &&
         w.addBook(S, UserSentenceBook(), QStringLiteral("u_Data.dat")) &&
         w.addUnit(S, QStringLiteral("Sätze"), QStringLiteral("S-Eins")) &&
         w.addLesson(S, QStringLiteral("S-Eins"), QStringLiteral("S-Eins L1"));

    ok = ok && w.createWordBookDb(data(QStringLiteral("Words01.dat")));
    const QString b1 = QStringLiteral("Grundwortschatz");
    // Three words go into "G-Eins L1" and one into "G-Eins L2"; "G-Zwei L1" gets none. "die
    // Straße" has no second recording, and only two of the words carry the closing note.
    ok = ok &&
         w.addWord({QStringLiteral("der Tisch"), QStringLiteral("[tɪʃ]"), QStringLiteral("名"),
                    QStringLiteral("桌子"), sound(1), sound(2), QStringLiteral("G-Eins L1"),
                    QStringLiteral("G-Eins"), b1, QStringLiteral("复数：die Tische")}) &&
         w.addWord({QStringLiteral("die Straße"),
                    QStringLiteral("[ˈʃtʁaːsə]"),
                    QStringLiteral("名"),
                    QStringLiteral("街道"),
                    sound(3),
                    {},
                    QStringLiteral("G-Eins L1"),
                    QStringLiteral("G-Eins"),
                    b1}) &&
         w.addWord({QStringLiteral("schön"), QStringLiteral("[ʃøːn]"), QStringLiteral("形"),
                    QStringLiteral("美丽的"), sound(5), sound(6), QStringLiteral("G-Eins L1"),
                    QStringLiteral("G-Eins"), b1}) &&
         w.addWord({QStringLiteral("gehen"), QStringLiteral("[ˈɡeːən]"), QStringLiteral("动"),
                    QStringLiteral("去；走"), sound(7), sound(8), QStringLiteral("G-Eins L2"),
                    QStringLiteral("G-Eins"), b1, QStringLiteral("gehen – ging – ist gegangen")});

    ok = ok && w.createWordBookDb(data(QStringLiteral("Words02.dat")));
    const QString b2 = QStringLiteral("Reise's Wörter");
    // Both words share one lesson, so filling a work table from it must give 2 rows.
    ok = ok &&
         w.addWord({QStringLiteral("der Bahnhof"), QStringLiteral("[ˈbaːnhoːf]"), QStringLiteral("名"),
                    QStringLiteral("火车站"), sound(9), sound(10), QStringLiteral("Reise's Lektion"),
                    QStringLiteral("Reise's Einheit"), b2}) &&
         w.addWord({QStringLiteral("das Café"), QStringLiteral("[kaˈfeː]"), QStringLiteral("名"),
                    QStringLiteral("咖啡馆"), sound(11), sound(12), QStringLiteral("Reise's Lektion"),
                    QStringLiteral("Reise's Einheit"), b2});

    ok = ok && w.createSentenceBookDb(data(QStringLiteral("Sent01.dat")));
    // Sentences are placed by lesson alone here; the last two fields stay empty.
    ok = ok &&
         w.addSentence({QStringLiteral("Guten Morgen!"),
                        QStringLiteral("早上好！"),
                        sound(13),
                        sound(14),
                        QStringLiteral("S-Eins L1"),
                        {},
                        {}}) &&
         w.addSentence({QStringLiteral("Wie geht's?"),
                        QStringLiteral("你好吗？"),
                        sound(15),
                        {},
                        QStringLiteral("S-Eins L1"),
                        {},
                        {}});

    ok = ok && w.createUserDb(data(QStringLiteral("u_Data.dat")));
    // One database holds the user's word and sentence units. "U1第1组" gets the single word, without
    // recordings or a book name, and "U1第2组" stays empty, so a lookup can be tried both ways.
    ok = ok && w.addUserUnit(W, QStringLiteral("U1")) && w.addUserUnit(W, QStringLiteral("U2")) &&
         w.addUserLesson(W, QStringLiteral("U1"), QStringLiteral("U1第1组")) &&
         w.addUserLesson(W, QStringLiteral("U1"), QStringLiteral("U1第2组")) &&
         w.addUserLesson(W, QStringLiteral("U2"), QStringLiteral("U2第1组")) &&
         w.addUserWord({QStringLiteral("der Löffel"),
                        QStringLiteral("[ˈlœfl̩]"),
                        QStringLiteral("名"),
                        QStringLiteral("勺子"),
                        {},
                        {},
                        QStringLiteral("U1第1组"),
                        QStringLiteral("U1"),
                        {}}) &&
         w.addUserUnit(S, QStringLiteral("SU1")) &&
         w.addUserLesson(S, QStringLiteral("SU1"), QStringLiteral("SU1第1组"));

    ok = ok && w.createTempDb(data(QStringLiteral("TempDB.dat")));
    // finish() stands on the left so that it also runs after a failure; the other way round, &&
    // would skip it.
    ok = w.finish() && ok;
    if (!ok && error)
        *error = w.lastError();
    return ok;
}
