// The installed layout: the learner's files are made in the user's folders on the
// first start (empty user library and progress database, nothing copied), kept
// afterwards, and the store reads the user's book from there while the books come
// from the shared folder.
#include "support/CatalogueFixture.h"
#include "support/UserLibrary.h"

#include "app/UserFolders.h"
#include "core/AppPaths.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An installed share (the fixture's content without the learner's files) and empty XDG folders.
struct Installed {
    QTemporaryDir root;
    QString share, user, config;
    AppPaths paths;
    StoreKeys keys;

    bool make() {
        share = root.path() + QStringLiteral("/p/share/vokabro");
        user = root.path() + QStringLiteral("/home/.local/share/vokabro");
        config = root.path() + QStringLiteral("/home/.config/vokabro");
        QString error;
        if (!BuildCatalogueFixture(share, &error)) {
            qWarning() << error;
            return false;
        }
        QFile::remove(share + QStringLiteral("/data/u_Data.dat"));
        QFile::remove(share + QStringLiteral("/data/TempDB.dat"));
        paths = AppPaths(share, user, config);
        return LoadKeys(paths.dataDir(), &keys, &error);
    }
    // ...and the learner's folders as the first start leaves them.
    bool makePrepared() {
        QString error;
        if (make() && PrepareUserFolders(paths, &error))
            return true;
        qWarning() << error;
        return false;
    }
    // ...with one word of the learner's.
    bool makePreparedWithAWord() {
        QString error;
        if (makePrepared() && SaveUserWord(paths, keys, QStringLiteral("der Tisch"), QStringLiteral("[tɪʃ]"),
                                           QStringLiteral("名"), QStringLiteral("桌子"), &error))
            return true;
        qWarning() << error;
        return false;
    }
};

} // namespace

class TestUserFolders : public QObject {
    Q_OBJECT
private slots:
    void firstStartMakesOnlyTheLearnersFiles() {
        Installed in;
        QVERIFY(in.make());
        const QStringList shared = TreeSnapshot(in.share);
        QString error;
        QVERIFY2(PrepareUserFolders(in.paths, &error), qPrintable(error));
        QCOMPARE(TreeSnapshot(in.share), shared);
        QCOMPARE(QDir(in.user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 QStringList({"Backup", "Temp", "TempDB.dat", "u_Data.dat"}));
        QVERIFY(QFileInfo(in.config).isDir());
        // An empty user library under the shared keys; a progress file without password.
        const DatabaseBinding user{DbName::UserData, in.user + QStringLiteral("/u_Data.dat"),
                                   in.keys.dbPassword};
        for (const char* table :
             {"TB_Word", "TB_Sentence", "TB_cUnit", "TB_cLesson", "TB_jUnit", "TB_jLesson"})
            QVERIFY2(TableRowCount(user, QLatin1String(table)) == 0, table);
        Database progress(DatabaseBinding{DbName::UnFinishedDB, in.user + QStringLiteral("/TempDB.dat"), {}});
        QVERIFY2(progress.connect(&error), qPrintable(error));
    }

    void laterStartsKeepTheLibrary() {
        Installed in;
        QVERIFY(in.makePreparedWithAWord());
        QString error;
        QFile::remove(in.user + QStringLiteral("/TempDB.dat")); // progress lost: made again, library kept
        QVERIFY(PrepareUserFolders(in.paths, &error));
        QVERIFY(QFileInfo::exists(in.user + QStringLiteral("/TempDB.dat")));
        const DatabaseBinding user{DbName::UserData, in.user + QStringLiteral("/u_Data.dat"),
                                   in.keys.dbPassword};
        QCOMPARE(TableRowCount(user, QStringLiteral("TB_Word")), 1);
    }

    // A restore cut off between its moves: the old library, left as u_Data.dat.bak, is
    // taken back instead of a new empty one being made.
    void cutOffRestoreKeepsTheLibrary() {
        Installed in;
        QVERIFY(in.makePreparedWithAWord());
        QString error;
        const QString file = in.user + QStringLiteral("/u_Data.dat");
        QVERIFY(QFile::rename(file, file + QStringLiteral(".bak")));
        QVERIFY2(PrepareUserFolders(in.paths, &error), qPrintable(error));
        QCOMPARE(TableRowCount(DatabaseBinding{DbName::UserData, file, in.keys.dbPassword},
                               QStringLiteral("TB_Word")),
                 1);
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".bak")));
    }

    void missingKeysMakeNothing() {
        Installed in;
        QVERIFY(in.make());
        QVERIFY(QFile::remove(in.share + QStringLiteral("/data/Keys.ini")));
        QString error;
        QVERIFY(!PrepareUserFolders(in.paths, &error));
        QVERIFY2(error.contains(QStringLiteral("Keys.ini")), qPrintable(error));
        QVERIFY(!QFileInfo::exists(in.user + QStringLiteral("/u_Data.dat")));
        QVERIFY(!QFileInfo::exists(in.user + QStringLiteral("/u_Data.dat.part")));
    }

    void oneAppFolderIsLeftAlone() {
        QTemporaryDir d;
        QString error;
        QVERIFY(PrepareUserFolders(AppPaths(d.path()), &error));
        QVERIFY(QDir(d.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // The books from the share, the learner's databases and the user's book from the user's folder.
    void storeReadsTheUsersBookFromTheUsersFolder() {
        Installed in;
        QVERIFY(in.makePrepared());
        Databases dbs;
        dbs.bindAll(in.paths, in.keys);
        QCOMPARE(dbs.binding(DbName::MenuData).path, in.share + QStringLiteral("/data/m_Data.dat"));
        QCOMPARE(dbs.binding(DbName::UserData).path, in.user + QStringLiteral("/u_Data.dat"));
        QCOMPARE(dbs.binding(DbName::UnFinishedDB).path, in.user + QStringLiteral("/TempDB.dat"));
        const CipherSet ciphers(in.keys);
        CatalogueService service(dbs, ciphers);
        SwitchResult r = service.SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("用户词库"));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(dbs.binding(DbName::WordData).path, in.user + QStringLiteral("/u_Data.dat"));
        r = service.SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("德语基础词汇"));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(dbs.binding(DbName::WordData).path, in.share + QStringLiteral("/data/Words01.dat"));
        // Without the learner's file the user's book is missing, not looked for beside the books.
        dbs.disconnectAll();
        QVERIFY(QFile::copy(in.user + QStringLiteral("/u_Data.dat"),
                            in.share + QStringLiteral("/data/u_Data.dat")));
        QVERIFY(QFile::remove(in.user + QStringLiteral("/u_Data.dat")));
        r = service.SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("用户词库"));
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("用户词库 数据库文件不存在，请重新安装『Vokabro』软件"));
        dbs.disconnectAll();
    }
};

QTEST_MAIN(TestUserFolders)
#include "test_user_folders.moc"
