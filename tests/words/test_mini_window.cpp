// The mini word window through its named controls and menu: opening plays the
// lesson at once, the last word is followed by the first, the menu's entries and
// their enabling, lesson picks, the grip, the hint, closing, and the shell's part
// (main window hidden while it shows, brought back, navigation button released).
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "app/MainWindow.h"
#include "app/ModuleRegistry.h"
#include "app/NavigationBar.h"
#include "common/ModuleOf.h"
#include "common/Screens.h"
#include "common/WordFixture.h"
#include "core/Settings.h"
#include "lesson/LessonRun.h"
#include "words/WordModules.h"
#include "words/mini/MiniForm.h"
#include "words/mini/MiniWordModule.h"

using namespace wordtest;

namespace {
// The settings section used for all of the mini window's keys in these tests.
const QString M = QStringLiteral("MiniWord");

// The mini window on a fixture folder; voicings recorded.
struct MiniHarness {
    // Declared before the window, so that the window is destroyed first and the fixture it was
    // made from outlives it.
    WordFixture fx;
    std::unique_ptr<TMiniForm> mini;
    QStringList heard; // "G:word" / "C:word"

    // Returns true once the first run has been shown, or false if the fixture cannot be built or
    // no run appears within ten seconds. `scale` shortens the module's waits: at 0.01 a second
    // lasts 10 ms.
    bool open(const QString& lesson, double scale, const std::function<void(Settings&)>& prepare = {}) {
        QString err;
        if (!fx.build(&err)) {
            qWarning() << err;
            return false;
        }
        fx.setLesson(M, lesson);
        fx.settings->WriteString(M, "BookName", QStringLiteral("测试词库"));
        fx.settings->WriteBool(M, "RandomOrder", false);
        // Runs after the defaults above, so a test can override them, and before the window is
        // made, so the window starts with the changed values.
        if (prepare)
            prepare(*fx.settings);
        mini = MakeFrame<TMiniForm>(fx.ctx(), fx.host());
        mini->setTimeScale(scale);
        QObject::connect(mini.get(), &TMiniForm::voiced, mini.get(), [this](int lang, const QString& w) {
            // Language 0 is German; any other value is recorded as Chinese. The prefix keeps the
            // order of both languages visible in one list.
            heard << (lang == 0 ? QStringLiteral("G:") : QStringLiteral("C:")) + w;
        });
        // The spy has to exist before startModule(). Waiting without looking at the count first
        // relies on runShown coming from the event loop, not from within the call.
        QSignalSpy shown(mini.get(), &TMiniForm::runShown);
        mini->show();
        mini->startModule();
        return shown.wait(10000);
    }
    QAction* action(const char* name) const { return mini->findChild<QAction*>(QString::fromLatin1(name)); }
    // An entry chosen as the learner does: the menu opens (its entries enabled by
    // their rules), then the entry is clicked; a disabled entry does nothing.
    void choose(const char* name) const {
        // Each choice opens the menu first, so the entry's enabled state fits the present settings
        // and not those of an earlier opening.
        openMenu();
        action(name)->trigger();
    }
    QString label(const char* name) const {
        return mini->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // The menu as the learner opens it.
    void openMenu() const { emit mini->windowMenu()->aboutToShow(); }
    // A key that was not written reads as -99, which none of the tests expects as a value.
    int key(const char* k) const { return fx.settings->ReadInteger(M, QString::fromLatin1(k), -99); }
    QTimer* timer(const char* name) const { return mini->findChild<QTimer*>(QString::fromLatin1(name)); }
};

// Group 1 of the navigation bar as the program has it up to the mini window.
ModuleRegistry ShellModules() {
    ModuleRegistry modules;
    modules.add(words::FirstMemoryModule());
    modules.add(words::ReviewModule());
    modules.add(miniword::MiniWordModule());
    return modules;
}

QString word(int i) // the fixture's i-th word, 1-based
{
    // word(1) is index 0 of the list; 0 or a number past the end breaks the precondition of at().
    return Words().at(i - 1).danCi;
}
} // namespace

// Each test builds its own folder, settings and window, so they can run in any order or singly.
// Whatever depends on timers or sound is polled with a limit; what must hold as soon as a call
// returns is checked directly.
class TestMiniWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of all the tests, so the environment is set before the first fixture is
    // built.
    void initTestCase() { SetupEnvironment(); }

