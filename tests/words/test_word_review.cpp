// Word review driven through its named controls: recall, listen-and-choose,
// dictation and the progress store of the module.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

#include "common/ModuleOf.h"
#include "common/Timers.h"
#include "lesson/ui/WordWidgets.h"
#include "store/Database.h"
#include "store/ProgressCopy.h"
#include "store/WorkTable.h"
#include "support/FrameHarness.h"
#include "words/WordFrame02.h"
#include "words/logic/ListenChoose.h"

using namespace wordtest;
using H = FrameHarness<TWordFrame02>;

namespace {
// Drives a real TWordFrame02 through its named controls and checks what a learner would notice:
// labels, marks, message boxes, sounds and the page shown. A slot builds its own FrameHarness,
// opens a lesson such as L4, clicks, and reads the results from the frame, its work table and the
// settings section named here. Much of the frame runs on timers, so a question or a new run is
// waited for before it is used. closeDown() stores the run, and start() or reopen() reads it back,
// which is how the progress tests go full circle.
const QString kSec = QStringLiteral("WordReview");
const QString kRecallPrompt = QStringLiteral(" 提示:听发音回想单词，点击单词位置查看。");
// The index is the slot number of a question, so slot 2 is sSpeedButton_C. kMarks has to keep the
// same order, because both arrays are indexed with the same slot.
const char* kSlots[] = {"sSpeedButton_A", "sSpeedButton_B", "sSpeedButton_C", "sSpeedButton_D"};
const char* kMarks[] = {"Image_A", "Image_B", "Image_C", "Image_D"};

// Sends a real key event, so the way from the edit field to the judging code is tested as well.
void enter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
}

// A QLabel has no click() of its own, so a mouse event is sent to its centre.
void clickLabel(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Waits for the next question and returns its row.
bool waitQuestion(H& h) {
    // True as soon as the frame accepts an answer, false after 10 seconds. It returns at once if a
    // question is already open, so wait for something else first when a new run is expected. The
    // row is then read from question().
    return QTest::qWaitFor([&] { return h.frame->answering(); }, 10000);
}

// Needs an open question, as rightSlot belongs to the question now shown; call waitQuestion()
// first.
void answerRight(H& h) {
    h.click(QString::fromLatin1(kSlots[h.frame->question().rightSlot]));
}

// Listen-and-choose on L4 switched to "选择单词", its first question asked.
bool chooseWords(H& h) {
    if (!h.open(QStringLiteral("L4")) || !h.clickMode(2) || !waitQuestion(h))
        return false;
    // Created before the switch so that it is connected when the new run arrives. wait() counts
    // signals that come while it is waiting, so the run has to be shown from the event loop and
    // not inside setChecked().
    QSignalSpy shown(h.frame.get(), &TWordFrame02::runShown);
    h.w<QRadioButton>("sRadioButton2")->setChecked(true);
    // The new run is awaited before the question. Asking for the question alone could succeed at
    // once with the one from the old direction.
    return shown.wait(5000) && waitQuestion(h);
}

// Clicks the first slot that holds a word and is not the right one. Unused slots hold -1 and are
// passed over, so in a one-word lesson nothing is clicked. It returns right after the click,
// because q may belong to a question that the click has finished.
void answerWrong(H& h) {
    const auto& q = h.frame->question();
    for (int s = 0; s < 4; ++s)
        if (s != q.rightSlot && q.slotRows.at(s) > 0)
            return h.click(QString::fromLatin1(kSlots[s]));
}
} // namespace

