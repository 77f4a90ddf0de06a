// The full-screen window mirrors and steers a module through its FullScreenSource.
#include "support/AppFixture.h"

#include "app/FullScreenForm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Drives the full-screen window with real key presses, clicks and menu actions, and compares its
// labels with the state of a fake module behind it. Each test builds a fresh Run, which starts the
// application fixture, opens a module by its code and shows the view for that module. Input goes
// into the view; the effect is read back either from the view's child widgets or from the fake's
// counters and current record. The fake modules must be registered before the first test and are
// removed after the last.
class TestFullScreen : public QObject {
    Q_OBJECT
    struct Run {
        // The two pointers below are obtained from this fixture's window and stay null until
        // open() or the test itself sets them.
        AppFixture f;
        TFullScreenForm* fs = nullptr;
        FakeModule* m = nullptr;
        // Stops at the first step that fails. The module has to be open before showFor() can be
        // given it, and waiting for the exposed window keeps the tests from sending input too
        // early.
        bool open(int code = 4) {
            if (!f.start())
                return false;
            fs = f.window->fullScreenForm();
            if (!f.window->openModule(code))
                return false;
            m = f.module();
            fs->showFor(*m);
            return QTest::qWaitForWindowExposed(fs);
        }
        // The name must be an existing object name: the found label is used without a null check,
        // as it also is in the tests that call findChild directly.
        QString label(const char* name) const {
            return fs->findChild<QLabel*>(QString::fromLatin1(name))->text();
        }
        QToolButton* button(const char* name) const {
            return fs->findChild<QToolButton*>(QString::fromLatin1(name));
        }
        // Menu actions are looked up below the popup menu, not below the form as the labels and
        // buttons are.
        QAction* item(const char* name) const {
            return fs->popupMenu()->findChild<QAction*>(QString::fromLatin1(name));
        }
    };

private slots:
    // The codes here and in cleanupTestCase must match, or a fake stays registered after the
    // tests.
    void initTestCase() { RegisterFakeModules({4, 5}); }
    void cleanupTestCase() { UnregisterModules({4, 5}); }

    void mirrorsTheModule() {
        Run r;
        QVERIFY(r.open());
        QCOMPARE(r.label("LessonLabel"), QStringLiteral("德语基础词汇一第1组"));
        QCOMPARE(r.label("LL_DispLabel"), QStringLiteral("der Tisch"));
        QCOMPARE(r.label("LL_ChineseLabel"), QStringLiteral("[n.] 桌子"));
        QCOMPARE(r.label("LL_JLabel"), QStringLiteral("1/3"));
        // On a list, startsWith compares the first entry: this font must be the first choice,
        // while the Chinese label only needs its font somewhere in the list.
        QVERIFY(r.fs->findChild<QLabel*>("LL_DispLabel")->font().families().startsWith("DejaVu Sans"));
        QCOMPARE(r.fs->findChild<QLabel*>("LL_DispLabel")->font().pixelSize(), 37);
        QVERIFY(
            r.fs->findChild<QLabel*>("LL_ChineseLabel")->font().families().contains("WenQuanYi Micro Hei"));
        QCOMPARE(r.fs->findChild<QLabel*>("LL_DispLabel")->palette().color(QPalette::WindowText),
                 QColor(Qt::white));
        QCOMPARE(r.fs->findChild<QWidget*>("LearnPanel")->palette().color(QPalette::Window),
                 QColor(Qt::black));
    }

    // Enter and both arrows advance; ">" on the last row goes to the first.
    void advanceKeysWrapToFirst() {
        Run r;
        QVERIFY(r.open());
        QTest::keyClick(r.fs, Qt::Key_Return);
        QCOMPARE(r.label("LL_JLabel"), QStringLiteral("2/3"));
        // From row 2 the left arrow leads to row 3; going back would have shown 1/3.
        QTest::keyClick(r.fs, Qt::Key_Left); // does not go back
        QCOMPARE(r.label("LL_JLabel"), QStringLiteral("3/3"));
        QCOMPARE(r.label("LL_DispLabel"), QStringLiteral("schön"));
        // The fake has three rows, so one step on from 3/3 wraps to 1/3 and the record is 1 again.
        QTest::keyClick(r.fs, Qt::Key_Right);
        QCOMPARE(r.label("LL_JLabel"), QStringLiteral("1/3"));
        QCOMPARE(r.m->rec, 1);
        QTest::mouseClick(r.button("sSpeedButton2"), Qt::LeftButton); // "<" on the first stays
        QCOMPARE(r.m->rec, 1);
        QTest::mouseClick(r.button("sSpeedButton3"), Qt::LeftButton);
        QCOMPARE(r.m->rec, 2);
        QTest::mouseClick(r.button("sSpeedButton2"), Qt::LeftButton);
        QCOMPARE(r.m->rec, 1);
    }

    void spaceSpeaksUnlessAutoPlay() {
        Run r;
        QVERIFY(r.open());
        QTest::keyClick(r.fs, Qt::Key_Space);
        QCOMPARE(r.m->spoken, 1);
        // Sets only the shared flag. Space is then ignored, which is why the count of spoken words
        // stays at 1 below.
        r.f.ctx().setAutoPlayRunning(true);
        QTest::keyClick(r.fs, Qt::Key_Space);
        QCOMPARE(r.m->spoken, 1);
        // ">" while playing stops the playback first.
        QTest::keyClick(r.fs, Qt::Key_Enter);
        // Key_Enter is the keypad's key, a different code from Key_Return in the other tests. This
        // one press both stops the playback and moves from record 1 to 2.
        QCOMPARE(r.m->stops, 1);
        QVERIFY(!r.f.ctx().autoPlayRunning());
        QCOMPARE(r.m->rec, 2);
    }