    void opensPlaying() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        QVERIFY(h.mini->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(h.mini->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(h.mini->isWindow());
        QCOMPARE(h.label("LearnDisp_Label"), word(1));
        QCOMPARE(h.label("ChineseDisp_Label"), QStringLiteral("[名] 桌子"));
        QCOMPARE(h.mini->size(), h.mini->sizeHint()); // sized to its content
        QVERIFY(h.fx.ctx().autoPlayRunning());
        // The word is on show as soon as open() returns, but its sound follows later through the
        // event loop, so it is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(!h.heard.isEmpty(), 5000);
        QCOMPARE(h.heard.first(), "G:" + word(1));
        // the interval that plays is written, so the menu shows it
        QCOMPARE(h.key("VkSpeakCiShu"), 1);
        QCOMPARE(h.key("ChiSpeakCiShu"), 1);
        QCOMPARE(h.key("JGTime"), 2);
        // The captions and ticks below are read after aboutToShow, the moment at which the menu is
        // brought up to date.
        h.openMenu();
        QCOMPARE(h.action("M_Timers")->text(), QStringLiteral("发音次数[1]"));
        QCOMPARE(h.action("M_JGTimer")->text(), QStringLiteral("间隔时间[2]"));
        QVERIFY(!h.action("M_AutoPlay")->isEnabled());
        QVERIFY(h.action("M_StopPlay")->isEnabled());
        QVERIFY(h.action("M_RandomOrder")->isChecked() == false);
        QVERIFY(h.action("M_SpeakChinese")->isChecked());
        QVERIFY(!h.action("M_Mute")->isChecked());
    }

    // The window menu, top to bottom, with "选择课程" at position 3.
    void menuEntries() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        // This menu belongs to the host; the mini window only shows it as an entry among its own.
        QMenu* lessons = h.fx.host().lessonMenu(LessonMenu::SeparateWord);
        lessons->addAction(QStringLiteral("1.测试词库")); // as the job builds it
        h.openMenu();
        QStringList top;
        for (QAction* a : h.mini->windowMenu()->actions())
            top << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // A submenu appears here under its plain title; the caption with the number in brackets is
        // the last entry inside that submenu.
        QCOMPARE(top, QStringList({"自动播放", "停止播放", "-", "选择课程", "-", "随机顺序", "汉语发音",
                                   "关闭发音", "发音次数", "间隔时间", "-", "返    回"}));
        QStringList times, pause;
        // The submenu has no name to look up here, so it is reached as the parent of one of its
        // entries.
        for (QAction* a : qobject_cast<QWidget*>(h.action("M_MoreTimes")->parent())->actions())
            times << (a->isSeparator() ? QStringLiteral("-") : a->text());
        for (QAction* a : qobject_cast<QWidget*>(h.action("M_LongerPause")->parent())->actions())
            pause << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(times, QStringList({"增加一次", "减少一次", "-", "发音次数[1]"}));
        QCOMPARE(pause, QStringList({"增加一秒", "减少一秒", "-", "间隔时间[2]"}));
    }

    void lastWordThenFirst() {
        MiniHarness h;
        QVERIFY(
            h.open(QStringLiteral("L3"), 0.01, [](Settings& s) { s.WriteBool(M, "SpeakChinese", false); }));
        QTRY_VERIFY_WITH_TIMEOUT(h.heard.size() >= 5, 20000);
        QCOMPARE(h.heard.mid(0, 5), QStringList({"G:" + word(1), "G:" + word(2), "G:" + word(3),
                                                 "G:" + word(1), "G:" + word(2)}));
        QVERIFY(h.fx.ctx().autoPlayRunning()); // no end
    }