// The slots keep no state in members: settings, databases and recorded answers belong to the
// harness inside the slot, so one test cannot pass its stored run on to the next.
class TestWordReview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment(); }

    // Plays a three-word lesson in recall. The word and its meaning must both be uncovered before
    // the judging buttons appear; a wrong word goes to the end, a right one leaves the table, and
    // the last right one brings the end box. The index of sPageControl2 tells the step: 0
    // uncovering, 1 judging, 2 reading aloud.
    void recallUncoversJudgesAndRequeues() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L3")));
        QCOMPARE(h.frame->currentPage(), int(TWordFrame02::RecallPage));
        QCOMPARE(h.label("LearnPositionLabel"), QStringLiteral("回想记忆"));
        QCOMPARE(h.label("HX_JSLabel"), QStringLiteral("完成:0"));
        QCOMPARE(h.label("HX_RecCount_Label"), QStringLiteral("总共:3"));
        QCOMPARE(h.label("sLabel7"), kRecallPrompt);
        // The first voicing comes from the event loop some time after opening, so it is waited
        // for.
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        auto* judge = h.w<QStackedWidget>("sPageControl2");
        clickLabel(h.w<QLabel>("HX_DispLabel"));
        clickLabel(h.w<QLabel>("HX_DispLabel"));  // twice counts once
        clickLabel(h.w<QLabel>("HX_RomanLabel")); // never counts
        // Still 0 after three clicks, because the meaning is still covered. If clicks were merely
        // counted, the second click on the word would already have opened the judging page.
        QCOMPARE(judge->currentIndex(), 0);
        QCOMPARE(h.label("HX_DispLabel"), Words().at(0).danCi);
        QCOMPARE(h.label("HX_RomanLabel"), Words().at(0).yinBiao);
        clickLabel(h.w<QLabel>("HX_ChineseLabel"));
        QCOMPARE(h.label("HX_ChineseLabel"), QStringLiteral("[名] 桌子"));
        QCOMPARE(judge->currentIndex(), 1);
        QCOMPARE(h.label("sLabel7"), QStringLiteral(" 听到的与所想的是否正确吗？"));
        // wrong: read aloud, then to the end with its sound
        const QByteArray sound = h.table()->blob(QStringLiteral("Sound_Vk"));
        // Reports the word as wrong. The word stays in front until sSpeedButton10 confirms that it
        // was read aloud.
        h.click("sSpeedButton9");
        QCOMPARE(judge->currentIndex(), 2);
        QCOMPARE(h.label("sLabel7"), QStringLiteral("  请大声朗读三遍，并认真记忆！"));
        h.click("sSpeedButton10");
        // The first word moves behind the other two. Rows count from 1, so row(3) below is its new
        // place, and its sound must have moved along with its text.
        QCOMPARE(h.order(), QStringList({Words().at(1).danCi, Words().at(2).danCi, Words().at(0).danCi}));
        QCOMPARE(h.table()->row(3).value(QStringLiteral("Sound_Vk")).toByteArray(), sound);
        QCOMPARE(h.label("HX_DispLabel"), QString());
        QCOMPARE(judge->currentIndex(), 0);
        // right twice, then the word that was wrong comes back last
        for (int i = 0; i < 2; ++i) {
            // The requeue covered the labels again, so both have to be uncovered for the next word
            // before sSpeedButton8 can judge it.
            clickLabel(h.w<QLabel>("HX_DispLabel"));
            clickLabel(h.w<QLabel>("HX_ChineseLabel"));
            h.click("sSpeedButton8");
        }
        QCOMPARE(h.word(), Words().at(0).danCi);
        QCOMPARE(h.label("HX_JSLabel"), QStringLiteral("完成:2"));
        // the last word: the end box; OK opens listen-and-choose
        QString doneWhileAsked;
        // Reads the counter at the moment the box is asked. Afterwards the next mode takes over,
        // and it would be too late to see that the last word was counted before the question
        // appeared.
        h.answers->onAsk = [&] { doneWhileAsked = h.label("HX_JSLabel"); };
        QSignalSpy shown(h.frame.get(), &TWordFrame02::runShown);
        clickLabel(h.w<QLabel>("HX_DispLabel"));
        clickLabel(h.w<QLabel>("HX_ChineseLabel"));
        h.click("sSpeedButton8");
        QCOMPARE(h.answers->asked, QStringList({"L3\n在回想记忆中已经学习完，点击“确定”进入听选记忆功能学习，"
                                                "点击“取消”则重新开始回想记忆学习。"}));
        QCOMPARE(doneWhileAsked, QStringLiteral("完成:3"));
        QVERIFY(shown.wait(5000));
        QCOMPARE(h.frame->currentPage(), int(TWordFrame02::ChoosePage));
        QCOMPARE(h.key("UnfinishedWZ"), 1);
    }

    // Answers the first question of a four-word lesson wrongly and the others rightly. The
    // finished counter must follow right answers alone, and the missed word must return after the
    // other three.
    void chooseCountsOnlyRightAnswers() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L4")));
        QVERIFY(h.clickMode(2));
        QCOMPARE(h.label("LearnPositionLabel"), QStringLiteral("听选记忆"));
        QVERIFY(waitQuestion(h));
        QCOMPARE(h.label("TXuan_RecCount_Label"), QStringLiteral("总共:4"));
        QCOMPARE(h.label("sPanel_DispTS"), QStringLiteral("单词:"));
        // Kept so that the end of the test can show that this same row comes back last.
        const int first = h.frame->question().row;
        QCOMPARE(h.label("sLabel_TS"), h.word());
        // the four options: the right meaning and three other words' meanings, each once
        QSet<QString> options;
        for (const char* l : {"sLabel_A", "sLabel_B", "sLabel_C", "sLabel_D"})
            options.insert(h.label(QString::fromLatin1(l)));
        // A set drops repeated texts, so a size of 4 shows that the four labels differ.
        QCOMPARE(options.size(), 4);
        // The slot number becomes the letter of the label: slot 2 gives sLabel_C.
        const QString right = h.label(QStringLiteral("sLabel_") + QChar('A' + h.frame->question().rightSlot));
        QCOMPARE(right, QStringLiteral("[名] 桌子"));
        // a wrong answer: the cross now, the tick on the right slot half a second later
        const int rightSlot = h.frame->question().rightSlot;
        answerWrong(h);
        QCOMPARE(h.label("TXuan_JSLabel"), QStringLiteral("完成:0"));
        QCOMPARE(h.label("sLabel_JS_CW"), QStringLiteral("1"));
        QCOMPARE(h.prompts.last(), QStringLiteral("no.wav"));
        int crossed = -1;
        // Looks for the slot that carries the cross. It stays -1 if there is none, which the check
        // after the loop catches.
        for (int s = 0; s < 4; ++s)
            if (h.w<QLabel>(QString::fromLatin1(kMarks[s]))->property("mark").toString() ==
                QLatin1String("no"))
                crossed = s;
        QVERIFY(crossed >= 0 && crossed != rightSlot);
        // Timer2 (the next question) is held back while the tick is awaited, so a busy
        // machine cannot clear the marks before they are looked at.
        auto* next = h.w<QTimer>(QStringLiteral("Timer2"));
        // Makes sure that the next question really is pending. Stopping an idle timer would change
        // nothing, and the start() below would then bring a question that the frame never planned.
        QVERIFY(next && next->isActive());
        next->stop();
        QTRY_COMPARE_WITH_TIMEOUT(
            h.w<QLabel>(QString::fromLatin1(kMarks[rightSlot]))->property("mark").toString(),
            QStringLiteral("ok"), 5000);
        // The late tick is added to the right slot and must not wipe the cross from the wrong one.
        QCOMPARE(h.w<QLabel>(QString::fromLatin1(kMarks[crossed]))->property("mark").toString(),
                 QStringLiteral("no"));
        // Restarts the held timer with its interval, and the run goes on from here. The list check
        // that follows needs no new question.
        next->start();
        QCOMPARE(h.frame->choice().remaining().last(), QString::number(first));
        // the others right; the wrong one comes back last
        QVector<int> asked;
        // The three right answers must cover the other rows, with the counter going 1, 2, 3. A
        // first that turned up among them would have been put back too early.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(waitQuestion(h));
            asked << h.frame->question().row;
            answerRight(h);
            QCOMPARE(h.label("TXuan_JSLabel"), QStringLiteral("完成:%1").arg(i + 1));
        }
        QVERIFY(!asked.contains(first));
        QVERIFY(waitQuestion(h));
        QCOMPARE(h.frame->question().row, first);
        QCOMPARE(h.label("sLabel_JS_ZQ"), QStringLiteral("3"));
        // the end message, then a fresh run
        QSignalSpy shown(h.frame.get(), &TWordFrame02::runShown);
        // The counter is read directly after the click, while the finished run is still on the
        // page. After runShown a fresh run stands there and the counter is back at 0.
        answerRight(h);
        QCOMPARE(h.label("TXuan_JSLabel"), QStringLiteral("完成:4"));
        QVERIFY(shown.wait(5000));
        QCOMPARE(h.answers->asked,
                 QStringList({"「L4」 在听选练习中已学习完，可以继续选择新的内容进行听选练习。"}));
        QCOMPARE(h.label("TXuan_JSLabel"), QStringLiteral("完成:0"));
    }

    // In this direction the meaning is the question and the words are the options, so the text in
    // the right slot equals the current word. The check box then hides and shows the question text
    // without leaving the question.
    void chooseTheWordAndHideTheQuestion() {
        H h(kSec);
        QVERIFY(chooseWords(h));
        QCOMPARE(h.label("sPanel_DispTS"), QStringLiteral("词意:"));
        const QString right = h.label(QStringLiteral("sLabel_") + QChar('A' + h.frame->question().rightSlot));
        QCOMPARE(right, h.word());
        h.w<QCheckBox>("sCheckBox3")->setChecked(false);
        // isVisible() is also false when a parent is hidden. The later check for true rules that
        // out as the cause.
        QVERIFY(!h.w<QLabel>("sLabel_TS")->isVisible());
        h.w<QCheckBox>("sCheckBox3")->setChecked(true);
        QVERIFY(h.w<QLabel>("sLabel_TS")->isVisible());
    }

    // A mode button resets the direction to "选择词意": the caption and the fonts
    // follow it, also when "选择单词" was chosen before.
    void chooseDirectionAfterModeChange() {
        H h(kSec);
        QVERIFY(chooseWords(h));
        QCOMPARE(h.label("sPanel_DispTS"), QStringLiteral("词意:"));
        // Leaves for dictation and comes back by the mode buttons, since it is the button that
        // resets the direction. The question is then awaited again, as the run is new.
        QVERIFY(h.clickMode(3));
        QVERIFY(h.clickMode(2));
        QVERIFY(waitQuestion(h));
        QVERIFY(h.w<QRadioButton>("sRadioButton1")->isChecked());
        QCOMPARE(h.label("sPanel_DispTS"), QStringLiteral("单词:"));
        QCOMPARE(h.label("sLabel_TS"), h.word()); // the question is the German word
        const QFont german = lesson::GermanFont(30, true), chinese = lesson::ChineseFont(20);
        // Compares the font families alone, so the sizes passed to the two font functions do not
        // matter here. German text is in the question and Chinese in the options again.
        QCOMPARE(h.w<QLabel>("sLabel_TS")->font().families(), german.families());
        for (const char* option : {"sLabel_A", "sLabel_B", "sLabel_C", "sLabel_D"})
            QCOMPARE(h.w<QLabel>(option)->font().families(), chinese.families());
        h.shot(QStringLiteral("wordframe02-choose-after-mode-change"));
    }

    // Lessons with fewer words than there are slots, down to a single word that can have no wrong
    // option.
    void chooseSmallLessons_data() {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<int>("n");
        QTest::newRow("three") << "L3" << 3;
        QTest::newRow("two") << "L2" << 2;
        QTest::newRow("one") << "L1" << 1;
    }
    void chooseSmallLessons() {
        QFETCH(QString, lesson);
        QFETCH(int, n);
        H h(kSec);
        QVERIFY(h.open(lesson));
        QVERIFY(h.clickMode(2));
        QVERIFY(waitQuestion(h));
        // The learner is told how many options there are, so the note must contain the number n.
        QVERIFY(h.label("ChoiceNoteLabel").contains(QString::number(n)));
        for (int i = 0; i < n; ++i) {
            QVERIFY(waitQuestion(h));
            // Stays n in every round, although a word leaves the queue with each right answer;
            // words already answered still serve as wrong options.
            QCOMPARE(h.frame->question().optionCount(), n);
            // The first n buttons are enabled and the rest disabled: with n = 2, A and B can be
            // clicked while C and D cannot.
            for (int s = 0; s < 4; ++s)
                QCOMPARE(h.w<QAbstractButton>(QString::fromLatin1(kSlots[s]))->isEnabled(), s < n);
            answerRight(h);
        }
        // The end box comes a little after the last answer, so it is waited for; a size of 1 means
        // that it was asked once.
        QTRY_COMPARE_WITH_TIMEOUT(h.answers->asked.size(), 1, 5000);
    }

    // Clicks the judging and answer buttons and presses Return in a lesson without words. No
    // current row exists, so these must do nothing: no question, no voicing and no end box, which
    // would wrongly report a lesson as learned.
    void emptyLessonInEveryMode() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L0")));
        QCOMPARE(h.label("HX_JSLabel"), QStringLiteral("完成:0"));
        QCOMPARE(h.label("HX_RecCount_Label"), QStringLiteral("总共:0"));
        for (const char* b : {"sSpeedButton8", "sSpeedButton9", "sSpeedButton10", "sSpeedButton11"})
            h.click(QString::fromLatin1(b));
        QVERIFY(h.clickMode(2));
        // Lets pending timers finish first, so that a question they might raise would already be
        // there when answering() is read.
        QVERIFY(timertest::RunOutTimers(h.frame.get()));
        QVERIFY(!h.frame->answering());
        for (const char* b : kSlots)
            h.click(QString::fromLatin1(b));
        QVERIFY(h.clickMode(3));
        QCOMPARE(h.label("TXie_RecCount_Label"), QStringLiteral("总共:0"));
        enter(h.w<QLineEdit>("sEdit1"));
        QVERIFY(timertest::RunOutTimers(h.frame.get()));
        QCOMPARE(h.voices.size(), 0);
        QVERIFY(h.answers->asked.isEmpty());
    }

    // Types three answers into a four-word dictation: an empty one, one with a wrong capital and a
    // right one with blanks around it. The word stays hidden until it is judged, and the frame
    // moves on by a timer after the mark appears.
    void dictationJudgesExactly() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L4")));
        QVERIFY(h.clickMode(3));
        QCOMPARE(h.label("LearnPositionLabel"), QStringLiteral("听写记忆"));
        // This choice is checked but cannot be changed by the user, unlike TXie_sRadioButton3
        // further down, whose change is written to the settings at once.
        QVERIFY(!h.w<QRadioButton>("TXie_sRadioButton1")->isEnabled());
        QVERIFY(h.w<QRadioButton>("TXie_sRadioButton1")->isChecked());
        QVERIFY(!h.w<QLabel>("TXie_DispLabel")->isVisible());
        QVERIFY(h.w<QLabel>("TXie_RomanLabel")->isVisible());
        h.w<QRadioButton>("TXie_sRadioButton3")->setChecked(true);
        QCOMPARE(h.key("TXie_Learn_Mode"), 3);
        QVERIFY(!h.w<QLabel>("TXie_ChineseLabel")->isVisible());
        auto* edit = h.w<QLineEdit>("sEdit1");
        auto* mark = h.w<QLabel>("Image2");
        // empty input is judged, and wrong
        enter(edit);
        QCOMPARE(mark->property("mark").toString(), QStringLiteral("no"));
        QCOMPARE(h.prompts, QStringList({"no.wav"}));
        QVERIFY(h.w<QLabel>("TXie_DispLabel")->isVisible());
        // The next word comes by a timer, so it is polled for. By then the missed word has moved
        // to the end of the table, which the next line reads.
        QTRY_COMPARE_WITH_TIMEOUT(h.word(), Words().at(1).danCi, 5000);
        QCOMPARE(h.order().last(), Words().at(0).danCi);
        // different letter case is wrong
        edit->setText(QStringLiteral("Gehen"));
        enter(edit);
        QCOMPARE(mark->property("mark").toString(), QStringLiteral("no"));
        QTRY_COMPARE_WITH_TIMEOUT(h.word(), Words().at(2).danCi, 5000);
        // outer blanks and an umlaut typed as a key event: right
        edit->setFocus();
        // Blanks in front, the event for ß and the inserted rest add up to "  die Straße" followed
        // by a blank and a tab. setText() leaves the cursor at the end, so the later parts are
        // appended in order.
        edit->setText(QStringLiteral("  die Stra"));
        // The letter travels as the text of the event with no real key code, so the test does not
        // depend on a keyboard layout that has ß.
        QTest::sendKeyEvent(QTest::KeyAction::Click, edit, Qt::Key_unknown, QStringLiteral("ß"),
                            Qt::NoModifier);
        edit->insert(QStringLiteral("e \t"));
        enter(edit);
        QCOMPARE(mark->property("mark").toString(), QStringLiteral("ok"));
        QCOMPARE(h.prompts.last(), QStringLiteral("ok.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(h.word(), Words().at(3).danCi, 5000);
        // Three answers were judged but one was right, so the counter is 1. The total stays 4, as
        // words put back are not counted again.
        QCOMPARE(h.label("TXie_JSLabel"), QStringLiteral("完成:1"));
        QCOMPARE(h.label("TXie_RecCount_Label"), QStringLiteral("总共:4"));
    }

    // In dictation a wrong answer to the single word left ends the run instead of asking it again,
    // and the end box appears. Cancel then starts dictation over.
    void dictationEndsOnAWrongLastWord() {
        H h(kSec);
        // open() is split into its steps here: the settings must exist before they can be changed,
        // and be changed before the frame starts, so that it runs with prompt sounds off from the
        // beginning.
        QVERIFY(h.fx.build());
        h.fx.setLesson(kSec, QStringLiteral("L1"));
        h.fx.settings->WriteBool(QStringLiteral("System"), QStringLiteral("Sound_TS"), false);
        QVERIFY(h.start());
        QVERIFY(h.clickMode(3));
        // Set before Return is pressed, because the end box is asked while that key is being
        // handled, as the comparison right after it shows.
        h.answers->replies = {QMessageBox::Cancel};
        QSignalSpy shown(h.frame.get(), &TWordFrame02::runShown);
        h.w<QLineEdit>("sEdit1")->setText(QStringLiteral("Tisch"));
        enter(h.w<QLineEdit>("sEdit1"));
        QCOMPARE(h.w<QLabel>("Image2")->property("mark").toString(), QStringLiteral("no"));
        QVERIFY(h.prompts.isEmpty()); // prompt sounds off
        QCOMPARE(h.answers->asked, QStringList({"L1\n在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                                                "点击“取消”则重新开始逐词记忆学习。"}));
        QVERIFY(shown.wait(5000)); // Cancel: dictation again
        QCOMPARE(h.frame->currentPage(), int(TWordFrame02::DictationPage));
    }

    // A dictation run answered to its end (here wrongly) is complete: leaving the
    // module keeps nothing and the next opening does not ask to go on.
    void finishedDictationIsNotOfferedAgain() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L1")));
        QVERIFY(h.clickMode(3));
        h.w<QLineEdit>("sEdit1")->setText(QStringLiteral("falsch"));
        enter(h.w<QLineEdit>("sEdit1"));
        QCOMPARE(h.answers->asked.size(), 1); // the end box, answered OK
        // Stores the progress. The answered word leaves nothing to go on with, so FinishProgress
        // must be 0 even though the answer was wrong.
        h.frame->closeDown();
        QCOMPARE(h.key("FinishProgress"), 0);
        QVERIFY(h.reopen());
        QCOMPARE(h.frame->currentPage(), int(TWordFrame02::RecallPage));
        // The list of asked boxes runs on across reopen(), so a size still at 1 means that no
        // offer was made.
        QCOMPARE(h.answers->asked.size(), 1);
    }

    // A module left before its first run was built stores nothing: the run kept on
    // disk is offered at the next opening, even when WordTemp meanwhile holds
    // another module's (here empty) run.
    void leavingBeforeTheFirstBuildKeepsTheStoredRun() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L4")));
        // One word judged right leaves 3 of 4, which makes a run worth storing.
        clickLabel(h.w<QLabel>("HX_DispLabel"));
        clickLabel(h.w<QLabel>("HX_ChineseLabel"));
        h.click("sSpeedButton8");
        h.frame->closeDown();
        // The first frame is destroyed before another is built on the same settings and databases.
        h.frame.reset();
        QCOMPARE(h.key("FinishProgress"), 1);
        QCOMPARE(h.key("ResidualRecordCount"), 3);
        // Puts an empty WordTemp in place. If closing judged the run by this table, it would take
        // it for finished and overwrite the keys of the stored run.
        WorkTable other(h.fx.databases->memory(), QStringLiteral("WordTemp"));
        QVERIFY(other.create(WorkTableKind::WordTemp)); // first memorisation ran an empty lesson

        // Built by hand instead of through the harness, so that closeDown() can be called before
        // the event loop has run the first build.
        auto quick = std::make_unique<TWordFrame02>(ModuleOf<TWordFrame02>(), h.fx.ctx(), h.fx.host());
        quick->setTimeScale(h.scale);
        quick->startModule();
        // Guards the point of the test: with Timer1 still running, the first run has yet to be
        // built. If it had fired, the rest would test an ordinary close.
        QVERIFY(quick->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive()); // no run built yet
        quick->closeDown();
        quick.reset();
        QCOMPARE(h.key("FinishProgress"), 1);
        QCOMPARE(h.key("ResidualRecordCount"), 3);

        QVERIFY(h.start());
        // Shows that the stored rows survived as well as the keys: the offer names 3 words, and
        // the restored table holds 3.
        QCOMPARE(h.answers->asked, QStringList({"上次有 3 个单词未学完，是否要继续学完吗？"}));
        QCOMPARE(h.table()->count(), 3);
    }

    // The stored run's table or list cannot be written: the keys do not claim a
    // stored run, the learner is told, and the next opening starts afresh.
    void unwritableProgressIsNotClaimed_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("blocked"); // made a folder, so it cannot be written
        QTest::newRow("recall, TempDB.dat") << 1 << QStringLiteral("TempDB.dat");
        QTest::newRow("choose, WZStrList.dat") << 2 << QStringLiteral("WZStrList.dat");
    }
    void unwritableProgressIsNotClaimed() {
        QFETCH(int, mode);
        QFETCH(QString, blocked);
        H h(kSec);
        // With 20 words one right answer leaves 19. Listen-and-choose does not ask with 4 or fewer
        // left, so a short lesson could not show that the silence at the next opening comes from
        // the cleared keys.
        QVERIFY(h.open(QStringLiteral("L20")));
        if (mode == 1) {
            clickLabel(h.w<QLabel>("HX_DispLabel"));
            clickLabel(h.w<QLabel>("HX_ChineseLabel"));
            h.click("sSpeedButton8");
        } else {
            QVERIFY(h.clickMode(2));
            QVERIFY(waitQuestion(h));
            answerRight(h);
        }
        // Closes the database of stored runs first, so that no open connection goes on using the
        // file that is about to be replaced.
        h.fx.databases->get(DbName::UnFinishedDB).disconnect();
        const QString path = h.fx.paths.dataFile(blocked);
        QFile::remove(path);
        // A folder under the name of the file makes writing fail for any user, while a read-only
        // flag would not stop an administrator account.
        QVERIFY(QDir().mkpath(path));
        h.frame->closeDown();
        QCOMPARE(h.answers->asked.size(), 1);
        QVERIFY(h.answers->asked.first().startsWith(QStringLiteral("没能保存这次未学完的单词")));
        QCOMPARE(h.key("FinishProgress"), 0);
        QCOMPARE(h.key("ResidualRecordCount"), 0);
        // The obstacle is removed before reopening, so that the fresh start can only come from
        // what the keys say.
        QDir(path).removeRecursively();
        QVERIFY(h.reopen());
        QCOMPARE(h.answers->asked.size(), 1); // nothing offered
        QCOMPARE(h.frame->currentPage(), int(TWordFrame02::RecallPage));
        QCOMPARE(h.table()->count(), 20);
    }

    // A lesson picked while the review's timers run: the old lesson's next step,
    // next question and voicing do not come.
    void lessonPickStopsTheReviewTimers() {
        // Picks a new lesson twice in the middle of a step, once after a dictation answer and once
        // after a wrong choice. The timers must be stopped by the pick itself, or the old lesson's
        // next step would act on the new table.
        H h(kSec);
        // A scale of 1.0 keeps the delays unshortened, so the timers are still running when the
        // other lesson is picked.
        QVERIFY(h.open(QStringLiteral("L20"), 1.0));
        QSignalSpy shown(h.frame.get(), &TWordFrame02::runShown);

        QVERIFY(h.clickMode(3));
        h.w<QLineEdit>("sEdit1")->setText(QStringLiteral("falsch"));
        enter(h.w<QLineEdit>("sEdit1"));
        auto* step = h.w<QTimer>("TXie_Timer");
        // Without this check the later one could pass simply because the timer had never started.
        QVERIFY(step->isActive());
        h.pickLesson(QStringLiteral("L4"));
        QVERIFY(!step->isActive());
        QVERIFY(!h.w<QTimer>("Speak_Timer")->isActive());
        // The same spy serves both picks, because wait() looks for a new signal and is not
        // satisfied by an earlier one.
        QVERIFY(shown.wait(5000));
        QCOMPARE(h.table()->count(), 4);

        QVERIFY(h.clickMode(2));
        QVERIFY(waitQuestion(h));
        answerWrong(h);
        auto* next = h.w<QTimer>("Timer2");
        // A wrong answer leaves two timers running, Timer2 for the next question and Timer3, so
        // both are checked before and after the pick.
        QVERIFY(next->isActive());
        QVERIFY(h.w<QTimer>("Timer3")->isActive());
        h.pickLesson(QStringLiteral("L20"));
        QVERIFY(!next->isActive());
        QVERIFY(!h.w<QTimer>("Timer3")->isActive());
        QVERIFY(shown.wait(5000));
        QCOMPARE(h.table()->count(), 20);
    }

    // A lesson that cannot be read is said, not shown as an empty lesson.
    void unreadableLessonIsSaid() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L4")));
        Query drop(h.fx.databases->get(DbName::WordData));
        // Drops the word table after L4 has been loaded, so opening works and the failure falls on
        // reading L3.
        drop.setSql({QStringLiteral("drop table TB_Word")});
        QVERIFY(drop.exec());
        QSignalSpy shown(h.frame.get(), &TWordFrame02::runShown);
        h.pickLesson(QStringLiteral("L3"));
        // The new run is still shown after the failed read; the one box is what tells the learner
        // that the words are missing. It names the lesson and the table that could not be read.
        QVERIFY(shown.wait(5000));
        QCOMPARE(h.answers->asked.size(), 1);
        QVERIFY(h.answers->asked.first().startsWith(QStringLiteral("课程『L3』的单词没能读取")));
        QVERIFY(h.answers->asked.first().contains(QStringLiteral("TB_Word")));
    }

    // The same rules as for the pure store decision, now read from the settings and the database
    // after a real close. With words left wz keeps the mode; with none it moves on, and from
    // dictation back to 1.
    void storeByModeAndTable_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("wz");
        QTest::addColumn<int>("finish");
        QTest::addColumn<int>("residual");
        QTest::addColumn<bool>("copied");
        QTest::newRow("recall, words") << 1 << false << 1 << 1 << 3 << true;
        QTest::newRow("recall, empty") << 1 << true << 2 << 0 << 0 << false;
        QTest::newRow("choose, words") << 2 << false << 2 << 1 << 3 << true;
        QTest::newRow("choose, empty") << 2 << true << 3 << 0 << 0 << false;
        QTest::newRow("dictation, words") << 3 << false << 3 << 1 << 3 << true;
        QTest::newRow("dictation, empty") << 3 << true << 1 << 0 << 0 << false;
    }
    void storeByModeAndTable() {
        QFETCH(int, mode);
        QFETCH(bool, empty);
        QFETCH(int, wz);
        QFETCH(int, finish);
        QFETCH(int, residual);
        QFETCH(bool, copied);
        H h(kSec);
        QVERIFY(h.open(empty ? QStringLiteral("L0") : QStringLiteral("L4")));
        if (mode != 1)
            QVERIFY(h.clickMode(mode));
        // Blanks the keys after the mode change, so that the values checked later must have been
        // written by closeDown() and not left from opening.
        for (const char* k : {"UnfinishedWZ", "FinishProgress", "ResidualRecordCount"})
            h.fx.settings->WriteString(kSec, QString::fromLatin1(k), QString());
        // One right answer in a four-word lesson leaves 3 in each mode, which is the residual
        // expected in the data. An empty lesson has nothing to answer.
        if (!empty) {
            if (mode == 1) {
                clickLabel(h.w<QLabel>("HX_DispLabel"));
                clickLabel(h.w<QLabel>("HX_ChineseLabel"));
                h.click("sSpeedButton8");
            } else if (mode == 2) {
                QVERIFY(waitQuestion(h));
                answerRight(h);
            } else {
                h.w<QLineEdit>("sEdit1")->setText(h.word());
                enter(h.w<QLineEdit>("sEdit1"));
                // Dictation takes the word out of the table when its timer moves on, not on
                // Return. Closing earlier would find 4 rows.
                QTRY_COMPARE_WITH_TIMEOUT(h.table()->count(), 3, 5000);
            }
        }
        // Taken before closing, as the state to compare the list file with.
        const QStringList remaining = h.frame->choice().remaining();
        const QString listFile = h.fx.paths.dataFile(QStringLiteral("WZStrList.dat"));
        h.frame->closeDown();
        QCOMPARE(h.key("UnfinishedWZ"), wz);
        QCOMPARE(h.key("FinishProgress"), finish);
        QCOMPARE(h.key("ResidualRecordCount"), residual);
        // The copied table must be there for a run with words left and absent for an empty one, or
        // an old copy might pass for a stored run.
        QCOMPARE(
            ProgressTableExists(h.fx.databases->get(DbName::UnFinishedDB), QStringLiteral("UnFinishedWord2")),
            copied);
        if (mode == 2 && !empty)
            QCOMPARE(words::ListenChoose::readList(listFile), remaining);
    }

    // A damaged remaining list of listen-and-choose (a repeated word, a row the table
    // does not have, fewer entries than stored, no numbers at all, empty) is found at
    // the restore: moved aside, said, and the lesson starts afresh in that mode.
    void damagedChoiceListMovedAside_data() {
        QTest::addColumn<QByteArray>("content");
        // Each content is meant to fail for a reason of its own. The stored count is 19, so the
        // first two have exactly 19 lines, and a check of the length alone would accept them.
        QByteArray ones, past, binary;
        for (int i = 0; i < 19; ++i)
            ones += "1\n";
        // The numbers 2 to 19 make 18 lines, and 99 is the nineteenth. None is repeated, so just
        // the comparison with the rows of the table can reject this list.
        for (int i = 2; i <= 19; ++i)
            past += QByteArray::number(i) + "\n";
        past += "99\n";
        // Makes 200 bytes by a fixed rule, so the content is the same in every run. As 53 is odd,
        // no byte value occurs twice.
        for (int i = 0; i < 200; ++i)
            binary += char((i * 53 + 3) % 256);
        QTest::newRow("word 1 repeated") << ones;
        QTest::newRow("row past the table") << past;
        QTest::newRow("fewer than stored") << QByteArray("2\n3\n4\n");
        QTest::newRow("binary") << binary;
        QTest::newRow("empty") << QByteArray();
    }
    void damagedChoiceListMovedAside() {
        QFETCH(QByteArray, content);
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L20")));
        QVERIFY(h.clickMode(2));
        QVERIFY(waitQuestion(h));
        // One right answer out of 20 gives the 19 stored entries on which the contents above are
        // built.
        answerRight(h);
        h.frame->closeDown();
        h.frame.reset();
        QCOMPARE(h.key("ResidualRecordCount"), 19);
        const QString list = h.fx.paths.dataFile(QStringLiteral("WZStrList.dat"));
        {
            // The inner block closes the file at its end, so the content is on disk before start()
            // reads it.
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        QVERIFY(h.start());
        // The offer comes first and is accepted; only then is the list read and found damaged,
        // which brings the second box. The order matters, as the two texts are checked by
        // position.
        QCOMPARE(h.answers->asked.size(), 2);
        QCOMPARE(h.answers->asked.first(), QStringLiteral("上次有 19 个单词未学完，是否要继续学完吗？"));
        QVERIFY2(h.answers->asked.last().contains(QStringLiteral("WZStrList.dat.damaged")),
                 qPrintable(h.answers->asked.last()));
        QFile aside(list + QStringLiteral(".damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The damaged file is kept byte for byte under its new name, so it was moved and not
        // rewritten.
        QCOMPARE(aside.readAll(), content);
        QCOMPARE(h.frame->currentPage(), int(TWordFrame02::ChoosePage));
        QVERIFY(waitQuestion(h));
        // A fresh run has all 20 words. A total of 19 would mean that the stored table had been
        // used without its list.
        QCOMPARE(h.label("TXuan_RecCount_Label"), QStringLiteral("总共:20"));
        QCOMPARE(h.frame->choice().remaining().size(), 20);
        QCOMPARE(h.key("FinishProgress"), 0); // the lost run is not offered again
    }

    // A wrong answer keeps the queue at four entries, which is stored as unfinished but lies below
    // the 5 from which this mode asks. The module therefore returns to listen-and-choose without a
    // box and starts the lesson over.
    void chooseWithFourLeftStartsAfresh() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L4")));
        QVERIFY(h.clickMode(2));
        QVERIFY(waitQuestion(h));
        answerWrong(h); // four entries still left
        QVERIFY(h.reopen());
        QCOMPARE(h.frame->currentPage(), int(TWordFrame02::ChoosePage));
        QVERIFY(h.answers->asked.isEmpty());
        QVERIFY(waitQuestion(h));
        QCOMPARE(h.label("TXuan_RecCount_Label"), QStringLiteral("总共:4"));
        QCOMPARE(h.label("TXuan_JSLabel"), QStringLiteral("完成:0"));
    }

    void chooseRestoresItsList() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L20")));
        QVERIFY(h.clickMode(2));
        // Three right answers bring 20 down to 17. The wrong one that follows changes the order
        // and not the length, so the stored list is no longer a plain ascending row of numbers.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(waitQuestion(h));
            answerRight(h);
        }
        QVERIFY(waitQuestion(h));
        answerWrong(h);
        const QStringList remaining = h.frame->choice().remaining();
        QCOMPARE(remaining.size(), 17);
        QVERIFY(h.reopen());
        QCOMPARE(h.answers->asked, QStringList({"上次有 17 个单词未学完，是否要继续学完吗？"}));
        QVERIFY(waitQuestion(h));
        // The order has to come back too, not just the number of words, because the front entry
        // decides the next question.
        QCOMPARE(h.frame->choice().remaining(), remaining);
        QCOMPARE(h.frame->question().row, remaining.first().toInt());
        // A continued run counts afresh: the 17 words left become the total, and the finished
        // counter starts at 0.
        QCOMPARE(h.label("TXuan_RecCount_Label"), QStringLiteral("总共:17"));
        QCOMPARE(h.label("TXuan_JSLabel"), QStringLiteral("完成:0"));
    }

    // Thirteen of 20 words judged right leave 7. The restored table must hold the same words in
    // the same order, and the voicing must begin with the first of them.
    void recallRestoresSevenLeft() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L20")));
        for (int i = 0; i < 13; ++i) {
            clickLabel(h.w<QLabel>("HX_DispLabel"));
            clickLabel(h.w<QLabel>("HX_ChineseLabel"));
            h.click("sSpeedButton8");
        }
        QCOMPARE(h.table()->count(), 7);
        // Read before reopening, because the table is then filled again from the stored copy.
        const QStringList rows = h.order();
        QVERIFY(h.reopen());
        QCOMPARE(h.answers->asked, QStringList({"上次有 7 个单词未学完，是否要继续学完吗？"}));
        QCOMPARE(h.frame->currentPage(), int(TWordFrame02::RecallPage));
        QCOMPARE(h.label("HX_JSLabel"), QStringLiteral("完成:0"));
        QCOMPARE(h.label("HX_RecCount_Label"), QStringLiteral("总共:7"));
        QCOMPARE(h.order(), rows);
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        QCOMPARE(h.voices.last().word, rows.first());
        // Continued: the stored run stays on disk until this run is stored again.
        QCOMPARE(h.key("FinishProgress"), 1);
        QCOMPARE(h.key("ResidualRecordCount"), 7);
    }

    void finishedLessonShowsTheDoneState() {
        H h(kSec);
        QVERIFY(h.fx.build());
        h.fx.setLesson(kSec, QStringLiteral("L3"));
        // Writes the finished state straight into the settings instead of playing through a
        // lesson. It has to be there before start(), where the frame reads it. The value 2 gets no
        // offer to go on, but a notice that the lesson is done.
        h.fx.settings->WriteInteger(kSec, QStringLiteral("FinishProgress"), 2);
        QVERIFY(h.start());
        QCOMPARE(h.answers->asked.size(), 1);
        QVERIFY(h.answers->asked.first().startsWith(
            QStringLiteral("L3 在单词复习中已学习完！可选择新内容进行学习。")));
        QCOMPARE(h.frame->currentPage(), int(TWordFrame02::RecallPage));
        // The done state also shows on the mode button, whose picture is chosen by this property.
        QCOMPARE(h.w<QAbstractButton>("sSpeedButton2")->property("imageIndex").toInt(), 2);
    }
};

// Creates a full QApplication, which the widgets, fonts and key events of these tests need.
QTEST_MAIN(TestWordReview)
#include "test_word_review.moc"
