// A group of files (an MP3 and its lyric file) replaced together: a failure at any
// rename leaves every final as it was, a crash half-way is settled the next time.
#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The rename that fails at its n-th call (1-based) with EIO; 0 never fails.
int g_failAt = 0;
int g_calls = 0;
int countingRename(const char* from, const char* to) {
    if (++g_calls == g_failAt)
        return EIO;
    return std::rename(from, to) == 0 ? 0 : errno;
}

} // namespace

class TestFileGroup : public QObject {
    Q_OBJECT
private slots:
    void failureAtEveryRenameKeepsTheOldPair_data();
    void failureAtEveryRenameKeepsTheOldPair();
    void replacesAndRemoves();
    void crashHalfWayIsSettled_data();
    void crashHalfWayIsSettled();

private:
    QTemporaryDir m_dir;
};

void TestFileGroup::failureAtEveryRenameKeepsTheOldPair_data() {
    QTest::addColumn<int>("failAt");
    QTest::addColumn<bool>("oldLrc");
    // With both old files: two renames aside, two renames into place.
    for (int n = 1; n <= 4; ++n)
        QTest::addRow("both old, rename %d fails", n) << n << true;
    // Only an old MP3: one rename aside, two into place.
    for (int n = 1; n <= 3; ++n)
        QTest::addRow("no old lyric file, rename %d fails", n) << n << false;
}

void TestFileGroup::failureAtEveryRenameKeepsTheOldPair() {
    QFETCH(int, failAt);
    QFETCH(bool, oldLrc);
    const QString dir = m_dir.filePath(QStringLiteral("fail%1%2").arg(failAt).arg(oldLrc));
    QVERIFY(QDir().mkpath(dir));
    const QString mp3 = dir + QStringLiteral("/L.mp3"), lrc = dir + QStringLiteral("/L.lrc");
    const QString mp3Part = dir + QStringLiteral("/.L.mp3.part"),
                  lrcPart = dir + QStringLiteral("/.L.lrc.part");
    QVERIFY(writeFile(mp3, "old mp3"));
    if (oldLrc)
        QVERIFY(writeFile(lrc, "old lrc"));
    QVERIFY(writeFile(mp3Part, "new mp3"));
    QVERIFY(writeFile(lrcPart, "new lrc"));
    g_calls = 0;
    g_failAt = failAt;
    int error = 0;
    QVERIFY(!ReplaceFilesTogether({{mp3Part, mp3}, {lrcPart, lrc}}, &error, countingRename));
    g_failAt = 0;
    QCOMPARE(error, EIO);
    QCOMPARE(readFile(mp3), QByteArray("old mp3"));
    QCOMPARE(readFile(lrc), oldLrc ? QByteArray("old lrc") : QByteArray("<missing>"));
    QVERIFY(!QFile::exists(ReplacedAsidePath(mp3)));
    QVERIFY(!QFile::exists(ReplacedAsidePath(lrc)));
}

void TestFileGroup::replacesAndRemoves() {
    const QString dir = m_dir.filePath(QStringLiteral("ok"));
    QVERIFY(QDir().mkpath(dir));
    const QString mp3 = dir + QStringLiteral("/L.mp3"), lrc = dir + QStringLiteral("/L.lrc");
    QVERIFY(writeFile(mp3, "old mp3"));
    QVERIFY(writeFile(lrc, "old lrc"));
    QVERIFY(writeFile(dir + QStringLiteral("/p"), "new mp3"));
    // The MP3 is replaced and the lyric file that no longer matches goes with it.
    QVERIFY(ReplaceFilesTogether({{dir + QStringLiteral("/p"), mp3}, {QString(), lrc}}));
    QCOMPARE(readFile(mp3), QByteArray("new mp3"));
    QVERIFY(!QFile::exists(lrc));
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("L.mp3")});
    // A missing part is a failure before anything moved.
    int error = 0;
    QVERIFY(!ReplaceFilesTogether({{dir + QStringLiteral("/gone"), mp3}}, &error));
    QCOMPARE(error, ENOENT);
    QCOMPARE(readFile(mp3), QByteArray("new mp3"));
}

// What a crash leaves at each point of the replacement, and what the next run makes of it.
void TestFileGroup::crashHalfWayIsSettled_data() {
    QTest::addColumn<QByteArray>("mp3");    // final MP3 on disk ("" none)
    QTest::addColumn<QByteArray>("mp3Old"); // its ".old"
    QTest::addColumn<QByteArray>("lrc");
    QTest::addColumn<QByteArray>("lrcOld");
    QTest::addColumn<QByteArray>("wantMp3");
    QTest::addColumn<QByteArray>("wantLrc");
    QTest::newRow("MP3 aside") << QByteArray() << QByteArray("old m") << QByteArray("old l") << QByteArray()
                               << QByteArray("old m") << QByteArray("old l");
    QTest::newRow("both aside") << QByteArray() << QByteArray("old m") << QByteArray() << QByteArray("old l")
                                << QByteArray("old m") << QByteArray("old l");
    QTest::newRow("new MP3 placed") << QByteArray("new m") << QByteArray("old m") << QByteArray()
                                    << QByteArray("old l") << QByteArray("old m") << QByteArray("old l");
    QTest::newRow("both placed") << QByteArray("new m") << QByteArray("old m") << QByteArray("new l")
                                 << QByteArray("old l") << QByteArray("new m") << QByteArray("new l");
}

void TestFileGroup::crashHalfWayIsSettled() {
    QFETCH(QByteArray, mp3);
    QFETCH(QByteArray, mp3Old);
    QFETCH(QByteArray, lrc);
    QFETCH(QByteArray, lrcOld);
    QFETCH(QByteArray, wantMp3);
    QFETCH(QByteArray, wantLrc);
    const QString dir = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(dir));
    const QString m = dir + QStringLiteral("/L.mp3"), l = dir + QStringLiteral("/L.lrc");
    for (const auto& [path, bytes] : {std::pair{m, mp3}, std::pair{ReplacedAsidePath(m), mp3Old},
                                      std::pair{l, lrc}, std::pair{ReplacedAsidePath(l), lrcOld}})
        if (!bytes.isEmpty())
            QVERIFY(writeFile(path, bytes));
    RecoverReplacedFiles({m, l});
    QCOMPARE(readFile(m), wantMp3);
    QCOMPARE(readFile(l), wantLrc);
    QVERIFY(!QFile::exists(ReplacedAsidePath(m)) && !QFile::exists(ReplacedAsidePath(l)));
}

QTEST_GUILESS_MAIN(TestFileGroup)
#include "test_file_group.moc"