    void countAndChinese() {
        MiniHarness h;
        // Both counts are set before the window opens, which also shows that opening keeps valid
        // stored values and does not reset them to 1.
        QVERIFY(h.open(QStringLiteral("L2"), 0.01, [](Settings& s) {
            s.WriteInteger(M, "VkSpeakCiShu", 3);
            s.WriteInteger(M, "ChiSpeakCiShu", 2);
        }));
        QTRY_VERIFY_WITH_TIMEOUT(h.heard.size() >= 6, 20000);
        const QString g = "G:" + word(1), c = "C:" + word(1);
        // All German repeats come before the Chinese ones, and only then the next word: 3 + 2 = 5
        // voicings for word 1, the sixth is word 2.
        QCOMPARE(h.heard.mid(0, 6), QStringList({g, g, g, c, c, "G:" + word(2)}));
    }

    void fewerTimesDisabledAtOne() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        h.openMenu();
        QVERIFY(!h.action("M_FewerTimes")->isEnabled());
        QVERIFY(h.action("M_ShorterPause")->isEnabled()); // 2 s: one less is allowed
        // Takes the count from 1 to 2, which is what makes "one less" available; the step back to
        // 1 disables it again.
        h.choose("M_MoreTimes");
        h.openMenu();
        QVERIFY(h.action("M_FewerTimes")->isEnabled());
        QCOMPARE(h.action("M_Timers")->text(), QStringLiteral("发音次数[2]"));
        h.choose("M_FewerTimes");
        h.openMenu();
        QVERIFY(!h.action("M_FewerTimes")->isEnabled());
        QCOMPARE(h.key("VkSpeakCiShu"), 1);
        // Takes the pause from 2 s to 1 s, the lower end of its range, so the entry is disabled at
        // the next opening.
        h.choose("M_ShorterPause");
        h.openMenu();
        QCOMPARE(h.action("M_JGTimer")->text(), QStringLiteral("间隔时间[1]"));
        QVERIFY(!h.action("M_ShorterPause")->isEnabled());
    }

    // "增加一秒" four times from 2: the pause after the next word's sounds is 6 s.
    void longerPauseFromTheNextWord() {
        MiniHarness h;
        const double scale = 0.01; // a second is 10 ms
        QVERIFY(
            h.open(QStringLiteral("L3"), scale, [](Settings& s) { s.WriteBool(M, "SpeakChinese", false); }));
        QTRY_VERIFY_WITH_TIMEOUT(!h.heard.isEmpty(), 5000);
        // Picked while the lesson is playing: 2 + 4 = 6 seconds, with no restart of the run.
        for (int i = 0; i < 4; ++i)
            h.choose("M_LongerPause");
        h.openMenu();
        QCOMPARE(h.action("M_JGTimer")->text(), QStringLiteral("间隔时间[6]"));
        // the next word: once its sound has ended, the step after it waits 6 s
        const int next = h.heard.size() + 1;
        QTRY_VERIFY_WITH_TIMEOUT(h.heard.size() >= next, 5000);
        QTimer* advance = h.timer("AutoSpeakTimer03");
        // The timer is not yet running when the word is voiced, so the test waits for it to start
        // before reading its interval.
        QTRY_VERIFY_WITH_TIMEOUT(advance->isActive(), 5000);
        // 6 s are 6000 ms, and 6000 times the scale of 0.01 is 60 ms.
        QCOMPARE(advance->interval(), 60);
    }

    void stopAndPlay() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        QTRY_VERIFY_WITH_TIMEOUT(!h.heard.isEmpty(), 5000);
        // Stopping takes effect within the call: the flag and all four playing timers are checked
        // with no event loop run in between.
        h.choose("M_StopPlay");
        QVERIFY(!h.fx.ctx().autoPlayRunning());
        for (const char* t : {"Timer1", "AutoSpeakTimer01", "AutoSpeakTimer02", "AutoSpeakTimer03"})
            QVERIFY2(!h.timer(t)->isActive(), t);
        h.openMenu();
        QVERIFY(h.action("M_AutoPlay")->isEnabled());
        QVERIFY(!h.action("M_StopPlay")->isEnabled());
        // Emptied so that first() below is the new run's first voicing and not one from before the
        // stop.
        h.heard.clear();
        // Set up before the entry is chosen, so the signal of the new run cannot be missed.
        QSignalSpy shown(h.mini.get(), &TMiniForm::runShown);
        h.choose("M_AutoPlay");
        QVERIFY(h.label("LearnDisp_Label").isEmpty()); // emptied until the run is built
        QVERIFY(shown.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!h.heard.isEmpty(), 5000);
        QCOMPARE(h.heard.first(), "G:" + word(1)); // a fresh run from the first word
    }

    void randomOrderStopsAndIsWritten() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        h.openMenu();
        // The harness opens with random order off, so one trigger turns it on.
        h.choose("M_RandomOrder"); // on
        QVERIFY(h.fx.settings->ReadBool(M, "RandomOrder", false));
        QVERIFY(!h.fx.ctx().autoPlayRunning()); // playing resumes only through "自动播放"
        // The old run is dropped together with the playing, so its word must not stay on the
        // strip.
        QVERIFY(h.label("LearnDisp_Label").isEmpty());
        h.openMenu();
        QVERIFY(h.action("M_RandomOrder")->isChecked());
    }

    void chineseIsWrittenMuteIsNot() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        h.openMenu();
        h.choose("M_SpeakChinese");
        // The default passed is true, so false can only come from a value that was written.
        QVERIFY(!h.fx.settings->ReadBool(M, "SpeakChinese", true));
        h.choose("M_Mute");
        QVERIFY(h.mini->muted());
        // "none" comes back only when the key is absent: muting is kept in the window and not in
        // the settings.
        QCOMPARE(h.fx.settings->ReadString(M, "Mute", QStringLiteral("none")), QStringLiteral("none"));
        h.openMenu();
        QVERIFY(h.action("M_Mute")->isChecked());
    }

    void lessonPick() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        QVERIFY(h.mini->keepsWordPosition());
        QCOMPARE(h.mini->wordPosition().lesson, QStringLiteral("L3"));
        // Stopped first, so that playing found running after the pick was started by the pick
        // itself.
        h.choose("M_StopPlay");
        CataloguePick pick;
        pick.book = QStringLiteral("测试词库");
        pick.unit = QStringLiteral("测试单元");
        pick.lesson = QStringLiteral("L2");
        pick.bookIdx = 0;
        pick.unitIdx = 0;
        // The indexes are stored as the pick gives them; 4 and 0 can be told from the -99 that
        // key() returns for a missing key.
        pick.lessonIdx = 4;
        QSignalSpy shown(h.mini.get(), &TMiniForm::runShown);
        h.heard.clear();
        h.mini->wordLessonPicked(pick);
        QCOMPARE(h.fx.settings->ReadString(M, "LessonName", {}), QStringLiteral("L2"));
        QCOMPARE(h.key("LessonIdx"), 4);
        QCOMPARE(h.key("BookIdx"), 0);
        // Checked before waiting for runShown: the playing flag is already set when
        // wordLessonPicked() returns, ahead of the new run.
        QVERIFY(h.fx.ctx().autoPlayRunning()); // the new lesson plays at once
        QVERIFY(shown.wait(5000));
        // Two words instead of the three of L3 show that the run was built from the picked lesson.
        QCOMPARE(h.mini->run().total(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!h.heard.isEmpty(), 5000);
    }

    void emptyLessonStaysIdle() {
        MiniHarness h;
        // An empty lesson still reports runShown, which is why open() succeeds although there is
        // no word to display.
        QVERIFY(h.open(QStringLiteral("L0"), 0.01));
        QVERIFY(h.label("LearnDisp_Label").isEmpty());
        QVERIFY(h.label("ChineseDisp_Label").isEmpty());
        QVERIFY(!h.fx.ctx().autoPlayRunning());
        QVERIFY(!h.timer("AutoSpeakTimer01")->isActive());
        h.openMenu();
        QVERIFY(h.action("M_AutoPlay")->isEnabled());
        QSignalSpy shown(h.mini.get(), &TMiniForm::runShown);
        // Asking for play builds a run again and reports it, but with no words the window returns
        // to idle and nothing is voiced.
        h.choose("M_AutoPlay");
        QVERIFY(shown.wait(5000));
        QVERIFY(!h.fx.ctx().autoPlayRunning());
        QVERIFY(h.heard.isEmpty());
        h.mini->close();
    }

    void gripDragsTheWindow() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        // A known starting place, so the position after the drag can be given in exact numbers.
        h.mini->move(100, 0);
        QWidget* grip = h.mini->findChild<QWidget*>("sPanel2");
        QCOMPARE(qobject_cast<QLabel*>(grip)->text(), QStringLiteral("+"));
        const QPoint start = grip->rect().center();
        QTest::mousePress(grip, Qt::LeftButton, {}, start);
        // Built by hand to carry what a drag needs: no button as the cause of the move, the left
        // one as held down, and the global position under the pointer.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(40, 25)),
                         QPointF(grip->mapToGlobal(start + QPoint(40, 25))), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(grip, &move);
        QTest::mouseRelease(grip, Qt::LeftButton, {}, start + QPoint(40, 25));
        // The window moves by the pointer's distance: 100 + 40 = 140 and 0 + 25 = 25.
        QCOMPARE(h.mini->pos(), QPoint(140, 25));
    }

    void clickOnTheStripOpensTheMenu() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        QMenu* menu = h.mini->windowMenu();
        QWidget* panel = h.mini->findChild<QWidget*>("MinisPanel");
        // Set by hand on the test host, so that the press has an open hint to close.
        h.fx.host().balloonShowing = true;
        QTest::mousePress(panel, Qt::LeftButton);
        // The menu need not be open when the press returns, so its visibility is polled; the hint
        // is looked at only after that.
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 2000);
        QVERIFY(!h.fx.host().balloonShowing); // the hint closed first
        menu->hide();
        // The right button works as well, and a press on a label inside the strip counts like one
        // on the panel.
        QTest::mousePress(h.mini->findChild<QWidget*>("ChineseDisp_Label"), Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 2000);
        menu->hide();
    }

    void hint() {
        MiniHarness h;
        // The lambda runs inside open(), after the fixture is built and before the window is made,
        // so the countdown is in place when the module starts. It is short to let the hint appear
        // within the test.
        QVERIFY(h.open(QStringLiteral("L3"), 0.01, [&](Settings&) { h.fx.ctx().hintCountdown = 2; }));
        QTRY_VERIFY_WITH_TIMEOUT(!h.fx.host().balloons.isEmpty(), 5000);
        QCOMPARE(h.fx.host().balloons.first(), QStringLiteral("提示：|点击这里，有选择菜单！"));
    }

    void comesToTheFrontWhenTheProgramIsActivated() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        QWidget other;
        other.show();
        other.activateWindow();
        // The other window must really be the active one first, or the last check could pass
        // without anything having been brought forward.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &other, 2000);
        // The signal is emitted directly, since no real switch between programs takes place in the
        // test.
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), h.mini.get(), 2000);
    }

    void closingReleasesEverything() {
        MiniHarness h;
        QVERIFY(h.open(QStringLiteral("L3"), 0.02));
        QMenu* lessons = h.fx.host().lessonMenu(LessonMenu::SeparateWord);
        // The host's lesson menu is an entry only while the window is in use: closing takes it out
        // and starting again puts it back.
        QVERIFY(h.mini->windowMenu()->actions().contains(lessons->menuAction()));
        h.choose("M_Back");
        QVERIFY(!h.mini->isVisible());
        // The host is told of the closing exactly once.
        QCOMPARE(h.fx.host().windowsClosed, 1);
        QVERIFY(!h.fx.ctx().autoPlayRunning());
        QVERIFY(!h.mini->windowMenu()->actions().contains(lessons->menuAction()));
        // The hint's timer is in this list too, unlike in stopAndPlay(): closing ends all five,
        // stopping is checked for the four of the playing.
        for (const char* t :
             {"Timer1", "Timer_Hint", "AutoSpeakTimer01", "AutoSpeakTimer02", "AutoSpeakTimer03"})
            QVERIFY2(!h.timer(t)->isActive(), t);
        // shown again, it plays again
        QSignalSpy shown(h.mini.get(), &TMiniForm::runShown);
        // Closing does not destroy the window; the same object is shown again and needs
        // startModule() to play.
        h.mini->show();
        h.mini->startModule();
        QVERIFY(shown.wait(5000));
        QVERIFY(h.fx.ctx().autoPlayRunning());
        QVERIFY(h.mini->windowMenu()->actions().contains(lessons->menuAction()));
    }

    // A longer word widens the strip about its centre; it never keeps its left edge.
    void widerWordKeepsTheStripCentred() {
        MiniHarness h;
        // Has to be added before open(), which builds the folder and its lessons.
        h.fx.extraLessons.append(
            {QStringLiteral("LWide"),
             {{QStringLiteral("und"), QStringLiteral("[ʊnt]"), QStringLiteral("连"), QStringLiteral("和")},
              {QStringLiteral("die Geschwindigkeitsbegrenzung"),
               QStringLiteral("[ɡəˈʃvɪndɪçkaɪ̯tsbəˌɡrɛnt͡sʊŋ]"), QStringLiteral("名"),
               QStringLiteral("速度限制；限速规定")}}});
        QVERIFY(h.open(QStringLiteral("LWide"), 0.01));
        QCOMPARE(h.label("LearnDisp_Label"), QStringLiteral("und"));
        // Measuring starts only when the strip has reached the width its content asks for; a
        // resize still to come would spoil the numbers below.
        QTRY_VERIFY_WITH_TIMEOUT(h.mini->width() >= h.mini->sizeHint().width(), 5000);
        h.mini->move(400, 0);
        // Taken after the move and with the same integer halving as in the later comparisons, so
        // rounding cannot differ for equal widths.
        const int centre = h.mini->x() + h.mini->width() / 2;
        const int narrow = h.mini->width();
        QTRY_COMPARE_WITH_TIMEOUT(h.label("LearnDisp_Label"),
                                  QStringLiteral("die Geschwindigkeitsbegrenzung"), 5000);
        // The text changes before the width does, so the two are waited for separately.
        QTRY_VERIFY_WITH_TIMEOUT(h.mini->width() > narrow, 5000);
        QCOMPARE(h.mini->x() + h.mini->width() / 2, centre);
        // And back to the short word: narrower, still about the same centre.
        QTRY_COMPARE_WITH_TIMEOUT(h.label("LearnDisp_Label"), QStringLiteral("und"), 5000);
        // Waits for the exact earlier width, which shows that the strip shrinks again and does not
        // stay at its widest.
        QTRY_COMPARE_WITH_TIMEOUT(h.mini->width(), narrow, 5000);
        QCOMPARE(h.mini->x() + h.mini->width() / 2, centre);
    }

    // The shell's part: top-centre, the main window hidden while it shows, back
    // when it closes, the navigation button released.
    void throughTheShell() {
        WordFixture fx;
        QVERIFY(fx.build());
        fx.settings->WriteString(M, "BookName", QStringLiteral("测试词库"));
        fx.setLesson(M, QStringLiteral("L3"));
        // Declared before the window, like the fixture, so both outlive the window that is given
        // them.
        const ModuleRegistry modules = ShellModules();
        MainWindow window(fx.ctx(), modules);
        window.setContentAvailable(true);
        window.show();
        NavigationBar* nav = window.navigationBar();
        nav->open(1);
        QAbstractButton* button = nullptr;
        // The button is found by its caption, so the test does not depend on its position in the
        // group.
        for (int i = 0; i < nav->buttonCount(); ++i)
            if (nav->button(i)->text() == QStringLiteral("迷你单词"))
                button = nav->button(i);
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("迷你单词"));
        button->click();
        // Gives null if the shell has no window for this code or one of another type, which the
        // next check catches.
        auto* mini = qobject_cast<TMiniForm*>(window.moduleWindow(ModuleOf<TMiniForm>().code));
        QVERIFY(mini);
        QVERIFY(mini->isVisible());
        QVERIFY(!window.isVisible());
        QCOMPARE(fx.ctx().moduleCode, ModuleOf<TMiniForm>().code);
        const QRect screen = mini->screen()->geometry();
        QCOMPARE(mini->y(), screen.top());
        // One pixel is allowed for rounding. On a screen 1000 wide starting at 0, QRect::center()
        // gives 499, while a window 200 wide at x = 400 has its middle at 500.
        QVERIFY(qAbs(mini->x() + mini->width() / 2 - screen.center().x()) <= 1);
        // The flag and the run are awaited together, so that closing happens during real playing.
        QTRY_VERIFY_WITH_TIMEOUT(fx.ctx().autoPlayRunning() && !mini->run().isEmpty(), 5000);
        mini->close();
        QVERIFY(window.isVisible());
        QVERIFY(!button->isChecked());
        QVERIFY(!fx.ctx().autoPlayRunning());
    }

    // On the screen, over another program's window: at the top, centred, whole.
    // With VK_SHOT_DIR set the screen is written there (mini_on_screen.png).
    void onTheScreenOverAnotherWindow() {
        WordFixture fx;
        QVERIFY(fx.build());
        fx.settings->WriteString(M, "BookName", QStringLiteral("测试词库"));
        fx.setLesson(M, QStringLiteral("L30"));
        fx.settings->WriteBool(M, "RandomOrder", false);
        fx.settings->WriteInteger("SystemSet", "FirstRun", 0); // no first-run help over the screen
        QPlainTextEdit other;
        other.setWindowTitle(QStringLiteral("另一个程序"));
        other.setPlainText(
            QStringLiteral("Liebe Anna,\n\nvielen Dank für deinen Brief. Heute ist das Wetter schön, "
                           "und wir gehen am Nachmittag in den Park.\n\nViele Grüße\nDein Peter"));
        other.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Leaves a margin of 40 pixels at the sides and 30 above and below, so the mini window at
        // the top edge lies partly over this one.
        other.setGeometry(screen.adjusted(40, 30, -40, -30));
        other.show();
        // The other window must be on the screen before the shell opens, so that the mini window
        // comes up over it.
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        const ModuleRegistry modules = ShellModules();
        MainWindow window(fx.ctx(), modules);
        window.setContentAvailable(true);
        window.show();
        // Opens the module by its code, without going through the navigation button as
        // throughTheShell() does.
        QVERIFY(window.openModule(ModuleOf<TMiniForm>().code));
        auto* mini = qobject_cast<TMiniForm*>(window.moduleWindow(ModuleOf<TMiniForm>().code));
        QVERIFY(mini && QTest::qWaitForWindowExposed(mini));
        QTRY_VERIFY_WITH_TIMEOUT(!mini->findChild<QLabel*>("LearnDisp_Label")->text().isEmpty(), 5000);
        // placed once its strip has its width: at the top, centred, on the screen
        QTRY_COMPARE(mini->y(), screen.top());
        QTRY_VERIFY(qAbs(mini->x() + mini->width() / 2 - screen.center().x()) <= 1);
        QVERIFY(screen.contains(mini->frameGeometry()));
        // A label narrower than its size hint would cut its text; the message names the label and
        // shows the text concerned.
        for (QLabel* l : mini->findChildren<QLabel*>())
            QVERIFY2(l->width() >= l->sizeHint().width(),
                     qPrintable(l->objectName() + " is cut: " + l->text()));
        const QString dir = qEnvironmentVariable("VK_SHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            // Window id 0 stands for the whole screen, so the picture shows the mini window
            // together with what lies beneath it.
            QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QStringLiteral("/mini_on_screen.png"));
        }
        screentest::Shot(mini, QStringLiteral("mini_window"));
        mini->close();
    }
};

// Creates a full QApplication before any test runs, which the widgets here need.
QTEST_MAIN(TestMiniWindow)
#include "test_mini_window.moc"
