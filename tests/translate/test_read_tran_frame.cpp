// The reading-translation module driven through its named controls, against a
// local fake translation service.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "audio/AudioFile.h"
#include "audio/SoundPlay.h"
#include "common/ModuleOf.h"
#include "core/Settings.h"
#include "support/FakeService.h"
#include "support/TranslateFixture.h"
#include "translate/ReadTranFrame.h"
#include "translate/logic/Glossary.h"
#include "translate/logic/ReadAloud.h"
#include "translate/logic/TranslateService.h"

using namespace translatetest;

namespace {
// open() stores this in the fixture's database; the tests expect it back from frame->appId() and
// in the appId parameter of the request.
const QString kAppId = QStringLiteral("00112233445566778899aabbccddeeff00112233");
}

// Each test that calls open() gets a new application folder, services and frame, and cleanup()
// removes them afterwards. `out` is different: it lives as long as the test object, so MP3 and
// text files written by one test are still there for the tests declared after it.
class TestReadTranFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<TranslateFixture> fx;
    // Declared after fx because it is made from fx's context and host; members are destroyed in
    // reverse order, so the frame goes first.
    std::unique_ptr<TReadTranFrame> frame;
    QTemporaryDir out;

    // Finds a control by object name and type. A wrong name or a wrong type both give null, and
    // the warning then tells which control was meant before a caller dereferences the result.
    template <class T> T* w(const char* name) const {
        T* x = frame->findChild<T*>(QString::fromLatin1(name));
        if (!x)
            qWarning() << "no control" << name;
        return x;
    }
    QString target() const { return w<QPlainTextEdit>("sMemo2")->toPlainText(); }
    Settings& settings() { return fx->services->settings(); }

    // An empty serviceUrl selects the offline glossary. The settings are written before the frame
    // is made, so they are in place for its constructor as well as for startModule().
    void open(const QString& serviceUrl, const QString& checkUrl = {}) {
        fx = std::make_unique<TranslateFixture>();
        QVERIFY(fx->build(kAppId));
        settings().WriteString("ReadTran", "ServiceUrl", serviceUrl);
        settings().WriteString("ReadTran", "CheckUrl", checkUrl);
        settings().WriteString("VoiceOut", "OutPath", out.filePath("mp3") + "/");
        frame = MakeFrame<TReadTranFrame>(*fx->context, fx->host);
        frame->resize(900, 620);
        frame->show();
        frame->startModule();
    }
    // Types `text`, clicks " 翻  译" and waits for the request to end.
    translate::TranslateClient::Result translate(const QString& text) {
        w<QPlainTextEdit>("sMemo1")->setPlainText(text);
        // The spy is connected before the click so that no signal is lost. wait() counts signals
        // that arrive while it runs, so this relies on `finished` coming from the event loop and
        // not from inside click().
        QSignalSpy done(&frame->client(), &translate::TranslateClient::finished);
        w<QToolButton>("sSpeedButton4")->click();
        // A timeout becomes a Cancelled result with the text "no answer", so a caller that
        // compares the outcome fails with a readable difference.
        if (!done.wait(10000))
            return {translate::TranslateClient::Outcome::Cancelled, {}, "no answer"};
        return done.first().first().value<translate::TranslateClient::Result>();
    }