    void menuFollowsAutoPlay() {
        Run r;
        QVERIFY(r.f.start());
        r.fs = r.f.window->fullScreenForm();
        QVERIFY(r.f.window->openModule(4));
        r.m = r.f.module();
        // Run::open() is not used in this test because it would show the view before playback
        // could be started.
        r.m->clickPlay(); // playback runs before the window opens
        r.fs->showFor(*r.m);
        QVERIFY(!r.item("FullScreen_Menu_AutoPlay")->isEnabled());
        QVERIFY(r.item("FullScreen_Menu_Stop")->isEnabled());
        r.item("FullScreen_Menu_Stop")->trigger();
        QVERIFY(!r.f.ctx().autoPlayRunning());
        QVERIFY(r.item("FullScreen_Menu_AutoPlay")->isEnabled());
        QVERIFY(!r.item("FullScreen_Menu_Stop")->isEnabled());
        r.item("FullScreen_Menu_AutoPlay")->trigger();
        QVERIFY(r.f.ctx().autoPlayRunning());
        QVERIFY(r.item("FullScreen_Menu_Stop")->isEnabled());
        const QList<QAction*> items = r.fs->popupMenu()->actions();
        // The entries below are found by position, so an action or separator added before them
        // shifts the indexes 3 and 5.
        QCOMPARE(items.size(), 6);
        QCOMPARE(items[3]->text(), QStringLiteral("选择课程"));
        QCOMPARE(items[5]->text(), QStringLiteral("返回(ESC)"));
        r.item("FullScreen_Menu_ESC")->trigger();
        QVERIFY(!r.fs->isVisible());
        QVERIFY(r.f.ctx().autoPlayRunning()); // closing leaves the module as it is
    }

    void escapeAndDoubleClickClose() {
        Run r;
        QVERIFY(r.open());
        QTest::keyClick(r.fs, Qt::Key_Escape);
        QVERIFY(!r.fs->isVisible());
        // The same form is shown again for the same module; closing the view did not use it up.
        r.fs->showFor(*r.m);
        QVERIFY(r.fs->isVisible());
        // The double click lands on a child label, so the view must also react to clicks that hit
        // the widgets covering it.
        QTest::mouseDClick(r.fs->findChild<QLabel*>("LL_ChineseLabel"), Qt::LeftButton);
        QVERIFY(!r.fs->isVisible());
    }

    void otherModuleDoesNothing() {
        Run r;
        // For module code 5 the position label stays empty, and Space and Return leave the fake's
        // counters where they started.
        QVERIFY(r.open(5));
        QCOMPARE(r.label("LL_JLabel"), QString());
        QTest::keyClick(r.fs, Qt::Key_Space);
        QTest::keyClick(r.fs, Qt::Key_Return);
        QCOMPARE(r.m->spoken, 0);
        QCOMPARE(r.m->rec, 1);
    }

    void layoutAt1920x1080() {
        Run r;
        QVERIFY(r.open());
        r.fs->resize(1920, 1080);
        QCOMPARE(r.fs->findChild<QWidget*>("LessonPanel")->height(), 36);
        QCOMPARE(r.fs->findChild<QWidget*>("LearnPanel")->height(), 522);
        QCOMPARE(r.fs->findChild<QWidget*>("CtrlPanel")->height(), 85);
        // QRect::bottom() is top + height - 1: a panel 85 high starting at 995 ends at 1079, flush
        // with the lower edge.
        QCOMPARE(r.fs->findChild<QWidget*>("CtrlPanel")->geometry().bottom(), 1079);
        QWidget* group = r.fs->findChild<QWidget*>("CtrlGroup");
        QCOMPARE(group->size(), QSize(280, 83));
        // Centred: (1920 - 280) / 2 puts the group at x = 820.
        QCOMPARE(group->x(), (1920 - 280) / 2);
        QCOMPARE(r.button("sSpeedButton2")->size(), QSize(79, 79));
        QCOMPARE(r.fs->findChild<QLabel*>("LL_DispLabel")->x(), 20);
    }

    // Coming back to the program while the main window holds the focus: the view takes
    // it again, so the keys reach it and not the hidden main window.
    void activationReturnsToTheView() {
        Run r;
        QVERIFY(r.open());
        // Activation arrives through the event loop, so it is polled for instead of being compared
        // at once.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(r.fs));
        r.f.window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(r.f.window.get()));
        // Emitted by hand, because switching between two windows of the same program does not
        // change the application's state.
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(r.fs));
        // Sent to whichever widget has the focus, not to r.fs, so the step to 2/3 also proves
        // where the focus went.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(r.label("LL_JLabel"), QStringLiteral("2/3"));
    }

    // The module closing takes the window with it.
    void closingModuleHidesWindow() {
        Run r;
        QVERIFY(r.open());
        r.f.window->showHomePage();
        QVERIFY(!r.fs->isVisible());
    }
};

// The tests create widgets, which need a QApplication, so the guiless main would not do.
QTEST_MAIN(TestFullScreen)
#include "test_full_screen.moc"
