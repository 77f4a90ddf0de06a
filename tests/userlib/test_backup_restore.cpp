/*
 * Tests copying the learner's words and sentences to a chosen file and bringing them back,
 * including refused files, failed moves and a crash midway. init() gives each test a fresh folder,
 * cleared scripted answers and a new BackupFlow. A test then sets ui.fileAnswer, calls backup() or
 * restore(), and checks the outcome, what was asked and told, and the bytes on disk. Some tests
 * call ReplaceUserDatabase and RecoverInterruptedRestore directly to reach the single file moves.
 * Connections to the user database live in short scopes, so they are closed before the file is
 * compared or replaced.
 */
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "review/logic/ReviewRecorder.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/UserLibrary.h"
#include "support/UserLibFixture.h"
#include "userlib/logic/BackupFlow.h"

namespace {

// The shell's side, scripted: answers given in advance, everything asked recorded.
class ScriptedUi : public BackupUi {
public:
    // false plays a library that is still in use and cannot be let go.
    bool release = true;
    QString fileAnswer; // file chosen in the dialog ("" = cancel)
    // The reply to each yes/no question; true means that the existing backup is replaced.
    bool overwrite = false;
    int releases = 0;
    QStringList asked; // "save|title|folder|name", "open|title|folder", "question|text"
    QStringList told;
    // Runs parallel to told: entry i says whether message i reported a problem.
    QList<bool> problems;

    bool releaseUserData() override {
        // Counted even when the release is refused, so a test sees how often the flow asked.
        ++releases;
        return release;
    }
    QString askSaveFile(const QString& title, const QString& folder, const QString& name) override {
        // Joined into one string, so a test can compare title, folder and proposed name at once.
        asked << QStringList{"save", title, folder, name}.join('|');
        return fileAnswer;
    }
    QString askOpenFile(const QString& title, const QString& folder) override {
        asked << QStringList{"open", title, folder}.join('|');
        return fileAnswer;
    }
    bool askYesNo(const QString& text) override {
        asked << "question|" + text;
        return overwrite;
    }
    void tell(const QString& text, bool problem) override {
        told << text;
        problems << problem;
    }
};

} // namespace

// QtTest calls init() before each test and each data row, so a test may damage or delete the files
// without affecting the next one.
class TestBackupRestore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void proposedName_data();
    void proposedName();
    void backupFolderSetting_data();
    void backupFolderSetting();
    void firstBackupWritesFolderAndFile();
    void secondBackupSameDay_data();
    void secondBackupSameDay();
    void cancelledDialogsChangeNothing();
    void failedBackupSaysSo();
    void busyLibraryIsNotTouched();
    void roundTrip();
    void restoreRefusesBadFile_data();
    void restoreRefusesBadFile();
    void restoreWithoutOldFile();
    void oldJournalStaysWithOldFile();
    void crashDuringReplaceLeavesALibrary_data();
    void crashDuringReplaceLeavesALibrary();
    void loneBackupComesBackAtStart();
    void failedPutBackIsSaid();
    void reviewRecordsTravelWithTheBackup();
    void restoreWithoutOrWithBadReviewCompanion_data();
    void restoreWithoutOrWithBadReviewCompanion();

private:
    QStringList wordUnits(); // read through a fresh connection, as the shell does after a restore
    // Answers n words in the daily review's file of the fixture; its card count after.
    int answerWords(int n, const QString& prefix);
    std::unique_ptr<UserLibFixture> fx;
    ScriptedUi ui;
    // Reads its answers from ui, also those set after it was built. Declared after fx and ui, it
    // is destroyed before them.
    std::unique_ptr<BackupFlow> flow;
    // A fixed day makes the proposed file name known: 20240305.
    const QDate day{2024, 3, 5};
};

