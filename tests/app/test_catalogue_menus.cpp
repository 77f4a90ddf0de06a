// The catalogue menus as the learner sees them, their pick handlers and the
// save-word menu, on a real catalogue.
#include "common/Screens.h"
#include "support/AppFixture.h"
#include "support/CatalogueFixture.h"

#include "app/CatalogueMenus.h"
#include "audio/SoundPlay.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/FieldCipher.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// Drives the catalogue menus of a real main window over a fixture library and checks what the
// learner would read, pick and be asked. Each test builds its own CatalogueRun, must see start()
// succeed, and then opens module 4 or 7. Jobs of the service fill the word and sentence menus, so
// a test waits for the ready signal before reading them, while the save-word menu is read
// directly. captions() and find() turn a menu into texts and actions; userSql() and
// userWordCount() change and measure the user database behind the menus.
struct CatalogueRun {
    AppFixture f;
    // Borrowed from f's services and null until start() has passed its content check; the
    // destructor uses that null to see that there are no jobs to wait for.
    CatalogueService* service = nullptr;
    Databases* dbs = nullptr;
    const CipherSet* ciphers = nullptr;

    bool start() {
        QString error;
        // The files are written before f's services are first asked for anything, so
        // contentAvailable() below judges a folder that already holds them.
        if (!BuildCatalogueFixture(f.dir.path(), &error)) {
            qWarning() << "fixture:" << error;
            return false;
        }
        if (!f.svc().contentAvailable())
            return false;
        service = &f.svc().catalogue();
        dbs = &f.svc().databases();
        ciphers = &f.svc().ciphers();
        // The pointers are already set if this fails, so the destructor still waits for jobs after
        // a half-finished start.
        return f.start();
    }
    ~CatalogueRun() {
        // A destructor's body runs before its members go, so the jobs end first, then the window,
        // while the rest of f still exists.
        if (service)
            service->waitForJobs();
        f.window.reset();
    }
    CatalogueMenus* menus() const { return f.window->catalogueMenus(); }
    // Runs one statement on the user database without telling the menus; a test that changes data
    // after a menu was built has to rebuild or refresh it to see the effect.
    bool userSql(const QString& sql) {
        Query q(dbs->get(DbName::UserData));
        q.setSql({sql});
        return q.exec();
    }
    int userWordCount() {
        Query q(dbs->get(DbName::UserData));
        q.setSql({"select count(*) as N", "From TB_Word"});
        // -1 marks a failed query, a value no count can have, so it differs from the 0 of an empty
        // table.
        return q.exec() ? q.value(0, "N").toInt() : -1;
    }
};

