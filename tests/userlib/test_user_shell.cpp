// The user libraries inside the real main window: the lesson menus follow their
// changes at once, and the status bar's backup and restore.
#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "app/CatalogueMenus.h"
#include "app/MainWindow.h"
#include "app/ModuleFrame.h"
#include "app/ModuleRegistry.h"
#include "lesson/UserVoices.h"
#include "modules/ModuleTable.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/UserLibrary.h"
#include "support/FrameRig.h"

namespace {
const auto W = CatalogueKind::Word;
const auto S = CatalogueKind::Sentence;

// Captions must match exactly, number included, as in "3.Stadt". The result is null both when no
// entry has the caption and when the entry has no submenu.
QMenu* subMenu(const QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            return a->menu();
    return nullptr;
}

// "book/unit/lesson" of every lesson under a book of the menu.
QStringList lessonsOf(const QMenu* menu, const QString& bookCaption) {
    // Unit "1.U1" with lesson "1.L1" gives "1.U1/1.L1". A missing book gives a single "<no ...>"
    // entry instead of an empty list, so a failed comparison names the book that was not there.
    QStringList out;
    const QMenu* book = subMenu(menu, bookCaption);
    if (!book)
        return {QStringLiteral("<no %1>").arg(bookCaption)};
    for (QAction* u : book->actions()) {
        if (!u->menu())
            continue;
        for (QAction* l : u->menu()->actions())
            out << u->text() + "/" + l->text();
    }
    return out;
}
} // namespace

class TestUserShell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupUserLibEnvironment(); }
    void init();
    void cleanup();

    void bothLibrariesOpenFromTheNavigationTable();
    void lessonMenusFollowChangesAtOnce();
    void changeWhileAJobRunsIsNotLost();
    void backupAndRestoreFromTheStatusBar();
    void libraryTouchedWhileTheRestoreDialogIsOpen();
    void backupKeepsVoicesBeingMade();

private:
    template <class T> T* w(const QString& name) const { return window->findChild<T*>(name); }
    bool waitForWordMenu();
    // Declared before the window, which is built on the rig's context, so that the window is also
    // destroyed first when the members go.
    std::unique_ptr<FrameRig> rig;
    ModuleRegistry modules;
    std::unique_ptr<MainWindow> window;
};

