// The module table drives the shell: every module's navigation place, home-page
// button, catalogue jobs, save-word menu, full-screen view, layout and placement
// come from its descriptor. Each descriptor of the program (and a few made-up
// ones) is opened through the navigation bar, and what the shell did is checked
// against the descriptor's fields.
#include "support/AppFixture.h"
#include "support/CatalogueFixture.h"

#include "app/CatalogueMenus.h"
#include "app/FullScreenForm.h"
#include "app/HomePage.h"
#include "app/NavigationBar.h"
#include "common/Screens.h"
#include "lesson/ReviewReporter.h"
#include "modules/ModuleTable.h"
#include "review/logic/ReviewRecorder.h"
#include "review/logic/TodayQueue.h"
#include "store/Catalogue.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {
QList<int> allCodes() {
    QList<int> codes;
    for (const ModuleDescriptor& d : FakeModuleTable().all())
        codes << d.code;
    return codes;
}

// A drill's wrong answer on a word of the catalogue fixture: its card is back in a minute,
// and its twin waits as new.
lesson::ReviewAnswer WrongAnswer(const QString& word) {
    lesson::ReviewAnswer a;
    a.book = QStringLiteral("德语基础词汇一");
    a.word = word;
    a.outcome = lesson::ReviewOutcome::Wrong;
    a.module = QStringLiteral("test");
    return a;
}

// Descriptors no module of the program has: the shell must follow the fields, not the codes.
struct Variant {
    const char* name;
    int code;
    std::function<void(ModuleDescriptor&)> change;
};
const Variant kVariants[] = {
    {"made-up: word jobs, save-word and full screen", 2,
     [](ModuleDescriptor& d) {
         d.fixedSize = QSize();
         d.wordMenu = d.saveWord = d.fullScreen = true;
     }},
    {"made-up: a separate window with a word menu of its own", 3,
     [](ModuleDescriptor& d) {
         d.fixedSize = QSize();
         d.wordMenu = true;
         d.placement = ModulePlacement::SeparateWindow;
     }},
    {"made-up: a fixed panel with the sentence job", 10,
     [](ModuleDescriptor& d) {
         d.sentenceMenu = true;
         d.fixedSize = QSize(804, 626);
     }},
};
} // namespace

class TestModuleTable : public QObject {
    Q_OBJECT
private slots:
    // The table's shape: codes 1..16 once each, one place per module, each home slot once,
    // and the shell's own buttons around them.
    void tableOfTheProgram() {
        ModuleRegistry r;
        RegisterModules(r);
        QSet<int> codes, homeSlots;
        QSet<QString> names;
        QSet<QPair<int, int>> places;
        for (const ModuleDescriptor& d : r.all()) {
            QVERIFY2(d.code >= 1 && d.code <= 16, qPrintable(d.name));
            codes << d.code;
            names << d.name;
            places << qMakePair(d.group, d.position);
            QCOMPARE(r.at(d.group, d.position), &d);
            if (d.homeSlot)
                homeSlots << d.homeSlot;
            QVERIFY(!d.caption.isEmpty());
            QVERIFY(!d.hiddenButton); // 语法学习 is shown: the grammar book is part of the content
        }
        QCOMPARE(codes.size(), 16);
        QCOMPARE(names.size(), 16);
        QCOMPARE(places.size(), 16);
        QCOMPARE(homeSlots, (QSet<int>{1, 2, 3, 4, 5, 6}));
        // the user libraries, with the backup and restore of the status bar
        QVERIFY(r.available(14) && r.available(15));
        QVERIFY(r.command(QStringLiteral("Backups_SpeedButton")) &&
                r.command(QStringLiteral("Restore_SpeedButton")));
        // the shell's own buttons fill the rest of the bar
        const QVector<NavGroupSpec> groups = NavigationGroups(r);
        QCOMPARE(groups.size(), 6);
        QStringList captions;
        for (const NavButtonSpec& b : groups[4].buttons)
            captions << b.caption;
        QCOMPARE(captions, (QStringList{"系统设置", "软件升级", "用户单词", "用户句子"}));
        QCOMPARE(groups[3].buttons.size(), 3); // 单词拆图, 单词连线, 单词打字 (hidden)
        QVERIFY(groups[3].buttons[2].hidden);
        QCOMPARE(groups[5].buttons.size(), 4);
        // only the settings group closes the open module when opened
        for (int g = 0; g < groups.size(); ++g)
            QCOMPARE(groups[g].closesModule, g == 4);
    }

    void initTestCase() { RegisterFakeModules(allCodes()); }
    void cleanupTestCase() { UnregisterModules(allCodes()); }