void TestBackupRestore::init() {
    fx = std::make_unique<UserLibFixture>();
    QString err;
    QVERIFY2(fx->build(&err), qPrintable(err));
    // Assigned in place rather than made anew, so ui stays the same object that the flow below is
    // given.
    ui = ScriptedUi();
    flow = std::make_unique<BackupFlow>(*fx->settings, fx->paths, fx->keys.dbPassword, ui);
}

// The connection ends with the function, so the file is free again when a test goes on to copy or
// replace it.
QStringList TestBackupRestore::wordUnits() {
    Database db(DatabaseBinding{DbName::UserData, fx->userFile(), fx->keys.dbPassword, false});
    CipherSet ciphers(fx->keys);
    UserLibrary lib(db, ciphers);
    return lib.units(CatalogueKind::Word);
}

void TestBackupRestore::proposedName_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    // Month and day are padded to two digits, so names sort by date.
    QTest::newRow("5 March") << QDate(2024, 3, 5) << "Vokabro资料备份(20240305).dat";
    QTest::newRow("new year's eve") << QDate(1999, 12, 31) << "Vokabro资料备份(19991231).dat";
}

void TestBackupRestore::proposedName() {
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QCOMPARE(BackupFlow::ProposedFileName(date), name);
}

void TestBackupRestore::backupFolderSetting_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // "<std>" stands for the app folder's Backup
    // A missing key and an empty value are different cases: the missing key gives the standard
    // folder as it is, the empty value gives it with a slash at the end. A chosen folder comes
    // back unchanged.
    QTest::newRow("missing") << false << ""
                             << "<std>";
    QTest::newRow("empty") << true << ""
                           << "<std>/";
    QTest::newRow("chosen") << true << "/srv/sicherung"
                            << "/srv/sicherung";
}

void TestBackupRestore::backupFolderSetting() {
    QFETCH(bool, present);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // For the "missing" row the key must not be written at all; an empty string would already be
    // the second case.
    if (present)
        fx->settings->WriteString("SystemSet", "BackupPath", value);
    expected.replace("<std>", fx->paths.backupDir());
    QCOMPARE(flow->backupFolder(), expected);
    // Checks the standard folder on its own, since the rows above are built from the same
    // backupDir() and could not notice a wrong one.
    QCOMPARE(fx->paths.backupDir(), fx->dir.filePath("Backup"));
}

// The plain case from start to end: the dialog is offered the standard folder and the dated name,
// and the copy has to equal the library byte for byte.
void TestBackupRestore::firstBackupWritesFolderAndFile() {
    const QString folder = fx->dir.filePath("Backup");
    const QString target = folder + "/Vokabro资料备份(20240305).dat";
    ui.fileAnswer = target;
    const BackupFlow::Result r = flow->backup(day);

    QCOMPARE(r.outcome, BackupFlow::Outcome::Done);
    QCOMPARE(r.path, target);
    QCOMPARE(ui.releases, 2); // before the dialog and right before the copy
    QCOMPARE(ui.asked, QStringList{"save|Vokabro资料备份|" + folder + "|Vokabro资料备份(20240305).dat"});
    QCOMPARE(ui.told, QStringList{"用户单词、句子资料已经备份完"});
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(UserLibFixture::readAll(target), UserLibFixture::readAll(fx->userFile()));
    // The folder of a finished backup is remembered as the next proposal.
    QCOMPARE(fx->settings->ReadString("SystemSet", "BackupPath", "-"), folder);
    // The backup is the one file in the folder: no temporary file stays behind, and without review
    // records there is no companion.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Vokabro资料备份(20240305).dat"});
}

void TestBackupRestore::secondBackupSameDay_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("no: a second copy beside") << false;
    QTest::newRow("yes: replaced") << true;
}

