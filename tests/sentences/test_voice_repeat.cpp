// The audio repeater through its named controls: display, moves with their voicing,
// content kind, order, lesson picks, the recording bar, the hint.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "common/ModuleOf.h"
#include "core/Settings.h"
#include "sentences/VoiceRepeatFrame.h"
#include "store/WorkTable.h"
#include "support/ListenContent.h"
#include "support/ListenHarness.h"
#include "support/SoundMaker.h"

using namespace listentest;

namespace {
// Adds to the harness a log of voiced texts and the start sequence the tests share. The log is
// appended to and never cleared, so it runs on across a second startListening() on the same
// object.
struct Repeater : ListenHarness<TVoiceRepeatFrame> {
    QStringList voiced;
    Repeater() : ListenHarness(QStringLiteral("VoiceRepeat")) {}
    // Order matters: the content has to exist before the settings are pointed at a lesson in it,
    // and both must be in place before the frame starts. False means that the content could not be
    // built or that the first rebuild never came.
    bool go(const QString& lesson, bool random = false) {
        QString err;
        if (!fx.build(&err))
            return false;
        fx.pointAt(section, lesson, random);
        return startListening();
    }
    // Kept apart from go() so that a test can change the context before the start, or open a
    // second frame on the settings the first one left behind.
    bool startListening() {
        frame = MakeFrame<TVoiceRepeatFrame>(*fx.context, fx.host);
        // Connected before startModule(), because opening a lesson already voices its first
        // record. The frame is also the context object, so the connection ends with it.
        QObject::connect(frame.get(), &TVoiceRepeatFrame::voiced, frame.get(),
                         [this](const QString& g) { voiced << g; });
        frame->setTimeScale(0.01);
        frame->resize(804, 626);
        frame->show();
        // The spy must exist before the start, since the rebuild may be signalled inside
        // startModule(). The count is read first for the same reason: wait() answers only to a
        // further signal and would sit out its 10 seconds.
        QSignalSpy rebuilt(frame.get(), &TVoiceRepeatFrame::rebuilt);
        frame->startModule();
        return rebuilt.count() > 0 || rebuilt.wait(10000);
    }
    // The sound last handed to the player is the current record's German recording.
    bool voicedCurrent() const {
        // The empty check keeps a missing scratch file from matching a record that has no
        // recording, as two empty arrays compare equal.
        const QByteArray scratch = ReadAll(fx.services->voicing().scratchPath());
        return !scratch.isEmpty() && scratch == frame->workTable()->blob(QStringLiteral("Sound_Vk"));
    }
};
} // namespace

// Each test makes its own Repeater, so settings, log and frame start fresh. Only the audio folder
// and the process environment are shared.
class TestVoiceRepeat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensOnTheLesson();
    void movesVoiceEveryRecord();
    void oneRowLesson();
    void randomOrderPlaysEachOnce();
    void textsAndBack();
    void lessonPick();
    void recordingEndsWithTheRecord();
    void lessonLabelAndHint();
    void emptyLesson();

private:
    // A member, not a local, because the SDL variables name files in it for the whole run. The
    // folder goes when the test object does.
    QTemporaryDir m_audio;
};