// Separators are skipped, and a submenu counts by its title alone, so each level has to be
// compared separately.
static QStringList captions(const QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

// Matches the whole text, number prefix included. The first match wins and nullptr means none, so
// callers that go straight on to menu() depend on the caption being there.
static QAction* find(const QMenu* m, const QString& caption) {
    for (QAction* a : m->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

class TestCatalogueMenus : public QObject {
    Q_OBJECT
private slots:
    // The fakes answer for the codes given to openModule() below and record the picks that reach
    // them. They stay registered for the whole class, so the cleanup names the same codes.
    void initTestCase() { RegisterFakeModules({4, 7}); }
    void cleanupTestCase() { UnregisterModules({4, 7}); }

    void wordMenuBuiltWithChecks() {
        CatalogueRun r;
        QVERIFY(r.start());
        // The spy exists before the module is opened, because opening it sets off the job and an
        // earlier signal would be lost.
        QSignalSpy ready(r.service, &CatalogueService::wordMenuReady);
        QVERIFY(r.f.window->openModule(4));
        QVERIFY(ready.wait(10000));
        QMenu* m = r.f.window->wordLessonMenu();
        QCOMPARE(m->objectName(), QStringLiteral("WordLibSelect_Menu"));
        QCOMPARE(captions(m), (QStringList{"1.德语基础词汇", "2.旅游德语", "3.用户词库"}));
        QAction* book = find(m, "1.德语基础词汇");
        // Nothing has been picked yet, so the checks fall on the first book and, further down, on
        // its first lesson, with their neighbours unchecked.
        QVERIFY(book->isChecked());
        QVERIFY(!find(m, "2.旅游德语")->isChecked());
        QMenu* units = book->menu();
        QVERIFY(units);
        QCOMPARE(captions(units), QStringList{"1.德语基础词汇一"});
        QMenu* lessons = units->actions().first()->menu();
        QCOMPARE(captions(lessons), (QStringList{"1.德语基础词汇一第1组", "2.德语基础词汇一第2组"}));
        QVERIFY(lessons->actions()[0]->isChecked());
        QVERIFY(!lessons->actions()[1]->isChecked());
        // The user's book lists the user's units.
        QMenu* user = find(m, "3.用户词库")->menu();
        QVERIFY(user);
        QCOMPARE(captions(user), QStringList{"1.我的单词"});
    }

    void lessonPickReachesModuleAndRechecks() {
        CatalogueRun r;
        QVERIFY(r.start());
        QSignalSpy ready(r.service, &CatalogueService::wordMenuReady);
        QVERIFY(r.f.window->openModule(4));
        QVERIFY(ready.wait(10000));
        QMenu* book = find(r.f.window->wordLessonMenu(), "1.德语基础词汇")->menu();
        // Emitting the signal by hand runs the handler without a popup, so the selection can be
        // read straight afterwards.
        emit book->aboutToShow(); // hovering the book records it
        QCOMPARE(r.menus()->selection().book, QStringLiteral("德语基础词汇"));
        QMenu* lessons = book->actions().first()->menu();
        lessons->actions()[1]->trigger();
        FakeModule* mod = r.f.module();
        QCOMPARE(mod->wordPicks.size(), 1);
        const CataloguePick p = mod->wordPicks.first();
        QCOMPARE(p.book, QStringLiteral("德语基础词汇"));
        QCOMPARE(p.unit, QStringLiteral("德语基础词汇一"));
        QCOMPARE(p.lesson, QStringLiteral("德语基础词汇一第2组"));
        // Indexes count from 0 while captions count from 1: the entries numbered 1, 1 and 2 arrive
        // as 0, 0 and 1. The names above come without their number prefix.
        QCOMPARE(p.bookIdx, 0);
        QCOMPARE(p.unitIdx, 0);
        QCOMPARE(p.lessonIdx, 1);
        // Besides telling the module, a pick has to leave the WordData binding on the picked
        // book's file. Only the end of the path is compared, as the folder before it belongs to
        // the fixture.
        QVERIFY(r.dbs->binding(DbName::WordData).path.endsWith("Words01.dat"));
        // The job restarts and the check follows the pick.
        QVERIFY(ready.wait(10000));
        QTRY_VERIFY(!r.service->jobsRunning());
        // The path is walked again from the top because a rebuild may replace submenus; book and
        // lessons from before the pick are not used past this point.
        QMenu* fresh =
            find(r.f.window->wordLessonMenu(), "1.德语基础词汇")->menu()->actions().first()->menu();
        QVERIFY(!fresh->actions()[0]->isChecked());
        QVERIFY(fresh->actions()[1]->isChecked());
    }

    void missingBookDatabaseMessage() {
        CatalogueRun r;
        QVERIFY(r.start());
        QSignalSpy ready(r.service, &CatalogueService::wordMenuReady);
        QVERIFY(r.f.window->openModule(4));
        QVERIFY(ready.wait(10000));
        // The fixture's catalogue lists this book without its database file, so the menu offers a
        // lesson that cannot be opened.
        QMenu* travel = find(r.f.window->wordLessonMenu(), "2.旅游德语")->menu();
        QAction* lesson = travel->actions().first()->menu()->actions().first();
        // The answer has to be in place before trigger(): the message is put up and answered
        // inside that call, and its text is in the list on return.
        auto asked = r.f.answerWith(QMessageBox::Ok);
        lesson->trigger();
        QCOMPARE(*asked, QStringList{QStringLiteral("旅游德语 数据库文件不存在，请重新安装『Vokabro』软件")});
        QCOMPARE(r.f.module()->position.lesson,
                 QStringLiteral("旅游德语一第1组")); // the module shows the pick
    }

    void openMenuIsNotDisturbed() {
        CatalogueRun r;
        QVERIFY(r.start());
        QSignalSpy ready(r.service, &CatalogueService::wordMenuReady);
        QVERIFY(r.f.window->openModule(4));
        QVERIFY(ready.wait(10000));
        QMenu* m = r.f.window->wordLessonMenu();
        m->popup(QPoint(10, 10));
        QTRY_VERIFY(m->isVisible());
        // This pointer is the witness: clearing and refilling the menu would put another action in
        // first place.
        QAction* first = m->actions().first();
        MenuNode only;
        only.caption = "1.Neu";
        only.name = "Neu";
        only.level = 1;
        // Hands over a one-entry tree directly, as if a job had delivered its result while the
        // learner was reading the menu.
        r.menus()->setWordNodes({only});
        QCOMPARE(m->actions().first(), first); // untouched while open
        m->hide();
        // Hiding lets the held-back nodes in. The comparison is retried because the refill may
        // come in a later turn of the event loop.
        QTRY_COMPARE(captions(m), QStringList{"1.Neu"});
    }

    void saveWordMenuAndDuplicateQuestion() {
        CatalogueRun r;
        QVERIFY(r.start());
        QVERIFY(r.f.window->openModule(4));
        QMenu* menu = r.f.window->saveWordMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("UserWord_Menu"));
        emit menu->aboutToShow();
        QCOMPARE(captions(menu), (QStringList{"用户单词管理", "保存单词到"}));
        QVERIFY(!menu->actions()[0]->isEnabled());
        QMenu* units = find(menu, "保存单词到")->menu();
        QVERIFY(units);
        QCOMPARE(captions(units), QStringList{"1.我的单词"});
        QMenu* lessons = units->actions().first()->menu();
        QCOMPARE(captions(lessons), (QStringList{"1.我的单词第1组", "2.我的单词第2组"}));

        const int before = r.userWordCount();
        // Checked first because a failed count of -1 would make the sums below meaningless.
        QVERIFY(before >= 0);
        emit lessons->aboutToShow();
        lessons->actions()[0]->trigger();
        QCOMPARE(r.userWordCount(), before + 1);
        QVERIFY(r.f.svc().player().PlayerLoaded(1)); // "ok.wav" on slot 1
        bool ok = false;
        // UserWordExists() takes the word enciphered, so the plain text goes through the cipher
        // set first; a failed enciphering would prove nothing about the lookup.
        const QString enc = r.ciphers->encDanCi("der Tisch", &ok);
        QVERIFY(ok);
        QVERIFY(CatalogueService::Lookup::Present ==
                r.service->UserWordExists("我的单词", "我的单词第1组", enc));

        // Again: the duplicate question; No adds nothing and plays nothing.
        r.f.svc().player().PlayerClose(1);
        auto asked = r.f.answerWith(QMessageBox::No);
        lessons->actions()[0]->trigger();
        QCOMPARE(*asked, QStringList{QStringLiteral("单词『der Tisch』已经存在，是否还要增加到单词库中？")});
        QCOMPARE(r.userWordCount(), before + 1);
        // This tells something only because slot 1 was closed after the first save, whose sound
        // would otherwise still count as loaded.
        QVERIFY(!r.f.svc().player().PlayerLoaded(1));
        // Yes adds it again.
        auto yes = r.f.answerWith(QMessageBox::Yes);
        lessons->actions()[0]->trigger();
        // Each answerWith() collects into a list of its own, so 1 means one question for this
        // save. Yes then lets the same word into the same lesson a second time.
        QCOMPARE(yes->size(), 1);
        QCOMPARE(r.userWordCount(), before + 2);
    }

    // A user library without a group: "保存单词到" says how to make one instead of
    // opening nothing; an unreadable library says so; the user library's hook adds
    // "新建分组…".
    void saveWordMenuNeverEmpty() {
        CatalogueRun r;
        QVERIFY(r.start());
        // Only the rows go and the tables stay: a readable library without groups, unlike the
        // dropped table further down.
        QVERIFY(r.userSql("delete from TB_cLesson"));
        QVERIFY(r.userSql("delete from TB_cUnit"));
        QVERIFY(r.f.window->openModule(4));
        QMenu* units = find(r.f.window->saveWordMenu(), "保存单词到")->menu();
        QVERIFY(units);
        QCOMPARE(captions(units), QStringList{"还没有分组：请在『用户单词』中新建"});
        QVERIFY(!units->actions().first()->isEnabled());
        units->popup(QPoint(10, 10));
        QTRY_VERIFY(units->isVisible());
        screentest::Shot(units, QStringLiteral("save-word-menu-without-groups"));
        units->hide();
        const int before = r.userWordCount();
        units->actions().first()->trigger(); // a disabled entry saves nothing
        QCOMPARE(r.userWordCount(), before);

        int created = 0;
        r.menus()->setNewGroupHandler([&] { ++created; });
        // The rebuild refills the submenu that units already points to, so the pointer stays
        // usable for the checks after it.
        r.menus()->BuildSaveWordMenu();
        QCOMPARE(captions(units), QStringList{"新建分组…"});
        QVERIFY(units->actions().first()->isEnabled());
        units->actions().first()->trigger();
        QCOMPARE(created, 1);
        // The handler refers to the local created, which is destroyed before r and its window, so
        // it is taken out here.
        r.menus()->setNewGroupHandler(nullptr);

        // Without the table the read fails instead of coming back empty, and the menu has to tell
        // these cases apart; the tooltip carries the cause, hence the table's name in it.
        QVERIFY(r.userSql("drop table TB_cUnit"));
        r.menus()->BuildSaveWordMenu();
        QCOMPARE(captions(units), QStringList{"用户词库无法读取"});
        QVERIFY(!units->actions().first()->isEnabled());
        QVERIFY(units->actions().first()->toolTip().contains("TB_cUnit"));
    }

    // A menu build that fails is told to the learner (once for the same cause) and
    // the menu says it is incomplete; a later good build takes the notice away.
    void failedMenuBuildIsShown() {
        CatalogueRun r;
        QVERIFY(r.start());
        QStringList told;
        // Answers with Ok and keeps each text, so told.size() counts the messages over all three
        // builds of this test.
        r.f.window->setAsker([&](const Question& q) {
            told << q.text;
            return QMessageBox::Ok;
        });
        // Renaming instead of dropping keeps the rows, so the same catalogue can be made whole
        // again later in the test.
        QVERIFY(r.userSql("alter table TB_cLesson rename to TB_cLessonAway"));
        QSignalSpy ready(r.service, &CatalogueService::wordMenuReady);
        QVERIFY(r.f.window->openModule(4));
        QVERIFY(ready.wait(10000));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains("课程目录没能完整读取"));
        QVERIFY(told.first().contains("TB_cLesson"));
        QMenu* menu = r.f.window->wordLessonMenu();
        // What could be read is still offered; the notice joins it as a last, disabled entry.
        QCOMPARE(captions(menu),
                 (QStringList{"1.德语基础词汇", "2.旅游德语", "3.用户词库", "课程目录没能完整读取"}));
        QVERIFY(!menu->actions().last()->isEnabled());
        menu->popup(QPoint(10, 10));
        QTRY_VERIFY(menu->isVisible());
        screentest::Shot(menu, QStringLiteral("word-lesson-menu-incomplete"));
        menu->hide();

        r.f.window->refreshLessonMenu(LessonMenu::Word);
        // wait() needs a new emission, so the signal of the first build cannot satisfy it.
        QVERIFY(ready.wait(10000));
        QCOMPARE(told.size(), 1); // the same cause is not told again
        QCOMPARE(captions(menu).last(), QStringLiteral("课程目录没能完整读取"));

        QVERIFY(r.userSql("alter table TB_cLessonAway rename to TB_cLesson"));
        r.f.window->refreshLessonMenu(LessonMenu::Word);
        QVERIFY(ready.wait(10000));
        QCOMPARE(captions(menu), (QStringList{"1.德语基础词汇", "2.旅游德语", "3.用户词库"}));
        // The good build is silent: the notice leaves the menu and no further message is shown.
        QCOMPARE(told.size(), 1);
    }

    void sentenceJobForSentenceModule() {
        CatalogueRun r;
        QVERIFY(r.start());
        // Sentence menus have a ready signal of their own; the word signal would say nothing about
        // this job.
        QSignalSpy ready(r.service, &CatalogueService::sentenceMenuReady);
        QVERIFY(r.f.window->openModule(7));
        QVERIFY(ready.wait(10000));
        QCOMPARE(captions(r.f.window->sentenceLessonMenu()), (QStringList{"1.德语900句", "2.用户句子"}));
        QCOMPARE(r.menus()->lastLessonMenu(), r.f.window->sentenceLessonMenu());
    }
};

// This macro creates the application object with widget support, which the window and its menus
// need.
QTEST_MAIN(TestCatalogueMenus)
#include "test_catalogue_menus.moc"