// Both backups choose the same path on the same day, so the second one meets the first.
void TestBackupRestore::secondBackupSameDay() {
    QFETCH(bool, overwrite);
    const QString target = fx->dir.filePath("Backup/Vokabro资料备份(20240305).dat");
    ui.fileAnswer = target;
    QCOMPARE(flow->backup(day).outcome, BackupFlow::Outcome::Done);
    const QByteArray first = UserLibFixture::readAll(target);
    {
        // The library changes between the two backups.
        Database db(DatabaseBinding{DbName::UserData, fx->userFile(), fx->keys.dbPassword, false});
        CipherSet ciphers(fx->keys);
        // Done inside a block so that the connection is closed and the change is in the file
        // before the bytes are read.
        QVERIFY(UserLibrary(db, ciphers).addUnit(CatalogueKind::Word, "Neu"));
    }
    const QByteArray now = UserLibFixture::readAll(fx->userFile());
    // Without a real difference the checks below could not tell the old copy from the new one.
    QVERIFY(now != first);

    // Cleared so that the indices count from the second backup: 0 is the save dialog, 1 the
    // question about overwriting.
    ui.asked.clear();
    ui.told.clear();
    ui.overwrite = overwrite;
    const BackupFlow::Result r = flow->backup(day);
    QCOMPARE(r.outcome, BackupFlow::Outcome::Done);
    QCOMPARE(ui.asked.value(1), QString("question|备份文件已经存在，是否进行覆盖？"));
    QCOMPARE(ui.told, QStringList{"用户单词、句子资料已经备份完"});
    const QStringList files = QDir(fx->dir.filePath("Backup")).entryList(QDir::Files, QDir::Name);
    if (overwrite) {
        QCOMPARE(r.path, target);
        QCOMPARE(UserLibFixture::readAll(target), now);
        QCOMPARE(files, QStringList{"Vokabro资料备份(20240305).dat"});
    } else {
        // A "no" does not cancel the backup. The new copy gets " (2)" before its extension, and
        // the first one keeps its bytes.
        QCOMPARE(r.path, fx->dir.filePath("Backup/Vokabro资料备份(20240305) (2).dat"));
        QCOMPARE(UserLibFixture::readAll(target), first);
        QCOMPARE(UserLibFixture::readAll(r.path), now);
        QCOMPARE(files.size(), 2);
    }
}

void TestBackupRestore::cancelledDialogsChangeNothing() {
    const QByteArray before = UserLibFixture::readAll(fx->userFile());
    // An empty file name is how the scripted dialogs say cancel.
    ui.fileAnswer.clear();
    QCOMPARE(flow->backup(day).outcome, BackupFlow::Outcome::Cancelled);
    QCOMPARE(flow->restore().outcome, BackupFlow::Outcome::Cancelled);
    QVERIFY(ui.told.isEmpty());
    // "-" is the default given to ReadString, so getting it back shows that the key was not
    // written.
    QCOMPARE(fx->settings->ReadString("SystemSet", "BackupPath", "-"), QString("-"));
    // Entry 0 is the save dialog of the backup; the restore's open dialog follows and starts in
    // the same folder.
    QCOMPARE(ui.asked.value(1), "open|Vokabro资料恢复|" + fx->dir.filePath("Backup"));
    QCOMPARE(UserLibFixture::readAll(fx->userFile()), before);
    QVERIFY(QDir(fx->dir.filePath("Backup")).entryList(QDir::Files).isEmpty());
}

void TestBackupRestore::failedBackupSaysSo() {
    // The folder kein/Ordner does not exist. The flow creates the standard folder but not one that
    // was typed into the dialog, so the copy fails.
    ui.fileAnswer = fx->dir.filePath("kein/Ordner/x.dat");
    BackupFlow::Result r = flow->backup(day);
    QCOMPARE(r.outcome, BackupFlow::Outcome::Failed);
    QCOMPARE(ui.told.size(), 1);
    QVERIFY2(ui.told[0].startsWith("备份失败："), qPrintable(ui.told[0]));
    QCOMPARE(ui.problems, QList<bool>{true});

    // No user database to back up.
    QVERIFY(QFile::remove(fx->userFile()));
    ui.told.clear();
    ui.fileAnswer = fx->dir.filePath("Backup/x.dat");
    r = flow->backup(day);
    QCOMPARE(r.outcome, BackupFlow::Outcome::Failed);
    QVERIFY(ui.told.value(0).startsWith("备份失败："));
    // A failed backup must not leave a file that looks like a good one.
    QVERIFY(!QFileInfo::exists(ui.fileAnswer));
}