private slots:
    // QSignalSpy keeps signal arguments as QVariant, which needs the Result type registered before
    // translate() first reads one back.
    void initTestCase() { qRegisterMetaType<translate::TranslateClient::Result>(); }

    // QtTest runs this after each test function, also after a failed one. The null check covers
    // tests that never got a frame or have already reset it, and the frame goes before the fixture
    // it was built on.
    void cleanup() {
        if (frame)
            frame->closeDown();
        frame.reset();
        fx.reset();
    }

    void controlsAsTheLearnerSeesThem() {
        open({});
        // The captions are compared exactly, including the blanks inside them and the leading one
        // in " 翻  译".
        const std::pair<const char*, QString> buttons[] = {
            {"sSpeedButton5", "载 入"},   {"sSpeedButton6", "开 始"},      {"sSpeedButton7", "停 止"},
            {"sSpeedButton4", " 翻  译"}, {"sSpeedButton2", "打开文件夹"}, {"sSpeedButton3", "设置"}};
        for (const auto& [name, caption] : buttons)
            QCOMPARE(w<QToolButton>(name)->text(), caption);
        QCOMPARE(w<QToolButton>("sSpeedButton5")->toolTip(), QStringLiteral("载入文本文件"));
        QCOMPARE(w<QToolButton>("sSpeedButton6")->toolTip(), QStringLiteral("点击开始朗读"));
        QCOMPARE(w<QRadioButton>("sRadioButton1")->text(), QStringLiteral("原文内容"));
        QCOMPARE(w<QRadioButton>("sRadioButton2")->text(), QStringLiteral("目标内容"));
        QCOMPARE(w<QCheckBox>("sCheckBox1")->text(), QStringLiteral("鼠标选读"));
        QCOMPARE(w<QCheckBox>("sCheckBox2")->text(), QStringLiteral("转换MP3"));
        QCOMPARE(w<QLabel>("sLabel1")->text(), QStringLiteral("到"));
        QCOMPARE(w<QLabel>("sLabel3")->text(), QStringLiteral("朗读速度"));
        QCOMPARE(w<QLabel>("sLabel4")->text(), QStringLiteral("保存位置:"));
        QVERIFY(w<QToolButton>("sSpeedButton1"));
        QSlider* speed = w<QSlider>("sTrackBar1");
        QCOMPARE(speed->minimum(), -50);
        QCOMPARE(speed->maximum(), 50);
        QCOMPARE(w<QComboBox>("sComboBox1")->count(), 3);
        QCOMPARE(w<QComboBox>("sComboBox1")->itemText(0), QStringLiteral("德语"));
        QCOMPARE(w<QComboBox>("sComboBox2")->itemText(0), QStringLiteral("汉语（简体）"));
        // textFont follows the language chosen for a memo; here it shows the starting pair, German
        // above and Chinese below.
        QCOMPARE(w<QPlainTextEdit>("sMemo1")->property("textFont").toString(), QStringLiteral("German"));
        QCOMPARE(w<QPlainTextEdit>("sMemo2")->property("textFont").toString(), QStringLiteral("Chinese"));
        QCOMPARE(frame->appId(), kAppId);
        QVERIFY(w<QTimer>("Timer1") && w<QTimer>("Timer2"));

        // The lower panel takes 45 % of the text area.
        QWidget* area = w<QWidget>("TextArea");
        // The share is rounded, not cut off: an area 333 pixels high gives 149.85 and so a panel
        // of 150, where a plain int conversion would give 149.
        QCOMPARE(w<QWidget>("LowerPanel")->height(), int(std::lround(0.45 * area->height())));

        // The output strip shows with "转换MP3"; the folder is not made before a file is written.
        QWidget* strip = w<QWidget>("sPanel11");
        QVERIFY(strip->isHidden());
        w<QCheckBox>("sCheckBox2")->click();
        // isVisible() also needs every ancestor to be shown, which open() has seen to; isHidden()
        // above looks at the strip's own state alone.
        QVERIFY(strip->isVisible());
        QCOMPARE(w<QLineEdit>("Edit_OutFile")->text(), QDir::toNativeSeparators(out.filePath("mp3") + "/"));
        QVERIFY(w<QLineEdit>("Edit_OutFile")->isReadOnly());
        // This depends on order: `out` is shared and QtTest runs the functions as declared, so a
        // test that writes an MP3 has to come after this one.
        QVERIFY(!QFileInfo::exists(out.filePath("mp3")));
        w<QCheckBox>("sCheckBox2")->click();
        QVERIFY(strip->isHidden());
    }

    void translatesThroughTheService() {
        FakeService service;
        service.answer = QStringLiteral("是");
        open(service.baseUrl());
        QSignalSpy shown(frame.get(), &TReadTranFrame::translationShown);
        const auto r = translate("Ja");
        QCOMPARE(int(r.outcome), int(translate::TranslateClient::Outcome::Ok));
        // There is no further wait: the translation has to be on display by the time translate()
        // returns.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(target(), QStringLiteral("是"));
        // Built with every byte encoded; Qt's URL class sends the unreserved letters as
        // themselves (the same request to any server).
        QCOMPARE(frame->lastRequestUrl(), service.baseUrl() + "/V2/http.svc/Translate?appId=" + kAppId +
                                              "&text=%4a%61&from=de&to=zh-CHS");
        // 'J' is byte 4a and 'a' is byte 61, so the URL as built carries %4a%61 while the server
        // receives plain Ja.
        QCOMPARE(service.lastTarget(), QByteArray("/V2/http.svc/Translate?appId=" + kAppId.toLatin1() +
                                                  "&text=Ja&from=de&to=zh-CHS"));
        QVERIFY(fx->host.asked.isEmpty());
        QCOMPARE(w<QToolButton>("sSpeedButton4")->text(), QStringLiteral(" 翻  译"));
    }

    void germanToGermanIsSentAsItIs() {
        FakeService service;
        service.answer = QStringLiteral("Ja");
        open(service.baseUrl());
        // Index 2 of the target list is German and the source is German already. Equal languages
        // are not a special case: the text still goes to the service, with from=de&to=de, and its
        // answer is shown.
        w<QComboBox>("sComboBox2")->setCurrentIndex(2);
        QCOMPARE(w<QPlainTextEdit>("sMemo2")->property("textFont").toString(), QStringLiteral("German"));
        translate("Ja");
        QVERIFY(frame->lastRequestUrl().endsWith("&text=%4a%61&from=de&to=de"));
        QVERIFY(service.lastTarget().endsWith("&text=Ja&from=de&to=de"));
        QCOMPARE(target(), QStringLiteral("Ja"));
    }

    void emptySourceSendsNothing() {
        FakeService service;
        open(service.baseUrl());
        // The text is not an empty string but blanks around a line break, so the module must
        // ignore white space when it decides whether there is anything to send.
        w<QPlainTextEdit>("sMemo1")->setPlainText("  \n ");
        w<QToolButton>("sSpeedButton4")->click();
        QVERIFY(!w<QTimer>("Timer2")->isActive());
        QVERIFY(service.lastTarget().isEmpty());
    }

    // QtTest pairs this table with failuresAreExplained by its name and runs that function once
    // per row. The column names must match the QFETCH variables there.
    void failuresAreExplained_data() {
        QTest::addColumn<FakeService::Mode>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("500") << FakeService::Mode::Status500
                             << QStringLiteral("翻译服务返回错误（HTTP 500）。");
        QTest::newRow("not xml") << FakeService::Mode::NotXml
                                 << QStringLiteral("翻译服务的回答无法识别（不是XML格式）。");
        // The test sets a timeout of 300 ms, yet the message speaks of 1 second: a fraction of a
        // second must not be reported as 0.
        QTest::newRow("stalled") << FakeService::Mode::Stall
                                 << QStringLiteral("翻译服务在 1 秒内没有回答，请稍后再试。");
        // The message names the host that the redirect pointed to, so the expected text depends on
        // the address the fake service sends.
        QTest::newRow("redirect")
            << FakeService::Mode::RedirectAway
            << QStringLiteral("翻译服务把请求转到了另一个网站（translator.example.invalid），已拒绝。");
    }

    void failuresAreExplained() {
        QFETCH(FakeService::Mode, mode);
        QFETCH(QString, message);
        FakeService service;
        service.mode = mode;
        open(service.baseUrl());
        // Set after open(), because the client belongs to the frame, and before the request
        // starts. It keeps the stalled row short.
        frame->client().setTimeoutMs(300);
        // Old text is put in first, so that the empty target below proves that a failed request
        // clears it. These failures also bring up no glossary, unlike an unreachable service.
        w<QPlainTextEdit>("sMemo2")->setPlainText("old");
        translate("Ich habe einen Hund.");
        // Checked first because first() on an empty list is not allowed.
        QVERIFY(!fx->host.asked.isEmpty());
        QCOMPARE(fx->host.asked.first(), message);
        QCOMPARE(target(), QString());
        QCOMPARE(w<QToolButton>("sSpeedButton4")->text(), QStringLiteral(" 翻  译"));
        QVERIFY(w<QComboBox>("sComboBox1")->isEnabled());
    }

    void busyStateAndCancel() {
        FakeService service;
        service.mode = FakeService::Mode::Stall;
        open(service.baseUrl());
        QSignalSpy seen(&service, &FakeService::requestSeen);
        w<QPlainTextEdit>("sMemo1")->setPlainText("Ja");
        w<QToolButton>("sSpeedButton4")->click();
        // Waiting until the service has seen the request makes sure that the busy state is
        // examined while a request is really under way.
        QVERIFY(seen.wait(5000));
        QCOMPARE(w<QToolButton>("sSpeedButton4")->text(), QStringLiteral("取 消"));
        QVERIFY(!w<QLabel>("BusyLabel")->text().isEmpty());
        QVERIFY(!w<QComboBox>("sComboBox1")->isEnabled());
        w<QToolButton>("sSpeedButton4")->click(); // cancels
        // No event loop runs between the click and these checks, so cancelling has to free the
        // client and restore the caption before click() returns. The learner's own cancel brings
        // up no message.
        QVERIFY(!frame->client().busy());
        QCOMPARE(w<QToolButton>("sSpeedButton4")->text(), QStringLiteral(" 翻  译"));
        QVERIFY(fx->host.asked.isEmpty());
    }

    void closingMidRequestIsSafe() {
        FakeService service;
        service.mode = FakeService::Mode::Trickle;
        open(service.baseUrl());
        QSignalSpy seen(&service, &FakeService::requestSeen);
        // Connected before the click; the wait on it further down shows that closing the frame
        // also drops the connection to the service.
        QSignalSpy closed(&service, &FakeService::connectionClosed);
        w<QPlainTextEdit>("sMemo1")->setPlainText("Ja");
        w<QToolButton>("sSpeedButton4")->click();
        QVERIFY(seen.wait(5000));
        frame->closeDown();
        // Deletes the frame while the service is still alive; cleanup() then finds null and does
        // not call closeDown() a second time.
        frame.reset();
        QVERIFY(closed.wait(5000));
        QVERIFY(fx->host.asked.isEmpty());
    }

    void offlineGlossaryWithoutAService() {
        open({});
        QSignalSpy shown(frame.get(), &TReadTranFrame::translationShown);
        w<QPlainTextEdit>("sMemo1")->setPlainText(QStringLiteral("Ich habe einen Hund."));
        w<QToolButton>("sSpeedButton4")->click();
        QVERIFY(shown.wait(5000));
        const QStringList lines = target().split('\n');
        QCOMPARE(lines.first(), translate::Glossary::Heading());
        // The fixture lists "haben (hat) – hatte – hat gehabt" but not "habe", so the glossary has
        // to trace this form to its headword. The arrow appears because the word in the text
        // differs from the entry.
        QVERIFY(target().contains(QStringLiteral("habe → haben　[动] 有")));
        // The entry is stored with its article, as "der Hund", and must still be found from the
        // bare noun.
        QVERIFY(target().contains(QStringLiteral("Hund → der Hund　[名] 狗")));
        QVERIFY(fx->host.asked.isEmpty()); // nothing to warn about: no address is set
    }

    void offlineGlossaryWhenTheServiceIsUnreachable() {
        // Finds a port with no listener: port 0 lets the system pick a free one, and the probe
        // closes at the end of its block, so a later connection is refused instead of timing out.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        open(QStringLiteral("http://127.0.0.1:%1").arg(port));
        QSignalSpy shown(frame.get(), &TReadTranFrame::translationShown);
        const auto r = translate(QStringLiteral("Ich habe einen Hund."));
        QCOMPARE(int(r.outcome), int(translate::TranslateClient::Outcome::NetworkError));
        // The glossary may appear during translate() or after it. wait() alone would miss the
        // first case, since it needs a new signal.
        QVERIFY(shown.count() == 1 || shown.wait(5000));
        QVERIFY(target().startsWith(translate::Glossary::Heading()));
        QVERIFY(target().contains(QStringLiteral("无法连接翻译服务")));
        // "Ich" and the entry "ich" differ in case alone, so the line has no arrow.
        QVERIFY(target().contains(QStringLiteral("Ich　[代] 我")));
    }

    void connectionWarningOncePerOpening() {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        const QString dead = QStringLiteral("http://127.0.0.1:%1").arg(port);
        open(dead, dead + "/check");
        // Connecting after open() is early enough, because the check starts from a timer and needs
        // the event loop, which first runs in the wait below.
        QSignalSpy checked(&frame->client(), &translate::TranslateClient::checked);
        QVERIFY(checked.wait(5000)); // Timer1 after a second
        QCOMPARE(fx->host.asked, QStringList{QStringLiteral("无法连接至因特网，无法使用在线翻译功能！")});
        // A translation while offline checks again shortly, without a second warning.
        translate(QStringLiteral("Hund"));
        // The second check may already have ended inside translate(), so the count is looked at
        // before waiting.
        QVERIFY(checked.count() == 2 || checked.wait(5000));
        // Neither the failed translation nor the second check may add a message to the first
        // warning.
        QCOMPARE(fx->host.asked.size(), 1);
    }

    void swapKeepsTheTexts() {
        open({});
        // Traditional Chinese is not the first entry of the target list, so the swap must carry
        // over the actual choice; falling back to the first Chinese entry would fail here.
        w<QComboBox>("sComboBox2")->setCurrentIndex(1); // 汉语（繁体）
        w<QPlainTextEdit>("sMemo1")->setPlainText("Hund");
        w<QPlainTextEdit>("sMemo2")->setPlainText(QStringLiteral("狗"));
        w<QToolButton>("sSpeedButton1")->click();
        QCOMPARE(w<QComboBox>("sComboBox1")->currentText(), QStringLiteral("汉语（繁体）"));
        QCOMPARE(w<QComboBox>("sComboBox2")->currentText(), QStringLiteral("德语"));
        QCOMPARE(w<QPlainTextEdit>("sMemo1")->property("textFont").toString(), QStringLiteral("Chinese"));
        QCOMPARE(w<QPlainTextEdit>("sMemo2")->property("textFont").toString(), QStringLiteral("German"));
        QCOMPARE(w<QPlainTextEdit>("sMemo1")->toPlainText(), QStringLiteral("Hund"));
        QCOMPARE(target(), QStringLiteral("狗"));
    }

    void mouseMarksTheMemoAndRecordsTheSelection() {
        open({});
        QPlainTextEdit* lower = w<QPlainTextEdit>("sMemo2");
        lower->setPlainText(QStringLiteral("Guten Morgen, Anna"));
        // The events go to the viewport because that is the widget of a QPlainTextEdit that
        // receives the mouse.
        QTest::mousePress(lower->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(lower->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(w<QRadioButton>("sRadioButton2")->isChecked());
        w<QCheckBox>("sCheckBox1")->setChecked(true);
        QTextCursor c = lower->textCursor();
        c.setPosition(0);
        // Positions 0 to 13 cover "Guten Morgen,": five letters, a blank, six letters and the
        // comma.
        c.setPosition(13, QTextCursor::KeepAnchor);
        lower->setTextCursor(c);
        // Just a release is sent, since a press would clear the selection made above. The
        // comparison is retried because the selection may be picked up a little later, from the
        // event loop.
        QTest::mouseRelease(lower->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(frame->selection(), QStringLiteral("Guten Morgen,"));
        QTest::mousePress(w<QPlainTextEdit>("sMemo1")->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(w<QRadioButton>("sRadioButton1")->isChecked());
    }

    void loadsATextFile() {
        open({});
        const QString path = out.filePath("text.TXT");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Ich habe einen Hund.\nEr heißt Bello.\n");
        // Closing flushes QFile's buffer; without it the module could read an incomplete file.
        f.close();
        w<QPlainTextEdit>("sMemo1")->setPlainText("old");
        // TranslateHost::ask hands this path back as the chosen file. With openFile empty, as
        // further down, it answers Cancel instead.
        fx->host.openFile = path;
        w<QToolButton>("sSpeedButton5")->click();
        QCOMPARE(w<QPlainTextEdit>("sMemo1")->toPlainText(),
                 QStringLiteral("Ich habe einen Hund.\nEr heißt Bello.\n"));
        // Cancelled: the source memo stays cleared.
        fx->host.openFile.clear();
        w<QToolButton>("sSpeedButton5")->click();
        QCOMPARE(w<QPlainTextEdit>("sMemo1")->toPlainText(), QString());
    }

    void readsAloudAndStops() {
        open({});
        SoundPlay& player = fx->services->player();
        w<QPlainTextEdit>("sMemo1")->setPlainText(
            QStringLiteral("Guten Morgen. Ich habe einen Hund. Er heißt Bello und spielt gern im Garten."));
        QSignalSpy started(&frame->reader(), &translate::ReadAloud::soundStarted);
        QSignalSpy finished(frame.get(), &TReadTranFrame::readingFinished);
        w<QToolButton>("sSpeedButton6")->click();
        // Both buttons must change within the click itself, before any sound has been made.
        QVERIFY(!w<QToolButton>("sSpeedButton6")->isEnabled());
        QVERIFY(w<QToolButton>("sSpeedButton7")->isEnabled());
        QVERIFY(started.wait(10000));
        // PlayerState is 1 while the slot plays and 0 once it is stopped.
        QCOMPARE(player.PlayerState(translate::ReadAloud::Slot), 1);
        w<QToolButton>("sSpeedButton7")->click();
        QCOMPARE(player.PlayerState(translate::ReadAloud::Slot), 0); // silent at once
        QCOMPARE(finished.count(), 1);
        // The first argument of readingFinished is false for a reading that was stopped and true
        // for one that reached its end; the second is the path of the MP3.
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY(w<QToolButton>("sSpeedButton6")->isEnabled());
        QVERIFY(!fx->context->autoPlayRunning());
    }

    void readsChineseWithTheMandarinVoice() {
        open({});
        w<QComboBox>("sComboBox1")->setCurrentIndex(1);
        // Both characters are in the small HanziPinyin.dat that the fixture writes, as ni3 and
        // hao3, so the voice has a reading for each.
        w<QPlainTextEdit>("sMemo1")->setPlainText(QStringLiteral("你好"));
        QSignalSpy finished(frame.get(), &TReadTranFrame::readingFinished);
        QSignalSpy started(&frame->reader(), &translate::ReadAloud::soundStarted);
        w<QToolButton>("sSpeedButton6")->click();
        QVERIFY(started.wait(10000));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        QVERIFY(fx->host.asked.isEmpty());
    }

    void readingIsWrittenAsMp3() {
        open({});
        w<QCheckBox>("sCheckBox2")->click();
        w<QPlainTextEdit>("sMemo1")->setPlainText(QStringLiteral("Ja. Nein."));
        QSignalSpy finished(frame.get(), &TReadTranFrame::readingFinished);
        w<QToolButton>("sSpeedButton6")->click();
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        const QString mp3 = finished.first().at(1).toString();
        // The file is named after the text, without its final full stop: "Ja. Nein." gives "Ja.
        // Nein.mp3" and not "Ja. Nein..mp3".
        QCOMPARE(mp3, out.filePath("mp3") + "/Ja. Nein.mp3");
        AudioFile reader;
        QVERIFY(reader.ReaderOpen(mp3, AudioFile::Mp3));
        QVERIFY(reader.ReaderDuration() > 300);
        // No ".part" file may remain beside the MP3 once the reading has finished.
        QVERIFY(!QFileInfo::exists(mp3 + ".part"));
        QVERIFY(fx->host.status.contains(QStringLiteral("Ja. Nein.mp3")));
        // The next reading of the same words keeps the first file.
        finished.clear();
        w<QToolButton>("sSpeedButton6")->click();
        QVERIFY(finished.wait(15000));
        // clear() emptied the spy, so first() is now the second reading. Its name is taken
        // already, so " (2)" goes before the extension.
        QCOMPARE(finished.first().at(1).toString(), out.filePath("mp3") + "/Ja. Nein (2).mp3");
    }

    // With VK_SCREENSHOT_DIR set: the module with a German paragraph and the fake
    // service's translation, and with the offline glossary.
    void screenshots() {
        const QString folder = qEnvironmentVariable("VK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("VK_SCREENSHOT_DIR not set");
        const QString paragraph = QStringLiteral("Ich habe einen Hund. Er heißt Bello und ist drei Jahre "
                                                 "alt. Jeden Morgen gehen wir zusammen in den "
                                                 "Park, und am Abend spielt er gern im Garten.");
        FakeService service;
        service.answer =
            QStringLiteral("我有一只狗。它叫贝洛，三岁了。每天早上我们一起去公园，晚上它喜欢在花园里玩。");
        open(service.baseUrl());
        frame->resize(1000, 640);
        translate(paragraph);
        QCOMPARE(target(), service.answer);
        QVERIFY(frame->grab().save(folder + "/read-translation.png"));
        // Called by hand because open() replaces fx before it replaces frame; without this the old
        // frame would outlive the services and host it was built on.
        cleanup();
        open({});
        // The second open() made a new frame at 900 by 620, so the size for the picture has to be
        // set again.
        frame->resize(1000, 640);
        w<QCheckBox>("sCheckBox2")->click();
        QSignalSpy shown(frame.get(), &TReadTranFrame::translationShown);
        w<QPlainTextEdit>("sMemo1")->setPlainText(QStringLiteral("Ich habe einen Hund. Er ist mein Freund."));
        w<QToolButton>("sSpeedButton4")->click();
        QVERIFY(shown.wait(5000));
        QVERIFY(frame->grab().save(folder + "/read-translation-glossary.png"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReadTranFrame)
#include "test_read_tran_frame.moc"