void TestUserShell::init() {
    rig = std::make_unique<FrameRig>();
    QString err;
    QVERIFY2(rig->build(&err), qPrintable(err));
    // The registry is a member that outlives a single test, so it is emptied before the modules
    // are registered again.
    modules = ModuleRegistry();
    RegisterModules(modules);
    window = std::make_unique<MainWindow>(*rig->ctx, modules);
    // Without this a click that asks something would not get the scripted answer. The rig is
    // looked up through this at each question, so the window has to be gone before the rig is
    // reset.
    window->setAsker([this](const Question& q) { return rig->script(q); });
    window->resize(1100, 760);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestUserShell::cleanup() {
    // The window refers to the rig's context and its asker uses the rig, so it goes first.
    window.reset();
    rig.reset();
}

bool TestUserShell::waitForWordMenu() {
    QSignalSpy ready(&rig->services->catalogue(), &CatalogueService::wordMenuReady);
    return ready.wait(5000);
}

void TestUserShell::bothLibrariesOpenFromTheNavigationTable() {
    const ModuleDescriptor* word = modules.find(14);
    const ModuleDescriptor* sentence = modules.find(15);
    QVERIFY(word && word->available() && sentence && sentence->available());
    QCOMPARE(word->name, QString("UserWordFrame"));
    QCOMPARE(word->caption, QString("用户单词"));
    QCOMPARE(word->group, 4);
    QCOMPARE(word->position, 3);
    QCOMPARE(sentence->caption, QString("用户句子"));
    QCOMPARE(sentence->position, 4);
    QVERIFY(window->openModule(14));
    QCOMPARE(window->currentModule()->objectName(), QString("UserWordFrame"));
    // The list is polled rather than read once, so it may fill after openModule() has returned.
    // The two units are Reise and Küche.
    QTRY_COMPARE(window->currentModule()->findChild<QListWidget*>("sListBox1")->count(), 2);
    QVERIFY(window->openModule(15));
    QCOMPARE(window->currentModule()->objectName(), QString("UserSentenceFrame"));
    QTRY_COMPARE(window->currentModule()->findChild<QListWidget*>("sListBox1")->count(), 1);
}

void TestUserShell::lessonMenusFollowChangesAtOnce() {
    QVERIFY(window->openModule(14));
    ModuleFrame* frame = window->currentModule();
    QTRY_COMPARE(frame->findChild<QListWidget*>("sListBox1")->count(), 2);

    // A unit added in the frame: the word lesson menu and the save-word menu show it
    // without any module being opened again.
    QSignalSpy ready(&rig->services->catalogue(), &CatalogueService::wordMenuReady);
    // The answer to the name question that the click below raises; it has to be in place before
    // the click.
    rig->script.texts = {QString("Stadt")};
    frame->findChild<QToolButton*>("sSpeedButton1")->click();
    // wait() counts only a signal that arrives while it is waiting, so this also checks that the
    // click returns before the menu is ready.
    QVERIFY(ready.wait(5000));
    QMenu* words = window->wordLessonMenu();
    QCOMPARE(words->actions().value(1)->text(), QString("2.用户词库"));
    // Units are numbered through the book and lessons start again at 1 in each unit. A group's
    // caption carries its unit's name in front, as in "ReiseAm Bahnhof", and the new unit Stadt
    // already comes with a first group.
    QCOMPARE(lessonsOf(words, "2.用户词库"), (QStringList{"1.Reise/1.Reise第1组", "1.Reise/2.ReiseAm Bahnhof",
                                                          "2.Küche/1.Küche第1组", "3.Stadt/1.Stadt第1组"}));
    QCOMPARE(lessonsOf(words, "1.Grundwortschatz"), QStringList{"1.U1/1.L1"});
    QMenu* save = window->catalogueMenus()->userWordLibMenu();
    QVERIFY(subMenu(save, "3.Stadt"));

    // A group renamed in the sentence library: the sentence lesson menu follows.
    QVERIFY(window->openModule(15));
    // The current module is now another frame, so the pointer is fetched again before its lists
    // and buttons are looked up.
    frame = window->currentModule();
    QTRY_COMPARE(frame->findChild<QListWidget*>("sListBox2")->count(), 1);
    QSignalSpy sentenceReady(&rig->services->catalogue(), &CatalogueService::sentenceMenuReady);
    rig->script.texts = {QString("Einkaufen")};
    frame->findChild<QToolButton*>("sSpeedButton5")->click();
    QVERIFY(sentenceReady.wait(5000));
    // Only "Einkaufen" was entered; the unit name Alltag is put in front of it.
    QCOMPARE(lessonsOf(window->sentenceLessonMenu(), "1.用户句子"),
             QStringList{"1.Alltag/1.AlltagEinkaufen"});
}

// A job that started before the change reads the old library; the menu is built
// once more after it, so the change is not lost.
void TestUserShell::changeWhileAJobRunsIsNotLost() {
    // Started before both changes and without handling events in between, so they are made while
    // this job is still outstanding.
    QVERIFY(rig->services->catalogue().startWordJob(nullptr));
    QVERIFY(rig->library().addUnit(W, "Ort"));
    QVERIFY(rig->library().deleteUnit(W, "Küche"));
    // Polled because the first job to finish may still show the old units. With Küche deleted, Ort
    // moves up from number 3 to 2.
    QTRY_COMPARE_WITH_TIMEOUT(
        lessonsOf(window->wordLessonMenu(), "2.用户词库"),
        (QStringList{"1.Reise/1.Reise第1组", "1.Reise/2.ReiseAm Bahnhof", "2.Ort/1.Ort第1组"}), 5000);
    // Also waits for the last job to end, so none is still running when cleanup() takes the window
    // and rig down.
    QTRY_VERIFY(!rig->services->catalogue().jobsRunning());
}

void TestUserShell::backupAndRestoreFromTheStatusBar() {
    auto* backup = w<QToolButton>("Backups_SpeedButton");
    auto* restore = w<QToolButton>("Restore_SpeedButton");
    QVERIFY(backup->isEnabled() && restore->isEnabled());
    QVERIFY(window->openModule(14));
    QTRY_COMPARE(window->currentModule()->findChild<QListWidget*>("sListBox1")->count(), 2);

    const QString folder = rig->fx.paths.backupDir();
    const QString name = "Vokabro资料备份(" + QDate::currentDate().toString("yyyyMMdd") + ").dat";
    rig->script.texts = {folder + "/" + name};
    backup->click();
    QVERIFY(!window->currentModule()); // back on the home page first
    // An entry is the kind of question, then its title, folder and proposed name parted by bars;
    // the closing message follows as its own entry.
    QCOMPARE(rig->script.log, (QStringList{"save:Vokabro资料备份|" + folder + "|" + name,
                                           "message:用户单词、句子资料已经备份完"}));
    // The backup is a byte-for-byte copy of the user library file.
    QCOMPARE(UserLibFixture::readAll(folder + "/" + name), UserLibFixture::readAll(rig->fx.userFile()));

    // The library changes; a file that is no backup is refused and changes nothing.
    QVERIFY(rig->library().addUnit(W, "Neu"));
    const QString junk = rig->fx.dir.filePath("notizen.txt");
    QVERIFY(UserLibFixture::writeAll(junk, "Einkaufsliste: Brot, Milch\n"));
    rig->script.log.clear();
    rig->script.texts = {junk};
    restore->click();
    QCOMPARE(rig->script.log.value(0), "open:Vokabro资料恢复|" + folder);
    QVERIFY2(rig->script.log.value(1).startsWith("message:恢复失败："), qPrintable(rig->script.log.value(1)));
    QCOMPARE(rig->library().units(W), (QStringList{"Reise", "Küche", "Neu"}));

    // The backup itself comes back; the lesson menu shows its units at once.
    QVERIFY(window->openModule(15));
    // Emptied so that index 0 is this restore's file question and index 1 its closing message.
    rig->script.log.clear();
    rig->script.texts = {folder + "/" + name};
    QSignalSpy ready(&rig->services->catalogue(), &CatalogueService::wordMenuReady);
    restore->click();
    QCOMPARE(rig->script.log.value(1), QString("message:用户单词、句子资料已经恢复完"));
    QCOMPARE(rig->library().units(W), (QStringList{"Reise", "Küche"}));
    // The signal may already have come during the click, and wait() would not see it then, so the
    // count is looked at first.
    QVERIFY(ready.count() > 0 || ready.wait(5000));
    // Three lessons: two groups of Reise and one of Küche.
    QTRY_COMPARE(lessonsOf(window->wordLessonMenu(), "2.用户词库").size(), 3);
    // Neither the refused nor the completed restore may leave a side file next to the library.
    QVERIFY(QDir(rig->fx.paths.dataDir()).entryList({"u_Data.dat.*"}).isEmpty());
}

// Anything that reaches the library while the open-file dialog runs its event loop (a
// voice result, a finished recording) reconnects it; the replace must still leave every
// later read and write on the restored file, and no voice job made for the old file may
// land in the new one.
void TestUserShell::libraryTouchedWhileTheRestoreDialogIsOpen() {
    const QString saved = rig->fx.dir.filePath("gesichert.dat");
    QVERIFY(QFile::copy(rig->fx.userFile(), saved));
    QVERIFY(rig->library().addUnit(W, "Neu"));
    QVERIFY(rig->library().addEntry(W, "Reise", "Reise第1组", {"der Zug", "名", "火车"}));

    rig->script.onAsk = [this](const Question& q) {
        if (q.kind != Question::Kind::OpenFile)
            return;
        QVERIFY(rig->library().addUnit(W, "Zwischendurch"));
        const QVector<UserEntry> words = rig->library().entries(W, "Reise第1组");
        rig->services->userVoices().entrySaved(W, words.last().id);
    };
    rig->script.texts = {saved};
    w<QToolButton>("Restore_SpeedButton")->click();
    rig->script.onAsk = nullptr;
    QCOMPARE(rig->script.log.value(1), QString("message:用户单词、句子资料已经恢复完"));

    QCOMPARE(rig->library().units(W), (QStringList{"Reise", "Küche"}));
    QVERIFY(rig->library().addUnit(W, "Danach"));
    // What the library wrote is in the file the program now names u_Data.dat.
    {
        Database db(DatabaseBinding{DbName::UserData, rig->fx.userFile(), rig->fx.keys.dbPassword, false});
        CipherSet ciphers(rig->fx.keys);
        QCOMPARE(UserLibrary(db, ciphers).units(W), (QStringList{"Reise", "Küche", "Danach"}));
    }
    QCOMPARE(rig->services->userVoices().pending(), 0);
}

// Only a restore drops the voices still being made: after a backup they still arrive.
void TestUserShell::backupKeepsVoicesBeingMade() {
    const LibraryResult added = rig->library().addEntry(W, "Reise", "Reise第1组", {"der Zug", "名", "火车"});
    QVERIFY(added);
    rig->services->userVoices().entrySaved(W, added.id);
    QVERIFY(rig->services->userVoices().pending() > 0);
    rig->script.texts = {rig->fx.dir.filePath("sicherung.dat")};
    w<QToolButton>("Backups_SpeedButton")->click();
    QCOMPARE(rig->script.log.value(1), QString("message:用户单词、句子资料已经备份完"));
    QTRY_VERIFY_WITH_TIMEOUT(rig->library().entry(W, added.id)->hasGermanSound, 10000);
}

QTEST_MAIN(TestUserShell)
#include "test_user_shell.moc"