// When the library cannot be released, both directions stop before any dialog opens. Each gives
// one message, hence two in told.
void TestBackupRestore::busyLibraryIsNotTouched() {
    ui.release = false;
    ui.fileAnswer = fx->dir.filePath("Backup/x.dat");
    QCOMPARE(flow->backup(day).outcome, BackupFlow::Outcome::Failed);
    QCOMPARE(flow->restore().outcome, BackupFlow::Outcome::Failed);
    QVERIFY(ui.asked.isEmpty());
    QCOMPARE(ui.told.size(), 2);
}

void TestBackupRestore::roundTrip() {
    const QString saved = fx->dir.filePath("Backup/Vokabro资料备份(20240305).dat");
    ui.fileAnswer = saved;
    QCOMPARE(flow->backup(day).outcome, BackupFlow::Outcome::Done);
    {
        // Changes the library in both directions after the backup: one unit more, one unit fewer.
        // A restore that merged instead of replacing would keep Später.
        Database db(DatabaseBinding{DbName::UserData, fx->userFile(), fx->keys.dbPassword, false});
        CipherSet ciphers(fx->keys);
        UserLibrary lib(db, ciphers);
        QVERIFY(lib.addUnit(CatalogueKind::Word, "Später"));
        QVERIFY(lib.deleteUnit(CatalogueKind::Word, "Küche"));
    }
    QCOMPARE(wordUnits(), (QStringList{"Reise", "Später"}));

    ui.told.clear();
    const BackupFlow::Result r = flow->restore();
    QCOMPARE(r.outcome, BackupFlow::Outcome::Done);
    QCOMPARE(ui.told, QStringList{"用户单词、句子资料已经恢复完"});
    // The restored file equals the backup byte for byte, and the unit list below shows that it
    // also opens with the program's password.
    QCOMPARE(UserLibFixture::readAll(fx->userFile()), UserLibFixture::readAll(saved));
    QCOMPARE(wordUnits(), (QStringList{"Reise", "Küche"}));
    {
        Database db(DatabaseBinding{DbName::UserData, fx->userFile(), fx->keys.dbPassword, false});
        CipherSet ciphers(fx->keys);
        UserLibrary lib(db, ciphers);
        // Looks below the unit names: the texts, the sounds and the sentences must be readable as
        // well, not just the list of units.
        const QVector<UserEntry> words = lib.entries(CatalogueKind::Word, "Reise第1组");
        QCOMPARE(words.size(), 3);
        QCOMPARE(words[1].text, QString("die Fahrkarte"));
        QVERIFY(words[1].hasGermanSound);
        QCOMPARE(lib.entries(CatalogueKind::Sentence, "Alltag第1组").size(), 2);
    }
    // Nothing left beside the library; nothing written to BackupPath by the restore.
    QCOMPARE(QDir(fx->paths.dataDir()).entryList({"u_Data*"}, QDir::Files), QStringList{"u_Data.dat"});
}

// Each row names a way to spoil the chosen file and the words that the refusal must contain. Half
// a file and a garbled page share one message.
void TestBackupRestore::restoreRefusesBadFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("because");
    QTest::newRow("text file") << "text"
                               << "不是Vokabro的用户资料备份";
    QTest::newRow("word book") << "wordbook"
                               << "不是用户资料备份";
    QTest::newRow("truncated backup") << "truncated"
                                      << "已损坏";
    QTest::newRow("damaged page") << "damaged"
                                  << "已损坏";
    QTest::newRow("other password") << "otherkey"
                                    << "无法用本软件的密码打开";
    QTest::newRow("missing") << "missing"
                             << "找不到所选文件";
}

