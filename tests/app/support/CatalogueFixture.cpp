/*
 * Writes a small vocabulary catalogue to disk so that tests can run the real store against it. The
 * keys are stored first, then one ContentWriter using the same keys fills the menu database, a
 * word book, a sentence book, the user library and the temp database in turn. Each stage runs only
 * if the one before succeeded, and the first error text is kept. A short silent sound file
 * finishes the folder.
 */
#include "support/CatalogueFixture.h"

#include "store/ContentWriter.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

// The hex strings of 64 digits each decode to 32 bytes. Words and sentences get different keys, so
// mixing up the two ciphers would show in a test.
StoreKeys AppTestKeys() {
    StoreKeys k;
    k.dbPassword = QByteArray::fromHex("a1bffb08c0beebc8e35418727932fc267e3d62d26239496ddbe7a2b8670d8ac0");
    k.cuPassword = QByteArray::fromHex("0f1ea523e31d01c0254141b42fe3715125d047544f0ceb58c39d1500dff5a33a");
    k.wordKey = QByteArray("app-test-word-k");
    k.sentenceKey = QByteArray("app-test-sent-k");
    return k;
}

QByteArray TinyWav(int ms) {
    // A frame is two 16-bit channels, 4 bytes. The default 50 ms gives 44100 * 50 / 1000 = 2205
    // frames and 8820 bytes.
    const int rate = 44100, frames = rate * ms / 1000, bytes = frames * 4;
    QByteArray w("RIFF", 4);
    auto u32 = [&](quint32 v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own 8-byte header: 36 + 8820 = 8856 for a file of 8864 bytes.
    u32(36 + bytes);
    w.append("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    w.append("data", 4);
    u32(bytes);
    w.append(QByteArray(bytes, '\0'));
    return w;
}

// error must point to an empty string, because text already in it would hide the writer's message.
// A failure to write ok.wav returns false without setting it.
bool BuildCatalogueFixture(const QString& home, QString* error) {
    const QString data = home + QStringLiteral("/data");
    QDir().mkpath(data);
    const StoreKeys keys = AppTestKeys();
    if (!WriteKeys(data, keys)) {
        *error = QStringLiteral("keys");
        return false;
    }
    const QString wb = QStringLiteral("德语基础词汇"), wu = QStringLiteral("德语基础词汇一");
    const QString l1 = QStringLiteral("德语基础词汇一第1组"), l2 = QStringLiteral("德语基础词汇一第2组");
    const QString tb = QStringLiteral("旅游德语"), tu = QStringLiteral("旅游德语一"),
                  tl = QStringLiteral("旅游德语一第1组");
    const QString sb = QStringLiteral("德语900句"), su = QStringLiteral("德语900句-问候与告别"),
                  sl = QStringLiteral("德语900句-问候与告别(句型)");
    ContentWriter w(keys);
    auto ok = [&](bool b) {
        if (!b && error->isEmpty())
            *error = w.lastError();
        return b;
    };
    // Parents are added before their children, which refer to them by name. Travel.dat is listed
    // here but never created, which the missing-database test depends on.
    bool good =
        ok(w.createMenuDb(data + "/m_Data.dat")) && ok(w.addBook(CatalogueKind::Word, wb, "Words01.dat")) &&
        ok(w.addBook(CatalogueKind::Word, tb, "Travel.dat")) &&
        ok(w.addBook(CatalogueKind::Word, QStringLiteral("用户词库"), "u_Data.dat")) &&
        ok(w.addUnit(CatalogueKind::Word, wb, wu)) && ok(w.addLesson(CatalogueKind::Word, wu, l1)) &&
        ok(w.addLesson(CatalogueKind::Word, wu, l2)) && ok(w.addUnit(CatalogueKind::Word, tb, tu)) &&
        ok(w.addLesson(CatalogueKind::Word, tu, tl)) &&
        ok(w.addBook(CatalogueKind::Sentence, sb, "Sent01.dat")) &&
        ok(w.addBook(CatalogueKind::Sentence, QStringLiteral("用户句子"), "u_Data.dat")) &&
        ok(w.addUnit(CatalogueKind::Sentence, sb, su)) && ok(w.addLesson(CatalogueKind::Sentence, su, sl));
    // Two words go to the first lesson and one to the second. The desktop session test expects
    // exactly two stored rows for the first lesson.
    good = good && ok(w.createWordBookDb(data + "/Words01.dat")) &&
           ok(w.addWord({QStringLiteral("der Tisch"),
                         QStringLiteral("[tɪʃ]"),
                         QStringLiteral("n."),
                         QStringLiteral("桌子"),
                         {},
                         {},
                         l1,
                         wu,
                         wb})) &&
           ok(w.addWord({QStringLiteral("die Straße"),
                         QStringLiteral("[ˈʃtʁaːsə]"),
                         QStringLiteral("n."),
                         QStringLiteral("街道"),
                         {},
                         {},
                         l1,
                         wu,
                         wb})) &&
           ok(w.addWord({QStringLiteral("schön"),
                         QStringLiteral("[ʃøːn]"),
                         QStringLiteral("adj."),
                         QStringLiteral("美丽的"),
                         {},
                         {},
                         l2,
                         wu,
                         wb}));
    good = good && ok(w.createSentenceBookDb(data + "/Sent01.dat")) &&
           ok(w.addSentence({QStringLiteral("Guten Tag!"), QStringLiteral("你好！"), {}, {}, sl, su, sb}));
    good =
        good && ok(w.createUserDb(data + "/u_Data.dat")) &&
        ok(w.addUserUnit(CatalogueKind::Word, QStringLiteral("我的单词"))) &&
        ok(w.addUserLesson(CatalogueKind::Word, QStringLiteral("我的单词"),
                           QStringLiteral("我的单词第1组"))) &&
        ok(w.addUserLesson(CatalogueKind::Word, QStringLiteral("我的单词"), QStringLiteral("我的单词第2组")));
    good = good && ok(w.createTempDb(data + "/TempDB.dat"));
    // The writer is finished only after the last database is filled, and not at all if a step
    // failed.
    good = good && ok(w.finish());
    QFile okWav(home + QStringLiteral("/ok.wav"));
    good = good && okWav.open(QIODevice::WriteOnly) && okWav.write(TinyWav()) > 0;
    return good;
}
