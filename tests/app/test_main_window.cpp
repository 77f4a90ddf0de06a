// The main window: home-page requests, navigation, hosting, F12, exit,
// elapsed time, the start-up countdowns, colour schemes, start-up clean-up.
#include "common/Dialogs.h"
#include "common/Timers.h"
#include "support/AppFixture.h"

#include "app/BalloonHint.h"
#include "app/HelpViewer.h"
#include "app/HomePage.h"
#include "app/ModuleRegistry.h"
#include "app/NavigationBar.h"
#include "app/Skin.h"
#include "core/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

// Runs a real MainWindow, built by AppFixture, against fake modules and checks what a user would
// see and what ends up in Config.ini. Nearly every test makes its own fixture, prepares files or
// settings, calls start(), then acts through clicks, keys or openModule() and compares the
// results. Work that the window defers is awaited with signal spies or the QTRY macros, and some
// timers are fired by hand. The FakeModule counters are static and run on from test to test, so
// tests compare against a value saved beforehand. The codes in this list are the only ones given a
// fake frame here.
static const QList<int> kFakeCodes = {2, 4, 5, 7, 8, 14};

// QtTest runs the private slots in declaration order, and a slot ending in _data supplies the rows
// for the slot of the same name. The application palette and the module registrations are shared
// by the whole run, while windows and settings folders belong to single tests.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Registration happens once, before any window exists. Codes left out of the list stay without
    // a frame, which missingModulesDisabled depends on; adding code 1 there would break it.
    void initTestCase() { RegisterFakeModules(kFakeCodes); }
    void cleanupTestCase() { UnregisterModules(kFakeCodes); }

    // Each home button opens its module through its group, as a click on the group's button would.
    void homeRequestTable_data() {
        QTest::addColumn<int>("button");     // 0..4 = Main_SpeedButton_01..05
        QTest::addColumn<int>("openBefore"); // group open before the click, -1 none
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("navButton"); // pressed afterwards
        QTest::addColumn<int>("code");
        // Read as: group 3 is open, home button 0 is clicked, group 1 opens, its button 1 ends up
        // pressed and module 5 is showing.
        QTest::newRow("单词复习 with group 3 open") << 0 << 3 << 1 << 1 << 5;
        QTest::newRow("单词初记, nothing open") << 1 << -1 << 1 << 0 << 4;
        QTest::newRow("朗读句子 with group 1 open") << 3 << 1 << 1 << 3 << 7;
        QTest::newRow("语音复读 with group 0 open") << 4 << 0 << 2 << 0 << 8;
    }
    // Follows one home-page click from the navigation bar to the open module. It first puts the
    // bar into the row's starting state, then checks that the group changes at once and the module
    // follows.
    void homeRequestTable() {
        QFETCH(int, button);
        QFETCH(int, openBefore);
        QFETCH(int, group);
        QFETCH(int, navButton);
        QFETCH(int, code);
        AppFixture f;
        QVERIFY(f.start());
        NavigationBar* nav = f.window->navigationBar();
        // A row with -1 clicks nothing, so the comparison below also proves that a fresh window
        // starts with no group open.
        if (openBefore >= 0)
            QTest::mouseClick(nav->title(openBefore), Qt::LeftButton);
        QTRY_COMPARE(nav->openGroup(), openBefore); // a title click alone opens no module
        // Firing the timer by hand brings on any opening it might have pending, so the check that
        // no module is open does not depend on waiting long enough.
        timertest::FireNow(f.window->findChild<QTimer*>(QStringLiteral("ButtonClickTimer")));
        QVERIFY(!f.window->currentModule());

        // The spy has to exist before the click, or a signal sent early would be missed.
        QSignalSpy opened(f.window.get(), &MainWindow::moduleOpened);
        QTest::mouseClick(f.window->homePage()->bigButton(button), Qt::LeftButton);
        QCOMPARE(nav->openGroup(), group);
        // wait() succeeds only if the signal arrives after it is called, so this also requires
        // that the module opens from the event loop and not inside the click.
        QVERIFY(opened.wait(3000));
        QCOMPARE(opened.first().first().toInt(), code);
        QCOMPARE(f.window->currentModule()->moduleCode(), code);
        QCOMPARE(f.ctx().moduleCode, code);
        // Exactly one button of the group may be pressed: the expected one here, with the loop
        // below ruling out the others.
        QVERIFY(nav->button(navButton)->isChecked());
        for (int i = 0; i < nav->buttonCount(); ++i)
            if (i != navButton)
                QVERIFY(!nav->button(i)->isChecked());
        QVERIFY(f.window->homePage()->isHidden());
    }

    // Home button 4 leads to group 2, which is already open here. The panel must be the same
    // widget before and after, so the request may not rebuild a group that is open.
    void homeRequestKeepsOpenPanel() {
        AppFixture f;
        QVERIFY(f.start());
        NavigationBar* nav = f.window->navigationBar();
        QTest::mouseClick(nav->title(2), Qt::LeftButton);
        QWidget* panel = nav->findChild<QWidget*>(QStringLiteral("NavPanel2"));
        QVERIFY(panel);
        QSignalSpy opened(f.window.get(), &MainWindow::moduleOpened);
        QTest::mouseClick(f.window->homePage()->bigButton(4), Qt::LeftButton);
        QVERIFY(opened.wait(3000));
        QCOMPARE(opened.first().first().toInt(), 8);
        QCOMPARE(nav->findChild<QWidget*>(QStringLiteral("NavPanel2")), panel);
    }

    // Modules that do not exist are not offered; nothing pretends to work.
    void missingModulesDisabled() {
        AppFixture f;
        QVERIFY(f.start());
        NavigationBar* nav = f.window->navigationBar();
        const QString notYet = QStringLiteral("该功能尚未提供");
        // button(i) counts within the open group, so each block has to open its group before
        // looking at its buttons.
        nav->open(0);
        QVERIFY(!nav->button(0)->isEnabled());       // 德语语音: no frame registered
        QCOMPARE(nav->button(0)->toolTip(), notYet); // and says so
        QVERIFY(nav->button(1)->isEnabled());        // 德语字母: fake registered
        QCOMPARE(nav->button(1)->toolTip(), QString());
        nav->open(1);
        QVERIFY(!nav->button(2)->isEnabled()); // 迷你单词: no mini window
        QCOMPARE(nav->button(2)->toolTip(), notYet);
        QVERIFY(!f.window->homePage()->bigButton(2)->isEnabled());
        QCOMPARE(f.window->homePage()->bigButton(2)->toolTip(), notYet);
        nav->open(4);
        QVERIFY(nav->button(0)->isEnabled());  // 系统设置
        QVERIFY(!nav->button(1)->isEnabled()); // 软件升级: no action
        QCOMPARE(nav->button(1)->toolTip(), notYet);
        nav->open(2);
        QVERIFY(!nav->button(3)->isHidden()); // 语法学习 shown: the grammar book is part of the content
        QVERIFY(!f.window->findChild<QToolButton*>(QStringLiteral("Backups_SpeedButton"))->isEnabled());
        // Asking directly for a code without a frame must fail cleanly: it returns false and
        // leaves no module behind, so the disabled buttons are not the only guard.
        QVERIFY(!f.window->openModule(1));
        QVERIFY(!f.window->currentModule());
    }

    // The home page's contact lines read as a table: the four values start in one column.
    void contactValuesLineUp() {
        AppFixture f;
        QVERIFY(f.start());
        f.window->show();
        // Label positions are read only once the window is exposed, when the layout has placed
        // them.
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QList<int> lefts;
        for (const char* name : {"DeveloperLab", "MailLab", "ServiceLab", "WebLab"}) {
            auto* l = f.window->homePage()->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(l && l->isVisible(), name);
            // Positions are mapped to the window because x() alone is relative to each label's
            // parent, and the labels need not share one.
            lefts << l->mapTo(f.window.get(), QPoint(0, 0)).x();
        }
        // Counting how often the first value occurs gives 4 only if all four left edges are equal.
        QCOMPARE(lefts.count(lefts.first()), 4);
    }

    // Opening a second module must close the first exactly once, start the second and delete the
    // old frame.
    void openReplacesModuleAndStartsIt() {
        AppFixture f;
        QVERIFY(f.start());
        const int started = FakeModule::started, closed = FakeModule::closedDown;
        QVERIFY(f.window->openModule(4));
        QCOMPARE(FakeModule::started, started + 1);
        // QPointer turns null when its object is deleted, so the old frame can be watched without
        // touching freed memory.
        QPointer<ModuleFrame> first = f.window->currentModule();
        QVERIFY(f.window->openModule(5));
        QCOMPARE(FakeModule::closedDown, closed + 1);
        QCOMPARE(FakeModule::started, started + 2);
        QTRY_VERIFY(first.isNull()); // destroyed
        QCOMPARE(f.window->currentModule()->moduleCode(), 5);
        // A module without a fixed size fills the work area less 5 pixels on each side: a work
        // area of 900 by 700 gives 890 by 690.
        QCOMPARE(f.window->currentModule()->geometry(),
                 QRect(QPoint(5, 5), f.window->workArea()->size() - QSize(10, 10)));
    }

    // Checks both sides of the width at which a module of 804 by 626 stops being centred. The test
    // relies on the fixture's window giving a work area 814 wide, so that one more pixel makes
    // 815.
    void fixedSizeModuleLayout() {
        AppFixture f;
        QVERIFY(f.start());
        QVERIFY(f.window->openModule(2)); // VoiceFrame2
        QWidget* work = f.window->workArea();
        QWidget* m = f.window->currentModule();
        f.window->resize(f.window->width() + 1, f.window->height() + 1);
        QTRY_COMPARE(work->width(), 815);
        QCOMPARE(m->size(), QSize(804, 626));
        // At width 815 the left edge is (815 - 804) / 2 = 5.5, which lround takes up to 6; cutting
        // the fraction off would give 5 and fail.
        QCOMPARE(m->pos(), QPoint(int(std::lround((work->width() - 804) / 2.0)),
                                  int(std::lround((work->height() - 626) / 2.0))));
        f.window->resize(f.window->width() - 1, f.window->height());
        QTRY_COMPARE(work->width(), 814);
        // At 814 the margin rule takes over: x is 5, the width is 814 - 10 = 804, and the height
        // now follows the work area instead of staying at 626. Only the width was reduced, so too
        // little width alone is enough to switch.
        QCOMPARE(m->geometry(), QRect(5, 5, 804, work->height() - 10));
    }

    void f12ReturnsHome() {
        AppFixture f;
        QVERIFY(f.start());
        NavigationBar* nav = f.window->navigationBar();
        QVERIFY(f.window->openModule(4));
        // Group 1 is opened after the module, so its button must take the pressed state from the
        // module that is already open, not from a click.
        nav->open(1);
        QVERIFY(nav->button(0)->isChecked()); // the open module's button shows pressed
        const int closed = FakeModule::closedDown;
        QSignalSpy home(f.window.get(), &MainWindow::homePageShown);
        // The key goes to a child widget and not to the window itself, so F12 has to work wherever
        // the key press lands.
        QTest::keyClick(f.window->homePage()->bigButton(0), Qt::Key_F12);
        QVERIFY(home.wait(3000));
        QCOMPARE(FakeModule::closedDown, closed + 1);
        QVERIFY(!f.window->currentModule());
        QVERIFY(f.window->homePage()->isVisible());
        QVERIFY(!nav->button(0)->isChecked());

        // F12 while the home page shows: it stays, every button of the open group is released.
        nav->button(1)->setChecked(true);
        // The signal must come again although the home page is already showing, since the wait
        // below counts only a new one.
        QTest::keyClick(f.window.get(), Qt::Key_F12);
        QVERIFY(home.wait(3000));
        QVERIFY(f.window->homePage()->isVisible());
        for (int i = 0; i < nav->buttonCount(); ++i)
            QVERIFY(!nav->button(i)->isChecked());
    }

    // A module's note in the status bar (short, the path in its tooltip) goes with the module.
    void statusNoteGoesWithItsModule() {
        AppFixture f;
        QVERIFY(f.start());
        auto* panel = f.window->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
        QVERIFY(panel);
        // The text is saved before the note replaces it, so the end of the test can demand exactly
        // the same text back.
        const QString welcome = panel->text();
        QVERIFY(f.window->openModule(4));
        // The call goes through the ModuleHost base, the interface under which the window is
        // addressed here.
        static_cast<ModuleHost&>(*f.window).showStatusNote(
            QStringLiteral("已导出 76 课"), QStringLiteral("/home/lerner/Musik/VokabroMP3/书-单词"));
        QCOMPARE(panel->text(), QStringLiteral("已导出 76 课"));
        QCOMPARE(panel->toolTip(), QStringLiteral("/home/lerner/Musik/VokabroMP3/书-单词"));
        // The rendered text must be narrower than the panel, or the note would be cut off.
        QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) < panel->width());
        QVERIFY(f.window->openModule(5));
        QCOMPARE(panel->text(), welcome);
        QVERIFY(panel->toolTip().isEmpty());
    }

    // Both keys are sent to the home page while a module is open. With consumeKeys set, the module
    // must receive them in order and once each, as the exact list comparison demands.
    void keysGoToModuleFirst() {
        AppFixture f;
        QVERIFY(f.start());
        QVERIFY(f.window->openModule(4));
        auto* m = f.module();
        m->consumeKeys = true;
        QTest::keyClick(f.window->homePage(), Qt::Key_Right);
        QTest::keyClick(f.window->homePage(), Qt::Key_Space);
        QCOMPARE(m->keys, (QList<int>{Qt::Key_Right, Qt::Key_Space}));
    }

    // A key the focused control ignores reaches the module once, not once per parent.
    void ignoredKeyReachesModuleOnce() {
        AppFixture f;
        QVERIFY(f.start());
        QVERIFY(f.window->openModule(4));
        auto* m = f.module();
        // A plain QWidget ignores key presses, and Qt then offers the event to its parent, here
        // the module. Both the window's forwarding and this climb could deliver the key, so the
        // list must hold a single entry.
        QWidget* inner = new QWidget(m);
        inner->setFocusPolicy(Qt::StrongFocus);
        QTest::keyClick(inner, Qt::Key_Left);
        QCOMPARE(m->keys, QList<int>{Qt::Key_Left});
    }

    // Hiding the window stores its state: 1 in the file started it maximised, and 0 is written
    // once it is back to normal.
    void formStateWrittenAtHide() {
        AppFixture f("[SystemSet]\nFirstRun=0\nMyFormState=1\n");
        QVERIFY(f.start());
        QVERIFY(f.window->windowState() & Qt::WindowMaximized);
        f.window->setWindowState(Qt::WindowNoState);
        f.window->hide();
        Settings s(f.path("Config.ini"));
        QCOMPARE(s.ReadInteger("SystemSet", "MyFormState", -1), 0);
        // 7 is a marker that neither state above uses, so finding it unchanged after the hide
        // proves that a minimised window writes nothing.
        s.WriteInteger("SystemSet", "MyFormState", 7);
        f.window->show();
        f.window->setWindowState(Qt::WindowMinimized);
        f.window->hide();
        QCOMPARE(s.ReadInteger("SystemSet", "MyFormState", -1), 7); // minimised: nothing written
    }

    // Unlike a home-page request, this takes effect within the click: the module is already closed
    // and the home page visible when mouseClick returns.
    void group4TitleClosesModule() {
        AppFixture f;
        QVERIFY(f.start());
        QVERIFY(f.window->openModule(5));
        const int closed = FakeModule::closedDown;
        f.window->navigationBar()->open(2); // other groups leave the module open
        QVERIFY(f.window->currentModule());
        QTest::mouseClick(f.window->navigationBar()->title(4), Qt::LeftButton);
        QCOMPARE(FakeModule::closedDown, closed + 1);
        QVERIFY(!f.window->currentModule());
        QVERIFY(f.window->homePage()->isVisible());
        QCOMPARE(f.window->navigationBar()->openGroup(), 4);
    }

    // Goes through both answers on the same window. After No, close() returns false and the
    // module, the clock and the window carry on; after Yes, the module is closed down once and
    // exitConfirmed is sent once.
    void exitAnsweredNoKeepsEverything() {
        AppFixture f;
        QVERIFY(f.start());
        QVERIFY(f.window->openModule(4));
        const int closed = FakeModule::closedDown;
        QSignalSpy exit(f.window.get(), &MainWindow::exitConfirmed);
        // The answer must be arranged before close(), which does not return until the question has
        // been answered.
        auto asked = f.answerWith(QMessageBox::No);
        QVERIFY(!f.window->close());
        QCOMPARE(*asked, QStringList{QStringLiteral("确认要退出『Vokabro』吗？")});
        QVERIFY(f.window->isVisible());
        QVERIFY(f.window->currentModule());
        QCOMPARE(FakeModule::closedDown, closed);
        // Timer_JS still runs: the elapsed time keeps being written.
        f.window->setElapsedForTest(7200 * 1000);
        QTRY_VERIFY(f.window->statusText(2).startsWith(QStringLiteral("时间［02:")));
        QCOMPARE(exit.count(), 0);
        Settings s(f.path("Config.ini"));
        QCOMPARE(s.ReadInteger("SystemSet", "MyFormState", -1), 0);

        auto yes = f.answerWith(QMessageBox::Yes);
        QVERIFY(f.window->close());
        QCOMPARE(yes->size(), 1);
        QCOMPARE(FakeModule::closedDown, closed + 1);
        QCOMPARE(exit.count(), 1);
    }

    void elapsedTimeAt3725s() {
        AppFixture f;
        QVERIFY(f.start());
        QTRY_VERIFY(f.window->statusText(2).startsWith(QStringLiteral("时间［")));
        // 3725 = 1 × 3600 + 2 × 60 + 5, hence 01:02:05. The polling has to catch that very second,
        // before the next tick changes the text.
        f.window->setElapsedForTest(3725 * 1000);
        QTRY_COMPARE(f.window->statusText(2), QStringLiteral("时间［01:02:05］"));
        QCOMPARE(f.window->statusText(0), QStringLiteral("欢迎使用Vokabro学习软件"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Vokabro v3.0"));
    }

    // FirstPageTS=2, Hint_TS=1: the balloon shows once in each of two runs, then never.
    void countdownsAcrossRuns() {
        // The folder outlives the loop, so the three fixtures below share one Config.ini, as three
        // runs of the program would.
        QTemporaryDir home;
        {
            QFile c(home.filePath("Config.ini"));
            QVERIFY(c.open(QIODevice::WriteOnly));
            c.write("[SystemSet]\nFirstRun=0\nFirstPageTS=2\nHint_TS=1\n");
        }
        // FirstPageTS goes 2, 1, 0 and the balloon shows in a run that starts above zero, so in
        // the first two. Hint_TS starts at 1, so the context holds 1 in the first run and 0
        // afterwards.
        const bool balloon[] = {true, true, false};
        const int hints[] = {1, 0, 0};
        for (int run = 0; run < 3; ++run) {
            AppFixture f{QByteArray()}; // keeps the file as the last run left it
            // The paths must be replaced before start(), or the window would read the fixture's
            // own folder instead of the shared one.
            f.paths = AppPaths(home.path());
            QVERIFY(f.start());
            QCOMPARE(f.ctx().hintCountdown, hints[run]);
            QVERIFY(!f.window->balloonHint()->isVisible());
            QVERIFY(f.window->openModule(4));
            if (balloon[run]) {
                // The balloon does not have to be there when openModule returns, so the test polls
                // for up to five seconds.
                QTRY_VERIFY_WITH_TIMEOUT(f.window->balloonHint()->isVisible(), 5000);
                QCOMPARE(f.window->balloonHint()->title(), QStringLiteral("提示："));
                QCOMPARE(f.window->balloonHint()->text(),
                         QStringLiteral("点击这里或按F12键，返回到首页（导航页面）！"));
                // Once per run: the next module shown brings no balloon.
                f.window->showHomePage();
                QVERIFY(!f.window->balloonHint()->isVisible());
                QVERIFY(f.window->openModule(5));
            }
            // the hint's one-shot timer has its tick now: still no balloon
            timertest::FireNow(f.window->findChild<QTimer*>(QStringLiteral("FirstPageTS_Timer")));
            QVERIFY(!f.window->balloonHint()->isVisible());
            Settings s(home.filePath("Config.ini"));
            // The first run leaves 1 and the second 0; the third must leave 0 as well, so the
            // countdown stops there and does not go negative.
            QCOMPARE(s.ReadInteger("SystemSet", "FirstPageTS", -1), run == 0 ? 1 : 0);
            QCOMPARE(s.ReadInteger("SystemSet", "Hint_TS", -1), 0);
        }
    }

    // Saved scheme 7 and requested scheme 9 must both leave the look alone, while a click on a
    // scheme button recolours the palette and stores the choice.
    void skinSchemes() {
        AppFixture f("[SystemSet]\nFirstRun=0\nSkinColor=7\n");
        QVERIFY(f.start());
        // Out of range: the built-in look unchanged.
        QCOMPARE(f.svc().skin().current(), 0);
        // The palette belongs to the whole application, so the base colour is read before any
        // scheme is applied; the expected colour is worked out from it.
        const QColor base = qApp->palette().color(QPalette::Highlight);
        f.window->ChangeSkinColor(9);
        QCOMPARE(qApp->palette().color(QPalette::Highlight), base);

        auto* b3 = f.window->findChild<QToolButton*>(QStringLiteral("sSpeedButton13"));
        QVERIFY(b3);
        QCOMPARE(b3->text(), QStringLiteral("●"));
        QTest::mouseClick(b3, Qt::LeftButton);
        QCOMPARE(f.svc().skin().current(), 3);
        const QColor now = qApp->palette().color(QPalette::Highlight);
        // Scheme 3 raises the saturation by 60 percent and turns the hue by 70 degrees, always
        // starting from the base colour.
        QCOMPARE(now, SkinRecolour(base, 60, 70));
        QVERIFY(now.hue() != base.hue());
        QCOMPARE(f.window->homePage()->titleShadow(), QColor(0x80, 0x00, 0xFF));
        Settings s(f.path("Config.ini"));
        QCOMPARE(s.ReadInteger("SystemSet", "SkinColor", -1), 3);
    }

    // The second argument of SkinRecolour is the saturation increase in percent and the third is
    // the hue shift in degrees; they are easily swapped.
    void recolourMaths() {
        // Greys stay grey; hue wraps; saturation is raised by the percentage.
        QCOMPARE(SkinRecolour(QColor(128, 128, 128), 50, 120), QColor(128, 128, 128));
        // Hue 300 + 120 = 420, which wraps to 60; saturation 100 × 1.5 = 150.
        const QColor c = SkinRecolour(QColor::fromHsv(300, 100, 200), 50, 120);
        QCOMPARE(c.hsvHue(), 60);
        QCOMPARE(c.hsvSaturation(), 150);
        // 200 × 1.6 = 320 is above the limit, so the saturation is held at 255.
        QCOMPARE(SkinRecolour(QColor::fromHsv(10, 200, 200), 60, 0).hsvSaturation(), 255);
    }

    // Works without f.start(): the services and the start-up window are made directly, so the
    // state before any main window can be checked.
    void startUpWindowPreparesTheRun() {
        AppFixture f("[SystemSet]\nFirstRun=0\nSkinColor=3\n");
        QVERIFY(QDir().mkpath(f.path("Temp/sub")));
        QVERIFY(QDir().mkpath(f.path("Temp/.cache")));
        // One file lies directly in Temp, one in an ordinary subfolder and one in a dot folder.
        // The first two must be gone once the start-up window has been made, and the third must
        // remain.
        for (const char* name : {"Temp/Sound.mp3", "Temp/sub/x.wav", "Temp/.cache/keep"}) {
            QFile t(f.path(name));
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("x");
        }
        // The read-only permission makes sure that such a file does not stop the clean-up.
        QVERIFY(QFile::setPermissions(f.path("Temp/Sound.mp3"), QFile::ReadOwner));
        Services& services = f.svc();
        services.applySavedSkin();
        TAboutForm about(0);
        QVERIFY(!QFile::exists(f.path("Temp/Sound.mp3")));
        QVERIFY(!QFile::exists(f.path("Temp/sub/x.wav")));
        QVERIFY(QFile::exists(f.path("Temp/.cache/keep")));
        QVERIFY(!services.contentAvailable());  // no data folder: the run goes on without content
        QCOMPARE(services.skin().current(), 3); // the splash already wears scheme 3

        about.show();
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("sLabel1"))->text(),
                 QStringLiteral("V o k a b r o"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("sLabel6"))->text(),
                 QStringLiteral("3.0 Build 2017.12.18"));
        // Nothing in the test closes the window; it must go by itself, and with Accepted as its
        // result.
        QTRY_VERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    // "关    于" shows the start-up window again, centred over the work area; it closes by itself.
    void aboutFromHelpGroup() {
        AppFixture f;
        QVERIFY(f.start());
        // The click below blocks for as long as the window shows, so the time is set to 600
        // milliseconds.
        f.about->setShowMs(600);
        NavigationBar* nav = f.window->navigationBar();
        nav->open(5);
        QCOMPARE(nav->button(1)->text(), QStringLiteral("关    于"));
        QRect where;
        // The handler must be in place before the click, since the geometry can be read only while
        // the modal window is up. seen() later proves that it ran; otherwise the rectangle would
        // be empty.
        dialogtest::OnNextModal<QDialog> shown([&](QDialog* d) {
            QCOMPARE(d, static_cast<QDialog*>(f.about.get()));
            where = d->frameGeometry();
        });
        nav->button(1)->click(); // modal until it closes itself
        QVERIFY(shown.seen());
        QVERIFY(!f.about->isVisible());
        // frameGeometry() of a top-level window is in screen coordinates, so the work area is
        // converted to match.
        const QRect work(f.window->workArea()->mapToGlobal(QPoint(0, 0)), f.window->workArea()->size());
        // One pixel of difference is allowed because halving odd sizes rounds.
        QVERIFY(qAbs(where.center().x() - work.center().x()) <= 1);
        QVERIFY(qAbs(where.center().y() - work.center().y()) <= 1);
    }

    // The About window and the settings dialog cost nothing at start: each is made
    // the first time its button is pressed, and the same one serves every later press.
    void dialogsAreMadeWhenFirstNeeded_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("about");
        QTest::newRow("关    于") << 5 << 1 << true;
        QTest::newRow("系统设置") << 4 << 0 << false;
    }
    void dialogsAreMadeWhenFirstNeeded() {
        QFETCH(int, group);
        QFETCH(int, button);
        QFETCH(bool, about);
        AppFixture f;
        QVERIFY(f.start());
        // Drops the About window that the fixture supplied, so that the maker has to be asked for
        // one.
        f.window->setAboutWindow(nullptr);
        int made = 0, shown = 0;
        QPointer<QDialog> dialog;
        const auto make = [&]() -> QDialog* {
            ++made;
            // The main window is the parent and therefore deletes the dialog; the QPointer only
            // watches it.
            dialog = new QDialog(f.window.get());
            connect(dialog, &QDialog::finished, this, [&] { ++shown; });
            return dialog;
        };
        if (about)
            f.window->setAboutWindowMaker(make);
        else
            f.window->setSettingsDialogMaker(make);
        QCOMPARE(made, 0);
        NavigationBar* nav = f.window->navigationBar();
        nav->open(group);
        for (int press = 1; press <= 2; ++press) {
            // Queued before the click because the click does not return while the dialog is open.
            // The lambda then runs inside the dialog's own event loop and ends it with accept().
            QTimer::singleShot(0, this, [&] {
                QTRY_VERIFY(dialog && dialog->isVisible());
                dialog->accept();
            });
            nav->button(button)->click(); // modal until accepted
            // After the second press the count of dialogs made is still 1 while the count of
            // finished showings is 2, so the first dialog was used again.
            QCOMPARE(made, 1);
            QCOMPARE(shown, press);
        }
        QCOMPARE(about ? f.window->aboutWindow() : f.window->settingsDialog(), dialog.data());
    }

    void missingTempIsCreated() {
        AppFixture f;
        // Shows that the fixture does not create the folder itself; otherwise the check at the end
        // would prove nothing.
        QVERIFY(!QFile::exists(f.path("Temp")));
        // Getting the services is enough to create the folder; no window is needed.
        f.svc();
        QVERIFY(QFileInfo(f.path("Temp")).isDir());
    }

    // With no settings file the run counts as the first one. The help page has to be in place
    // before start(), which is what brings the viewer up.
    void firstRunOpensHelp() {
        AppFixture f{QByteArray()}; // no Config.ini at all
        QDir().mkpath(f.path("Help"));
        QFile page(f.path("Help/Main.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><h1>帮助</h1></body></html>");
        // Closing writes the buffered text to disk, so the viewer finds the whole page.
        page.close();
        QVERIFY(f.start());
        HelpViewer* help = f.window->helpViewer();
        QTRY_VERIFY(help->isVisible());
        QCOMPARE(help->currentTopic(), QStringLiteral("Main.htm"));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("帮助")));
        Settings s(f.path("Config.ini"));
        // The default passed is true, so a missing key would fail: the flag must really have been
        // written as false.
        QCOMPARE(s.ReadBool("SystemSet", "FirstRun", true), false);
        help->close();
    }

    void helpGroupLinks() {
        AppFixture f;
        QVERIFY(f.start());
        QList<QUrl> opened;
        // Collects the addresses instead of starting a mail program or browser, and returns true
        // to report success.
        f.window->setUrlOpener([&](const QUrl& u) {
            opened.append(u);
            return true;
        });
        NavigationBar* nav = f.window->navigationBar();
        QTest::mouseClick(nav->title(5), Qt::LeftButton);
        // The order of the clicks fixes the order in the list: mail first, home page second.
        nav->button(3)->click(); // 用户反馈
        nav->button(2)->click(); // 软件主页
        QCOMPARE(opened.size(), 2);
        const QUrl mail = opened[0];
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        // Percent-decoding makes the Chinese subject and body comparable as plain text.
        const QString text = QUrl::fromPercentEncoding(mail.toEncoded());
        QVERIFY(text.contains(QStringLiteral("subject=《Vokabro》用户反馈信息")));
        QVERIFY(text.contains(QStringLiteral("软件名称：Vokabro 3.0 Build 2017.12.18")));
        // Checked on the encoded form: line breaks in a mailto body are written %0D%0A, and two in
        // a row make an empty line.
        QVERIFY(mail.toEncoded().contains("%0D%0A%0D%0A"));
        QCOMPARE(opened[1].scheme(), QStringLiteral("https"));
        // None of the help group's buttons stays pressed.
        for (int i = 0; i < nav->buttonCount(); ++i)
            QVERIFY(!nav->button(i)->isChecked());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