void TestBackupRestore::restoreRefusesBadFile() {
    QFETCH(QString, kind);
    QFETCH(QString, because);
    const QString chosen = fx->dir.filePath("Backup/gewählt.dat");
    QDir().mkpath(fx->dir.filePath("Backup"));
    const QByteArray user = UserLibFixture::readAll(fx->userFile());
    // The cases below need a file of this size: "damaged" changes bytes from 8192 on, and
    // "truncated" must still leave a good part of the database.
    QVERIFY(user.size() > 3 * 8192);
    // The kind "missing" has no branch here: the chosen file is simply never created.
    if (kind == "text") {
        QVERIFY(UserLibFixture::writeAll(chosen, "Das ist keine Datenbank.\n"));
    } else if (kind == "wordbook") {
        QVERIFY(QFile::copy(fx->data("Words01.dat"), chosen));
    } else if (kind == "truncated") {
        QVERIFY(UserLibFixture::writeAll(chosen, user.left(user.size() / 2)));
    } else if (kind == "damaged") {
        // The first table's page: its b-tree header is garbled (damage inside a sound
        // would go unseen: pages carry no checksum).
        QByteArray bytes = user;
        // Changes 64 bytes from offset 8192 on. XOR with a value other than zero alters each of
        // them, whatever it was before.
        for (int i = 8192; i < 8192 + 64; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        QVERIFY(UserLibFixture::writeAll(chosen, bytes));
    } else if (kind == "otherkey") {
        flow = std::make_unique<BackupFlow>(*fx->settings, fx->paths, QByteArray(32, 'k'),
                                            ui); // the program's key differs from the file's
        // The file itself is sound and unchanged; what differs is the password the new flow was
        // given.
        QVERIFY(QFile::copy(fx->userFile(), chosen));
    }
    ui.fileAnswer = chosen;

    const BackupFlow::Result r = flow->restore();

    QCOMPARE(r.outcome, BackupFlow::Outcome::Failed);
    QCOMPARE(ui.told.size(), 1);
    QVERIFY2(ui.told[0].startsWith("恢复失败："), qPrintable(ui.told[0]));
    QVERIFY2(ui.told[0].contains(because), qPrintable(ui.told[0]));
    // The message may promise this because the file is refused before the library is touched; the
    // byte comparison below holds it to that.
    QVERIFY(ui.told[0].endsWith("原有的用户单词与句子没有改变。"));
    QCOMPARE(UserLibFixture::readAll(fx->userFile()), user);
    // Neither a second name of the old file nor a half-copied new one may stay beside the library.
    QCOMPARE(QDir(fx->paths.dataDir()).entryList({"u_Data*"}, QDir::Files), QStringList{"u_Data.dat"});
    QCOMPARE(wordUnits(), (QStringList{"Reise", "Küche"}));
}

// With no library in place there is nothing to set aside, and the replacement must succeed all the
// same.
void TestBackupRestore::restoreWithoutOldFile() {
    const QString saved = fx->dir.filePath("gesichert.dat");
    QVERIFY(QFile::copy(fx->userFile(), saved));
    QVERIFY(QFile::remove(fx->userFile()));
    const FileOutcome o = ReplaceUserDatabase(saved, fx->userFile(), fx->keys.dbPassword);
    QVERIFY2(o.ok, qPrintable(o.reason));
    QCOMPARE(wordUnits(), (QStringList{"Reise", "Küche"}));
}

// A journal left beside the old file by a crash must never be rolled into the restored one.
void TestBackupRestore::oldJournalStaysWithOldFile() {
    const QString saved = fx->dir.filePath("gesichert.dat");
    QVERIFY(QFile::copy(fx->userFile(), saved));
    // These bytes are no valid journal. What counts is the file's name, by which SQLite would
    // connect it with the restored library.
    QVERIFY(UserLibFixture::writeAll(fx->userFile() + "-journal", QByteArray(4096, 'j')));
    const FileOutcome o = ReplaceUserDatabase(saved, fx->userFile(), fx->keys.dbPassword);
    QVERIFY2(o.ok, qPrintable(o.reason));
    QVERIFY(!QFileInfo::exists(fx->userFile() + "-journal"));
    QCOMPARE(UserLibFixture::readAll(fx->userFile()), UserLibFixture::readAll(saved));
}

namespace {
// Thrown out of a file move to leave ReplaceUserDatabase at that very point, as if the program had
// died there.
struct Crash {};
} // namespace

// The program may die after any change of the folder: u_Data.dat is always there, and
// what the start then finds is the old library or the restored one, never an empty one.
void TestBackupRestore::crashDuringReplaceLeavesALibrary_data() {
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("journal");
    // The moves: the old file's second name, [its journal aside,] the new file's rename.
    for (int k = 1; k <= 2; ++k)
        QTest::addRow("after move %d", k) << k << false;
    for (int k = 1; k <= 3; ++k)
        QTest::addRow("after move %d, old journal", k) << k << true;
}

// The backup holds the unit Neu and the current library does not, so the unit list at the end
// tells which of the two survived.
void TestBackupRestore::crashDuringReplaceLeavesALibrary() {
    QFETCH(int, after);
    QFETCH(bool, journal);
    const QString target = fx->userFile();
    const QString saved = fx->dir.filePath("gesichert.dat");
    {
        Database db(DatabaseBinding{DbName::UserData, target, fx->keys.dbPassword, false});
        CipherSet ciphers(fx->keys);
        QVERIFY(UserLibrary(db, ciphers).addUnit(CatalogueKind::Word, "Neu"));
    }
    // Copied between the two blocks, with no connection open, so the copy is complete and contains
    // Neu.
    QVERIFY(QFile::copy(target, saved));
    {
        Database db(DatabaseBinding{DbName::UserData, target, fx->keys.dbPassword, false});
        CipherSet ciphers(fx->keys);
        QVERIFY(UserLibrary(db, ciphers).deleteUnit(CatalogueKind::Word, "Neu"));
    }
    if (journal) // a journal that holds no transaction: SQLite ignores it
        QVERIFY(UserLibFixture::writeAll(target + "-journal", QByteArray()));

    int moves = 0;
    QStringList missing;
    const FileMoves real = SystemFileMoves();
    // Called after the real move has been carried out. With after = 2 the first move counts to 1
    // and returns its result, the second counts to 2 and throws, leaving both moves done on disk.
    auto step = [&](bool done) {
        // Looks at the target after each move, not just the last one, and notes the number of a
        // move that left it absent.
        if (!QFileInfo(target).isFile())
            missing << QString::number(moves + 1);
        if (++moves == after)
            throw Crash{};
        return done;
    };
    // Renames and links share one counter, so "after move 2" means the second change of the
    // folder, whichever kind it is.
    FileMoves faulty{[&](const QString& a, const QString& b) { return step(real.rename(a, b)); },
                     [&](const QString& a, const QString& b) { return step(real.link(a, b)); }};
    bool crashed = false;
    try {
        ReplaceUserDatabase(saved, target, fx->keys.dbPassword, faulty);
    } catch (const Crash&) {
        crashed = true;
    }
    // Fails when there were fewer moves than the row expects, so the table has to follow if the
    // steps of the replacement change.
    QVERIFY(crashed);
    QVERIFY2(QFileInfo(target).isFile(), "u_Data.dat missing after the crash");
    QVERIFY2(missing.isEmpty(), qPrintable("missing after move " + missing.join(',')));

    // The step that cleans up when the program starts again; the library must open after it.
    RecoverInterruptedRestore(target);
    const QStringList units = wordUnits();
    QVERIFY2(units == (QStringList{"Reise", "Küche"}) || units == (QStringList{"Reise", "Küche", "Neu"}),
             qPrintable(units.join(',')));
}

// A .bak without a library is the old library and is renamed back; the return value tells whether
// that happened.
void TestBackupRestore::loneBackupComesBackAtStart() {
    const QString target = fx->userFile();
    const QByteArray old = UserLibFixture::readAll(target);
    QVERIFY(QFile::rename(target, target + ".bak"));
    QVERIFY(RecoverInterruptedRestore(target));
    QCOMPARE(UserLibFixture::readAll(target), old);
    QVERIFY(!QFileInfo::exists(target + ".bak"));
    QCOMPARE(wordUnits(), (QStringList{"Reise", "Küche"}));

    // Beside a library the .bak is a leftover and the library stays as it is.
    QVERIFY(UserLibFixture::writeAll(target + ".bak", "alt"));
    QVERIFY(!RecoverInterruptedRestore(target));
    QCOMPARE(UserLibFixture::readAll(target), old);
}

// The restored file does not open and the old one cannot be put back: the learner is
// told where the old library is, not that nothing changed.
void TestBackupRestore::failedPutBackIsSaid() {
    const QString target = fx->userFile();
    const QString saved = fx->dir.filePath("gesichert.dat");
    QVERIFY(QFile::copy(target, saved));
    const FileMoves real = SystemFileMoves();
    FileMoves faulty = real;
    faulty.rename = [&](const QString& from, const QString& to) {
        // A rename away from the .bak name can only be the attempt to put the old library back, so
        // this one move is refused and the others really happen.
        if (from == target + ".bak")
            return false; // the put-back
        const bool ok = real.rename(from, to);
        // The move itself succeeds, but the content is then overwritten with bytes that are no
        // database, so opening the restored file fails.
        if (ok && to == target) // the new file is spoilt on its way
            UserLibFixture::writeAll(target, QByteArray(8192, 'x'));
        return ok;
    };
    const FileOutcome o = ReplaceUserDatabase(saved, target, fx->keys.dbPassword, faulty);
    QVERIFY(!o.ok);
    // untouched is false because the library's name now holds the spoilt file; the reason has to
    // name the .bak where the old one lies.
    QVERIFY(!o.untouched);
    QVERIFY2(o.reason.contains("u_Data.dat.bak"), qPrintable(o.reason));
    QVERIFY(QFileInfo::exists(target + ".bak"));

    ui.fileAnswer = saved;
    flow->setFileMoves(faulty);
    // Undoes the first half with QFile directly, since the faulty moves would refuse this rename.
    // The flow then starts from a sound library and meets the same two faults.
    QVERIFY(QFile::remove(target) && QFile::rename(target + ".bak", target));
    QCOMPARE(flow->restore().outcome, BackupFlow::Outcome::Failed);
    QCOMPARE(ui.told.size(), 1);
    QVERIFY2(!ui.told[0].contains("没有改变"), qPrintable(ui.told[0]));
    QVERIFY2(ui.told[0].contains("u_Data.dat.bak"), qPrintable(ui.told[0]));
}

// Each answered word makes two cards, so 5 words give 10. The prefix keeps the words of two calls
// apart; the same prefix would answer the same words again.
int TestBackupRestore::answerWords(int n, const QString& prefix) {
    Database db(DatabaseBinding{DbName::Review, fx->paths.userFile(review::ReviewFileName()), {}, true});
    review::ReviewStore store(db);
    review::ReviewRecorder recorder(store, review::Scheduler{});
    for (int i = 0; i < n; ++i) {
        lesson::ReviewAnswer a;
        a.book = QStringLiteral("测试词库");
        a.word = prefix + QString::number(i);
        a.module = QStringLiteral("test");
        recorder.report(a);
    }
    return store.cardCount(); // left open: its last answers may sit in the side log
}

void TestBackupRestore::reviewRecordsTravelWithTheBackup() {
    const QString saved = fx->dir.filePath("Backup/Vokabro资料备份(20240305).dat");
    const QString companion = fx->dir.filePath("Backup/Vokabro资料备份(20240305).review");
    // The review records lie beside the backup under the same name, with .review in place of .dat.
    QCOMPARE(BackupFlow::ReviewCompanion(saved), companion);
    QCOMPARE(answerWords(5, QStringLiteral("Wort")), 10);
    ui.fileAnswer = saved;
    QCOMPARE(flow->backup(day).outcome, BackupFlow::Outcome::Done);
    // One message covers both files; the learner is not told about the companion separately.
    QCOMPARE(ui.told, QStringList{"用户单词、句子资料已经备份完"});
    QVERIFY(review::IsReviewFile(companion));
    // The backup folder's newest ".dat" is still the library's backup.
    QCOMPARE(QDir(fx->dir.filePath("Backup")).entryList({"*.dat"}, QDir::Files),
             QStringList{QFileInfo(saved).fileName()});

    // 5 + 3 = 8 words make 16 cards. These three words come after the backup and must be gone once
    // it is restored.
    QCOMPARE(answerWords(3, QStringLiteral("Neu")), 16);
    ui.told.clear();
    QCOMPARE(flow->restore().outcome, BackupFlow::Outcome::Done);
    QCOMPARE(ui.told, QStringList{"用户单词、句子资料已经恢复完"});
    Database db(DatabaseBinding{DbName::Review, fx->paths.userFile(review::ReviewFileName()), {}, true});
    review::ReviewStore store(db);
    QCOMPARE(store.cardCount(), 10);
    // The history returns along with the cards: five answers, one for each word answered before
    // the backup.
    QCOMPARE(store.log().size(), 5);
}

void TestBackupRestore::restoreWithoutOrWithBadReviewCompanion_data() {
    QTest::addColumn<QByteArray>("companion"); // empty: none beside the backup
    QTest::addColumn<bool>("ok");
    // A backup without a companion is a complete success, not a problem.
    QTest::newRow("older backup without one") << QByteArray() << true;
    QTest::newRow("not a database") << QByteArray("this is no database, only text") << false;
}

void TestBackupRestore::restoreWithoutOrWithBadReviewCompanion() {
    QFETCH(QByteArray, companion);
    QFETCH(bool, ok);
    const QString saved = fx->dir.filePath("Backup/Vokabro资料备份(20240305).dat");
    ui.fileAnswer = saved;
    QCOMPARE(flow->backup(day).outcome, BackupFlow::Outcome::Done); // no review file yet: none beside it
    QVERIFY(!QFileInfo::exists(BackupFlow::ReviewCompanion(saved)));
    if (!companion.isEmpty()) {
        // The file closes at the end of this block, so the text is on disk before the restore
        // looks at it.
        QFile f(BackupFlow::ReviewCompanion(saved));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(companion);
    }
    // Four words, eight cards, recorded after the backup was made. The same number at the end
    // shows that neither row touched them.
    QCOMPARE(answerWords(4, QStringLiteral("Wort")), 8);
    ui.told.clear();
    ui.problems.clear();
    const BackupFlow::Result r = flow->restore();
    // A companion that cannot be used makes the whole outcome Failed although the library has been
    // restored, so that the learner hears about the part that is missing.
    QCOMPARE(r.outcome, ok ? BackupFlow::Outcome::Done : BackupFlow::Outcome::Failed);
    QCOMPARE(ui.problems, QList<bool>{!ok});
    if (!ok)
        QVERIFY2(ui.told.value(0).contains(QStringLiteral("今日复习的记录未能恢复")),
                 qPrintable(ui.told.value(0)));
    // The library came back either way; the review records stay as they were.
    QCOMPARE(UserLibFixture::readAll(fx->userFile()), UserLibFixture::readAll(saved));
    Database db(DatabaseBinding{DbName::Review, fx->paths.userFile(review::ReviewFileName()), {}, true});
    review::ReviewStore store(db);
    // A missing companion does not empty the review records, and a bad one does not replace them.
    QCOMPARE(store.cardCount(), 8);
}

// No widgets are needed because the dialogs are scripted, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestBackupRestore)
#include "test_backup_restore.moc"
