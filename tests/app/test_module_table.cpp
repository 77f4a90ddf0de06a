// The module table drives the shell: every module's navigation place, home-page
// button, catalogue jobs, save-word menu, full-screen view, layout and placement
// come from its descriptor. One table of the program's modules, one test that opens
// each of them through the navigation bar and checks what the shell did.
#include "support/AppFixture.h"
#include "support/CatalogueFixture.h"

#include "app/CatalogueMenus.h"
#include "app/FullScreenForm.h"
#include "app/HomePage.h"
#include "app/NavigationBar.h"
#include "lesson/ReviewReporter.h"
#include "modules/ModuleTable.h"
#include "store/Catalogue.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
struct Row {
    int code;
    const char* name;
    int group, position;
    const char* caption;
    int homeSlot;
    bool word, sentence, mini, saveWord, fullScreen, fixed, window;
};
// The modules of the program: navigation places and captions, home-page buttons,
// catalogue jobs, save-word, full screen, the fixed 804 x 626 letter panels and the
// separate mini word window.
const Row kTable[] = {
    {1, "VoiceFrame1", 0, 1, "德语语音", 0, false, false, false, false, false, false, false},
    {2, "VoiceFrame2", 0, 2, "德语字母", 0, false, false, false, false, false, true, false},
    {3, "VoiceFrame3", 0, 3, "字母拼合", 0, false, false, false, false, false, true, false},
    {4, "WordFrame01", 1, 1, "单词初记", 2, true, false, false, true, true, false, false},
    {5, "WordFrame02", 1, 2, "单词复习", 1, true, false, false, true, false, false, false},
    {6, "MiniForm", 1, 3, "迷你单词", 3, false, false, true, false, false, false, true},
    {7, "TextFrame01", 1, 4, "朗读句子", 4, false, true, false, false, true, false, false},
    {8, "VoiceRepeatFrame", 2, 1, "语音复读", 5, true, true, false, false, false, false, false},
    {9, "VoiceOutFrame", 2, 2, "MP3制作", 0, true, true, false, false, false, false, false},
    {10, "ReadTranFrame", 2, 3, "阅读翻译", 0, false, false, false, false, false, false, false},
    {11, "GrammarFrame", 2, 4, "语法学习", 0, false, false, false, false, false, false, false},
    {12, "GameFrame1", 3, 1, "单词拆图", 0, true, false, false, false, false, false, false},
    {13, "GameFrame2", 3, 2, "单词连线", 0, true, false, false, false, false, false, false},
    {14, "UserWordFrame", 4, 3, "用户单词", 0, false, false, false, false, false, false, false},
    {15, "UserSentenceFrame", 4, 4, "用户句子", 0, false, false, false, false, false, false, false},
    {16, "ReviewFrame", 1, 5, "今日复习", 6, false, false, false, false, false, false, false},
};

QList<int> allCodes() {
    QList<int> codes;
    for (const Row& r : kTable)
        codes << r.code;
    return codes;
}
} // namespace

class TestModuleTable : public QObject {
    Q_OBJECT
private slots:
    void tableOfTheProgram() {
        ModuleRegistry r;
        RegisterModules(r);
        QCOMPARE(r.all().size(), int(std::size(kTable)));
        for (const Row& row : kTable) {
            const ModuleDescriptor* d = r.find(row.code);
            QVERIFY2(d, row.name);
            QCOMPARE(d->name, QString::fromLatin1(row.name));
            QCOMPARE(r.at(row.group, row.position), d);
            QCOMPARE(d->caption, QString::fromUtf8(row.caption));
            QCOMPARE(d->homeSlot, row.homeSlot);
            QCOMPARE(d->wordMenu, row.word);
            QCOMPARE(d->sentenceMenu, row.sentence);
            QCOMPARE(d->miniWordMenu, row.mini);
            QCOMPARE(d->saveWord, row.saveWord);
            QCOMPARE(d->fullScreen, row.fullScreen);
            QCOMPARE(d->fixedSize, row.fixed ? QSize(804, 626) : QSize());
            QCOMPARE(d->placement == ModulePlacement::SeparateWindow, row.window);
            QVERIFY(!d->hiddenButton); // 语法学习 is shown: the grammar book is part of the content
        }
        // the two word modules are built; the factories of the others come with their folders
        QVERIFY(r.available(4) && r.available(5));
        // the user libraries, with the backup and restore of the status bar
        QVERIFY(r.available(14) && r.available(15));
        QVERIFY(r.command(QStringLiteral("Backups_SpeedButton")) && r.command(QStringLiteral("Restore_SpeedButton")));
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
    }

    void initTestCase() { RegisterFakeModules(allCodes()); }
    void cleanupTestCase() { UnregisterModules(allCodes()); }

