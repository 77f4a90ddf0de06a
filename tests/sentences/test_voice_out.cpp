// MP3 making through its named controls: options read and written, a lesson made,
// stopped, left mid-run, failing, the whole book, the output folder and its dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include "core/AppPaths.h"
#include "core/Settings.h"
#include "lesson/ui/OutDirForm.h"
#include "sentences/VoiceOutFrame.h"
#include "sentences/logic/LessonExport.h"
#include "sentences/logic/VoiceOutSettings.h"
#include "store/UserLibrary.h"
#include "store/WorkTable.h"
#include "support/ListenContent.h"
#include "support/ListenHarness.h"
#include "support/SoundMaker.h"

using namespace listentest;
using namespace sentences;

namespace {

// Fixture for each test here: it holds the built content, the settings and one frame. The order
// inside go matters, because the frame reads its options from the settings when it starts. After
// that the tests press the named buttons and read the labels, the message list kept by the host,
// and the files below out.
struct Maker : ListenHarness<TVoiceOutFrame> {
    QString out;
    Maker() : ListenHarness(QStringLiteral("VoiceOut")) {}
    // Returns false when the content cannot be built or the frame does not start, so callers wrap
    // it in QVERIFY. The setup callback runs after OutPath is written and before start, so it can
    // replace any key and the frame still opens with the result.
    bool go(const QString& lesson, const std::function<void(Settings&)>& setup = {}) {
        QString err;
        if (!fx.build(&err)) {
            qWarning() << err;
            return false;
        }
        fx.pointAt(section, lesson, false);
        out = fx.dir.filePath(QStringLiteral("music/VokabroMP3"));
        // Only the path is stored; the folder itself is not created. Tests that need it on disk
        // call mkpath themselves, and others check that it is still absent.
        fx.settings().WriteString(section, voiceout::OutPath, out);
        if (setup)
            setup(fx.settings());
        return start();
    }
    // Clicks "开 始" (or "整本导出") and waits for the run's end.
    RunSummary make(const char* button = "sSpeedButton1") {
        // The spy has to exist before the click: a run that ends inside the click has already
        // emitted its signal, and a later wait would sit out the whole time limit. That is also
        // why isEmpty is tested before wait.
        QSignalSpy done(frame.get(), &TVoiceOutFrame::makingFinished);
        click(QString::fromLatin1(button));
        // After two minutes without an end the caller gets a made-up summary with status Failed,
        // the text "no end" and no files, so a comparison with Done fails instead of hanging.
        if (done.isEmpty() && !done.wait(120000))
            return {ExportResult::Failed, QStringLiteral("no end"), 0, 0, {}, {}};
        // The first emission's first argument arrives as a QVariant and is unpacked to the
        // summary.
        return done.first().first().value<RunSummary>();
    }
    // Lesson 4 with long records (eight of each sound, pause 5), made until its first
    // record is under way.
    bool startLongRun() {
        // The high counts and the longest pause make every record slow to produce, so the tests
        // can still act while the run is going on. Any setting left at its default would shorten
        // that time.
        if (!go(QStringLiteral("第4课"), [](Settings& s) {
                s.WriteString(voiceout::Section, voiceout::GermanCount, QStringLiteral("8"));
                s.WriteString(voiceout::Section, voiceout::ChineseCount, QStringLiteral("8"));
                s.WriteString(voiceout::Section, voiceout::Pause, QStringLiteral("5"));
            }))
            return false;
        click(QStringLiteral("sSpeedButton1"));
        // The gauge counts records, so a value of 1 shows that the run has got past its start.
        // qWaitFor keeps the event loop turning meanwhile and gives false after a minute.
        return QTest::qWaitFor([this] { return w<QProgressBar>("sGauge1")->value() >= 1; }, 60000);
    }
    // "设置" after the first export made the folder: the dialog and its tree.
    TOutDirForm* openFolderDialog(QTreeWidget** tree) {
        // The folder must exist before the button is pressed, otherwise the dialog selects the
        // nearest existing parent instead of out. mkpath also succeeds when the folder is already
        // there.
        QDir().mkpath(out);
        click(QStringLiteral("sSpeedButton3"));
        TOutDirForm* dlg = frame->outDirForm();
        *tree = dlg ? dlg->findChild<QTreeWidget*>(QStringLiteral("sShellTreeView1")) : nullptr;
        return dlg;
    }
    // Builds the path from out, the fixture's word book with its unit kind, and the lesson, for
    // example out + "/测试词库-单词/第1课.mp3". It fits that book only; the tests for other books put
    // their paths together themselves.
    QString lessonFile(const QString& lesson, const char* ext) const {
        return out + QStringLiteral("/测试词库-单词/") + lesson + QLatin1Char('.') + QLatin1String(ext);
    }
};

// Gives the texts of a lyric file's timed lines in file order, read as UTF-8 with CRLF line ends.
// "[00:01.23]der Tisch" yields "der Tisch". A header such as "[ti:...]" is dropped because its
// second character is no digit, and a bare ten-character time tag is dropped by the size test.
std::vector<QString> timedTexts(const QString& lrcPath) {
    std::vector<QString> out;
    QString text = QString::fromUtf8(ReadAll(lrcPath));
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1Char('[')) && line.size() > 10 && line[1].isDigit())
            out.push_back(line.mid(line.indexOf(QLatin1Char(']')) + 1));
    return out;
}

} // namespace