    // Each module opened by its navigation button: what the shell does follows its descriptor.
    void shellFollowsTheDescriptor_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("variant"); // -1: as the program has it
        for (const ModuleDescriptor& d : FakeModuleTable().all())
            QTest::newRow(qPrintable(d.name)) << d.code << -1;
        for (int v = 0; v < int(std::size(kVariants)); ++v)
            QTest::newRow(kVariants[v].name) << kVariants[v].code << v;
    }
    void shellFollowsTheDescriptor() {
        QFETCH(int, code);
        QFETCH(int, variant);
        const ModuleDescriptor original = *FakeModuleTable().find(code);
        ModuleDescriptor d = original;
        if (variant >= 0) {
            kVariants[variant].change(d);
            FakeModuleTable().add(d);
        }
        struct Restore {
            ModuleDescriptor d;
            ~Restore() { FakeModuleTable().add(d); }
        } restore{original};

        AppFixture f;
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        QVERIFY(f.start());
        f.window->resize(1100, 800); // room for the fixed letter panels
        CatalogueService& catalogue = f.svc().catalogue();
        QSignalSpy word(&catalogue, &CatalogueService::wordMenuCopyReady);
        QSignalSpy sentence(&catalogue, &CatalogueService::sentenceMenuReady);
        QSignalSpy opened(f.window.get(), &MainWindow::moduleOpened);

        NavigationBar* nav = f.window->navigationBar();
        nav->open(d.group);
        QAbstractButton* button = nav->button(d.position - 1);
        QCOMPARE(button->text(), d.caption);
        QVERIFY(button->isEnabled());
        QVERIFY(!button->isHidden());
        button->click();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toInt(), d.code);
        QCOMPARE(f.ctx().moduleCode, d.code);

        // the catalogue jobs it needs, and no other; a separate window's word menu is a copy of its own
        catalogue.waitForJobs();
        QCoreApplication::sendPostedEvents(&catalogue);
        const bool separate = d.placement == ModulePlacement::SeparateWindow;
        QCOMPARE(word.count(), d.wordMenu ? 1 : 0);
        if (d.wordMenu) {
            QCOMPARE(word.first().at(0).toInt(), separate ? 1 : 0);
            QVERIFY(!f.window->lessonMenu(d.wordLessonMenu())->actions().isEmpty());
            QVERIFY(f.window->lessonMenu(separate ? LessonMenu::Word : LessonMenu::SeparateWord)
                        ->actions()
                        .isEmpty());
        }
        QCOMPARE(sentence.count(), d.sentenceMenu ? 1 : 0);
        // the save-word menu is built for it
        QAction* saveTo = f.window->saveWordMenu()->findChild<QAction*>(QStringLiteral("SaveWordTo"));
        QCOMPARE(saveTo && saveTo->menu() != nullptr, d.saveWord);

        if (separate) {
            ModuleFrame* w = f.window->moduleWindow(d.code);
            QVERIFY(w && w->isVisible() && w->isWindow());
            QCOMPARE(w->objectName(), d.name);
            QVERIFY(!f.window->isVisible()); // the main window hides while it shows
            QVERIFY(!f.window->currentModule());
            QCOMPARE(w->y(), w->screen()->geometry().top());
            f.window->moduleWindowClosed(*w);
            QVERIFY(f.window->isVisible());
            QVERIFY(!button->isChecked());
            return;
        }
        auto* m = f.module();
        QVERIFY(m);
        QCOMPARE(m->objectName(), d.name);
        QCOMPARE(m->moduleName(), d.name);
        QVERIFY(button->isChecked());
        // layout: the fixed panel centred, or the work area less a 5-pixel margin
        QWidget* work = f.window->workArea();
        QTRY_VERIFY(work->width() > 815 && work->height() > 637);
        if (d.fixedSize.isValid())
            QCOMPARE(m->geometry(), QRect((work->width() - d.fixedSize.width() + 1) / 2,
                                          (work->height() - d.fixedSize.height() + 1) / 2,
                                          d.fixedSize.width(), d.fixedSize.height()));
        else
            QCOMPARE(m->geometry(), QRect(QPoint(5, 5), work->size() - QSize(10, 10)));
        // the full-screen view mirrors it only when its descriptor allows
        f.window->fullScreenForm()->showFor(*m);
        const QString counter =
            f.window->fullScreenForm()->findChild<QLabel*>(QStringLiteral("LL_JLabel"))->text();
        QCOMPARE(counter, d.fullScreen ? QStringLiteral("1/3") : QString());
        f.window->fullScreenForm()->close();
    }

    // The home-page buttons open their modules as a click on the group's button would.
    void homeButtonsFollowTheDescriptors() {
        AppFixture f;
        QVERIFY(f.start());
        for (int slot = 1; slot <= 5; ++slot) {
            const ModuleDescriptor* d = FakeModuleTable().atHomeSlot(slot);
            QVERIFY(d);
            QAbstractButton* b = f.window->homePage()->bigButton(slot - 1);
            QCOMPARE(b->objectName(), QStringLiteral("Main_SpeedButton_0%1").arg(slot));
            QCOMPARE(b->text(), d->caption);
            QSignalSpy opened(f.window.get(), &MainWindow::moduleOpened);
            b->click();
            QCOMPARE(f.window->navigationBar()->openGroup(), d->group);
            QCOMPARE(f.window->pendingHomeRequest(), d->code);
            QVERIFY(opened.wait(3000));
            QCOMPARE(opened.first().first().toInt(), d->code);
            QVERIFY(f.window->navigationBar()->button(d->position - 1)->isChecked());
            if (d->placement == ModulePlacement::SeparateWindow)
                f.window->moduleWindowClosed(*f.window->moduleWindow(d->code));
        }
    }

    // A descriptor's note follows its caption on the home page: the daily review's due count,
    // asked again each time the home page shows.
    void homeButtonNoteIsAskedWhenHomeShows() {
        AppFixture f;
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        QVERIFY(f.start());
        QAbstractButton* b = f.window->homePage()->bigButton(5);
        QCOMPARE(b->text(), QStringLiteral("今日复习"));
        f.svc().reviewReporter().report(WrongAnswer(QStringLiteral("der Tisch")));
        QCOMPARE(b->text(), QStringLiteral("今日复习")); // not asked while nothing changed on screen
        f.window->showHomePage();
        QCOMPARE(b->text(), QStringLiteral("今日复习（2）"));
        screentest::Shot(f.window.get(), QStringLiteral("home-page-review-count"));
    }

    // The notes wait for the home page's first paint (the due count opens the review store,
    // and with it the database library): a card already due shows on the button just after it.
    void homeButtonNoteFollowsTheFirstPaint() {
        AppFixture f;
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        lesson::ReviewAnswer a;
        a.book = QStringLiteral("德语基础词汇一");
        a.word = QStringLiteral("der Tisch");
        a.outcome = lesson::ReviewOutcome::Wrong;
        a.module = QStringLiteral("test");
        f.svc().reviewReporter().report(a);
        f.svc().applySavedSkin();
        f.window = std::make_unique<MainWindow>(f.ctx(), FakeModuleTable());
        QAbstractButton* b = f.window->homePage()->bigButton(5);
        QCOMPARE(b->text(), QStringLiteral("今日复习")); // not asked before the paint
        QSignalSpy painted(f.window.get(), &MainWindow::firstPaint);
        f.window->show();
        QVERIFY(painted.wait(10000));
        QTRY_COMPARE(b->text(), QStringLiteral("今日复习（2）"));
    }

    // The navigation button shows the same count: asked when its panel opens, and again
    // whenever an answer is stored while the panel shows (a drill's report, the review's
    // own grade), and it fits the bar.
    void navigationButtonNoteFollowsTheAnswers() {
        AppFixture f;
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        QVERIFY(f.start());
        const ModuleDescriptor* d = FakeModuleTable().find(16);
        QVERIFY(d && d->buttonNote && d->watchNote);
        NavigationBar* nav = f.window->navigationBar();
        lesson::ReviewAnswer a = WrongAnswer(QStringLiteral("der Tisch"));
        f.svc().reviewReporter().report(a);
        nav->open(d->group);
        QAbstractButton* b = nav->button(d->position - 1);
        QVERIFY(b);
        QCOMPARE(b->text(), QStringLiteral("今日复习（2）"));
        a.word = QStringLiteral("das Buch");
        f.svc().reviewReporter().report(a);
        QTRY_COMPARE(b->text(), QStringLiteral("今日复习（4）"));
        review::ReviewRecorder& recorder = f.svc().reviewRecorder();
        const auto tisch = recorder.store().find(a.book, QStringLiteral("der Tisch"),
                                                 lesson::ReviewDirection::GermanToMeaning);
        QVERIFY(tisch);
        QVERIFY(recorder.grade(tisch->id, review::Grade::Easy, review::DailyReviewModule())); // days away
        QTRY_COMPARE(b->text(), QStringLiteral("今日复习（3）"));
        screentest::Settle();
        screentest::CheckFits(nav);
        screentest::Shot(f.window.get(), QStringLiteral("navigation-review-count"));
        // Other buttons of the panel keep their captions.
        for (int i = 0; i < nav->buttonCount(); ++i)
            if (i != d->position - 1)
                QVERIFY2(!nav->button(i)->text().contains(QStringLiteral("（")),
                         qPrintable(nav->button(i)->text()));
    }

    // However many cards are due, the note fits the bar's button.
    void navigationNoteFitsTheBar() {
        AppFixture f;
        QVERIFY(f.start());
        NavigationBar* nav = f.window->navigationBar();
        const ModuleDescriptor* d = FakeModuleTable().find(16);
        QVERIFY(d);
        for (const QString& note : {QStringLiteral("8"), QStringLiteral("120"), QStringLiteral("99999")}) {
            nav->setNoteSource([&](const NavButtonSpec& s) { return s.code == d->code ? note : QString(); });
            nav->closeGroup();
            nav->open(d->group);
            QCOMPARE(nav->button(d->position - 1)->text(), QStringLiteral("今日复习（%1）").arg(note));
            screentest::Settle();
            screentest::CheckFits(nav);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(TestModuleTable)
#include "test_module_table.moc"
