// First memorisation driven through its named controls: browse, automatic
// reading, follow-reading, the full-screen view and the edge cases of a run.
#include <QtTest>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

#include "app/FullScreenForm.h"
#include "audio/AutoPlayChain.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "common/ReadingTimers.h"
#include "common/Timers.h"
#include "common/WordFixture.h"
#include "core/Settings.h"
#include "store/WorkTable.h"
#include "support/FrameHarness.h"
#include "words/WordFrame01.h"

using namespace wordtest;

namespace {
// Settings section handed to the harness and used in the direct reads and writes below, so a test
// and the frame look at the same keys.
const QString kSec = QStringLiteral("WordSteno");

// The module on a fresh app folder, its run built.
struct Frame01 : FrameHarness<TWordFrame01> {
    Frame01() : FrameHarness(kSec) {}
    // Spins the event loop until the context reports no automatic reading, which lets the chain's
    // timers and sounds advance. It returns false when the limit runs out, so callers wrap it in
    // QVERIFY. The limit is in real milliseconds and is not shortened by the time scale given to
    // open().
    bool waitStopped(int ms = 20000) {
        return QTest::qWaitFor([&] { return !fx.ctx().autoPlayRunning(); }, ms);
    }
    // Flattens the recorded voices into one string for a single comparison. Language 0 becomes
    // "G:" and any other value "C:", so a word x read in German and then in Chinese gives "G:x
    // C:x". The order is the order in which the voices were recorded.
    QString sequence() const {
        QStringList s;
        for (const Voice& v : voices)
            s << (v.language == 0 ? QStringLiteral("G:") : QStringLiteral("C:")) + v.word;
        return s.join(QLatin1Char(' '));
    }
};

// Rows count from 1 here, as callers pass 1 to 20, while Words() is indexed from 0.
QString tableWord(WorkTable* t, int r) {
    return t->row(r).value(QStringLiteral("DanCi")).toString();
}
} // namespace