class TestVoiceOut : public QObject {
    Q_OBJECT
public slots:
    // Called by QDesktopServices through its name, so it must be a slot. It stands under public
    // slots because QTest runs the private ones as test cases.
    void openUrl(const QUrl& url) { m_opened << url; }

private slots:
    // QTest calls this once before the first test, so the environment is ready before any Maker is
    // built.
    void initTestCase() { SetupEnvironment(); }
    void opensWithItsSettings();
    void controlsWriteTheirKeys();
    void makesTheLesson();
    void stopEndsTheRunWithMatchingFiles();
    void leavingMidRunFinishesTheFiles();
    void lessonPickEndsTheRun();
    void failureNamesThePath();
    void emptyLessonIsNotMade();
    void wholeBook();
    void openFolder();
    void folderDialog();
    void newFolderInDialog();
    void folderTreeFollowsTheDisk();
    void userBookWithCollidingAndFailingGroups();
    void defaultFolderIsInTheAppFolder();
    void endBehindAnotherWindowLeavesItsReading();

private:
    // Shared by all tests of the object, since QTest uses one instance for the whole run. Only
    // openFolder fills it, and it relies on the list being empty at its start.
    QList<QUrl> m_opened;
};

void TestVoiceOut::opensWithItsSettings() {
    Maker m;
    // The three counts are stored as strings, the two check boxes as booleans and the two choices
    // as list indexes. Each value differs from what the other tests show as the default, so a
    // control that ignored its key would be noticed.
    QVERIFY(m.go(QStringLiteral("第1课"), [](Settings& s) {
        s.WriteString(voiceout::Section, voiceout::GermanCount, QStringLiteral("3"));
        s.WriteString(voiceout::Section, voiceout::ChineseCount, QStringLiteral("2"));
        s.WriteString(voiceout::Section, voiceout::Pause, QStringLiteral("4"));
        s.WriteBool(voiceout::Section, voiceout::SpeakChinese, false);
        s.WriteBool(voiceout::Section, voiceout::OutLrc, false);
        s.WriteInteger(voiceout::Section, voiceout::FirstSpeak, 1);
        s.WriteInteger(voiceout::Section, voiceout::LrcOutputFormat, 1);
    }));
    QCOMPARE(m.w<QSpinBox>("sSpinEdit1")->value(), 3);
    QCOMPARE(m.w<QSpinBox>("sSpinEdit2")->value(), 2);
    QCOMPARE(m.w<QSpinBox>("sSpinEdit3")->value(), 4);
    // The pause stops at 5 while the repeat counts go up to 99; startLongRun uses that upper
    // pause.
    QCOMPARE(m.w<QSpinBox>("sSpinEdit3")->maximum(), 5);
    QCOMPARE(m.w<QSpinBox>("sSpinEdit1")->maximum(), 99);
    QVERIFY(m.enabled("sCheckBox1") && !m.w<QCheckBox>("sCheckBox1")->isChecked());
    QCOMPARE(m.w<QCheckBox>("sCheckBox3")->text(), QStringLiteral("输出歌词"));
    QVERIFY(!m.w<QCheckBox>("sCheckBox3")->isChecked());
    // The stored index 1 selects the second entry in both lists: Chinese before German here, and
    // ANSI for the lyrics in the next check.
    QCOMPARE(m.w<QComboBox>("sComboBox1")->currentText(), QStringLiteral("汉语→德语"));
    QCOMPARE(m.w<QComboBox>("sComboBox2")->currentText(), QStringLiteral("ANSI格式编码"));
    QCOMPARE(m.w<QComboBox>("sComboBox3")->currentText(), QStringLiteral("MP3"));
    QCOMPARE(m.w<QComboBox>("sComboBox4")->currentText(), QStringLiteral("128kBPS, 44kHz, Stereo"));
    // The output folder is shown; opening the module makes nothing on disk (the first
    // export does).
    QCOMPARE(m.w<QLineEdit>("Edit_OutFile")->text(), m.out);
    QVERIFY(m.w<QLineEdit>("Edit_OutFile")->isReadOnly());
    QVERIFY(!QFileInfo::exists(m.out));
    QCOMPARE(m.label("DispLabel"), QStringLiteral("der Tisch"));
    QCOMPARE(m.label("ChineseLabel"), QStringLiteral("[名] 桌子"));
    QCOMPARE(m.label("sLabelFX2"), QStringLiteral("00:00:00"));
    QCOMPARE(m.w<QProgressBar>("sGauge1")->value(), 0);
    // A settings file without OutPath: the music folder's VokabroMP3.
    QVERIFY(DefaultOutPath().endsWith(QStringLiteral("/VokabroMP3")));
}

