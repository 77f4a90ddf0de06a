// A module of its own window over a hosted module: the hosted one's reading is stopped
// through its own path before the window starts, and its navigation button shows
// pressed again when the window closes.
#include "support/AppFixture.h"

#include "app/NavigationBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

static const QList<int> kCodes = {4, 6};

namespace {
FakeModule* windowModule(int code) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<FakeModule*>(w); m && m->moduleCode() == code && m->isVisible())
            return m;
    return nullptr;
}
} // namespace

class TestSeparateWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterFakeModules(kCodes); }
    void cleanupTestCase() { UnregisterModules(kCodes); }

    void hostedReadingStopsFirst() {
        AppFixture f;
        QVERIFY(f.start());
        NavigationBar* nav = f.window->navigationBar();
        nav->open(1);
        nav->button(0)->click(); // 单词初记
        FakeModule* hosted = f.module();
        QVERIFY(hosted && hosted->moduleCode() == 4);
        QCOMPARE(hosted->autoPlayStops, 0);
        const int startsBefore = FakeModule::started;
        nav->button(2)->click(); // 迷你单词
        FakeModule* mini = windowModule(6);
        QVERIFY(mini && mini->isVisible());
        QCOMPARE(FakeModule::started, startsBefore + 1);
        QCOMPARE(hosted->autoPlayStops, 1);
        QCOMPARE(hosted->startsAtStop, startsBefore); // before the window's start
        QVERIFY(!nav->button(0)->isChecked());

        f.window->moduleWindowClosed(*mini);
        mini->hide();
        QVERIFY(f.window->isVisible());
        QVERIFY(nav->button(0)->isChecked()); // the module behind shows pressed again
        QVERIFY(!nav->button(2)->isChecked());
        QCOMPARE(f.module(), hosted);
    }

    // With no module hosted (the home page), nothing shows pressed after the window.
    void homePageBehind() {
        AppFixture f;
        QVERIFY(f.start());
        NavigationBar* nav = f.window->navigationBar();
        nav->open(1);
        nav->button(2)->click();
        FakeModule* mini = windowModule(6);
        QVERIFY(mini);
        f.window->moduleWindowClosed(*mini);
        mini->hide();
        for (int i = 0; i < nav->buttonCount(); ++i)
            QVERIFY(!nav->button(i)->isChecked());
    }
};

QTEST_MAIN(TestSeparateWindow)
#include "test_separate_window.moc"
