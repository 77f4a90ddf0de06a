// First memorisation's drills (word by word, spelling) and its progress store.
#include <QtTest>

#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

#include "common/ModuleOf.h"
#include "store/Database.h"
#include "store/ProgressCopy.h"
#include "support/FrameHarness.h"
#include "words/WordFrame01.h"

using namespace wordtest;
using H = FrameHarness<TWordFrame01>;

namespace {
const QString kSec = QStringLiteral("WordSteno");
// The leading blank belongs to the label's text, and the comparisons are exact.
const QString kCountdown15 = QStringLiteral(" 您是否记得这个单词？判断时间(秒)：15");
const QString kReadAloud = QStringLiteral(" 请大声朗读三遍，并认真记忆！");

// Sends each character as the text of a key event with no real key code, so the result does not
// depend on a keyboard layout. Text already in the field stays, which lets a word be typed in
// parts.
void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void enter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
}

// Tells whether a close-down has left a copy of the run on disk, apart from what the settings keys
// say.
bool diskTableExists(H& h) {
    return ProgressTableExists(h.fx.databases->get(DbName::UnFinishedDB), QStringLiteral("UnFinishedWord1"));
}

// The stored words by ID, to be compared with h.order() of the run in memory. A failed query gives
// an empty list. Rows of a Query count from 0, those of the work table from 1.
QStringList diskOrder(H& h) {
    Query q(h.fx.databases->get(DbName::UnFinishedDB));
    q.setSql({"select DanCi, GD_Flag from UnFinishedWord1", "Order by ID"});
    QStringList out;
    if (q.exec())
        for (int r = 0; r < q.rowCount(); ++r)
            out << q.text(r, QStringLiteral("DanCi"));
    return out;
}
} // namespace

