// The learner's own library at start: a damaged u_Data.dat is moved aside, a fresh
// one made and the learner pointed to "恢复" with the latest backup; a full disk that
// prevents making it says "磁盘空间不足".
#include <QtTest>

#include "common/FullDisk.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "store/KeyFile.h"
#include "store/UserDatabaseCheck.h"
#include "support/StoreFixture.h"

namespace {
// A file that is missing or cannot be opened gives the same empty array as an empty file.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Truncating matters when the new bytes are shorter than the old file, whose tail would otherwise
// remain. A short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
} // namespace

// Each test makes its own files and its own Databases, so nothing carries over between them. The
// state of the disk is arranged first, and only then is RenewDamagedUserDatabase called, as it
// would be at a start.
class TestUserDatabaseCheck : public QObject {
    Q_OBJECT
private slots:
    // An empty message means that there is nothing to tell the learner. Comparing the bytes shows
    // that the check itself did not write to the library.
    void healthyLibraryLeftAlone() {
        StoreFixture fx;
        QVERIFY(fx.build());
        Databases dbs;
        dbs.bindAll(fx.paths, fx.keys);
        const QByteArray before = readFile(fx.data("u_Data.dat"));
        QCOMPARE(RenewDamagedUserDatabase(dbs, fx.paths.backupDir()), QString());
        QCOMPARE(readFile(fx.data("u_Data.dat")), before);
        QVERIFY(!QFileInfo::exists(fx.data("u_Data.dat.damaged")));
    }