void TestVoiceOut::controlsWriteTheirKeys() {
    Maker m;
    QVERIFY(m.go(QStringLiteral("第1课")));
    // The same settings object the frame writes to, so each change can be read back at once, with
    // no saving or closing in between.
    Settings& s = m.fx.settings();
    m.w<QSpinBox>("sSpinEdit1")->setValue(7);
    m.w<QSpinBox>("sSpinEdit2")->setValue(3);
    m.w<QSpinBox>("sSpinEdit3")->setValue(5);
    QCOMPARE(s.ReadString(voiceout::Section, voiceout::GermanCount, {}), QStringLiteral("7"));
    QCOMPARE(s.ReadString(voiceout::Section, voiceout::ChineseCount, {}), QStringLiteral("3"));
    QCOMPARE(s.ReadString(voiceout::Section, voiceout::Pause, {}), QStringLiteral("5"));
    m.w<QCheckBox>("sCheckBox1")->click();
    // The default passed to the read is the opposite of the expected value. If the click wrote
    // nothing, the read would return true and the comparison would fail; the later boolean reads
    // work the same way.
    QCOMPARE(s.ReadBool(voiceout::Section, voiceout::SpeakChinese, true), false);
    m.w<QCheckBox>("sCheckBox3")->click();
    QCOMPARE(s.ReadBool(voiceout::Section, voiceout::OutLrc, true), false);
    // Chinese first checks "汉语发音" again.
    auto* order = m.w<QComboBox>("sComboBox1");
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user. The test therefore emits it by hand, and the frame reacts as if the entry had been
    // picked.
    order->setCurrentIndex(1);
    emit order->activated(1);
    QCOMPARE(s.ReadInteger(voiceout::Section, voiceout::FirstSpeak, -1), 1);
    QVERIFY(m.w<QCheckBox>("sCheckBox1")->isChecked());
    QCOMPARE(s.ReadBool(voiceout::Section, voiceout::SpeakChinese, false), true);
    // The export options are gathered from the controls as they stand now: 7 from the spin box,
    // Chinese first from the list, and no lyrics from the unchecked box.
    const ExportOptions o = m.frame->optionsFromControls();
    QCOMPARE(o.steps.germanCount, 7);
    QVERIFY(o.steps.chineseFirst);
    QVERIFY(!o.writeLrc);
    // The lyric encoding is only read, never written.
    m.w<QComboBox>("sComboBox2")->setCurrentIndex(1);
    emit m.w<QComboBox>("sComboBox2")->activated(1);
    // The fallback -1 comes back only when the key is absent, which shows that choosing an
    // encoding left no trace in the settings.
    QCOMPARE(s.ReadInteger(voiceout::Section, voiceout::LrcOutputFormat, -1), -1);
}

void TestVoiceOut::makesTheLesson() {
    Maker m;
    QVERIFY(m.go(QStringLiteral("第1课"), [](Settings& s) {
        s.WriteString(voiceout::Section, voiceout::GermanCount, QStringLiteral("2"));
        s.WriteString(voiceout::Section, voiceout::Pause, QStringLiteral("1"));
    }));
    // The run's controls while it runs.
    QSignalSpy done(m.frame.get(), &TVoiceOutFrame::makingFinished);
    // The checks that follow run without returning to the event loop, so the button text, the
    // locked panels and the auto-play flag must all be set within the click itself.
    m.click("sSpeedButton1");
    QCOMPARE(m.w<QToolButton>("sSpeedButton1")->text(), QStringLiteral("停 止"));
    QVERIFY(!m.enabled("OptionPanel"));
    QVERIFY(!m.enabled("FormatBar"));
    QVERIFY(!m.enabled("sSpeedButton2") && !m.enabled("sSpeedButton3") && !m.enabled("sSpeedButton4"));
    QVERIFY(m.fx.context->autoPlayRunning());
    // Waits without first testing for an earlier signal, as make does. This holds because the
    // checks above have just shown the run still going on.
    QVERIFY(done.wait(120000));
    const RunSummary s = done.first().first().value<RunSummary>();
    QCOMPARE(s.status, ExportResult::Done);
    QCOMPARE(m.w<QToolButton>("sSpeedButton1")->text(), QStringLiteral("开 始"));
    QVERIFY(m.enabled("OptionPanel") && m.enabled("sSpeedButton4"));
    QVERIFY(!m.fx.context->autoPlayRunning());
    // The lesson has three words, and the gauge ends at one step per word, not per repeat: 3
    // although each German word is spoken twice.
    QCOMPARE(m.w<QProgressBar>("sGauge1")->value(), 3);
    QCOMPARE(m.w<QProgressBar>("sGauge1")->maximum(), 3);
    QCOMPARE(m.label("DispLabel"), QStringLiteral("die Straße")); // the display followed the records
    // The summary lists the MP3 path alone; the lyric file beside it is not counted as a separate
    // entry.
    QCOMPARE(s.written, QStringList{m.lessonFile(QStringLiteral("第1课"), "mp3")});
    QVERIFY(DecodeFile(m.lessonFile(QStringLiteral("第1课"), "mp3")).ok());
    const std::vector<QString> lines = timedTexts(m.lessonFile(QStringLiteral("第1课"), "lrc"));
    // Three words with a German count of 2 give 3 * 2 = 6 lines, followed by three closing lines,
    // nine in all. The Chinese sounds add no lines of their own.
    const std::vector<QString> expected = {"der Tisch", "der Tisch",  "gehen",
                                           "gehen",     "die Straße", "die Straße",
                                           "Vokabro",   "Trelmont",   LrcDocument::webAddress()};
    QCOMPARE(lines, expected);
}