class TestWordFrame01 : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before the first test function, so the environment is ready
    // before any frame is built.
    void initTestCase() { SetupEnvironment(); }

    // Checks the state right after opening and then after one step forward. Like the other tests
    // it builds its own Frame01, so nothing it changes in settings or position carries over.
    void opensOnBrowseWithTheFirstWord() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L20")));
        QCOMPARE(f.frame->currentPage(), int(TWordFrame01::BrowsePage));
        QCOMPARE(f.label("LearnPositionLabel"), QStringLiteral("浏览记忆"));
        QCOMPARE(f.label("sLabel2"), QStringLiteral("德语发音次数:"));
        QCOMPARE(f.label("LL_DispLabel"), Words().at(0).danCi);
        QCOMPARE(f.label("LL_JSPanel"), QStringLiteral("1/20"));
        auto* grid = f.w<QTableView>("DBGridEh1");
        QCOMPARE(grid->model()->rowCount(), 20);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("单词"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("词性"));
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("词意"));
        // Nothing is playing and the run stands on its first word, so stop and "previous" have
        // nothing to act on, while "next" does.
        QVERIFY(!f.w<QPushButton>("sBitBtn3")->isEnabled());
        QVERIFY(!f.w<QPushButton>("sBitBtn4")->isEnabled());
        QVERIFY(f.w<QPushButton>("sBitBtn5")->isEnabled());
        QVERIFY(!f.w<QPushButton>("sBitBtn2")->isVisible());
        // the first word is heard after the half-second delay
        QTRY_COMPARE_WITH_TIMEOUT(f.voices.size(), 1, 5000);
        QCOMPARE(f.voices.at(0).word, Words().at(0).danCi);
        // column widths 35/15/50 % of (width - 57)
        const int w = grid->width() - 57;
        // The expected value is rounded with qRound, so the widths must match to the pixel. With a
        // grid 457 wide, w is 400 and the two compared columns are 140 and 200.
        QCOMPARE(grid->columnWidth(0), qRound(w * 0.35));
        QCOMPARE(grid->columnWidth(2), qRound(w * 0.50));
        // stepping shows the meaning with its part of speech and the position
        f.w<QPushButton>("sBitBtn5")->click();
        // The meaning label joins the part of speech in brackets with the meaning, and it is
        // checked only after a step, not on the freshly opened word.
        QCOMPARE(f.label("LL_ChineseLabel"), QStringLiteral("[动] 去；走"));
        QCOMPARE(f.label("LL_JSPanel"), QStringLiteral("2/20"));
        QVERIFY(f.w<QPushButton>("sBitBtn4")->isEnabled());
    }

    void autoPlayRepeatsAndPauses() {
        // German twice, Chinese once, the pause after every sound, then the next word;
        // the last word without loop stops the chain.
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L3"), 0.05));
        // The opening word is voiced by a delayed timer. Waiting for it first keeps that sound
        // from arriving after the list is cleared and being counted as part of the chain.
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() == 1, 5000);
        f.w<QSpinBox>("sSpinEdit1")->setValue(2);
        f.w<QSpinBox>("sSpinEdit2")->setValue(1);
        f.w<QSpinBox>("sSpinEdit3")->setValue(3);
        f.w<QCheckBox>("sCheckBox1")->setChecked(true);
        f.w<QCheckBox>("sCheckBox3")->setChecked(false);
        // The loop switch is written straight to the settings. It has to be off before the start,
        // or the chain would go round again and waitStopped() would time out.
        f.fx.settings->WriteBool(kSec, QStringLiteral("LoopSpeak"), false);
        // The spin boxes write through to the settings as soon as their value changes; no button
        // press is needed to store them.
        QCOMPARE(f.fx.settings->ReadInteger(kSec, QStringLiteral("VkSpeakCiShu"), 0), 2);
        QCOMPARE(f.fx.settings->ReadInteger(kSec, QStringLiteral("JGTime"), 0), 3);
        // Both lists are cleared together. An end time left over from the opening word could
        // otherwise be taken as the end of a sound in this run.
        f.voices.clear();
        f.dones.clear();
        f.w<QPushButton>("sBitBtn1")->click();
        // From here to the wait no events are processed, so these checks show that the click
        // itself switches the buttons and locks the settings bar.
        QVERIFY(f.fx.ctx().autoPlayRunning());
        QVERIFY(!f.w<QPushButton>("sBitBtn1")->isEnabled());
        QVERIFY(f.w<QPushButton>("sBitBtn3")->isEnabled());
        QVERIFY(!f.w<QPushButton>("sBitBtn5")->isEnabled());
        QVERIFY(!f.w<QWidget>("SettingsBar")->isEnabled());
        QVERIFY(f.waitStopped());
        const QString w1 = Words().at(0).danCi, w2 = Words().at(1).danCi, w3 = Words().at(2).danCi;
        QCOMPARE(f.sequence(), QStringList({"G:" + w1, "G:" + w1, "C:" + w1, "G:" + w2, "G:" + w2, "C:" + w2,
                                            "G:" + w3, "G:" + w3, "C:" + w3})
                                   .join(' '));
        // each sound after the first waits the pause (3 s x 0.05) after the previous one ended
        const qint64 pause = 150;
        int checked = 0;
        // Starts at 1 because the first sound has no predecessor to measure a pause against.
        for (int i = 1; i < f.voices.size(); ++i) {
            qint64 lastDone = -1;
            // Finds the latest end time that is not after the start of sound i. With ends at 400
            // and 900 and a start at 1060, lastDone becomes 900 and the gap is 160 ms, which
            // passes the limit of 135.
            for (qint64 d : f.dones)
                if (d <= f.voices.at(i).at)
                    lastDone = d;
            QVERIFY2(lastDone >= 0, "a sound started before the previous one ended");
            // Only a lower bound is tested, with 15 ms of slack for timer and clock granularity. A
            // slow machine lengthens the gaps and must not fail the test.
            QVERIFY2(
                f.voices.at(i).at - lastDone >= pause - 15,
                qPrintable(
                    QStringLiteral("gap %1 ms before sound %2").arg(f.voices.at(i).at - lastDone).arg(i)));
            ++checked;
        }
        // Three words with two German and one Chinese sound each make 9 sounds, hence 8 gaps. The
        // count guards against a loop that passes because it had nothing to check.
        QCOMPARE(checked, 8);
        QCOMPARE(f.label("LL_JSPanel"), QStringLiteral("3/3"));
        QVERIFY(f.w<QPushButton>("sBitBtn1")->isEnabled());
        QCOMPARE(f.w<QPushButton>("sBitBtn1")->text(), QStringLiteral("播放"));
        QVERIFY(f.w<QWidget>("SettingsBar")->isEnabled());
    }

    // A fresh browse page shows 3, 1 and 1: auto-play plays German three times,
    // Chinese once, with a pause of 1 s, not the chain's own defaults.
    void freshCountsPlayAsShown() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L3")));
        QCOMPARE(f.w<QSpinBox>("sSpinEdit1")->value(), 3);
        QCOMPARE(f.w<QSpinBox>("sSpinEdit2")->value(), 1);
        QCOMPARE(f.w<QSpinBox>("sSpinEdit3")->value(), 1);
        // The keys are compared as well as the boxes, because a box may show a number that was
        // never stored, and the chain would then play something else.
        QCOMPARE(f.key("VkSpeakCiShu"), 3);
        QCOMPARE(f.key("ChiSpeakCiShu"), 1);
        QCOMPARE(f.key("JGTime"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() == 1, 5000);
        f.w<QPushButton>("sBitBtn1")->click();
        // The chain is looked up as a QObject child of the frame by type. findChild returns null
        // when there is none, so the pointer is verified before use.
        auto* chain = f.frame->findChild<AutoPlayChain*>();
        QVERIFY(chain);
        // Read directly after the click, before any events run, so the counters still hold the
        // full amounts for the first word.
        QCOMPARE(chain->germanLeft(), 3);
        QCOMPARE(chain->chineseLeft(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(chain->firstLanguageTimer()->interval(), 20, 5000); // 1 s at the 0.02 scale
        f.w<QPushButton>("sBitBtn3")->click();
    }

    // Counts and pause edited by hand beyond what the boxes can hold play as the
    // nearest value the boxes allow, read at the start of auto-play.
    void outOfRangeCountsAreClamped() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L3")));
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() == 1, 5000);
        // Writing the text directly goes round the spin boxes, which would have limited the values
        // themselves. The clamping therefore has to happen where the start reads the keys.
        f.fx.settings->WriteString(kSec, QStringLiteral("VkSpeakCiShu"), QStringLiteral("100000"));
        f.fx.settings->WriteString(kSec, QStringLiteral("ChiSpeakCiShu"), QStringLiteral("-3"));
        f.fx.settings->WriteString(kSec, QStringLiteral("JGTime"), QStringLiteral("-5"));
        f.w<QPushButton>("sBitBtn1")->click();
        auto* chain = f.frame->findChild<AutoPlayChain*>();
        QVERIFY(chain);
        // 100000 comes down to 99, and -3 comes up to 1 rather than 0, so a word keeps at least
        // one reading in each language.
        QCOMPARE(chain->germanLeft(), 99);
        QCOMPARE(chain->chineseLeft(), 1);
        // after the first German sound: the pause is 1 s, the box's least (0.02 scale)
        QTRY_COMPARE_WITH_TIMEOUT(chain->firstLanguageTimer()->interval(), 20, 5000);
        f.w<QPushButton>("sBitBtn3")->click();
    }

    void speakChineseOffAndLoop() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L2"), 0.01));
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() == 1, 5000);
        f.w<QSpinBox>("sSpinEdit1")->setValue(1);
        f.w<QCheckBox>("sCheckBox1")->setChecked(false);
        // With one German reading and Chinese off, a pass over the two words gives 2 sounds.
        // Waiting for 5 therefore needs a third pass to have begun, which only looping can
        // produce.
        f.fx.settings->WriteBool(kSec, QStringLiteral("LoopSpeak"), true);
        f.voices.clear();
        f.w<QPushButton>("sBitBtn1")->click();
        // loop: after the last word the first comes again
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() >= 5, 20000);
        const QString w1 = Words().at(0).danCi, w2 = Words().at(1).danCi;
        // The chain may have voiced more than five sounds by now, so only the leading part, as
        // long as the expected text, is compared. It covers two full passes.
        QCOMPARE(f.sequence().left(QString("G:%1 G:%2 G:%1 G:%2").arg(w1, w2).size()),
                 QString("G:%1 G:%2 G:%1 G:%2").arg(w1, w2));
        for (const Voice& v : f.voices)
            QCOMPARE(v.language, 0);
        f.w<QPushButton>("sBitBtn3")->click();
        QVERIFY(!f.fx.ctx().autoPlayRunning());
        // Taken straight after the stop with no event processing between, so any voice that
        // arrives later raises the size above this number.
        const int heard = f.voices.size();
        // stopped means stopped: the word heard last ends, and nothing the frame still has
        // pending voices another
        QTRY_COMPARE_WITH_TIMEOUT(f.fx.player->PlayerState(3), 0, 5000);
        // Lets the timers still pending under the frame run out instead of sleeping for a guessed
        // time. A leftover one that voices a word would show up in the count below.
        QVERIFY(timertest::RunOutTimers(f.frame.get()));
        QCOMPARE(f.voices.size(), heard);
    }

    // Muting must leave the chain's steps as they are: the same voices are recorded and only the
    // player's volume changes.
    void muteKeepsTheRhythm() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L2"), 0.02));
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() == 1, 5000);
        f.w<QSpinBox>("sSpinEdit1")->setValue(1);
        f.w<QSpinBox>("sSpinEdit2")->setValue(1);
        f.w<QCheckBox>("sCheckBox1")->setChecked(true);
        f.w<QCheckBox>("sCheckBox3")->setChecked(false);
        // The default passed is the opposite of the expected value, so a missing key fails the
        // check instead of passing by accident. The read after ticking the box does the same the
        // other way round.
        QVERIFY(!f.fx.settings->ReadBool(kSec, QStringLiteral("Mute"), true));
        f.w<QCheckBox>("sCheckBox3")->setChecked(true);
        QVERIFY(f.fx.settings->ReadBool(kSec, QStringLiteral("Mute"), false));
        f.fx.settings->WriteBool(kSec, QStringLiteral("LoopSpeak"), false);
        f.voices.clear();
        f.w<QPushButton>("sBitBtn1")->click();
        QVERIFY(f.waitStopped());
        // Two words with one German and one Chinese reading each give 4 voices, although the
        // volume is 0.
        QCOMPARE(f.voices.size(), 4); // G C G C, as loud or not
        QCOMPARE(f.fx.player->PlayerVolume(3), 0);
    }

    // "关闭声音" ticked (the stored default) when "播 放" starts: said once, at the box.
    void startingMutedIsSaidOnce() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L2"), 0.02));
        // The balloons are counted by exact text, so this must match the message character for
        // character, including the bar after the first part.
        const QString hint = QStringLiteral("提示：|声音已关闭，取消勾选「关闭声音」即可听到朗读");
        f.w<QCheckBox>("sCheckBox3")->setChecked(false);
        f.w<QPushButton>("sBitBtn1")->click();
        // A start with the box cleared must leave the count at 0. The two muted starts that follow
        // then bring it to 1 and keep it at 1.
        QCOMPARE(f.fx.host().balloons.count(hint), 0);
        f.w<QPushButton>("sBitBtn3")->click();
        f.w<QCheckBox>("sCheckBox3")->setChecked(true);
        f.w<QPushButton>("sBitBtn1")->click();
        QCOMPARE(f.fx.host().balloons.count(hint), 1);
        f.w<QPushButton>("sBitBtn3")->click();
        f.w<QPushButton>("sBitBtn1")->click();
        QCOMPARE(f.fx.host().balloons.count(hint), 1);
        f.w<QPushButton>("sBitBtn3")->click();
    }

    // Before a window of its own takes the voice, the shell stops the reading through
    // the module's own path: no timer of the lesson is left, "播 放" is ready again.
    void stoppedBeforeAnotherWindow() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L2"), 0.02));
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() == 1, 5000);
        f.w<QPushButton>("sBitBtn1")->click();
        QVERIFY(f.fx.ctx().autoPlayRunning());
        // Calls the frame's own stop entry instead of clicking the stop button. The checks below
        // expect the same end state a click would leave, without waiting for events.
        f.frame->stopAutoPlay();
        QVERIFY(!f.fx.ctx().autoPlayRunning());
        // Compared with an empty list rather than tested for emptiness, so a failure prints the
        // entries for the timers still active.
        QCOMPARE(ActiveReadingTimers(f.frame.get()), QStringList());
        QVERIFY(f.w<QPushButton>("sBitBtn1")->isEnabled());
        QVERIFY(!f.w<QPushButton>("sBitBtn3")->isEnabled());
    }

    void gridClickOnceThenTwice() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L20"), 0.2));
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() == 1, 5000);
        auto* grid = f.w<QTableView>("DBGridEh1");
        // visualRect gives viewport coordinates, which is why the clicks go to grid->viewport()
        // and not to the grid itself. Model row 3 is the fourth word, so recNo() becomes 4.
        const QRect r = grid->visualRect(grid->model()->index(3, 0));
        f.voices.clear();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(f.table()->recNo(), 4);
        QCOMPARE(f.label("LL_JSPanel"), QStringLiteral("4/20"));
        QCOMPARE(f.voices.size(), 0); // heard only after the delay
        QTRY_COMPARE_WITH_TIMEOUT(f.voices.size(), 1, 5000);
        QCOMPARE(f.voices.at(0).word, Words().at(3).danCi);
        // The row is already current, so this click takes the other path: the voice is recorded
        // within the click, and the size is 2 without any polling.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(f.voices.size(), 2); // the same row again: at once
    }

    // During automatic reading the grid still moves the current word (only
    // "上一个"/"下一个" are off), and the reading goes on from there.
    void gridMovesDuringAutoPlay() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L20")));
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() == 1, 5000);
        f.fx.settings->WriteBool(kSec, QStringLiteral("LoopSpeak"), false);
        f.w<QPushButton>("sBitBtn1")->click();
        // The opening word is the first voice, so a second one proves that the chain itself has
        // begun to read.
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() >= 2, 5000); // the first word is being read
        auto* grid = f.w<QTableView>("DBGridEh1");
        QVERIFY(grid->isEnabled());
        // Also the index of the next voice to arrive. voices.at(heard) is therefore the first
        // sound after the click, and it must be the sixth word in German.
        const int heard = f.voices.size();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(5, 0)).center());
        QCOMPARE(f.table()->recNo(), 6);
        QCOMPARE(f.label("LL_JSPanel"), QStringLiteral("6/20"));
        QCOMPARE(f.label("LL_DispLabel"), Words().at(5).danCi);
        QCOMPARE(grid->currentIndex().row(), 5);
        // Moving the word must neither end the reading nor re-enable the step buttons, so both are
        // checked again after the click.
        QVERIFY(f.fx.ctx().autoPlayRunning());
        QVERIFY(!f.w<QPushButton>("sBitBtn4")->isEnabled());
        QVERIFY(!f.w<QPushButton>("sBitBtn5")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() > heard, 5000);
        QCOMPARE(f.voices.at(heard).word, Words().at(5).danCi);
        QCOMPARE(f.voices.at(heard).language, 0);
        // and on to the next word after the sixth
        QTRY_VERIFY_WITH_TIMEOUT(f.table()->recNo() == 7, 10000);
        f.w<QPushButton>("sBitBtn3")->click();
    }

    // Walks the three words forward and back. The label for the word before and the one for the
    // word after are empty at the ends of the run, and the step button on that side is disabled.
    void followReadingNeighbours() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L3")));
        QVERIFY(f.clickMode(2));
        QCOMPARE(f.frame->currentPage(), int(TWordFrame01::FollowPage));
        QCOMPARE(f.label("LearnPositionLabel"), QStringLiteral("跟读记忆"));
        const QString w1 = Words().at(0).danCi, w2 = Words().at(1).danCi, w3 = Words().at(2).danCi;
        QCOMPARE(f.label("GD_DispLabel"), w1);
        QCOMPARE(f.label("GD_RomanLabel"), Words().at(0).yinBiao);
        QCOMPARE(f.label("GD_ChineseLabel"), QStringLiteral("[名] 桌子"));
        QCOMPARE(f.label("GD_YiXueLabel"), QString());
        QCOMPARE(f.label("GD_WeiXueLabel"), w2);
        QCOMPARE(f.label("GD_JSLabel"), QStringLiteral("1/3"));
        QVERIFY(!f.w<QToolButton>("sSpeedButton15")->isEnabled());
        f.w<QToolButton>("sSpeedButton16")->click();
        QCOMPARE(f.label("GD_YiXueLabel"), w1);
        QCOMPARE(f.label("GD_WeiXueLabel"), w3);
        f.w<QToolButton>("sSpeedButton16")->click();
        QCOMPARE(f.label("GD_YiXueLabel"), w2);
        QCOMPARE(f.label("GD_WeiXueLabel"), QString());
        QVERIFY(!f.w<QToolButton>("sSpeedButton16")->isEnabled());
        // the neighbours can be switched off
        f.fx.settings->WriteBool(kSec, QStringLiteral("GD_YX_WX_Disp"), false);
        f.w<QToolButton>("sSpeedButton15")->click();
        QCOMPARE(f.label("GD_YiXueLabel"), QString());
        QCOMPARE(f.label("GD_WeiXueLabel"), QString());

        // the main window's keys on this page
        f.fx.settings->WriteBool(kSec, QStringLiteral("GD_YX_WX_Disp"), true);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        // The return value tells whether the frame used the key. From the second word the right
        // key leads to 3/3, and a further press returns false because there is no word to go to.
        QVERIFY(f.frame->handleMainWindowKey(&right));
        QCOMPARE(f.label("GD_JSLabel"), QStringLiteral("3/3"));
        QVERIFY(!f.frame->handleMainWindowKey(&right)); // "下一个" is disabled on the last word
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QVERIFY(f.frame->handleMainWindowKey(&left));
        QCOMPARE(f.label("GD_JSLabel"), QStringLiteral("2/3"));
        const int heard = f.voices.size();
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        // Space voices the current word within the call, so the count rises by exactly one before
        // any timer can run.
        QVERIFY(f.frame->handleMainWindowKey(&space));
        QCOMPARE(f.voices.size(), heard + 1);
    }

    // A single word is first and last at once, so both end rules apply together.
    void onlyWordHasNoNeighbours() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L1")));
        QVERIFY(f.clickMode(2));
        QCOMPARE(f.label("GD_DispLabel"), Words().at(0).danCi);
        QCOMPARE(f.label("GD_YiXueLabel"), QString());
        QCOMPARE(f.label("GD_WeiXueLabel"), QString());
        QVERIFY(!f.w<QToolButton>("sSpeedButton15")->isEnabled());
        QVERIFY(!f.w<QToolButton>("sSpeedButton16")->isEnabled());
    }

    // The mark belongs to the word and not to the page. The second word is marked, the third and
    // first must show no tick, and returning to the second must bring it back.
    void markSurvivesSteppingAway() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L3")));
        QVERIFY(f.clickMode(2));
        auto* tick = f.w<QLabel>("Image1");
        f.w<QToolButton>("sSpeedButton16")->click();
        QVERIFY(!tick->isVisible());
        f.w<QToolButton>("sSpeedButton17")->click();
        QVERIFY(tick->isVisible());
        // The mark is kept as the text "1" in the table's current row, so the tick can be restored
        // from there when the word is shown again.
        QCOMPARE(f.table()->text(QStringLiteral("GD_Flag")), QStringLiteral("1"));
        f.w<QToolButton>("sSpeedButton16")->click();
        QVERIFY(!tick->isVisible());
        f.w<QToolButton>("sSpeedButton15")->click();
        f.w<QToolButton>("sSpeedButton15")->click();
        QVERIFY(!tick->isVisible());
        f.w<QToolButton>("sSpeedButton16")->click();
        QVERIFY(tick->isVisible());
        QCOMPARE(f.label("GD_JSLabel"), QStringLiteral("2/3"));
    }

    void recordButtonStopsAndSteppingAwayEndsARecording() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L3")));
        QVERIFY(f.clickMode(2));
        auto* rec = f.w<QToolButton>("sSpeedButton13");
        rec->click();
        // Whether recording starts depends on the machine's audio input, so the test skips instead
        // of failing where none begins.
        if (!f.fx.recorder->isRecording())
            QSKIP("no capture device in this environment");
        QCOMPARE(rec->text(), QStringLiteral("停 止"));
        // Stepping must end the recording before the new word is shown for use. Otherwise it would
        // run on under a different word with the button still reading "停 止".
        f.w<QToolButton>("sSpeedButton16")->click();
        QVERIFY(!f.fx.recorder->isRecording());
        QCOMPARE(rec->text(), QStringLiteral("录 音"));
        rec->click(); // a fresh recording starts on the new word
        QVERIFY(f.fx.recorder->isRecording());
        rec->click();
        QVERIFY(!f.fx.recorder->isRecording()); // "停 止" ends it
        QCOMPARE(rec->text(), QStringLiteral("录 音"));
    }

    void followReadingResetsTheReadingKeys() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L3")));
        // Values other than 1 are stored first, so the reset on entering follow-reading is
        // visible. With 1 in place, a page that reset nothing would pass too.
        f.w<QSpinBox>("sSpinEdit1")->setValue(4);
        f.w<QSpinBox>("sSpinEdit2")->setValue(2);
        f.w<QSpinBox>("sSpinEdit3")->setValue(5);
        f.w<QCheckBox>("sCheckBox1")->setChecked(true);
        f.w<QCheckBox>("sCheckBox3")->setChecked(true);
        QCOMPARE(f.fx.settings->ReadInteger(kSec, QStringLiteral("VkSpeakCiShu"), 0), 4);
        QVERIFY(f.clickMode(2));
        for (const char* k : {"VkSpeakCiShu", "ChiSpeakCiShu", "JGTime"})
            QCOMPARE(f.fx.settings->ReadInteger(kSec, QString::fromLatin1(k), 0), 1);
        QVERIFY(!f.fx.settings->ReadBool(kSec, QStringLiteral("SpeakChinese"), true));
        QVERIFY(!f.fx.settings->ReadBool(kSec, QStringLiteral("Mute"), true));
        // The reading controls are locked on this page, while the random-order box stays usable.
        QVERIFY(!f.w<QCheckBox>("sCheckBox1")->isEnabled());
        QVERIFY(!f.w<QSpinBox>("sSpinEdit1")->isEnabled());
        QVERIFY(f.w<QCheckBox>("sCheckBox2")->isEnabled());
        // back to browse: the spin edits show the keys again and are enabled
        QVERIFY(f.clickMode(1));
        QCOMPARE(f.w<QSpinBox>("sSpinEdit1")->value(), 1);
        QVERIFY(f.w<QSpinBox>("sSpinEdit1")->isEnabled());
        // The default of 0 differs from the expected 1, so this passes only if switching back to
        // browse really stored the key.
        QCOMPARE(f.fx.settings->ReadInteger(kSec, QStringLiteral("UnfinishedWZ"), 0), 1);
    }

    // Sets the run up step by step instead of through open(): build() comes first, then the lesson
    // and the order are written, and start() reads them last.
    void fullScreenFollowsAndWraps() {
        Frame01 f;
        QVERIFY(f.fx.build());
        f.fx.setLesson(kSec, QStringLiteral("L3"));
        f.fx.settings->WriteBool(kSec, QStringLiteral("RandomOrder"), false);
        TFullScreenForm& form = f.fx.host().fullScreenForm();
        QVERIFY(f.start());
        // a double-click on the display opens it as "全屏" does
        auto* display = f.w<QLabel>("LL_DispLabel");
        QTest::mouseDClick(display, Qt::LeftButton, {}, display->rect().center());
        QVERIFY(form.isShowing());
        form.close();
        QVERIFY(!form.isShowing());
        f.w<QToolButton>("sSpeedButton5")->click();
        QVERIFY(form.isShowing());
        // The form and the frame both have a label named LL_DispLabel. Searching from the form
        // gets its own copy, which has to follow the frame.
        auto* disp = form.findChild<QLabel*>(QStringLiteral("LL_DispLabel"));
        auto* counter = form.findChild<QLabel*>(QStringLiteral("LL_JLabel"));
        QVERIFY(disp && counter);
        QCOMPARE(disp->text(), Words().at(0).danCi);
        f.w<QPushButton>("sBitBtn5")->click();
        QCOMPARE(disp->text(), Words().at(1).danCi);
        QCOMPARE(counter->text(), QStringLiteral("2/3"));
        // Stepping in the form moves the frame's table too, from 2 to 3 here, so both views share
        // one position.
        form.nextClick();
        QCOMPARE(f.table()->recNo(), 3);
        form.nextClick(); // ">" on the last word: the first again
        QCOMPARE(f.table()->recNo(), 1);
        QCOMPARE(disp->text(), Words().at(0).danCi);
        QCOMPARE(counter->text(), QStringLiteral("1/3"));
        // a lesson pick while it shows stops auto-play through its stop entry
        f.w<QPushButton>("sBitBtn1")->click();
        QVERIFY(f.fx.ctx().autoPlayRunning());
        // The spy must exist before the lesson is picked, or the signal could be missed. wait()
        // needs the signal to arrive after it is called, so the new run is shown from the event
        // loop, not inside pickLesson().
        QSignalSpy shown(f.frame.get(), &TWordFrame01::runShown);
        f.pickLesson(QStringLiteral("L4"));
        QVERIFY(!f.fx.ctx().autoPlayRunning());
        QCOMPARE(f.fx.settings->ReadString(kSec, QStringLiteral("LessonName"), {}), QStringLiteral("L4"));
        QVERIFY(shown.wait(5000));
        QCOMPARE(f.label("LL_JSPanel"), QStringLiteral("1/4"));
        QCOMPARE(counter->text(), QStringLiteral("1/4"));
        form.close();
    }

    // With no words there is no current row, so each action here must do nothing: no reading
    // starts, no voice is recorded and no row is returned.
    void emptyLessonIsQuiet() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L0")));
        QCOMPARE(f.label("LL_DispLabel"), QString());
        QCOMPARE(f.label("LL_JSPanel"), QString());
        f.w<QPushButton>("sBitBtn1")->click();
        f.w<QPushButton>("sBitBtn5")->click();
        f.w<QPushButton>("sBitBtn4")->click();
        QVERIFY(!f.fx.ctx().autoPlayRunning());
        // The same buttons are clicked in each of the three modes, whether or not they belong to
        // the page shown. click() has no effect on a disabled button, so the test covers those
        // left enabled.
        for (int mode : {2, 3, 4}) {
            QVERIFY(f.clickMode(mode));
            for (const char* b : {"sSpeedButton15", "sSpeedButton16", "sSpeedButton17", "sSpeedButton18",
                                  "sSpeedButton6", "sSpeedButton7", "sSpeedButton8", "sSpeedButton10"})
                f.w<QToolButton>(b)->click();
        }
        QVERIFY(timertest::RunOutTimers(f.frame.get()));
        QCOMPARE(f.voices.size(), 0);
        WordRowText row;
        // false means that there is no current word, and callers have to check it before using the
        // row.
        QVERIFY(!f.frame->currentWordRow(row));
        f.frame->closeDown();
    }

    void wordWithoutRecordingDoesNotStopTheChain() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("LNoSound"), 0.01));
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() == 1, 5000);
        f.w<QSpinBox>("sSpinEdit1")->setValue(1);
        f.w<QCheckBox>("sCheckBox1")->setChecked(true);
        f.w<QSpinBox>("sSpinEdit2")->setValue(1);
        f.fx.settings->WriteBool(kSec, QStringLiteral("LoopSpeak"), false);
        f.w<QPushButton>("sBitBtn5")->click(); // step onto the silent word: no crash, still "voiced"
        QCOMPARE(f.label("LL_DispLabel"), Words().at(1).danCi);
        // Back to the first word, so the run covers both words and not only the silent one.
        f.w<QPushButton>("sBitBtn4")->click();
        f.voices.clear();
        f.w<QPushButton>("sBitBtn1")->click();
        QVERIFY(f.waitStopped());
        // Two words with one reading in each language make 4 entries. The word without a recording
        // is still counted, so the chain steps past it instead of waiting for a sound that never
        // ends.
        QCOMPARE(f.voices.size(), 4);
        QCOMPARE(f.label("LL_JSPanel"), QStringLiteral("2/2"));
    }

    void saveWordFeedsTheCurrentRow() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L3")));
        f.w<QPushButton>("sBitBtn5")->click();
        WordRowText row;
        // Fills the row passed in and returns true when there is a current word. The step before
        // it makes sure the second word is delivered and not always the first.
        QVERIFY(f.frame->currentWordRow(row));
        QCOMPARE(row.danCi, Words().at(1).danCi);
        QCOMPARE(row.ciYi, Words().at(1).ciYi);
        QCOMPARE(row.yinBiao, Words().at(1).yinBiao);
        f.w<QPushButton>("sBitBtn6")->click(); // no main window here: nothing pops, nothing breaks
    }

    void finishedLessonShowsTheDoneState() {
        Frame01 f;
        QVERIFY(f.fx.build());
        f.fx.setLesson(kSec, QStringLiteral("L3"));
        // Has to be stored before start(), where the finished state is noticed and the question
        // asked. Exactly one question is expected.
        f.fx.settings->WriteInteger(kSec, QStringLiteral("FinishProgress"), 2);
        QVERIFY(f.start());
        QCOMPARE(f.answers->asked.size(), 1);
        QVERIFY(f.answers->asked.first().startsWith(
            QStringLiteral("L3 在智能记忆中已学习完！可选择新内容进行学习。")));
        QCOMPARE(f.frame->currentPage(), int(TWordFrame01::BrowsePage));
        QCOMPARE(f.label("LearnPositionLabel"), QStringLiteral("浏览记忆"));
        // A property that was never set would read as 0, so comparing with 2 also proves that the
        // index was assigned to each button.
        for (const char* b : {"sSpeedButton2", "sSpeedButton3", "sSpeedButton4", "sSpeedButton5"})
            QCOMPARE(f.w<QToolButton>(b)->property("imageIndex").toInt(), 2);
    }

    void randomOrderVisitsEveryWordOnce() {
        Frame01 f;
        QVERIFY(f.open(QStringLiteral("L20"), 0.02, true));
        QSet<QString> seen;
        for (int r = 1; r <= 20; ++r)
            seen.insert(tableWord(f.table(), r));
        // Twenty rows holding twenty different words means none is missing or repeated. That the
        // order differs from the lesson's is not tested, since a shuffle may by chance return the
        // same one.
        QCOMPARE(seen.size(), 20);
        // Created before the box is cleared, because that click starts the rebuild whose end is
        // awaited. Reading the table earlier could still show the shuffled run.
        QSignalSpy shown(f.frame.get(), &TWordFrame01::runShown);
        f.w<QCheckBox>("sCheckBox2")->setChecked(false);
        QVERIFY(shown.wait(5000));
        QVERIFY(!f.fx.settings->ReadBool(kSec, QStringLiteral("RandomOrder"), true));
        for (int r = 1; r <= 20; ++r)
            QCOMPARE(tableWord(f.table(), r), Words().at(r - 1).danCi);
    }
};

// Supplies main() with the application object that the widgets need. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestWordFrame01)
#include "test_word_frame01.moc"