void TestVoiceRepeat::initTestCase() {
    // The disk driver: a file is the microphone, so recording really starts.
    QVERIFY(m_audio.isValid());
    QFile in(m_audio.filePath(QStringLiteral("in.raw")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    // 44100 * 8 * 4 = 1,411,200 zero bytes, which serve as the input a recording reads.
    in.write(QByteArray(44100 * 8 * 4, '\0'));
    in.close();
    // SDL picks its driver from the environment when audio is initialised, so these variables have
    // to be set before a test opens a player or recorder.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_audio.filePath(QStringLiteral("out.raw"))));
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(in.fileName()));
    qputenv("SDL_DISKAUDIODELAY", "2");
    SetupEnvironment();
}

void TestVoiceRepeat::opensOnTheLesson() {
    Repeater r;
    QVERIFY(r.go(QStringLiteral("第1课")));
    QCOMPARE(r.label("FD_DispLabel"), QStringLiteral("der Tisch"));
    QCOMPARE(r.label("FD_RomanLabel"), QStringLiteral("[x]"));
    // The part of speech goes in square brackets ahead of the meaning; the other form, without
    // one, is checked in movesVoiceEveryRecord().
    QCOMPARE(r.label("FD_ChineseLabel"), QStringLiteral("[名] 桌子"));
    QCOMPARE(r.label("FD_JSPanel"), QStringLiteral("1/3"));
    QCOMPARE(r.label("SelLessonLabel"), QStringLiteral("第1课"));
    // At the first of three records there is nothing to go back to, so sSpeedButton3 is off and
    // sSpeedButton4, the way forward, is on.
    QVERIFY(!r.enabled("sSpeedButton3"));
    QVERIFY(r.enabled("sSpeedButton4"));
    QVERIFY(r.w<QRadioButton>("sRadioButton1")->isChecked());
    QVERIFY(!r.w<QCheckBox>("sCheckBox2")->isChecked());
    // The counts, interval, Chinese and mute controls are there but off.
    for (const char* name : {"sSpinEdit1", "sSpinEdit2", "sSpinEdit3", "sCheckBox1", "sCheckBox3"})
        QVERIFY2(r.w<QWidget>(name) && !r.enabled(name), name);
    QCOMPARE(r.w<QCheckBox>("sCheckBox3")->text(), QStringLiteral("关闭声音"));
    QCOMPARE(r.w<QSlider>("sTrackBar1")->minimum(), -50);
    QCOMPARE(r.w<QSlider>("sTrackBar1")->maximum(), 50);
    // The first record is voiced once.
    QCOMPARE(r.voiced, QStringList{QStringLiteral("der Tisch")});
    QVERIFY(r.voicedCurrent());
    // "发 音" voices it again.
    r.click("sSpeedButton11");
    QCOMPARE(r.voiced.size(), 2);
}

// Walks 1, 2, 3, 2, 1 through the lesson. Both directions have to voice the record they land on,
// so four moves plus the opening give five entries.
void TestVoiceRepeat::movesVoiceEveryRecord() {
    Repeater r;
    QVERIFY(r.go(QStringLiteral("第1课")));
    // Moved off its centre on purpose: the bytes handed to the player must still equal the stored
    // recording, which voicedCurrent() checks below.
    r.w<QSlider>("sTrackBar1")->setValue(20);
    r.click("sSpeedButton4");
    QCOMPARE(r.label("FD_DispLabel"), QStringLiteral("gehen"));
    QCOMPARE(r.label("FD_ChineseLabel"), QStringLiteral("去；走")); // no part of speech: no brackets
    QCOMPARE(r.label("FD_JSPanel"), QStringLiteral("2/3"));
    QVERIFY(r.enabled("sSpeedButton3") && r.enabled("sSpeedButton4"));
    QVERIFY(r.voicedCurrent());
    r.click("sSpeedButton4");
    QCOMPARE(r.label("FD_JSPanel"), QStringLiteral("3/3"));
    QVERIFY(r.enabled("sSpeedButton3"));
    QVERIFY(!r.enabled("sSpeedButton4"));
    r.click("sSpeedButton3");
    r.click("sSpeedButton3");
    QCOMPARE(r.label("FD_JSPanel"), QStringLiteral("1/3"));
    QVERIFY(!r.enabled("sSpeedButton3"));
    QCOMPARE(r.voiced, QStringList({"der Tisch", "gehen", "die Straße", "gehen", "der Tisch"}));
    QVERIFY(r.voicedCurrent());
}

// With one row the buttons cannot be worked out from the position alone: at 1/1 the forward button
// is on before the click and off after it.
void TestVoiceRepeat::oneRowLesson() {
    Repeater r;
    QVERIFY(r.go(QStringLiteral("第5课")));
    QCOMPARE(r.label("FD_JSPanel"), QStringLiteral("1/1"));
    QVERIFY(!r.enabled("sSpeedButton3"));
    QVERIFY(r.enabled("sSpeedButton4"));
    r.click("sSpeedButton4"); // the row stays, nothing is voiced, the buttons turn
    QCOMPARE(r.label("FD_DispLabel"), QStringLiteral("der Fluss"));
    QCOMPARE(r.voiced.size(), 1);
    QVERIFY(r.enabled("sSpeedButton3"));
    QVERIFY(!r.enabled("sSpeedButton4"));
}

// The lesson has four words, so the opening and three moves must show each of them once, in
// whatever order the shuffle gives.
void TestVoiceRepeat::randomOrderPlaysEachOnce() {
    Repeater r;
    QVERIFY(r.go(QStringLiteral("第4课"), true));
    QVERIFY(r.w<QCheckBox>("sCheckBox2")->isChecked());
    QStringList seen{r.label("FD_DispLabel")};
    for (int i = 1; i < 4; ++i) {
        r.click("sSpeedButton4");
        seen << r.label("FD_DispLabel");
    }
    // Compared before the sorting below, while both lists are still in playing order.
    QCOMPARE(r.voiced, seen);
    // The four expected words are cut from the flat word list, starting at the lesson's first
    // word.
    QStringList expected =
        ListenContent::germanWords().mid(ListenContent::firstWordOf(QStringLiteral("第4课")), 4);
    // The shuffled order is unknown, so both lists are sorted and compared as sets. A word played
    // twice would push another out and fail here.
    seen.sort();
    expected.sort();
    QCOMPARE(seen, expected);
    // Unchecking writes the key and rebuilds in stored order.
    QVERIFY(r.rebuildAfter([&] { r.w<QCheckBox>("sCheckBox2")->click(); }));
    // The default is the opposite of the expected value, so a key that was never written fails as
    // well.
    QCOMPARE(r.fx.settings().ReadBool(r.section, QStringLiteral("RandomOrder"), true), false);
    QCOMPARE(r.label("FD_DispLabel"), QStringLiteral("müde"));
}

void TestVoiceRepeat::textsAndBack() {
    Repeater r;
    QVERIFY(r.go(QStringLiteral("第1课")));
    QVERIFY(r.rebuildAfter([&] { r.w<QRadioButton>("sRadioButton2")->click(); }));
    // DefLearn holds 1 for sentences and 0 for words; the default of -1 shows up a missing key.
    QCOMPARE(r.fx.settings().ReadInteger(r.section, QStringLiteral("DefLearn"), -1), 1);
    QCOMPARE(r.label("SelLessonLabel"), ListenContent::sentenceLesson());
    QCOMPARE(r.label("FD_DispLabel"), QStringLiteral("Guten Morgen!"));
    // A sentence has no transcription, so the label must be emptied and not keep the last word's.
    QCOMPARE(r.label("FD_RomanLabel"), QString());
    QCOMPARE(r.label("FD_ChineseLabel"), QStringLiteral("早上好！"));
    QCOMPARE(r.label("FD_JSPanel"), QStringLiteral("1/2"));
    QCOMPARE(r.voiced.last(), QStringLiteral("Guten Morgen!"));
    QVERIFY(r.voicedCurrent());
    QVERIFY(r.rebuildAfter([&] { r.w<QRadioButton>("sRadioButton1")->click(); }));
    QCOMPARE(r.fx.settings().ReadInteger(r.section, QStringLiteral("DefLearn"), -1), 0);
    QCOMPARE(r.label("FD_DispLabel"), QStringLiteral("der Tisch"));
    // A new opening starts on the kind chosen last.
    QVERIFY(r.rebuildAfter([&] { r.w<QRadioButton>("sRadioButton2")->click(); }));
    // Calls startListening() and not go(), which would build the content and point the settings
    // anew and so hide what the first frame saved.
    r.frame->closeDown();
    QVERIFY(r.startListening());
    QVERIFY(r.w<QRadioButton>("sRadioButton2")->isChecked());
    QCOMPARE(r.label("FD_DispLabel"), QStringLiteral("Guten Morgen!"));
}

void TestVoiceRepeat::lessonPick() {
    Repeater r;
    QVERIFY(r.go(QStringLiteral("第1课")));
    // The closing 1 is the lesson's index, counted from 0; it comes back below as cLessonIdx.
    CataloguePick pick{
        ListenContent::wordBook(), ListenContent::wordUnit(), QStringLiteral("第2课"), 0, 0, 1};
    QVERIFY(r.rebuildAfter([&] { r.frame->wordLessonPicked(pick); }));
    QCOMPARE(r.label("SelLessonLabel"), QStringLiteral("第2课"));
    QCOMPARE(r.label("FD_DispLabel"), QStringLiteral("schön"));
    QCOMPARE(r.fx.settings().ReadString(r.section, QStringLiteral("cLessonName"), {}),
             QStringLiteral("第2课"));
    QCOMPARE(r.fx.settings().ReadInteger(r.section, QStringLiteral("cLessonIdx"), -1), 1);
    QCOMPARE(r.frame->wordPosition().lesson, QStringLiteral("第2课"));
    // A sentence pick while words show is remembered for later, the words stay.
    CataloguePick sp{ListenContent::sentenceBook(),
                     ListenContent::sentenceUnit(),
                     ListenContent::sentenceLesson(),
                     0,
                     0,
                     0};
    // The rebuild is signalled even though the words stay on show. The pick lands under the j
    // keys, apart from the c keys of the word lesson.
    QVERIFY(r.rebuildAfter([&] { r.frame->sentenceLessonPicked(sp); }));
    QCOMPARE(r.label("SelLessonLabel"), QStringLiteral("第2课"));
    QCOMPARE(r.fx.settings().ReadString(r.section, QStringLiteral("jLessonName"), {}),
             ListenContent::sentenceLesson());
}

// Starts a recording three times and ends it in three ways: by a move, by the playback button and
// by a rebuild. After each, both the recorder and the button's caption must be back at rest.
void TestVoiceRepeat::recordingEndsWithTheRecord() {
    Repeater r;
    QVERIFY(r.go(QStringLiteral("第1课")));
    SoundRecorder& rec = r.fx.services->recorder();
    auto* button = r.w<QToolButton>("sSpeedButton1");
    QVERIFY(r.w<QComboBox>("ComboInputDevices")->count() >= 1);
    QCOMPARE(r.w<QComboBox>("ComboInputChannels")->currentText(), QStringLiteral("默认"));
    QCOMPARE(button->text(), QStringLiteral("录 音"));
    button->click();
    // The click starts nothing where no capture device can be opened, and the rest of the test
    // would then have nothing to check.
    if (!rec.isRecording())
        QSKIP("no capture device in this environment");
    QCOMPARE(button->text(), QStringLiteral("停 止"));
    // Moving to another record releases the recording and frees the button.
    r.click("sSpeedButton4");
    QVERIFY(!rec.isRecording());
    QCOMPARE(button->text(), QStringLiteral("录 音"));
    button->click();
    QVERIFY(rec.isRecording());
    // "试 听" during a recording stops it and plays it back.
    r.click("sSpeedButton2");
    QVERIFY(!rec.isRecording());
    QCOMPARE(button->text(), QStringLiteral("录 音"));
    // A rebuild (another lesson) releases it too.
    button->click();
    QVERIFY(rec.isRecording());
    CataloguePick pick{
        ListenContent::wordBook(), ListenContent::wordUnit(), QStringLiteral("第2课"), 0, 0, 1};
    QVERIFY(r.rebuildAfter([&] { r.frame->wordLessonPicked(pick); }));
    QVERIFY(!rec.isRecording());
    QCOMPARE(button->text(), QStringLiteral("录 音"));
    // The level slider drives the recorder's level (top = loudest).
    r.w<QSlider>("SliderVolume1")->setValue(30);
    // The scale is turned round: slider value 30 reads back as level 70, that is 100 - 30.
    QCOMPARE(rec.RecorderLevel(0, 0), 70);
    // Leaving the module releases everything.
    r.frame->closeDown();
    // The player belongs to the services and outlives the closed frame, so its state can still be
    // asked.
    QCOMPARE(r.fx.services->player().PlayerState(Voicing::VoiceSlot), 0);
}

// go() is not used, because the countdown has to be set between building the content and starting
// the frame.
void TestVoiceRepeat::lessonLabelAndHint() {
    Repeater r;
    QVERIFY(r.fx.build());
    r.fx.pointAt(r.section, QStringLiteral("第1课"));
    r.fx.context->hintCountdown = 1;
    QVERIFY(r.startListening());
    // Polled, since the balloon may come only after the start has returned.
    QTRY_COMPARE(r.fx.host.balloons, QStringList{QStringLiteral("提示：|点击这里，选择学习课程！")});
    QTest::mouseClick(r.w<QLabel>("SelLessonLabel"), Qt::LeftButton);
    QCOMPARE(r.fx.host.lessonPopups, QList<LessonMenu>{LessonMenu::Word});
    QVERIFY(r.rebuildAfter([&] { r.w<QRadioButton>("sRadioButton2")->click(); }));
    QTest::mouseClick(r.w<QLabel>("SelLessonLabel"), Qt::LeftButton);
    // The same label opens the menu of the kind on show, so the second click adds a sentence popup
    // to the list.
    QCOMPARE(r.fx.host.lessonPopups.last(), LessonMenu::Sentence);
}

// go() still succeeds, so an empty lesson signals its rebuild like any other. The counter is left
// blank instead of showing 0/0.
void TestVoiceRepeat::emptyLesson() {
    Repeater r;
    QVERIFY(r.go(QStringLiteral("第3课")));
    QCOMPARE(r.label("FD_DispLabel"), QString());
    QCOMPARE(r.label("FD_JSPanel"), QString());
    QVERIFY(r.voiced.isEmpty());
    r.click("sSpeedButton11"); // plays nothing
    QVERIFY(r.voiced.isEmpty());
}

// Creates a QApplication, which the widgets need; the moc include below is there because the
// Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TestVoiceRepeat)
#include "test_voice_repeat.moc"