void TestVoiceOut::stopEndsTheRunWithMatchingFiles() {
    Maker m;
    QVERIFY(m.startLongRun());
    QSignalSpy done(m.frame.get(), &TVoiceOutFrame::makingFinished);
    m.click("sSpeedButton1"); // "停 止"
    // The stop may take effect inside the click or later from the event loop, so both cases are
    // accepted.
    QVERIFY(done.count() == 1 || done.wait(10000));
    const RunSummary s = done.first().first().value<RunSummary>();
    QCOMPARE(s.status, ExportResult::Stopped);
    QCOMPARE(m.w<QToolButton>("sSpeedButton1")->text(), QStringLiteral("开 始"));
    const QString mp3 = m.lessonFile(QStringLiteral("第4课"), "mp3");
    const DecodedAudio a = DecodeFile(mp3);
    QVERIFY(a.ok());
    const std::vector<QString> lines = timedTexts(m.lessonFile(QStringLiteral("第4课"), "lrc"));
    // A full run would give 4 words * 8 repeats + 3 closing lines = 35. Fewer than 35 proves the
    // run was cut short, and at least 3 leaves room for the closing lines, which a stopped lesson
    // still gets.
    QVERIFY(lines.size() >= 3 && lines.size() < 4 * 8 + 3);
    QCOMPARE(lines.back(), LrcDocument::webAddress());
    // The part file belongs to a run in progress. Once the run has ended, stopped or not, only the
    // finished name may be left on disk.
    QVERIFY(!QFile::exists(LessonExport::partPath(mp3)));
}

void TestVoiceOut::leavingMidRunFinishesTheFiles() {
    Maker m;
    QVERIFY(m.startLongRun());
    // Nothing here waits for a signal: when closeDown and the destruction of the frame return,
    // both files must already be complete and the auto-play flag cleared. Finishing that was left
    // to the event loop would come too late for these checks.
    m.frame->closeDown();
    m.frame.reset();
    const QString mp3 = m.lessonFile(QStringLiteral("第4课"), "mp3");
    QVERIFY(DecodeFile(mp3).ok());
    QVERIFY(QFile::exists(m.lessonFile(QStringLiteral("第4课"), "lrc")));
    QVERIFY(!QFile::exists(LessonExport::partPath(mp3)));
    QVERIFY(!m.fx.context->autoPlayRunning());
}

void TestVoiceOut::lessonPickEndsTheRun() {
    Maker m;
    QVERIFY(m.startLongRun());
    QSignalSpy done(m.frame.get(), &TVoiceOutFrame::makingFinished);
    CataloguePick pick{
        ListenContent::wordBook(), ListenContent::wordUnit(), QStringLiteral("第2课"), 0, 0, 1};
    // The spy is made before the pick, since the run may end while the content is being rebuilt.
    // The lesson changes in the middle of a run, and the labels afterwards must show the new
    // lesson and not a late record of the old one.
    QVERIFY(m.rebuildAfter([&] { m.frame->wordLessonPicked(pick); }));
    QVERIFY(done.count() == 1 || done.wait(10000));
    QCOMPARE(done.first().first().value<RunSummary>().status, ExportResult::Stopped);
    QCOMPARE(m.label("SelLessonLabel"), QStringLiteral("第2课"));
    QCOMPARE(m.label("DispLabel"), QStringLiteral("schön"));
    QCOMPARE(m.w<QToolButton>("sSpeedButton1")->text(), QStringLiteral("开 始"));
}