    void damagedLibraryMovedAsideAndRenewed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("backup");
        QTest::newRow("garbage, with a backup") << QByteArray(5000, '\x5a') << true;
        QTest::newRow("database header, garbage pages")
            << (QByteArray("SQLite format 3") + QByteArray(8000, 'x')) << true;
        QTest::newRow("zeros, no backup") << QByteArray(4096, '\0') << false;
        // SQLite takes a file of length zero for a new, empty database, so being able to open it
        // is not enough to call the library healthy.
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void damagedLibraryMovedAsideAndRenewed() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, backup);
        StoreFixture fx;
        QVERIFY(fx.build());
        const QString path = fx.data("u_Data.dat");
        QString latest;
        if (backup) {
            QVERIFY(QDir().mkpath(fx.paths.backupDir()));
            // Both backups are copied while the library is still good, before it is overwritten
            // below.
            const QString older = fx.paths.backupDir() + "/Vokabro资料备份(20261101).dat";
            latest = fx.paths.backupDir() + "/Vokabro资料备份(20261201).dat";
            QVERIFY(QFile::copy(path, older));
            QVERIFY(QFile::copy(path, latest));
            // The two copies are made within moments of each other, so the older one is dated back
            // 30 days. File time and the date in the name then agree on which is the latest. Qt
            // can set the time only on an open file.
            QFile o(older);
            QVERIFY(o.open(QIODevice::ReadWrite));
            QVERIFY(
                o.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
        }
        QVERIFY(writeFile(path, bytes));
        // SQLite looks for a rollback journal by the name of the database, so one left over from
        // the damaged file must not lie beside the fresh one.
        QVERIFY(writeFile(path + "-journal", "left by a killed program"));
        Databases dbs;
        dbs.bindAll(fx.paths, fx.keys);
        const QString message = RenewDamagedUserDatabase(dbs, fx.paths.backupDir());
        QVERIFY2(message.contains("u_Data.dat.damaged"), qPrintable(message));
        QVERIFY(message.contains("已损坏"));
        QVERIFY(message.contains("“恢复”"));
        // The learner is sent to the restore function and must not be told to install the program
        // again.
        QVERIFY(!message.contains("重新安装"));
        if (backup)
            QVERIFY2(message.contains(QDir::toNativeSeparators(latest)), qPrintable(message));
        // The damaged file is kept byte for byte, so whatever can still be read from it is not
        // lost.
        QCOMPARE(readFile(path + ".damaged"), bytes);
        QVERIFY(!QFileInfo::exists(path + "-journal"));
        // A fresh, empty library that takes the learner's words again.
        QVERIFY(CheckUserDatabaseFile(path, fx.keys.dbPassword).ok);
        // Asks through the same Databases object that did the renewal, which shows that it now
        // serves the new file.
        Query q(dbs.get(DbName::UserData));
        q.setSql({"select count(*) as N", "From TB_Word"});
        QVERIFY(q.exec());
        QCOMPARE(q.value(0, "N").toInt(), 0);
    }

    // A library that is simply absent is no damage: a usable one is made and no message comes
    // back.
    void missingLibraryMadeSilently() {
        StoreFixture fx;
        QVERIFY(fx.build());
        QVERIFY(QFile::remove(fx.data("u_Data.dat")));
        Databases dbs;
        dbs.bindAll(fx.paths, fx.keys);
        QCOMPARE(RenewDamagedUserDatabase(dbs, fx.paths.backupDir()), QString());
        QVERIFY(CheckUserDatabaseFile(fx.data("u_Data.dat"), fx.keys.dbPassword).ok);
    }

    // An older file may hold two groups of one name: the start names them.
    void clashingGroupNamesAreNamed() {
        StoreFixture fx;
        QVERIFY(fx.build());
        {
            // This connection lives only in the inner block, so it is gone before dbs works on the
            // same file.
            Database db(DatabaseBinding{DbName::UserData, fx.data("u_Data.dat"), fx.keys.dbPassword});
            // The index has to go first so that a second group of the same name can be stored. The
            // new row sits in unit U2, so the clash is about the group name alone, across units.
            QVERIFY(db.exec("drop index TB_cLesson_Lesson"));
            QVERIFY(
                db.exec("insert into TB_cLesson (Book, Unit, Lesson) values ('用户词库', 'U2', 'U1第2组')"));
        }
        Databases dbs;
        dbs.bindAll(fx.paths, fx.keys);
        const QString message = RenewDamagedUserDatabase(dbs, fx.paths.backupDir());
        QVERIFY2(message.contains("『 U1第2组 』") && message.contains("用户词库"), qPrintable(message));
        // Groups whose names occur once must stay out of the message, and the file is not treated
        // as damaged.
        QVERIFY2(!message.contains("U1第1组") && !message.contains("U2第1组"), qPrintable(message));
        QVERIFY(!QFileInfo::exists(fx.data("u_Data.dat.damaged")));
    }

    // A restore cut off between its moves left the old library only as u_Data.dat.bak:
    // it comes back, never an empty library in its place.
    void loneBackupOfARestoreComesBack() {
        StoreFixture fx;
        QVERIFY(fx.build());
        const QByteArray before = readFile(fx.data("u_Data.dat"));
        // After this rename the library exists only under the .bak name. Comparing the bytes at
        // the end tells the old library from a newly made one, and the missing .bak shows that it
        // was moved, not copied.
        QVERIFY(QFile::rename(fx.data("u_Data.dat"), fx.data("u_Data.dat.bak")));
        Databases dbs;
        dbs.bindAll(fx.paths, fx.keys);
        QCOMPARE(RenewDamagedUserDatabase(dbs, fx.paths.backupDir()), QString());
        QCOMPARE(readFile(fx.data("u_Data.dat")), before);
        QVERIFY(!QFileInfo::exists(fx.data("u_Data.dat.bak")));
    }

    // Full disk: the damaged file is still moved aside (a rename needs no room), and
    // the learner hears that the disk is full, not that a file is missing.
    void fullDiskSaysSo_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged library") << true;
        QTest::newRow("missing library") << false;
    }
    // Needs a disk that can really be filled; where none can be set up, the test is skipped with
    // the reason.
    void fullDiskSaysSo() {
        QFETCH(bool, damaged);
        FullDisk disk(256);
        if (!disk.usable())
            QSKIP(disk.why());
        const AppPaths paths(disk.path());
        QVERIFY(QDir().mkpath(disk.filePath("data")));
        const StoreKeys keys = TestKeys();
        // The keys and the damaged file need room, so they are written before the disk is filled.
        QVERIFY(WriteKeys(paths.dataDir(), keys));
        const QString path = paths.dataDir() + "/u_Data.dat";
        if (damaged)
            QVERIFY(writeFile(path, QByteArray(3000, '\x5a')));
        QVERIFY(disk.fill());
        Databases dbs;
        dbs.bindAll(paths, keys);
        const QString message = RenewDamagedUserDatabase(dbs, paths.backupDir());
        QVERIFY2(message.contains("磁盘空间不足"), qPrintable(message));
        QVERIFY(!message.contains("不存在"));
        // The moved file must exist exactly when there was a damaged one: true for the first data
        // row, false for the second.
        QCOMPARE(QFileInfo::exists(path + ".damaged"), damaged);
        // The attempt to make a new library must not leave its unfinished part on the full disk.
        QVERIFY(!QFileInfo::exists(path + ".part"));
    }
};

QTEST_GUILESS_MAIN(TestUserDatabaseCheck)
#include "test_user_database_check.moc"
