/*
 * Builds a small app folder in a temporary directory: the key file, the user database, the
 * catalogue and one word book. The constructor only prepares the paths, the settings and the data
 * folder; build() writes the databases and has to succeed before a test opens them. One
 * ContentWriter makes all three databases in turn, and a single flag carries the first failure
 * past the remaining steps. Keys, texts and sounds are fixed, so tests can name exact entries.
 */
#include "support/UserLibFixture.h"

#include <QDir>
#include <QFile>

#include "store/Catalogue.h"
#include "store/ContentWriter.h"

namespace {
StoreKeys fixtureKeys() {
    StoreKeys k;
    k.dbPassword = QByteArray::fromHex("a1bffb08c0beebc8e35418727932fc267e3d62d26239496ddbe7a2b8670d8ac0");
    k.cuPassword = QByteArray::fromHex("0f1ea523e31d01c0254141b42fe3715125d047544f0ceb58c39d1500dff5a33a");
    k.wordKey = QByteArray("userlib-word-key");
    k.sentenceKey = QByteArray("userlib-sentence-key");
    return k;
}

// A xorshift generator: the same seed gives the same bytes, so sounds differ from each other but
// not from run to run. The state must not be zero, or every byte would be zero; that would take
// seed 1831433054 (2^32 - 2463534242), far from the small seeds used here.
QByteArray noise(int seed, int size) {
    QByteArray b(size, '\0');
    quint32 x = 2463534242u + quint32(seed);
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x & 0xff);
    }
    return b;
}
} // namespace

// The initialisers rely on the member order in the header: dir comes first because paths and
// settings are made from its path.
UserLibFixture::UserLibFixture()
    : paths(dir.path()), keys(fixtureKeys()),
      settings(std::make_unique<Settings>(dir.filePath(QStringLiteral("Config.ini")))) {
    QDir(dir.path()).mkpath(QStringLiteral("data"));
}

// A file that can't be opened and an empty one both give an empty array, so a comparison of two
// missing files would succeed.
QByteArray UserLibFixture::readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as failure. Missing parent folders are not created; the open fails instead.
bool UserLibFixture::writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool UserLibFixture::build(QString* error) {
    if (!WriteKeys(paths.dataDir(), keys)) {
        if (error)
            *error = QStringLiteral("keys");
        return false;
    }
    const auto W = CatalogueKind::Word;
    const auto S = CatalogueKind::Sentence;
    ContentWriter w(keys);
    // From here on each step runs only while ok is true, so the first failure skips the later
    // ones.
    bool ok = w.createUserDb(userFile());
    ok = ok && w.addUserUnit(W, QStringLiteral("Reise")) && w.addUserUnit(W, QStringLiteral("Küche")) &&
         w.addUserLesson(W, QStringLiteral("Reise"), QStringLiteral("Reise第1组")) &&
         w.addUserLesson(W, QStringLiteral("Reise"), QStringLiteral("ReiseAm Bahnhof")) &&
         w.addUserLesson(W, QStringLiteral("Küche"), QStringLiteral("Küche第1组")) &&
         w.addUserUnit(S, QStringLiteral("Alltag")) &&
         w.addUserLesson(S, QStringLiteral("Alltag"), QStringLiteral("Alltag第1组"));
    const QString reise1 = QStringLiteral("Reise第1组");
    struct Row {
        const char *word, *pos, *meaning;
    };
    const Row rows[] = {
        {"der Koffer", "名", "箱子"}, {"die Fahrkarte", "名", "车票"}, {"abfahren", "动", "出发"}};
    // Each word takes two seeds, one per sound: der Koffer 1 and 2, die Fahrkarte 3 and 4,
    // abfahren 5 and 6. The three words bring 3 * (24000 + 16000) = 120000 bytes of sound, which
    // keeps the file well above the size the damage tests need.
    int seed = 1;
    for (const Row& r : rows)
        ok = ok && w.addUserWord({QString::fromUtf8(r.word),
                                  {},
                                  QString::fromUtf8(r.pos),
                                  QString::fromUtf8(r.meaning),
                                  noise(seed++, 24000),
                                  noise(seed++, 16000),
                                  reise1,
                                  QStringLiteral("Reise"),
                                  {}});
    // The entries added here have no sounds, in contrast to the three words above.
    ok = ok &&
         w.addUserWord({QStringLiteral("der Bahnsteig"),
                        {},
                        QStringLiteral("名"),
                        QStringLiteral("站台"),
                        {},
                        {},
                        QStringLiteral("ReiseAm Bahnhof"),
                        QStringLiteral("Reise"),
                        {}}) &&
         w.addUserSentence({QStringLiteral("Wo ist der Bahnhof?"),
                            QStringLiteral("火车站在哪里？"),
                            {},
                            {},
                            QStringLiteral("Alltag第1组"),
                            QStringLiteral("Alltag"),
                            {}}) &&
         w.addUserSentence({QStringLiteral("Ich hätte gern einen Kaffee."),
                            QStringLiteral("我想要一杯咖啡。"),
                            {},
                            {},
                            QStringLiteral("Alltag第1组"),
                            QStringLiteral("Alltag"),
                            {}});

    // The catalogue: one content word book and the user's two books.
    ok = ok && w.createMenuDb(data(QStringLiteral("m_Data.dat"))) &&
         w.addBook(W, QStringLiteral("Grundwortschatz"), QStringLiteral("Words01.dat")) &&
         w.addBook(W, UserWordBook(), QStringLiteral("u_Data.dat")) &&
         w.addUnit(W, QStringLiteral("Grundwortschatz"), QStringLiteral("U1")) &&
         w.addLesson(W, QStringLiteral("U1"), QStringLiteral("L1")) &&
         w.addBook(S, UserSentenceBook(), QStringLiteral("u_Data.dat"));

    ok = ok && w.createWordBookDb(data(QStringLiteral("Words01.dat"))) &&
         w.addWord({QStringLiteral("der Tisch"),
                    QStringLiteral("[tɪʃ]"),
                    QStringLiteral("名"),
                    QStringLiteral("桌子"),
                    noise(99, 4000),
                    {},
                    QStringLiteral("L1"),
                    QStringLiteral("U1"),
                    QStringLiteral("Grundwortschatz")});
    // finish() stands on the left so that it runs even when an earlier step has failed; the other
    // way round, && would skip it.
    ok = w.finish() && ok;
    if (!ok && error)
        *error = w.lastError();
    return ok;
}