void TestVoiceOut::failureNamesThePath() {
    Maker m;
    QVERIFY(m.go(QStringLiteral("第1课")));
    // An older file stays when the new one cannot be written: here the book's folder
    // is a file.
    QVERIFY(QDir().mkpath(m.out));
    // A plain file takes the name the book's folder needs, so creating that folder fails on any
    // system and with any user rights. The message must contain this path.
    QFile blocker(m.out + QStringLiteral("/测试词库-单词"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const RunSummary s = m.make();
    QCOMPARE(s.status, ExportResult::Failed);
    // Exactly one message for the failed run. The gauge also returns to 0, and the button offers a
    // new start.
    QCOMPARE(m.fx.host.asked.size(), 1);
    QVERIFY2(m.fx.host.asked.first().contains(blocker.fileName()), qPrintable(m.fx.host.asked.first()));
    QCOMPARE(m.w<QProgressBar>("sGauge1")->value(), 0);
    QCOMPARE(m.w<QToolButton>("sSpeedButton1")->text(), QStringLiteral("开 始"));
    QVERIFY(s.written.isEmpty());
}

void TestVoiceOut::emptyLessonIsNotMade() {
    Maker m;
    QVERIFY(m.go(QStringLiteral("第3课")));
    // The refusal comes within the click, so no run starts and no end signal is awaited; the
    // message names the lesson.
    m.click("sSpeedButton1");
    QCOMPARE(m.fx.host.asked, QStringList{QStringLiteral("第3课 课程没有内容！")});
    QVERIFY(!m.frame->isMaking());
    QVERIFY(!QFile::exists(m.lessonFile(QStringLiteral("第3课"), "mp3")));
}

void TestVoiceOut::wholeBook() {
    Maker m;
    QVERIFY(m.go(QStringLiteral("第2课"), [](Settings& s) {
        s.WriteString(voiceout::Section, voiceout::Pause, QStringLiteral("1"));
    }));
    const RunSummary s = m.make("sSpeedButton4");
    QCOMPARE(s.status, ExportResult::Done);
    QCOMPARE(s.lessons, 5);
    QCOMPARE(s.written.size(), 4); // the lesson without rows makes no file
    for (const QString& lesson : ListenContent::wordLessons()) {
        const int n = ListenContent::wordsIn(lesson);
        QCOMPARE(QFile::exists(m.lessonFile(lesson, "mp3")), n > 0);
        // With the default counts each word gives one lyric line, and the three closing lines are
        // added, so a lesson of 4 words has 7.
        if (n > 0)
            QCOMPARE(int(timedTexts(m.lessonFile(lesson, "lrc")).size()), n + 3);
    }
    QCOMPARE(m.w<QProgressBar>("sGauge1")->value(), m.w<QProgressBar>("sGauge1")->maximum());
    // The display is back on the picked lesson's row, not on the last lesson made.
    QCOMPARE(m.label("DispLabel"), QStringLiteral("schön")); // 第2课, its first row
    // A short note that fits the status panel, the folder in its tooltip.
    QCOMPARE(m.fx.host.status, QStringLiteral("已导出 4 课"));
    QCOMPARE(m.fx.host.statusTip, QDir::toNativeSeparators(m.out + QStringLiteral("/测试词库-单词")));
    // Texts: the sentence book's folder.
    QVERIFY(m.rebuildAfter([&] { m.w<QRadioButton>("sRadioButton2")->click(); }));
    QCOMPARE(m.make("sSpeedButton4").status, ExportResult::Done);
    QVERIFY(QFile::exists(m.out + QStringLiteral("/测试句库-句子/") + ListenContent::sentenceLesson() +
                          QStringLiteral(".mp3")));
}

void TestVoiceOut::openFolder() {
    Maker m;
    QVERIFY(m.go(QStringLiteral("第1课")));
    // Takes over the "file" scheme, so the test records the address and no file manager opens on
    // the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    // Before the first export there is no folder to open: said, and nothing made.
    m.click("sSpeedButton2");
    QVERIFY(m_opened.isEmpty());
    QVERIFY(!QFileInfo::exists(m.out));
    QCOMPARE(m.fx.host.asked.size(), 1);
    QVERIFY2(m.fx.host.asked.first().contains(m.out), qPrintable(m.fx.host.asked.first()));
    QVERIFY(QDir().mkpath(m.out));
    m.click("sSpeedButton2");
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // One entry only: the first click, made while the folder was missing, must not have added any.
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(m.out)});
}

