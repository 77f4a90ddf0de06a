// Sentence reading through its named controls: opening, browsing, automatic
// reading, the grid, lesson picks, the full-screen view and input practice.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include "app/FullScreenForm.h"
#include "common/Timers.h"
#include "support/SentenceHarness.h"

using namespace sentencetest;

namespace {
const QString S = QStringLiteral("Sentence");

// The numbering follows the counter on the page: at(1) is list entry 0 and belongs to "1/24". An
// index outside the list asserts in QList::at.
QString at(int i) // the fixture's i-th sentence, 1-based
{
    return Sentences().at(i - 1).juZi;
}

// Types text into the input box as a learner would and presses Enter.
void typeAndEnter(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // setText replaces whatever was in the box, so a leftover from the step before cannot mix into
    // the answer.
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}
} // namespace

// Each test builds its own harness, opens a fixture lesson and works on the frame through object
// names, so renaming a control breaks the lookup here. The second argument of open() scales the
// delays: at 0.01 a wait of 1500 ms becomes 15. Results that depend on a timer are awaited with
// the QTRY macros, which keep the event loop running; a plain compare right after an action means
// it must take effect at once.
class TestTextFrame : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test, so the environment is ready when the first harness is
    // built.
    void initTestCase() { SetupEnvironment(); }

    void opensOnTheBrowsePage() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S24")));
        QCOMPARE(h.frame->currentPage(), int(TTextFrame01::BrowsePage));
        QCOMPARE(h.label("sLabel2"), QStringLiteral("德语发音次数:"));
        QCOMPARE(h.label("SelLessonLabel"), QStringLiteral("S24"));
        QCOMPARE(h.label("LearnPositionLabel"), QStringLiteral("朗读句子"));
        QCOMPARE(h.label("LL_DispLabel"), at(1));
        QCOMPARE(h.label("LL_ChineseLabel"), Sentences().at(0).juYi);
        QCOMPARE(h.label("LL_JSPanel"), QStringLiteral("1/24"));
        auto* grid = h.w<QTableView>("DBGridEh1");
        QCOMPARE(grid->model()->rowCount(), 24);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("句子"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("中文"));
        // Model rows count from 0, so row 13 is the 14th sentence.
        QCOMPARE(grid->model()->index(13, 0).data().toString(), at(14)); // umlauts as stored
        QCOMPARE(h.w<QPushButton>("sBitBtn1")->text(), QStringLiteral("播 放"));
        QVERIFY(h.enabled("sBitBtn1"));
        // The state at rest on the first row: play is possible, stop is not, and there is no step
        // back.
        QVERIFY(!h.enabled("sBitBtn3"));
        QVERIFY(!h.enabled("sBitBtn4"));
        QVERIFY(h.enabled("sBitBtn5"));
        QVERIFY(h.w<QPushButton>("sBitBtn2")->isHidden());
        // "汉语发音" on and changeable while browsing; sound off by default
        QVERIFY(h.enabled("sCheckBox1"));
        QVERIFY(h.w<QCheckBox>("sCheckBox1")->isChecked());
        QVERIFY(h.w<QCheckBox>("sCheckBox3")->isChecked());
        // the first sentence is heard half a second (scaled) after it shows
        QTRY_COMPARE_WITH_TIMEOUT(h.german(), QStringList{at(1)}, 5000);
        // The 500 ms delay times the scale of 0.02 that open() uses when none is given.
        QCOMPARE(h.frame->findChild<QTimer*>("Speak_Timer")->interval(), 10);
    }

    // The boxes and every reader of the chain agree: a fresh file gets the
    // values the boxes show, hand-edited ones are brought into the boxes' range.
    void countsShownAreTheKeys_data() {
        QTest::addColumn<QString>("vk");
        QTest::addColumn<QString>("chi");
        QTest::addColumn<QString>("pause");
        QTest::addColumn<int>("shownVk");
        QTest::addColumn<int>("shownChi");
        QTest::addColumn<int>("shownPause");
        // Null strings mean that nothing is written, so this row tests the defaults themselves.
        QTest::newRow("fresh file") << QString() << QString() << QString() << 3 << 1 << 1;
        QTest::newRow("learner's values") << "2"
                                          << "4"
                                          << "5" << 2 << 4 << 5;
        // The values are out of range in both directions: 100000 comes down to 99, 0 and -5 come
        // up to 1.
        QTest::newRow("hand-edited") << "100000"
                                     << "0"
                                     << "-5" << 99 << 1 << 1;
    }
    void countsShownAreTheKeys() {
        QFETCH(QString, vk);
        QFETCH(QString, chi);
        QFETCH(QString, pause);
        QFETCH(int, shownVk);
        QFETCH(int, shownChi);
        QFETCH(int, shownPause);
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S2"), 0.02, [&](Settings& s) {
            // vk alone decides for all three keys, so a row has to give either all of them or
            // none. The test is isNull, not isEmpty, which would let a row store an empty text on
            // purpose.
            if (!vk.isNull()) {
                s.WriteString(S, "VkSpeakCiShu", vk);
                s.WriteString(S, "ChiSpeakCiShu", chi);
                s.WriteString(S, "JGTime", pause);
            }
        }));
        QCOMPARE(h.w<QSpinBox>("sSpinEdit1")->value(), shownVk);
        QCOMPARE(h.w<QSpinBox>("sSpinEdit2")->value(), shownChi);
        QCOMPARE(h.w<QSpinBox>("sSpinEdit3")->value(), shownPause);
        // The boxes were compared first; now the stored keys must hold the same numbers, since the
        // original text would otherwise remain in the file behind a corrected box.
        QCOMPARE(h.key("VkSpeakCiShu"), shownVk);
        QCOMPARE(h.key("ChiSpeakCiShu"), shownChi);
        QCOMPARE(h.key("JGTime"), shownPause);
    }

    // What the boxes show is what auto-play plays, sentence after sentence.
    void autoPlayPlaysTheShownCounts() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S2"), 0.01));
        // Opening the lesson voices its first sentence by itself. That one is awaited and cleared
        // away, or it would turn up as an extra first entry in the list compared at the end.
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        QCOMPARE(h.w<QSpinBox>("sSpinEdit1")->value(), 3);
        QCOMPARE(h.w<QSpinBox>("sSpinEdit2")->value(), 1);
        h.voices.clear();
        h.click("sBitBtn1");
        QVERIFY(h.fx.ctx().autoPlayRunning());
        QVERIFY(!h.enabled("sBitBtn1"));
        QVERIFY(h.enabled("sBitBtn3"));
        QVERIFY(!h.enabled("sBitBtn4") && !h.enabled("sBitBtn5"));
        // The counts cannot be changed while the reading runs.
        QVERIFY(!h.enabled("sSpinEdit1"));
        // qWaitFor runs the event loop until the condition holds. The reading ends by itself here,
        // because looping is off by default.
        QVERIFY(QTest::qWaitFor([&] { return !h.fx.ctx().autoPlayRunning(); }, 20000));
        QStringList heard;
        // German and Chinese go into one list with a prefix, so the order between the two
        // languages is checked and not just the number of each.
        for (const Voice& v : h.voices)
            heard << (v.language == 0 ? QStringLiteral("G:") : QStringLiteral("C:")) + v.sentence;
        const QString g1 = "G:" + at(1), g2 = "G:" + at(2), c1 = "C:" + at(1), c2 = "C:" + at(2);
        // Per sentence three times German, then once Chinese, as the boxes show: eight entries for
        // two sentences.
        QCOMPARE(heard, QStringList({g1, g1, g1, c1, g2, g2, g2, c2}));
    }

    void loopSpeak_data() {
        QTest::addColumn<bool>("loop");
        QTest::newRow("off: stops at the last sentence") << false;
        QTest::newRow("on: the first follows the last") << true;
    }
    void loopSpeak() {
        QFETCH(bool, loop);
        SentenceHarness h;
        // One German reading and no Chinese leave a single entry per sentence, so the list of
        // voices is the path through the lesson.
        QVERIFY(h.open(QStringLiteral("S2"), 0.01, [&](Settings& s) {
            s.WriteInteger(S, "VkSpeakCiShu", 1);
            s.WriteBool(S, "SpeakChinese", false);
            s.WriteBool(S, "LoopSpeak", loop);
        }));
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        h.voices.clear();
        h.click("sBitBtn1");
        if (!loop) {
            QVERIFY(QTest::qWaitFor([&] { return !h.fx.ctx().autoPlayRunning(); }, 20000));
            QCOMPARE(h.german(), QStringList({at(1), at(2)}));
            // At the end the reading stays on the last sentence and does not jump back, which is
            // why backwards is enabled and forwards is not.
            QCOMPARE(h.label("LL_JSPanel"), QStringLiteral("2/2"));
            QCOMPARE(h.w<QPushButton>("sBitBtn1")->text(), QStringLiteral("播放"));
            QVERIFY(h.enabled("sBitBtn1"));
            QVERIFY(!h.enabled("sBitBtn3"));
            QVERIFY(h.enabled("sBitBtn4"));
            QVERIFY(!h.enabled("sBitBtn5"));
            QVERIFY(h.enabled("sSpinEdit1"));
            return;
        }
        // The loop never ends by itself, so the test waits for at least four readings and compares
        // the first four; more may have come in meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(h.german().size() >= 4, 20000);
        QCOMPARE(h.german().mid(0, 4), QStringList({at(1), at(2), at(1), at(2)}));
        h.click("sBitBtn3");
        QVERIFY(!h.fx.ctx().autoPlayRunning());
        // The reading is spread over three timers. One left active after the stop could still set
        // off the next step, so each is checked by name.
        for (const char* t : {"AutoSpeakTimer01", "AutoSpeakTimer02", "AutoSpeakTimer03"})
            QVERIFY2(!h.frame->findChild<QTimer*>(t)->isActive(), t);
    }

    void stepButtons() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S3")));
        h.click("sBitBtn5");
        QCOMPARE(h.label("LL_DispLabel"), at(2));
        QCOMPARE(h.label("LL_JSPanel"), QStringLiteral("2/3"));
        QVERIFY(h.enabled("sBitBtn4") && h.enabled("sBitBtn5"));
        h.click("sBitBtn5");
        QVERIFY(h.enabled("sBitBtn4") && !h.enabled("sBitBtn5"));
        // each shown sentence is heard after the delay
        QTRY_VERIFY_WITH_TIMEOUT(h.german().contains(at(3)), 5000);
        h.click("sBitBtn4");
        h.click("sBitBtn4");
        QCOMPARE(h.label("LL_JSPanel"), QStringLiteral("1/3"));
        QVERIFY(!h.enabled("sBitBtn4") && h.enabled("sBitBtn5"));
    }

    // Grid clicks: another row moves (and is heard after the delay); the row
    // clicked before is heard at once.
    void gridClicks() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S3"), 1.0)); // the real 500 ms delay
        auto* grid = h.w<QTableView>("DBGridEh1");
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        h.voices.clear();
        // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the
        // grid itself.
        const QRect r2 = grid->visualRect(grid->model()->index(1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r2.center());
        QCOMPARE(h.label("LL_DispLabel"), at(2));
        QVERIFY(h.voices.isEmpty());
        QVERIFY(h.frame->findChild<QTimer*>("Speak_Timer")->isActive());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r2.center());
        QCOMPARE(h.german(), QStringList{at(2)}); // at once
        // The immediate voicing also stops the delay begun by the first click; otherwise the
        // sentence would be heard a second time.
        QVERIFY(!h.frame->findChild<QTimer*>("Speak_Timer")->isActive());
    }

    // Moving in the grid during auto-play moves the current row; the reading goes on from there.
    void gridMovesDuringAutoPlay() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S24"), 0.05, [](Settings& s) {
            s.WriteInteger(S, "VkSpeakCiShu", 1);
            s.WriteBool(S, "SpeakChinese", false);
        }));
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        h.click("sBitBtn1");
        QTRY_VERIFY_WITH_TIMEOUT(h.german().contains(at(1)), 5000);
        auto* grid = h.w<QTableView>("DBGridEh1");
        // Row 9 is the tenth sentence. The current index is set directly, without a click, so the
        // move alone has to carry the run along.
        grid->setCurrentIndex(grid->model()->index(9, 0));
        QCOMPARE(h.label("LL_JSPanel"), QStringLiteral("10/24"));
        QCOMPARE(h.label("LL_DispLabel"), at(10));
        QVERIFY(h.fx.ctx().autoPlayRunning());
        // Cleared right after the move, with no event loop in between, so what follows was voiced
        // from the new place on. The tenth sentence comes first and the reading continues with the
        // eleventh.
        h.voices.clear();
        QTRY_VERIFY_WITH_TIMEOUT(h.german().size() >= 2, 10000);
        QCOMPARE(h.german().mid(0, 2), QStringList({at(10), at(11)}));
        h.click("sBitBtn3");
    }

    void settingsHandlersWriteTheirKeys() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S3")));
        // The new values 5, 2 and 4 differ from the defaults 3, 1 and 1, so a handler that wrote
        // nothing would be noticed.
        h.w<QSpinBox>("sSpinEdit1")->setValue(5);
        h.w<QSpinBox>("sSpinEdit2")->setValue(2);
        h.w<QSpinBox>("sSpinEdit3")->setValue(4);
        QCOMPARE(h.key("VkSpeakCiShu"), 5);
        QCOMPARE(h.key("ChiSpeakCiShu"), 2);
        QCOMPARE(h.key("JGTime"), 4);
        h.w<QCheckBox>("sCheckBox3")->setChecked(false);
        // The fallback is the opposite of the expected value: a key that was never written would
        // read as true and fail.
        QVERIFY(!h.fx.settings->ReadBool(S, "Mute", true));
        h.w<QSlider>("sTrackBar1")->setValue(-20);
        QCOMPARE(h.fx.settings->ReadInteger("SystemSet", "VkTTSSpeed_A", 0), -20);
        // The speed goes to two places, the stored key and the running context; both must follow
        // the slider.
        QCOMPARE(h.fx.ctx().readingSpeed, -20);
        // "随机顺序" rebuilds the run in the new order
        QSignalSpy shown(h.frame.get(), &TTextFrame01::runShown);
        h.w<QCheckBox>("sCheckBox2")->setChecked(true);
        QVERIFY(h.fx.settings->ReadBool(S, "RandomOrder", false));
        QVERIFY(shown.wait(5000));
        // A new order must neither lose nor repeat a sentence: all three are still to do.
        QCOMPARE(h.frame->run().left(), 3);
    }

    // Every run shown on the browse page is voiced once, its first sentence, half a
    // second after it shows, as every other shown sentence is (and silent while
    // "关闭声音" is ticked): opening, a lesson pick, "随机顺序".
    void everyRunShownIsVoicedOnce_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("opening") << "opening";
        QTest::newRow("lesson pick") << "pick";
        QTest::newRow("random order") << "random";
    }
    void everyRunShownIsVoicedOnce() {
        QFETCH(QString, trigger);
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S24"), 0.05));
        QTRY_COMPARE_WITH_TIMEOUT(h.voices.size(), 1, 5000);
        // For "opening" the first voicing is already the one under test. The other triggers clear
        // it first, so the count of one applies to the new run alone.
        if (trigger != QLatin1String("opening")) {
            h.voices.clear();
            QSignalSpy shown(h.frame.get(), &TTextFrame01::runShown);
            if (trigger == QLatin1String("pick")) {
                CataloguePick pick;
                pick.book = QStringLiteral("测试句库");
                pick.unit = QStringLiteral("测试句元");
                pick.lesson = QStringLiteral("S3");
                h.frame->sentenceLessonPicked(pick);
            } else {
                h.w<QCheckBox>("sCheckBox2")->click();
            }
            QVERIFY(shown.wait(5000));
            // The list is still empty when the new run shows, so the voicing comes from the delay
            // after showing and not from the trigger.
            QVERIFY(h.voices.isEmpty()); // not before it shows
            QTRY_COMPARE_WITH_TIMEOUT(h.voices.size(), 1, 5000);
        }
        QCOMPARE(h.voices.first().language, 0);
        // Compared with the sentence on display and not with at(1), because the random order may
        // put another one first.
        QCOMPARE(h.voices.first().sentence, h.sentence());
        QCOMPARE(h.frame->run().recNo(), 1);
        // With the timer idle no second voicing is on its way, which the count of one could not
        // tell by itself.
        QVERIFY(!h.frame->findChild<QTimer*>("Speak_Timer")->isActive());
    }

    // The pick has two halves. Reading stops, and the label, the stored keys and the kept position
    // change before the call returns; the new sentences come later, with runShown.
    void lessonPickDuringAutoPlay() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S24"), 0.05));
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        h.click("sBitBtn1");
        QVERIFY(h.fx.ctx().autoPlayRunning());
        CataloguePick pick;
        pick.book = QStringLiteral("测试句库");
        pick.unit = QStringLiteral("测试句元");
        pick.lesson = QStringLiteral("S3");
        pick.bookIdx = 0;
        pick.unitIdx = 0;
        pick.lessonIdx = 1;
        QSignalSpy shown(h.frame.get(), &TTextFrame01::runShown);
        h.frame->sentenceLessonPicked(pick);
        // Checked before any event is processed: the old lesson must not be read on while the new
        // one is loading.
        QVERIFY(!h.fx.ctx().autoPlayRunning());
        QCOMPARE(h.label("SelLessonLabel"), QStringLiteral("S3"));
        QCOMPARE(h.fx.settings->ReadString(S, "LessonName", {}), QStringLiteral("S3"));
        QCOMPARE(h.key("LessonIdx"), 1);
        QVERIFY(h.frame->keepsSentencePosition());
        QCOMPARE(h.frame->sentencePosition().lesson, QStringLiteral("S3"));
        QVERIFY(shown.wait(5000));
        QCOMPARE(h.label("LL_JSPanel"), QStringLiteral("1/3"));
    }

    void fullScreenFollowsTheSentence() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S3")));
        h.click("sSpeedButton5");
        TFullScreenForm& fs = h.fx.host().fullScreenForm();
        QVERIFY(fs.isShowing());
        // The full-screen form uses some of the frame's object names, LL_DispLabel among them.
        // Searching from fs keeps its labels apart from those that h.label finds.
        auto text = [&](const char* name) { return fs.findChild<QLabel*>(name)->text(); };
        QCOMPARE(text("LessonLabel"), QStringLiteral("S3"));
        QCOMPARE(text("LL_DispLabel"), at(1));
        QCOMPARE(text("LL_ChineseLabel"), Sentences().at(0).juYi);
        QCOMPARE(text("LL_JLabel"), QStringLiteral("1/3"));
        fs.nextClick();
        fs.nextClick();
        QCOMPARE(text("LL_DispLabel"), at(3));
        // Both views stand on the same run, so stepping in full screen moves the frame's display
        // too.
        QCOMPARE(h.label("LL_DispLabel"), at(3));
        // Here the view differs from the browse page, where the button for the next sentence is
        // disabled on the last row: full screen goes round, from 3/3 to 1/3.
        fs.nextClick(); // on the last: the first again
        QCOMPARE(text("LL_DispLabel"), at(1));
        QCOMPARE(text("LL_JLabel"), QStringLiteral("1/3"));
        // its menu starts and stops the frame's auto-play
        fs.autoPlayClick();
        QVERIFY(h.fx.ctx().autoPlayRunning());
        QVERIFY(!h.enabled("sBitBtn1"));
        // Stopping from the full-screen side must also bring the frame's own play button back.
        fs.stopPlayback();
        QVERIFY(!h.fx.ctx().autoPlayRunning());
        QVERIFY(h.enabled("sBitBtn1"));
        fs.close();
    }

    // Any part of the browse display opens the view, the panel's margin as well as its
    // two texts; the same double-click does nothing once input practice shows.
    void doubleClicksOnTheDisplay_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("panel") << QStringLiteral("LL_DisplayPanel");
        QTest::newRow("sentence") << QStringLiteral("LL_DispLabel");
        QTest::newRow("translation") << QStringLiteral("LL_ChineseLabel");
    }
    void doubleClicksOnTheDisplay() {
        QFETCH(QString, target);
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S3")));
        TFullScreenForm& fs = h.fx.host().fullScreenForm();
        QWidget* w = h.w<QWidget>(target);
        QVERIFY(w);
        // The centre of the panel may lie over one of its texts; three pixels from the corner is
        // its margin.
        const QPoint point = target == QLatin1String("LL_DisplayPanel") ? QPoint(3, 3) : w->rect().center();
        QTest::mouseDClick(w, Qt::LeftButton, {}, point);
        QVERIFY(fs.isShowing());
        QCOMPARE(fs.findChild<QLabel*>("LL_DispLabel")->text(), at(1));
        fs.close();
        QVERIFY(h.clickMode(2));
        // Same widget and same point as before, so the page is the one thing that has changed.
        QTest::mouseDClick(w, Qt::LeftButton, {}, point);
        QVERIFY(!fs.isShowing());
    }

    void practiceModeSettings() {
        SentenceHarness h;
        // Mode 2 is stored before the frame opens, so the radio button checked further down
        // reflects the stored value and not the default.
        QVERIFY(
            h.open(QStringLiteral("S3"), 0.02, [](Settings& s) { s.WriteInteger(S, "TXie_Learn_Mode", 2); }));
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        h.voices.clear();
        QVERIFY(h.clickMode(2));
        QCOMPARE(h.frame->currentPage(), int(TTextFrame01::PracticePage));
        // unchecked, disabled and stored like a learner's change
        for (const char* box : {"sCheckBox1", "sCheckBox3"}) {
            QVERIFY(!h.w<QCheckBox>(box)->isChecked());
            QVERIFY(!h.enabled(box));
        }
        QVERIFY(h.enabled("sCheckBox2"));
        // Switching the page writes the keys too. Reading with true as fallback proves that false
        // is really in the file.
        QVERIFY(!h.fx.settings->ReadBool(S, "SpeakChinese", true));
        QVERIFY(!h.fx.settings->ReadBool(S, "Mute", true));
        QVERIFY(h.w<QRadioButton>("TXie_sRadioButton2")->isChecked());
        QCOMPARE(h.label("TXie_JSLabel"), QStringLiteral("完成:0"));
        QCOMPARE(h.label("TXie_RecCount_Label"), QStringLiteral("总共:3"));
        QCOMPARE(h.sentence(), at(1));
        QTRY_COMPARE_WITH_TIMEOUT(h.german(), QStringList{at(1)}, 5000); // each sentence is heard
        // Checking the button is enough to store the mode; no click or confirmation is needed.
        h.w<QRadioButton>("TXie_sRadioButton3")->setChecked(true);
        QCOMPARE(h.key("TXie_Learn_Mode"), 3);
        // the input keeps the focus (the window's focus child, active or not)
        QCOMPARE(h.frame->window()->focusWidget(), h.w<QLineEdit>("sEdit1"));
        // "发 音" voices the sentence again
        h.voices.clear();
        h.click("sSpeedButton12");
        QTRY_COMPARE_WITH_TIMEOUT(h.german(), QStringList{at(1)}, 5000);
        // back to browsing: "汉语发音" can be turned on again, and auto-play hears it
        QVERIFY(h.clickMode(1));
        // Returning makes the box usable again but does not tick it: practice stored it as off.
        // The test ticks it itself and checks that this is stored.
        QVERIFY(h.enabled("sCheckBox1"));
        h.w<QCheckBox>("sCheckBox1")->setChecked(true);
        QVERIFY(h.fx.settings->ReadBool(S, "SpeakChinese", false));
        QVERIFY(h.enabled("sCheckBox3"));
        QCOMPARE(h.frame->currentPage(), int(TTextFrame01::BrowsePage));
    }

    // The second column is the 1-based number of a sentence in S24. The rows pick sentences with
    // digits, a typographic apostrophe, umlauts and commas, so the mask is checked as it appears
    // in the label. "8.30" stays readable, digits and full stop alike.
    void practiceDisplayModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("sentence");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("visible");
        QTest::newRow("对照练习") << 1 << 9 << at(9) << true;
        QTest::newRow("对位练习 digits") << 2 << 9 << "*** *** ***** ** 8.30 *** **." << true;
        QTest::newRow("对位练习 typographic apostrophe")
            << 2 << 10 << QStringLiteral("*** ****\u2019* ***?") << true;
        QTest::newRow("对位练习 umlauts") << 2 << 11 << "****** ***** *** ****!" << true;
        QTest::newRow("对位练习 comma") << 2 << 22 << "*** ******, **** ******." << true;
        QTest::newRow("听写练习") << 3 << 9 << at(9) << false;
    }
    void practiceDisplayModes() {
        QFETCH(int, mode);
        QFETCH(int, sentence);
        QFETCH(QString, shown);
        QFETCH(bool, visible);
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S24"), 0.02,
                       [&](Settings& s) { s.WriteInteger(S, "TXie_Learn_Mode", mode); }));
        QVERIFY(h.clickMode(2));
        // walk to the sentence: right answers take the ones before it away
        auto* edit = h.w<QLineEdit>("sEdit1");
        // The run has no jump, so sentences are answered away one by one: eight right answers
        // bring up sentence 9.
        for (int i = 1; i < sentence; ++i) {
            typeAndEnter(edit, h.sentence());
            // Waits for the next sentence before typing on. Another Enter before the timer fires
            // would judge the same sentence again and replace the pending step.
            QTRY_COMPARE_WITH_TIMEOUT(h.sentence(), at(i + 1), 5000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(h.label("TXie_DispLabel"), shown, 5000);
        QCOMPARE(h.label("TXie_ChineseLabel"), Sentences().at(sentence - 1).juYi);
        // isVisibleTo asks whether the label would show if the frame did, so the result does not
        // depend on the window being on screen.
        QCOMPARE(h.w<QLabel>("TXie_DispLabel")->isVisibleTo(h.frame.get()), visible);
        QCOMPARE(h.w<QLabel>("TXie_ChineseLabel")->isVisibleTo(h.frame.get()), visible);
        // after Enter both show; the mask stays a mask
        typeAndEnter(edit, QStringLiteral("falsch"));
        QVERIFY(h.w<QLabel>("TXie_DispLabel")->isVisibleTo(h.frame.get()));
        QVERIFY(h.w<QLabel>("TXie_ChineseLabel")->isVisibleTo(h.frame.get()));
        QCOMPARE(h.label("TXie_DispLabel"), shown);
    }

    // Enter: outer blanks do not count, case and punctuation do; a right sentence
    // leaves after 1500 ms, a wrong one returns after the others.
    void enterJudging() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S3"), 0.01));
        QVERIFY(h.clickMode(2));
        auto* edit = h.w<QLineEdit>("sEdit1");
        auto* timer = h.frame->findChild<QTimer*>("TXie_Timer");
        typeAndEnter(edit, QStringLiteral("   "));
        // Blank input is no answer: no sound, and no timer that would move the sentence on.
        QVERIFY(!timer->isActive());
        QVERIFY(h.prompts.isEmpty());

        typeAndEnter(edit, at(1) + "  "); // trailing blanks
        QCOMPARE(h.w<QLabel>("Image2")->property("mark").toString(), QStringLiteral("ok"));
        QCOMPARE(h.prompts, QStringList{"ok.wav"});
        QVERIFY(timer->isActive());
        // 1500 ms times 0.01. A wrong answer further down gives 35, from 3500 ms.
        QCOMPARE(timer->interval(), 15);
        QTRY_COMPARE_WITH_TIMEOUT(h.sentence(), at(2), 5000);
        QCOMPARE(h.label("TXie_JSLabel"), QStringLiteral("完成:1"));
        // Moving on clears the typed text and the mark, so nothing of the last answer stays beside
        // the new sentence.
        QVERIFY(edit->text().isEmpty());
        QVERIFY(h.w<QLabel>("Image2")->pixmap().isNull());

        // Lower case changes the sentence only because it contains capitals; the words and the
        // full stop remain right.
        typeAndEnter(edit, at(2).toLower()); // wrong case
        QCOMPARE(h.w<QLabel>("Image2")->property("mark").toString(), QStringLiteral("no"));
        QCOMPARE(h.prompts.last(), QStringLiteral("no.wav"));
        QCOMPARE(timer->interval(), 35);
        QTRY_COMPARE_WITH_TIMEOUT(h.sentence(), at(3), 5000);
        QCOMPARE(h.order(), QStringList({at(3), at(2)})); // it comes back last
        // The wrong answer moved its sentence but did not count as done, so the number stays at 1.
        QCOMPARE(h.label("TXie_JSLabel"), QStringLiteral("完成:1"));
        QVERIFY(!h.frame->run().current().soundVk.isEmpty()); // with its recordings

        QString missingStop = at(3);
        missingStop.chop(1);
        typeAndEnter(edit, missingStop);
        QCOMPARE(h.prompts.last(), QStringLiteral("no.wav"));
        // The order was 3, 2; the failed third sentence goes behind the second, so the run turns
        // round and nothing leaves it.
        QTRY_COMPARE_WITH_TIMEOUT(h.order(), QStringList({at(2), at(3)}), 5000);
    }

    void endOfRun_data() {
        QTest::addColumn<int>("reply");
        // Replies travel as int because that is the column type; they are turned back into a
        // StandardButton when queued.
        QTest::newRow("OK: a new lesson") << int(QMessageBox::Ok);
        QTest::newRow("Cancel: again") << int(QMessageBox::Cancel);
    }
    void endOfRun() {
        QFETCH(int, reply);
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S2"), 0.01));
        h.fx.ctx().hintCountdown = 1;
        QVERIFY(h.clickMode(2));
        auto* edit = h.w<QLineEdit>("sEdit1");
        typeAndEnter(edit, at(1));
        QTRY_COMPARE_WITH_TIMEOUT(h.sentence(), at(2), 5000);
        // The reply has to be queued before the last Enter: the question is asked within that key
        // press, and the lines after it already find it in asked.
        h.answers->replies << QMessageBox::StandardButton(reply);
        QSignalSpy shown(h.frame.get(), &TTextFrame01::runShown);
        typeAndEnter(edit, at(2));
        QCOMPARE(h.answers->asked.size(), 1);
        QCOMPARE(h.answers->asked.first(), QStringLiteral("S2\n在听写记忆中已经学习完，点击“确定”选择新的课程"
                                                          "进行学习，点击“取消”则重新开始逐词记忆学习。"));
        // The last sentence counts as done at once, without a timer, so the text reads 2 of 2
        // while the question is up.
        QCOMPARE(h.label("TXie_JSLabel"), QStringLiteral("完成:2"));
        QVERIFY(!h.frame->findChild<QTimer*>("TXie_Timer")->isActive());
        // OK does not start a run; it leads to a balloon pointing to the lesson choice, so this
        // branch ends here. Cancel goes on below with a fresh run.
        if (reply == QMessageBox::Ok) {
            QVERIFY(h.frame->findChild<QTimer*>("Timer_Hint")->isActive());
            QTRY_VERIFY_WITH_TIMEOUT(!h.fx.host().balloons.isEmpty(), 5000);
            QCOMPARE(h.fx.host().balloons.last(), QStringLiteral("提示：|点击这里，选择学习课程！"));
            return;
        }
        QVERIFY(shown.wait(5000)); // a new run of the same lesson
        QCOMPARE(h.label("TXie_JSLabel"), QStringLiteral("完成:0"));
        QCOMPARE(h.label("TXie_RecCount_Label"), QStringLiteral("总共:2"));
        // Both sentences are back, including the one answered and removed earlier.
        QCOMPARE(h.frame->run().left(), 2);
    }

    // "关闭声音" is ticked on a fresh install: the first "播 放" says so once, at the box;
    // with the sound on nothing is said.
    void startingMutedIsSaidOnce_data() {
        QTest::addColumn<bool>("muted");
        QTest::newRow("sound off (the default)") << true;
        QTest::newRow("sound on") << false;
    }
    void startingMutedIsSaidOnce() {
        QFETCH(bool, muted);
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S3"), 0.01,
                       [muted](Settings& s) { s.WriteBool("Sentence", "Mute", muted); }));
        QCOMPARE(h.w<QCheckBox>("sCheckBox3")->isChecked(), muted);
        const QString hint = QStringLiteral("提示：|声音已关闭，取消勾选「关闭声音」即可听到朗读");
        h.click("sBitBtn1");
        // The same count is checked again after stop and start: it must stay at 1, so the hint
        // belongs to the first start and not to each one.
        QCOMPARE(h.fx.host().balloons.count(hint), muted ? 1 : 0);
        h.click("sBitBtn3");
        h.click("sBitBtn1");
        QCOMPARE(h.fx.host().balloons.count(hint), muted ? 1 : 0);
        h.click("sBitBtn3");
    }

    void promptSoundsOff() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S3"), 0.01,
                       [](Settings& s) { s.WriteBool("System", "Sound_TS", false); }));
        QVERIFY(h.clickMode(2));
        typeAndEnter(h.w<QLineEdit>("sEdit1"), at(1));
        // The setting silences the prompt but not the judging: the mark still appears.
        QCOMPARE(h.w<QLabel>("Image2")->property("mark").toString(), QStringLiteral("ok"));
        QVERIFY(h.prompts.isEmpty());
    }

    // A pick stops what belongs to the old lesson: its pending move never happens.
    void lessonPickDropsThePendingMove() {
        SentenceHarness h;
        // At half speed the move is due after 750 ms, long enough for the timer to be still
        // running when the pick comes.
        QVERIFY(h.open(QStringLiteral("S3"), 0.5));
        QVERIFY(h.clickMode(2));
        typeAndEnter(h.w<QLineEdit>("sEdit1"), at(1));
        QVERIFY(h.frame->findChild<QTimer*>("TXie_Timer")->isActive());
        CataloguePick pick;
        pick.book = QStringLiteral("测试句库");
        pick.unit = QStringLiteral("测试句元");
        pick.lesson = QStringLiteral("S2");
        h.frame->sentenceLessonPicked(pick);
        QVERIFY(!h.frame->findChild<QTimer*>("TXie_Timer")->isActive());
        // Attaching the spy after the pick is early enough, since the new run is shown from the
        // event loop, which wait() is the first to enter here.
        QSignalSpy shown(h.frame.get(), &TTextFrame01::runShown);
        QVERIFY(shown.wait(5000));
        // The new lesson starts complete with both sentences. A late move from the old one would
        // have taken its first sentence away.
        QCOMPARE(h.label("TXie_RecCount_Label"), QStringLiteral("总共:2"));
        QCOMPARE(h.sentence(), at(1));
    }

    // An empty lesson: nothing shown, nothing voiced, nothing breaks.
    void emptyLesson() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S0"), 0.01));
        QCOMPARE(h.label("LL_DispLabel"), QString());
        QCOMPARE(h.label("LL_JSPanel"), QString());
        QVERIFY(!h.enabled("sBitBtn4") && !h.enabled("sBitBtn5"));
        QVERIFY(!h.frame->findChild<QTimer*>("Speak_Timer")->isActive());
        h.click("sBitBtn1");
        // Play must not even start: with no sentence there would be no voicing whose end could
        // stop it again.
        QVERIFY(!h.fx.ctx().autoPlayRunning());
        h.click("sSpeedButton5");
        h.fx.host().fullScreenForm().nextClick();
        h.fx.host().fullScreenForm().speakClick();
        h.fx.host().fullScreenForm().close();
        QVERIFY(h.clickMode(2));
        QCOMPARE(h.label("TXie_DispLabel"), QString());
        QCOMPARE(h.label("TXie_RecCount_Label"), QStringLiteral("总共:0"));
        // The text is not blank, so it is the missing sentence that keeps the prompt and the timer
        // away.
        typeAndEnter(h.w<QLineEdit>("sEdit1"), QStringLiteral("Hallo."));
        QVERIFY(h.prompts.isEmpty());
        QVERIFY(!h.frame->findChild<QTimer*>("TXie_Timer")->isActive());
        h.click("sSpeedButton12");
        QVERIFY(timertest::RunOutTimers(h.frame.get())); // what "发 音" set going, done now
        QVERIFY(h.voices.isEmpty());
        h.frame->closeDown();
    }

    // A sentence without recordings is silent; its (empty) voicing still ends, so
    // the reading goes on to the end of the lesson.
    void sentenceWithoutSound() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("SNoSound"), 0.01, [](Settings& s) {
            s.WriteInteger(S, "VkSpeakCiShu", 1);
            s.WriteBool(S, "SpeakChinese", false);
        }));
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        h.click("sBitBtn1");
        QVERIFY(QTest::qWaitFor([&] { return !h.fx.ctx().autoPlayRunning(); }, 20000));
        // The voicing from opening the lesson was not cleared, so the first entry is skipped.
        // Sentences without recordings still appear in the list, because it holds what was given
        // out for voicing.
        QCOMPARE(h.german().mid(1), QStringList({at(1), at(2)}));
    }

    void closeDownStopsAutoPlay() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S3"), 0.05));
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        h.click("sBitBtn1");
        QVERIFY(h.fx.ctx().autoPlayRunning());
        // closeDown has to leave every timer below idle, those of browsing and practice as well as
        // the three of auto-play, so that nothing fires into a frame about to go.
        h.frame->closeDown();
        QVERIFY(!h.fx.ctx().autoPlayRunning());
        for (const char* t : {"Timer1", "Speak_Timer", "TXie_Timer", "AutoSpeakTimer01", "AutoSpeakTimer02",
                              "AutoSpeakTimer03"})
            QVERIFY2(!h.frame->findChild<QTimer*>(t)->isActive(), t);
        // Destroyed here explicitly, after closeDown and while the rest of the harness still
        // exists, so the order is fixed by the test.
        h.frame.reset();
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates in a program built with Qt Widgets.
QTEST_MAIN(TestTextFrame)
#include "test_text_frame.moc"