    // Each module opened by its navigation button: what the shell does follows its row.
    void shellFollowsTheTable_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kTable)); ++i)
            QTest::newRow(kTable[i].name) << i;
    }
    void shellFollowsTheTable() {
        QFETCH(int, index);
        const Row& row = kTable[index];
        AppFixture f;
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        QVERIFY(f.start());
        f.window->resize(1100, 800); // room for the fixed letter panels
        CatalogueService& catalogue = f.svc().catalogue();
        QSignalSpy word(&catalogue, &CatalogueService::wordMenuReady);
        QSignalSpy sentence(&catalogue, &CatalogueService::sentenceMenuReady);
        QSignalSpy mini(&catalogue, &CatalogueService::miniWordMenuReady);
        QSignalSpy opened(f.window.get(), &MainWindow::moduleOpened);

        NavigationBar* nav = f.window->navigationBar();
        nav->open(row.group);
        QAbstractButton* button = nav->button(row.position - 1);
        QCOMPARE(button->text(), QString::fromUtf8(row.caption));
        QVERIFY(button->isEnabled());
        QVERIFY(!button->isHidden());
        button->click();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toInt(), row.code);
        QCOMPARE(f.ctx().moduleCode, row.code);

        // the catalogue jobs it needs, and no other
        catalogue.waitForJobs();
        QCoreApplication::sendPostedEvents(&catalogue);
        QCOMPARE(word.count(), row.word ? 1 : 0);
        QCOMPARE(sentence.count(), row.sentence ? 1 : 0);
        QCOMPARE(mini.count(), row.mini ? 1 : 0);
        // the save-word menu is built for it
        QAction* saveTo = f.window->saveWordMenu()->findChild<QAction*>(QStringLiteral("SaveWordTo"));
        QCOMPARE(saveTo && saveTo->menu() != nullptr, row.saveWord);

        if (row.window) {
            ModuleFrame* w = f.window->moduleWindow(row.code);
            QVERIFY(w && w->isVisible() && w->isWindow());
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
        QCOMPARE(m->objectName(), QString::fromLatin1(row.name));
        QVERIFY(button->isChecked());
        // layout: the fixed panel centred, or the work area less a 5-pixel margin
        QWidget* work = f.window->workArea();
        QTRY_VERIFY(work->width() > 815 && work->height() > 637);
        if (row.fixed)
            QCOMPARE(m->geometry(),
                     QRect((work->width() - 804 + 1) / 2, (work->height() - 626 + 1) / 2, 804, 626));
        else
            QCOMPARE(m->geometry(), QRect(QPoint(5, 5), work->size() - QSize(10, 10)));
        // the full-screen view mirrors it only when its row allows
        f.window->fullScreenForm()->showFor(*m);
        const QString counter =
            f.window->fullScreenForm()->findChild<QLabel*>(QStringLiteral("LL_JLabel"))->text();
        QCOMPARE(counter, row.fullScreen ? QStringLiteral("1/3") : QString());
        f.window->fullScreenForm()->close();
    }

    // The home-page buttons open their modules as a click on the group's button would.
    void homeButtonsFollowTheTable() {
        AppFixture f;
        QVERIFY(f.start());
        for (const Row& row : kTable) {
            if (row.homeSlot == 0)
                continue;
            QAbstractButton* b = f.window->homePage()->bigButton(row.homeSlot - 1);
            QCOMPARE(b->objectName(), QStringLiteral("Main_SpeedButton_0%1").arg(row.homeSlot));
            QCOMPARE(b->text(), QString::fromUtf8(row.caption));
            QSignalSpy opened(f.window.get(), &MainWindow::moduleOpened);
            b->click();
            QCOMPARE(f.window->navigationBar()->openGroup(), row.group);
            QCOMPARE(f.window->pendingHomeRequest(), row.code);
            QVERIFY(opened.wait(3000));
            QCOMPARE(opened.first().first().toInt(), row.code);
            QVERIFY(f.window->navigationBar()->button(row.position - 1)->isChecked());
            if (row.window)
                f.window->moduleWindowClosed(*f.window->moduleWindow(row.code));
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
        lesson::ReviewAnswer a;
        a.book = QStringLiteral("德语基础词汇一");
        a.word = QStringLiteral("der Tisch");
        a.outcome = lesson::ReviewOutcome::Wrong; // back in a minute, and its twin waits as new
        a.module = QStringLiteral("test");
        f.svc().reviewReporter().report(a);
        QCOMPARE(b->text(), QStringLiteral("今日复习")); // not asked while nothing changed on screen
        f.window->showHomePage();
        QCOMPARE(b->text(), QStringLiteral("今日复习（2）"));
        SaveShot(f.window.get(), QStringLiteral("home-page-review-count"));
    }
};

QTEST_MAIN(TestModuleTable)
#include "test_module_table.moc"