void TestVoiceOut::folderDialog() {
    Maker m;
    QVERIFY(m.go(QStringLiteral("第1课")));
    const QString other = m.fx.dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(other));
    // Before the first export the folder is not there: its nearest folder is selected.
    m.click("sSpeedButton3");
    // The folder out is "music/VokabroMP3" below the test directory, and "music" does not exist
    // either. Going up twice, from VokabroMP3 to music and from there to the test directory, gives
    // the nearest folder that is there.
    QCOMPARE(
        TOutDirForm::pathOf(
            m.frame->outDirForm()->findChild<QTreeWidget*>(QStringLiteral("sShellTreeView1"))->currentItem()),
        QFileInfo(QFileInfo(m.out).path()).path());
    m.frame->outDirForm()->reject();
    QVERIFY(QDir().mkpath(m.out));
    m.click("sSpeedButton3");
    TOutDirForm* dlg = m.frame->outDirForm();
    QVERIFY(dlg && dlg->isVisible());
    QCOMPARE(dlg->windowTitle(), QStringLiteral("输出位置"));
    QCOMPARE(m.fx.host.centred, 2); // each showing
    auto* tree = dlg->findChild<QTreeWidget*>(QStringLiteral("sShellTreeView1"));
    QVERIFY(tree);
    QCOMPARE(TOutDirForm::pathOf(tree->currentItem()), m.out); // the folder shown is selected
    QVERIFY(!dlg->changed());
    // "确定" without a change leaves the dialog open and nothing stored.
    dlg->findChild<QPushButton*>(QStringLiteral("sBitBtn1"))->click();
    QVERIFY(dlg->isVisible());
    QTreeWidgetItem* item = dlg->itemFor(other);
    QVERIFY(item);
    tree->setCurrentItem(item);
    QVERIFY(dlg->changed());
    dlg->findChild<QPushButton*>(QStringLiteral("sBitBtn1"))->click();
    QVERIFY(!dlg->isVisible());
    // The chosen folder is kept with a "/" at its end, in the field, in the settings and in
    // outPath alike, unlike the path the fixture stored. Code that appends a book folder must cope
    // with both forms.
    QCOMPARE(m.w<QLineEdit>("Edit_OutFile")->text(), other + QLatin1Char('/'));
    QCOMPARE(m.fx.settings().ReadString(voiceout::Section, voiceout::OutPath, {}), other + QLatin1Char('/'));
    QCOMPARE(m.frame->outPath(), other + QLatin1Char('/'));
    // The next making goes there, without a doubled separator.
    QCOMPARE(m.make().status, ExportResult::Done);
    QVERIFY(QFile::exists(other + QStringLiteral("/测试词库-单词/第1课.mp3")));
    // "取消" changes nothing.
    m.click("sSpeedButton3");
    // The pointers from the earlier showing are used again: the frame keeps one dialog and shows
    // it anew.
    tree->setCurrentItem(dlg->itemFor(m.out));
    dlg->findChild<QPushButton*>(QStringLiteral("sBitBtn2"))->click();
    QVERIFY(!dlg->isVisible());
    QCOMPARE(m.frame->outPath(), other + QLatin1Char('/'));
}

void TestVoiceOut::newFolderInDialog() {
    Maker m;
    QVERIFY(m.go(QStringLiteral("第1课")));
    QTreeWidget* tree = nullptr;
    TOutDirForm* dlg = m.openFolderDialog(&tree);
    QVERIFY(dlg && tree);
    auto* newButton = dlg->findChild<QPushButton*>(QStringLiteral("sBitBtn3"));
    QCOMPARE(newButton->text(), QStringLiteral("新建..."));
    // Enter confirms: "确定" is the default button, never "新建...".
    QVERIFY(dlg->findChild<QPushButton*>(QStringLiteral("sBitBtn1"))->isDefault());
    QVERIFY(!newButton->isDefault() && !newButton->autoDefault());
    newButton->click();
    // The folder is made on disk at once and becomes the current item, before the learner has
    // typed a name.
    QCOMPARE(TOutDirForm::pathOf(tree->currentItem()), m.out + QStringLiteral("/新建文件夹1"));
    QVERIFY(QFileInfo(m.out + QStringLiteral("/新建文件夹1")).isDir());
    // Named in place: the folder on disk follows.
    QTreeWidgetItem* created = tree->currentItem();
    QVERIFY(created->flags() & Qt::ItemIsEditable);
    // Closes an editor that may be open on the new item, so that its text cannot replace the one
    // set next.
    tree->closePersistentEditor(created);
    // Changing an item's text makes the tree emit itemChanged, the same signal that ends typing in
    // place, so this follows the learner's path to the rename.
    created->setText(0, QStringLiteral("德语听力"));
    QVERIFY(QFileInfo(m.out + QStringLiteral("/德语听力")).isDir());
    QVERIFY(!QFileInfo::exists(m.out + QStringLiteral("/新建文件夹1")));
    QCOMPARE(TOutDirForm::pathOf(created), m.out + QStringLiteral("/德语听力"));
    // A name with "/" is refused and the old name kept.
    created->setText(0, QStringLiteral("a/b"));
    QCOMPARE(created->text(0), QStringLiteral("德语听力"));
    QVERIFY(m.fx.host.asked.last().contains(QStringLiteral("不能改名")));
    // The next ones under the same folder: "新建文件夹1", then "新建文件夹2".
    tree->setCurrentItem(dlg->itemFor(m.out));
    newButton->click();
    tree->setCurrentItem(dlg->itemFor(m.out));
    newButton->click();
    QVERIFY(QFileInfo(m.out + QStringLiteral("/新建文件夹1")).isDir());
    QVERIFY(QFileInfo(m.out + QStringLiteral("/新建文件夹2")).isDir());
    QVERIFY(!QFileInfo::exists(m.out + QStringLiteral("/新建文件夹")));
    QCOMPARE(TOutDirForm::pathOf(tree->currentItem()), m.out + QStringLiteral("/新建文件夹2"));
    dlg->findChild<QPushButton*>(QStringLiteral("sBitBtn1"))->click();
    QCOMPARE(m.frame->outPath(), m.out + QStringLiteral("/新建文件夹2/"));
}