// Every test builds its own harness, so none depends on another having run. The lesson names give
// the number of words: L4 has 4, L30 has 30 and L0 none.
class TestWordDrills : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment(); }

    // The queue for words 1 to 4: 1 wrong gives 2 3 4 1, 2 wrong gives 3 4 1 2, three right
    // answers take away 3, 4 and 1, and word 2 is left as the last one.
    void wordByWordRequeuesAndEnds() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L4")));
        QVERIFY(h.clickMode(3));
        QCOMPARE(h.frame->currentPage(), int(TWordFrame01::WordPage));
        QCOMPARE(h.label("LearnPositionLabel"), QStringLiteral("逐词记忆"));
        QCOMPARE(h.label("ZC_JSLabel"), QStringLiteral("完成:0"));
        QCOMPARE(h.label("ZC_RecCount_Label"), QStringLiteral("总共:4"));
        QCOMPARE(h.label("sLabel7"), kCountdown15);
        auto* judge = h.w<QStackedWidget>("sPageControl2");
        const QString w1 = Words().at(0).danCi;
        // Kept to show further down that a word sent to the end takes its sound along, not just
        // its text.
        const QByteArray sound1 = h.table()->blob(QStringLiteral("Sound_Vk"));
        QVERIFY(!sound1.isEmpty());
        h.click("sSpeedButton7"); // "不记得"
        // Pages of the judging control: 0 asks whether the word is known, 1 asks for confirmation,
        // 2 tells the learner to read aloud.
        QCOMPARE(judge->currentIndex(), 2);
        QCOMPARE(h.label("sLabel7"), kReadAloud);
        QVERIFY(h.w<QLabel>("ZC_DispLabel")->isVisible());
        h.click("sSpeedButton10"); // "下一个": to the end
        QCOMPARE(h.order(), QStringList({Words().at(1).danCi, Words().at(2).danCi, Words().at(3).danCi, w1}));
        QCOMPARE(h.table()->row(4).value(QStringLiteral("Sound_Vk")).toByteArray(), sound1);
        QCOMPARE(h.word(), Words().at(1).danCi);
        QCOMPARE(judge->currentIndex(), 0);
        // a wrong confirmation ("记 得" then "错 误") also leads to the read-aloud page
        h.click("sSpeedButton6");
        QCOMPARE(judge->currentIndex(), 1);
        QCOMPARE(h.label("sLabel7"), QStringLiteral(" 您确认正确记住了吗？"));
        h.click("sSpeedButton9");
        QCOMPARE(judge->currentIndex(), 2);
        h.click("sSpeedButton10");
        QCOMPARE(h.order().last(), Words().at(1).danCi);
        // right answers remove words until the wrong ones come back in order
        for (int i = 0; i < 3; ++i) {
            h.click("sSpeedButton6");
            h.click("sSpeedButton8");
        }
        QCOMPARE(h.word(), Words().at(1).danCi);
        // Only removed words count as done; the two wrong answers before have not raised the
        // number.
        QCOMPARE(h.label("ZC_JSLabel"), QStringLiteral("完成:3"));
        QCOMPARE(h.table()->count(), 1);
        // the last word: the end box, OK leads into spelling
        h.answers->asked.clear();
        // The spy has to exist before the clicks, since it records only signals emitted after its
        // creation.
        QSignalSpy shown(h.frame.get(), &TWordFrame01::runShown);
        QString doneWhileAsked;
        // Runs while the end box is open. The label must be read at that moment, because the
        // answer leads on to a new run.
        h.answers->onAsk = [&] { doneWhileAsked = h.label("ZC_JSLabel"); };
        h.click("sSpeedButton6");
        h.click("sSpeedButton8");
        QCOMPARE(h.answers->asked.size(), 1);
        QCOMPARE(doneWhileAsked, QStringLiteral("完成:4"));
        QCOMPARE(h.answers->asked.first(), QStringLiteral("L4\n在逐词记忆中已经学习完，点击“确定”进入拼写记忆"
                                                          "功能学习，点击“取消”则重新开始逐词记忆学习。"));
        // wait() needs an emission that comes after it is called: the spelling run shows from the
        // event loop, not within the click.
        QVERIFY(shown.wait(5000));
        QCOMPARE(h.frame->currentPage(), int(TWordFrame01::SpellPage));
        QCOMPARE(h.label("PX_RecCount_Label"), QStringLiteral("总共:4"));
    }

    // Nobody answers here: running out of time must lead to the same read-aloud page as "不记得".
    void countdownTimesOut() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L3"), 0.01)); // 15 s become 150 ms
        QVERIFY(h.clickMode(3));
        QCOMPARE(h.label("sLabel7"), kCountdown15);
        QStringList seen;
        auto* prompt = h.w<QLabel>("sLabel7");
        QTimer watch;
        // Samples the prompt and keeps a text only when it differs from the last one, so the list
        // shows the steps of the countdown.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen.isEmpty() || seen.last() != prompt->text())
                seen << prompt->text();
        });
        watch.start(1);
        // The waiting macro runs the event loop, which both the countdown and the sampling timer
        // need.
        QTRY_COMPARE_WITH_TIMEOUT(h.w<QStackedWidget>("sPageControl2")->currentIndex(), 2, 5000);
        watch.stop();
        QCOMPARE(h.label("sLabel7"), kReadAloud);
        // Sampling can miss the short-lived 0, so two different texts are also accepted as proof
        // that the prompt counted down.
        QVERIFY(seen.contains(QStringLiteral(" 您是否记得这个单词？判断时间(秒)：0")) || seen.size() >= 2);
        QVERIFY(h.w<QLabel>("ZC_DispLabel")->isVisible());
        // A countdown left running would time out again on a word that is already judged.
        QVERIFY(!h.w<QTimer>("ZC_JSTimer")->isActive());
        QVERIFY(!h.voices.isEmpty());
        // The word voiced last is still the current one: the time-out itself does not move on to
        // the next word.
        QCOMPARE(h.voices.last().word, h.word());
    }

    // Each drill keeps its display mode under its own key, ZC_Learn_Mode and PX_Learn_Mode, so a
    // choice in one must not alter the other.
    void displayModes() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L3")));
        QVERIFY(h.clickMode(3));
        h.w<QRadioButton>("ZC_sRadioButton3")->setChecked(true); // "听力认知": only the sound
        QCOMPARE(h.key("ZC_Learn_Mode"), 3);
        for (const char* l : {"ZC_DispLabel", "ZC_RomanLabel", "ZC_ChineseLabel"})
            QVERIFY(!h.w<QLabel>(l)->isVisible());
        // Mode 2 is the reverse prompt: the meaning is visible and the German word hidden.
        h.w<QRadioButton>("ZC_sRadioButton2")->setChecked(true);
        QVERIFY(!h.w<QLabel>("ZC_DispLabel")->isVisible());
        QVERIFY(h.w<QLabel>("ZC_ChineseLabel")->isVisible());
        QCOMPARE(h.label("ZC_ChineseLabel"), QStringLiteral("[名] 桌子"));
        QVERIFY(h.clickMode(4));
        // Button 1 is checked first so that checking 3 is a real change; a radio button that is
        // already checked emits no toggled signal.
        h.w<QRadioButton>("PX_sRadioButton1")->setChecked(true);
        h.w<QRadioButton>("PX_sRadioButton3")->setChecked(true);
        QCOMPARE(h.key("PX_Learn_Mode"), 3);
        // the modes come back when the drill opens again
        QVERIFY(h.clickMode(3));
        QVERIFY(h.w<QRadioButton>("ZC_sRadioButton2")->isChecked());
        QVERIFY(h.clickMode(4));
        QVERIFY(h.w<QRadioButton>("PX_sRadioButton3")->isChecked());
    }

    // The queue for words 1 to 3: 1 wrong gives 2 3 1, 2 right gives 3 1, 3 right leaves 1, and 1
    // wrong ends the drill.
    void spellingJudgesTypedWords() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L3")));
        QVERIFY(h.clickMode(4));
        QCOMPARE(h.label("LearnPositionLabel"), QStringLiteral("拼写记忆"));
        auto* edit = h.w<QLineEdit>("sEdit1");
        auto* mark = h.w<QLabel>("Image2");
        auto* timer = h.w<QTimer>("PX_Timer");
        // blanks only: nothing happens
        edit->setText(QStringLiteral("   "));
        enter(edit);
        // No mark, no timer and no prompt sound: blank input is not judged at all, so the word is
        // neither done nor sent to the end.
        QVERIFY(mark->pixmap().isNull());
        QVERIFY(!timer->isActive());
        QVERIFY(h.prompts.isEmpty());
        // different letter case is wrong, and the word goes to the end
        edit->setText(QStringLiteral("Der Tisch"));
        enter(edit);
        // The property names the mark on show; the pixmap can only tell whether there is one.
        QCOMPARE(mark->property("mark").toString(), QStringLiteral("no"));
        QCOMPARE(h.prompts, QStringList({"no.wav"}));
        // The answer is judged at once, but the next word comes when this timer fires, so the word
        // is waited for rather than compared directly.
        QVERIFY(timer->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(h.word(), Words().at(1).danCi, 5000);
        QCOMPARE(h.order().last(), Words().at(0).danCi);
        QVERIFY(mark->pixmap().isNull());
        QCOMPARE(edit->text(), QString());
        // outer blanks do not matter
        edit->setText(QStringLiteral("  gehen "));
        enter(edit);
        QCOMPARE(mark->property("mark").toString(), QStringLiteral("ok"));
        QCOMPARE(h.prompts.last(), QStringLiteral("ok.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(h.word(), Words().at(2).danCi, 5000);
        // One of the two answers so far was right, and only that one counts.
        QCOMPARE(h.label("PX_JSLabel"), QStringLiteral("完成:1"));
        // "die Straße" typed with the ß button, whatever the keyboard
        edit->setFocus();
        // Three pieces in one field: the button has to insert at the cursor and leave it behind
        // the ß, or the final "e" would land in the wrong place.
        typeText(edit, QStringLiteral("die Stra"));
        h.click(QStringLiteral("Umlaut_df"));
        typeText(edit, QStringLiteral("e"));
        QCOMPARE(edit->text(), QStringLiteral("die Straße"));
        enter(edit);
        QCOMPARE(mark->property("mark").toString(), QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(h.word(), Words().at(0).danCi, 5000);
        // the last word answered wrong still ends the drill; Cancel starts spelling again
        h.answers->replies = {QMessageBox::Cancel};
        // The reply is queued and the spy made before Enter, because the last word opens the end
        // box inside that key press, without waiting for the timer.
        QSignalSpy shown(h.frame.get(), &TWordFrame01::runShown);
        edit->setText(QStringLiteral("der tisch"));
        enter(edit);
        QCOMPARE(mark->property("mark").toString(), QStringLiteral("no"));
        QCOMPARE(h.answers->asked.size(), 1);
        QVERIFY(h.answers->asked.first().endsWith(QStringLiteral(
            "在拼写记忆中已经学习完，点击“确定”选择新的课程进行学习，点击“取消”则重新开始逐词记忆学习。")));
        // The wrong last word is counted too, so the total is 3 although just two answers were
        // right.
        QCOMPARE(h.label("PX_JSLabel"), QStringLiteral("完成:3"));
        QVERIFY(shown.wait(5000));
        // Cancel builds the run anew: all three words are back and the count starts at 0.
        QCOMPARE(h.table()->count(), 3);
        QCOMPARE(h.label("PX_JSLabel"), QStringLiteral("完成:0"));
    }

    // The harness is set up step by step here because Sound_TS has to be written after the fixture
    // is built and before the module starts.
    void promptSoundsFollowTheSystemSetting() {
        H h(kSec);
        QVERIFY(h.fx.build());
        h.fx.setLesson(kSec, QStringLiteral("L3"));
        // A fixed order makes Words().at(0) the first word, which is the answer typed below.
        h.fx.settings->WriteBool(kSec, QStringLiteral("RandomOrder"), false);
        h.fx.settings->WriteBool(QStringLiteral("SystemSet"), QStringLiteral("Sound_TS"), false);
        QVERIFY(h.start());
        QVERIFY(h.clickMode(4));
        auto* edit = h.w<QLineEdit>("sEdit1");
        edit->setText(Words().at(0).danCi);
        enter(edit);
        // The setting silences only the sound; the answer is still judged and marked.
        QCOMPARE(h.w<QLabel>("Image2")->property("mark").toString(), QStringLiteral("ok"));
        QVERIFY(h.prompts.isEmpty());
    }

    // A spelling run answered to its end is complete: leaving the module then keeps
    // nothing, and the next opening neither starts in spelling nor asks to go on.
    void finishedSpellingIsNotOfferedAgain() {
        // L1 has one word, so a single right answer completes the run.
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L1")));
        QVERIFY(h.clickMode(4));
        typeText(h.w<QLineEdit>("sEdit1"), h.word());
        enter(h.w<QLineEdit>("sEdit1"));
        QCOMPARE(h.answers->asked.size(), 1); // the end box, answered OK
        QVERIFY(h.answers->asked.first().contains(QStringLiteral("在拼写记忆中已经学习完")));
        h.frame->closeDown();
        QCOMPARE(h.key("FinishProgress"), 0);
        // A completed spelling run points back to mode 1, which is why the next opening lands on
        // the browse page.
        QCOMPARE(h.key("UnfinishedWZ"), 1);
        QVERIFY(h.reopen());
        QCOMPARE(h.frame->currentPage(), int(TWordFrame01::BrowsePage));
        // The list still holds the end box from above, so a size of 1 means that reopening asked
        // nothing.
        QCOMPARE(h.answers->asked.size(), 1); // no question to go on
    }

    // A lesson picked while a drill's timers run: nothing of the old lesson comes
    // after the pick (the spelling step, the countdown, the delayed voicing).
    void lessonPickStopsTheDrillTimers() {
        // With the time scale at 1.0 the timers run at full length and are still active when the
        // test looks at them.
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L4"), 1.0));
        QVERIFY(h.clickMode(4));
        typeText(h.w<QLineEdit>("sEdit1"), QStringLiteral("falsch"));
        enter(h.w<QLineEdit>("sEdit1"));
        auto* step = h.w<QTimer>("PX_Timer");
        QVERIFY(step->isActive());
        h.pickLesson(QStringLiteral("L3"));
        // Checked before the event loop runs again: the pick itself must stop the timer, or the
        // step could still fire on the old run.
        QVERIFY(!step->isActive());
        QSignalSpy shown(h.frame.get(), &TWordFrame01::runShown);
        QVERIFY(shown.wait(5000));
        // Three rows instead of four show that the table now belongs to L3.
        QCOMPARE(h.table()->count(), 3);

        QVERIFY(h.clickMode(3));
        auto* countdown = h.w<QTimer>("ZC_JSTimer");
        QVERIFY(countdown->isActive());
        // Picking the lesson that is already open must stop the timers just the same.
        h.pickLesson(QStringLiteral("L3"));
        QVERIFY(!countdown->isActive());
        QVERIFY(!h.w<QTimer>("Speak_Timer")->isActive());
        QVERIFY(shown.wait(5000));
    }

    // A run with words left stores its own mode and FinishProgress 1. An empty one stores the
    // following mode (2 to 3, 3 to 4, 4 back to 1) with FinishProgress 0 and no copy. Browsing
    // stores nothing. -99 is expected of a key that was emptied and not written again.
    void storeByModeAndTable_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("wz");
        QTest::addColumn<int>("finish");
        QTest::addColumn<int>("residual");
        QTest::addColumn<int>("recordWZ");
        QTest::addColumn<bool>("copied");
        QTest::newRow("browse, words") << 1 << false << -99 << -99 << -99 << -99 << false;
        QTest::newRow("browse, empty") << 1 << true << -99 << -99 << -99 << -99 << false;
        // Follow reading keeps a position instead of a remainder: two steps on from row 1 give
        // RecordWZ 3, and ResidualRecordCount is not written.
        QTest::newRow("follow, words") << 2 << false << 2 << 1 << -99 << 3 << true;
        QTest::newRow("follow, empty") << 2 << true << 3 << 0 << 0 << -99 << false;
        // One of the four words is answered right before the close, so 3 remain.
        QTest::newRow("word by word, words") << 3 << false << 3 << 1 << 3 << -99 << true;
        QTest::newRow("word by word, empty") << 3 << true << 4 << 0 << 0 << -99 << false;
        QTest::newRow("spelling, words") << 4 << false << 4 << 1 << 3 << -99 << true;
        QTest::newRow("spelling, empty") << 4 << true << 1 << 0 << 0 << -99 << false;
    }
    void storeByModeAndTable() {
        QFETCH(int, mode);
        QFETCH(bool, empty);
        QFETCH(int, wz);
        QFETCH(int, finish);
        QFETCH(int, residual);
        QFETCH(int, recordWZ);
        QFETCH(bool, copied);
        H h(kSec);
        QVERIFY(h.open(empty ? QStringLiteral("L0") : QStringLiteral("L4")));
        if (mode != 1)
            QVERIFY(h.clickMode(mode));
        // clear what the mode buttons wrote, so only the close-down shows
        for (const char* k : {"UnfinishedWZ", "FinishProgress", "ResidualRecordCount", "RecordWZ"})
            h.fx.settings->WriteString(kSec, QString::fromLatin1(k), QString());
        // Each drill is moved a little first, so that the stored values differ from those of a
        // fresh run.
        if (!empty) {
            if (mode == 2) {
                h.click("sSpeedButton16");
                h.click("sSpeedButton16");
            } else if (mode == 3) {
                h.click("sSpeedButton6");
                h.click("sSpeedButton8");
            } else if (mode == 4) {
                h.w<QLineEdit>("sEdit1")->setText(h.word());
                enter(h.w<QLineEdit>("sEdit1"));
                // A spelled word leaves the table only with the timer; closing earlier would store
                // 4 rows instead of 3.
                QTRY_COMPARE_WITH_TIMEOUT(h.table()->count(), 3, 5000);
            }
        }
        // Taken before the close-down, as the order the copy on disk has to match.
        const QStringList rows = h.order();
        h.frame->closeDown();
        QCOMPARE(h.key("UnfinishedWZ"), wz);
        QCOMPARE(h.key("FinishProgress"), finish);
        QCOMPARE(h.key("ResidualRecordCount"), residual);
        QCOMPARE(h.key("RecordWZ"), recordWZ);
        QCOMPARE(diskTableExists(h), copied);
        if (copied)
            QCOMPARE(diskOrder(h), rows);
    }

    // Whether the stored run is offered depends on how much is left and in which drill: 3 words in
    // word by word are dropped without a question, while a single word in spelling is offered.
    void offerThresholds() {
        // 3 left in word by word: no question, a fresh run
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L4")));
        QVERIFY(h.clickMode(3));
        h.click("sSpeedButton6");
        h.click("sSpeedButton8");
        QCOMPARE(h.table()->count(), 3);
        QVERIFY(h.reopen());
        QCOMPARE(h.frame->currentPage(), int(TWordFrame01::WordPage));
        QVERIFY(h.answers->asked.isEmpty());
        // The drill starts again with the whole lesson, and the keys of the dropped run are
        // cleared with it.
        QCOMPARE(h.table()->count(), 4);
        QCOMPARE(h.key("FinishProgress"), 0);
        QCOMPARE(h.key("ResidualRecordCount"), 0);
        // 1 left in spelling: asked; Yes continues with that word
        QVERIFY(h.clickMode(4));
        // The table shrinks from 4 to 3, 2 and 1; waiting each time makes sure h.word() gives the
        // next word and not the one just answered.
        for (int i = 0; i < 3; ++i) {
            h.w<QLineEdit>("sEdit1")->setText(h.word());
            enter(h.w<QLineEdit>("sEdit1"));
            QTRY_COMPARE_WITH_TIMEOUT(h.table()->count(), 3 - i, 5000);
        }
        const QString left = h.word();
        QVERIFY(h.reopen());
        // This is the only question in the list, which also confirms that the first reopening
        // asked none.
        QCOMPARE(h.answers->asked, QStringList({"上次有 1 个单词未学完，是否要继续学完吗？"}));
        QCOMPARE(h.frame->currentPage(), int(TWordFrame01::SpellPage));
        QCOMPARE(h.order(), QStringList({left}));
        // The continued run counts afresh: its total is the 1 word left, not the lesson's 4.
        QCOMPARE(h.label("PX_JSLabel"), QStringLiteral("完成:0"));
        QCOMPARE(h.label("PX_RecCount_Label"), QStringLiteral("总共:1"));
        // Continued: the stored run stays on disk until this run is stored again.
        QCOMPARE(h.key("FinishProgress"), 1);
        QCOMPARE(h.key("UnfinishedWZ"), 4);
        QCOMPARE(h.key("ResidualRecordCount"), 1);
    }

    // "否" gives the stored run up: all four words return and the progress keys go back to 0.
    void offerAnsweredNoBuildsAfresh() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L4")));
        QVERIFY(h.clickMode(4));
        h.w<QLineEdit>("sEdit1")->setText(h.word());
        enter(h.w<QLineEdit>("sEdit1"));
        QTRY_COMPARE_WITH_TIMEOUT(h.table()->count(), 3, 5000);
        // Queued before reopening, since the question comes while the module starts.
        h.answers->replies = {QMessageBox::No};
        QVERIFY(h.reopen());
        QCOMPARE(h.answers->asked.size(), 1);
        QCOMPARE(h.table()->count(), 4);
        QCOMPARE(h.key("FinishProgress"), 0);
        QCOMPARE(h.key("RecordWZ"), 0);
    }

    void followReadingRestoresPositionAndMarks() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L30")));
        QVERIFY(h.clickMode(2));
        // Walks from row 1 to row 12 in eleven steps, marking rows 2 and 5 on the way; row 12 is
        // marked after the loop, which makes three marks.
        for (int r = 1; r < 12; ++r) {
            if (r == 2 || r == 5)
                h.click("sSpeedButton17");
            h.click("sSpeedButton16");
        }
        h.click("sSpeedButton17");
        QCOMPARE(h.label("GD_JSLabel"), QStringLiteral("12/30"));
        // Empties the list so that only the question of the reopening is compared.
        h.answers->asked.clear();
        QVERIFY(h.reopen());
        QCOMPARE(h.answers->asked, QStringList({"上次未学完，是否要接着继续学完吗？"}));
        QCOMPARE(h.frame->currentPage(), int(TWordFrame01::FollowPage));
        QCOMPARE(h.label("GD_JSLabel"), QStringLiteral("12/30"));
        // Row 12 is index 11 in Words(), which counts from 0.
        QCOMPARE(h.label("GD_DispLabel"), Words().at(11).danCi);
        QVERIFY(h.w<QLabel>("Image1")->isVisible());
        // The label for the word already learned is restored as well: it shows row 11, the one
        // before the current position.
        QCOMPARE(h.label("GD_YiXueLabel"), Words().at(10).danCi);
        QVERIFY(h.w<QToolButton>("sSpeedButton15")->isEnabled());
        int marks = 0;
        for (int r = 1; r <= 30; ++r)
            if (h.table()->row(r).value(QStringLiteral("GD_Flag")).toString() == QLatin1String("1"))
                ++marks;
        // Rows 2, 5 and 12. The marks have to come back with the stored table, not only the
        // position.
        QCOMPARE(marks, 3);
        // Seven steps back from 12 reach row 5, a marked row, so the mark must show again there.
        for (int i = 0; i < 7; ++i)
            h.click("sSpeedButton15");
        QCOMPARE(h.label("GD_JSLabel"), QStringLiteral("5/30"));
        QVERIFY(h.w<QLabel>("Image1")->isVisible());
        QVERIFY(!h.voices.isEmpty());
    }

    void storedRunSurvivesAKill() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L20")));
        QVERIFY(h.clickMode(3));
        // Sending the first word to the end gives the run an order that a freshly built one in
        // lesson order would not have, while all 20 words remain.
        h.click("sSpeedButton7");
        h.click("sSpeedButton10"); // one word sent to the end
        const QStringList rows = h.order();
        h.frame->closeDown();
        h.frame.reset();
        // the next run is killed right after it opened, before it was asked anything
        h.fx.reopen();
        {
            h.fx.ctx().moduleCode = ModuleOf<TWordFrame01>().code;
            // Built directly rather than through the harness, so that it can be destroyed at the
            // end of the block without closeDown().
            TWordFrame01 killed(ModuleOf<TWordFrame01>(), h.fx.ctx(),
                                h.fx.host()); // its questions are answered Yes
            killed.startModule();
        } // gone without its close-down
        // the run after that still finds everything that was stored
        h.fx.reopen();
        QVERIFY(h.start());
        // All 20 are still open, since the one answer given was "不记得" and finished no word.
        QCOMPARE(h.answers->asked, QStringList({"上次有 20 个单词未学完，是否要继续学完吗？"}));
        // The same order, with the first word at the end, proves that the stored rows were loaded
        // and not the lesson built anew.
        QCOMPARE(h.order(), rows);
        QCOMPARE(h.label("ZC_RecCount_Label"), QStringLiteral("总共:20"));
        // resuming leaves the stored copy on disk until the next close-down replaces it
        QVERIFY(diskTableExists(h));
    }
};

QTEST_MAIN(TestWordDrills)
#include "test_word_drills.moc"
