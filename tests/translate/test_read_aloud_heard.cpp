// Reading aloud in the reading-translation module as the learner hears it: the
// output device is SDL's disk driver, so what was played can be read back.
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cstring>
#include <unistd.h>

#include "audio/AudioFile.h"
#include "audio/SoundPlay.h"
#include "common/ModuleOf.h"
#include "core/Settings.h"
#include "support/TranslateFixture.h"
#include "translate/ReadTranFrame.h"
#include "translate/logic/ReadAloud.h"

using namespace translatetest;

namespace {
constexpr qint64 FrameBytes = 2 * sizeof(float); // the device: stereo float at 44.1 kHz
constexpr qint64 Rate = 44100;
} // namespace

class TestReadAloudHeard : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_outFile;
    std::unique_ptr<TranslateFixture> fx;
    std::unique_ptr<TReadTranFrame> frame;

    template <class T> T* w(const char* name) const {
        return frame->findChild<T*>(QString::fromLatin1(name));
    }

    qint64 deviceFrames() const { return QFileInfo(m_outFile).size() / FrameBytes; }
    // The left channel of what the device played from frame `from` on.
    std::vector<float> playedSince(qint64 from) const {
        QFile f(m_outFile);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(from * FrameBytes))
            return {};
        const QByteArray b = f.readAll();
        std::vector<float> left(size_t(b.size() / FrameBytes));
        for (size_t i = 0; i < left.size(); ++i)
            std::memcpy(&left[i], b.constData() + qint64(i) * FrameBytes, sizeof(float));
        return left;
    }
    static qint64 audible(const std::vector<float>& v) {
        return std::count_if(v.begin(), v.end(), [](float s) { return std::abs(s) > 0.01f; });
    }

    void open() {
        fx = std::make_unique<TranslateFixture>();
        QVERIFY(fx->build(QStringLiteral("00112233445566778899aabbccddeeff00112233")));
        fx->services->settings().WriteString("VoiceOut", "OutPath", m_dir.filePath("mp3"));
        frame = MakeFrame<TReadTranFrame>(*fx->context, fx->host);
        frame->resize(900, 620);
        frame->show();
        frame->startModule();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_outFile = m_dir.filePath("out.raw");
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_outFile));
        qputenv("SDL_DISKAUDIODELAY", "4"); // per 512-frame buffer: about three times real time
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }

    void cleanup() {
        if (frame)
            frame->closeDown();
        frame.reset();
        fx.reset();
    }

    // "开 始" is heard; after "停 止" the device is silent within 100 ms of sound.
    void readingIsHeardAndStops() {
        open();
        SoundPlay& player = fx->services->player();
        QVERIFY(player.hasDevice());
        QString text;
        for (int i = 1; i <= 20; ++i)
            text += QStringLiteral("Das ist der Satz Nummer %1 in einer langen Geschichte. ").arg(i);
        w<QPlainTextEdit>("sMemo1")->setPlainText(text);
        QSignalSpy finished(frame.get(), &TReadTranFrame::readingFinished);
        const qint64 mark = deviceFrames();
        w<QToolButton>("sSpeedButton6")->click();
        // A fifth of a second of voice reaches the device.
        QTRY_VERIFY_WITH_TIMEOUT(audible(playedSince(mark)) > Rate / 5, 20000);

        w<QToolButton>("sSpeedButton7")->click();
        const qint64 stopped = deviceFrames();
        QCOMPARE(player.PlayerState(translate::ReadAloud::Slot), 0);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY(w<QToolButton>("sSpeedButton6")->isEnabled());
        // Once the device has played another second, everything after the first
        // 100 ms past the click is silence.
        QTRY_VERIFY_WITH_TIMEOUT(deviceFrames() > stopped + Rate, 20000);
        QCOMPARE(audible(playedSince(stopped + Rate / 10)), qint64(0));
    }

    // Read to the end, the whole reading is heard and the MP3 written alongside
    // holds as much voice as the device played.
    void readingToTheEndIsHeardAndWritten() {
        open();
        w<QCheckBox>("sCheckBox2")->click();
        w<QPlainTextEdit>("sMemo1")->setPlainText(QStringLiteral("Guten Morgen. Ich habe einen Hund."));
        QSignalSpy finished(frame.get(), &TReadTranFrame::readingFinished);
        const qint64 mark = deviceFrames();
        w<QToolButton>("sSpeedButton6")->click();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        const QString mp3 = finished.first().at(1).toString();
        QCOMPARE(mp3, m_dir.filePath("mp3") + "/Guten Morgen. Ich habe einen.mp3");
        const qint64 heard = audible(playedSince(mark));
        QVERIFY2(heard > Rate / 2, qPrintable(QString::number(heard)));
        AudioFile reader;
        QVERIFY(reader.ReaderOpen(mp3, AudioFile::Mp3));
        // The file has the voice and the pauses, the device count only the loud samples.
        QVERIFY2(reader.ReaderDuration() >= heard * 1000 / Rate,
                 qPrintable(QStringLiteral("%1 ms, heard %2").arg(reader.ReaderDuration()).arg(heard)));
    }

    // Stopped with "转换MP3" checked, the file keeps what was made so far.
    void stoppedReadingKeepsItsFile() {
        open();
        w<QCheckBox>("sCheckBox2")->click();
        QString text;
        for (int i = 1; i <= 30; ++i)
            text += QStringLiteral("Heute ist ein schöner Tag, und wir gehen spazieren. ");
        w<QPlainTextEdit>("sMemo1")->setPlainText(text);
        QSignalSpy started(&frame->reader(), &translate::ReadAloud::soundStarted);
        QSignalSpy finished(frame.get(), &TReadTranFrame::readingFinished);
        w<QToolButton>("sSpeedButton6")->click();
        QVERIFY(started.wait(20000));
        w<QToolButton>("sSpeedButton7")->click();
        QCOMPARE(fx->services->player().PlayerState(translate::ReadAloud::Slot), 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(finished.first().at(0).toBool(), false);
        const QString mp3 = finished.first().at(1).toString();
        QVERIFY(!mp3.isEmpty());
        AudioFile reader;
        QVERIFY(reader.ReaderOpen(mp3, AudioFile::Mp3));
        QVERIFY(reader.ReaderDuration() > 0);
        QVERIFY(!QFileInfo::exists(mp3 + ".part"));
        QVERIFY(w<QToolButton>("sSpeedButton6")->isEnabled());
    }
};

QTEST_MAIN(TestReadAloudHeard)
#include "test_read_aloud_heard.moc"