// The learner's own book: units "A/B" and "A_B" give groups of one file name, and a
// group whose word has no recording fails. The whole book makes both colliding groups
// side by side and names the failed one; a single run of a colliding group is refused.
void TestVoiceOut::userBookWithCollidingAndFailingGroups() {
    Maker m;
    QVERIFY(m.go(QStringLiteral("第1课")));
    UserLibrary& lib = m.fx.services->userLibrary();
    const CatalogueKind W = CatalogueKind::Word;
    const QByteArray de = ToneMp3(440.0, 400, 0.6), zh = ToneMp3(880.0, 300, 0.12);
    struct Unit {
        QString name;
        bool sound;
    };
    // In a file name "/" becomes "_", so the groups of "A/B" and "A_B" both want "A_B第1组.mp3". The
    // third unit gets no sounds: its entry is still accepted by the library and fails only when
    // the MP3 is made.
    for (const Unit& u : {Unit{QStringLiteral("A/B"), true}, Unit{QStringLiteral("A_B"), true},
                          Unit{QStringLiteral("无声"), false}}) {
        QVERIFY2(lib.addUnit(W, u.name), qPrintable(u.name));
        const QString group = UserLibrary::GroupName(u.name, UserLibrary::FirstGroupPart());
        UserEntryExtras extras;
        if (u.sound) {
            extras.germanSound = de;
            extras.chineseSound = zh;
        }
        const LibraryResult r = lib.addEntry(
            W, u.name, group, {QStringLiteral("das Wort"), QStringLiteral("名"), u.name}, extras);
        QVERIFY2(r, qPrintable(r.message));
    }
    Settings& s = m.fx.settings();
    s.WriteString(voiceout::Section, QStringLiteral("cBookName"), UserWordBook());
    s.WriteString(voiceout::Section, QStringLiteral("cUnitName"), QStringLiteral("A_B"));
    s.WriteString(voiceout::Section, QStringLiteral("cLessonName"), QStringLiteral("A_B第1组"));
    // The running frame has already read the old lesson. Closing it and starting again makes the
    // new keys take effect, as the label check confirms.
    m.frame->closeDown();
    QVERIFY(m.start());
    QCOMPARE(m.label("SelLessonLabel"), QStringLiteral("A_B第1组"));

    // One group alone would take the other's file: refused, naming both.
    m.fx.host.asked.clear();
    m.click("sSpeedButton1");
    QVERIFY(!m.frame->isMaking());
    QCOMPARE(m.fx.host.asked.size(), 1);
    QVERIFY2(m.fx.host.asked.first().contains(QStringLiteral("A/B第1组")) &&
                 m.fx.host.asked.first().contains(QStringLiteral("A_B第1组")),
             qPrintable(m.fx.host.asked.first()));
    const QString folder = m.out + QLatin1Char('/') + UserWordBook() + QStringLiteral("-单词/");
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("A_B第1组.mp3")));

    // The whole book: both colliding groups, each its own pair; the silent group named.
    m.fx.host.asked.clear();
    const RunSummary sum = m.make("sSpeedButton4");
    // One failing group sets the status of the whole run to Failed, yet the other groups are still
    // made and listed in written.
    QCOMPARE(sum.status, ExportResult::Failed);
    QCOMPARE(sum.failures.size(), 1);
    QCOMPARE(sum.failures.first().lesson, QStringLiteral("无声第1组"));
    QCOMPARE(m.fx.host.asked.size(), 1);
    QVERIFY2(m.fx.host.asked.first().contains(QStringLiteral("无声第1组")),
             qPrintable(m.fx.host.asked.first()));
    // The first group takes the plain name and the second gets " (2)" before the extension, with
    // MP3 and lyrics sharing the same base.
    for (const QString& base : {QStringLiteral("A_B第1组"), QStringLiteral("A_B第1组 (2)")}) {
        QVERIFY2(DecodeFile(folder + base + QStringLiteral(".mp3")).ok(), qPrintable(base));
        QCOMPARE(timedTexts(folder + base + QStringLiteral(".lrc")).front(), QStringLiteral("das Wort"));
    }
    // The title inside the lyrics keeps the real group name, slash included, and so tells which
    // file belongs to which group: "A/B", added first, holds the plain name.
    QVERIFY(ReadAll(folder + QStringLiteral("A_B第1组.lrc")).contains("[ti:A/B第1组]"));
    QVERIFY(ReadAll(folder + QStringLiteral("A_B第1组 (2).lrc")).contains("[ti:A_B第1组]"));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("无声第1组.mp3")));
    QCOMPARE(m.fx.host.status, QStringLiteral("已导出 %1 课").arg(sum.written.size()));
}

// Everything in one folder (--home): without a stored OutPath the MP3 files go into
// its "VokabroMP3", made by the first export only.
void TestVoiceOut::defaultFolderIsInTheAppFolder() {
    Maker m;
    QString err;
    // Built without go, because go would store an OutPath and hide the default this test is about.
    QVERIFY2(m.fx.build(&err), qPrintable(err));
    m.fx.pointAt(m.section, QStringLiteral("第1课"), false);
    QVERIFY(m.start());
    const QString expected = QDir(m.fx.home).filePath(QStringLiteral("VokabroMP3"));
    QCOMPARE(m.w<QLineEdit>("Edit_OutFile")->text(), expected);
    QVERIFY(!QFileInfo::exists(expected));
    // lessonFile builds on out, which go would normally fill; here it is set by hand to the
    // expected default.
    m.out = expected;
    QCOMPARE(m.make().status, ExportResult::Done);
    QVERIFY(QFile::exists(m.lessonFile(QStringLiteral("第1课"), "mp3")));
    // Installed, the learner's files apart: the music folder's.
    QCOMPARE(DefaultOutPath(
                 AppPaths(QStringLiteral("/usr/share/vokabro"), QStringLiteral("/u"), QStringLiteral("/c"))),
             DefaultOutPath());
}

// A making run that ends while a window of its own reads aloud (the mini word window
// is the current module and has set the program's auto-play flag) leaves that flag.
void TestVoiceOut::endBehindAnotherWindowLeavesItsReading() {
    Maker m;
    QVERIFY(m.startLongRun());
    QSignalSpy done(m.frame.get(), &TVoiceOutFrame::makingFinished);
    // From here the frame is no longer the current module, and the flag counts as the other
    // window's. The stop below ends the making run but must not touch it.
    m.fx.context->moduleCode = 6;
    m.fx.context->setAutoPlayRunning(true);
    m.click("sSpeedButton1");
    QVERIFY(done.count() == 1 || done.wait(10000));
    QVERIFY(m.fx.context->autoPlayRunning());
    QCOMPARE(m.w<QToolButton>("sSpeedButton1")->text(), QStringLiteral("开 始"));
    // Its own run ending while it is current clears it, as before.
    m.fx.context->moduleCode = ModuleOf<TVoiceOutFrame>().code;
    // The first half leaves the flag set on purpose, so it is cleared by hand; otherwise the check
    // after the next start would pass without the run setting it.
    m.fx.context->setAutoPlayRunning(false);
    // The count starts from zero again, so the wait below cannot be satisfied by the first run's
    // signal.
    done.clear();
    m.click("sSpeedButton1");
    QVERIFY(m.fx.context->autoPlayRunning());
    m.click("sSpeedButton1");
    QVERIFY(done.count() == 1 || done.wait(10000));
    QVERIFY(!m.fx.context->autoPlayRunning());
}

// Folders made elsewhere show when the dialog opens again and when a folder is opened again.
void TestVoiceOut::folderTreeFollowsTheDisk() {
    Maker m;
    QVERIFY(m.go(QStringLiteral("第1课")));
    QTreeWidget* tree = nullptr;
    TOutDirForm* dlg = m.openFolderDialog(&tree);
    QVERIFY(dlg && tree);
    auto childNames = [](QTreeWidgetItem* item) {
        QStringList names;
        // A null item gives an empty list, so a folder missing from the tree shows up as a failed
        // comparison and not as a crash.
        for (int c = 0; item && c < item->childCount(); ++c)
            names << item->child(c)->text(0);
        return names;
    };
    QTreeWidgetItem* outItem = dlg->itemFor(m.out);
    QVERIFY(outItem);
    outItem->setExpanded(true);
    QCOMPARE(childNames(outItem), QStringList());
    QVERIFY(QDir().mkpath(m.out + QStringLiteral("/Stick")));
    dlg->reject();
    m.click("sSpeedButton3");
    // The item is looked up again after reopening, since the pointer from the earlier showing may
    // no longer belong to the tree.
    outItem = dlg->itemFor(m.out);
    outItem->setExpanded(true);
    QCOMPARE(childNames(outItem), QStringList{QStringLiteral("Stick")});
    QCOMPARE(TOutDirForm::pathOf(tree->currentItem()), m.out);
    QVERIFY(!dlg->changed());
    // In the open dialog: collapsing and expanding the folder reads it again.
    QVERIFY(QDir().mkpath(m.out + QStringLiteral("/Zweiter")));
    // The folder is already open, so this call changes nothing. Only the collapse and the next
    // expansion make the tree report an opening, and that is when the disk is read again.
    outItem->setExpanded(true);
    outItem->setExpanded(false);
    outItem->setExpanded(true);
    QCOMPARE(childNames(dlg->itemFor(m.out)),
             (QStringList{QStringLiteral("Stick"), QStringLiteral("Zweiter")}));
    // Reading the children again must leave the selection on out, as the dialog would otherwise
    // take a refresh for a change of folder.
    QCOMPARE(TOutDirForm::pathOf(tree->currentItem()), m.out);
}

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestVoiceOut)
#include "test_voice_out.moc"
