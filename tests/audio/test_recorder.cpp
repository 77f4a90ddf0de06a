// The recorder on SDL's disk driver: a prepared file is the microphone.
#include "common/DiskDevice.h"
#include "support/AudioTestSupport.h"

#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace audiotest;

// Records a known stereo tone from a file standing in for the microphone and compares the captured
// samples with it, then checks levels, self-stops, open failure, playback and the spectrum. QtTest
// runs the slots in declaration order on one shared player and recorder, so a level or length cap
// that a test changes stays in force for the next one unless it is put back. Most tests go through
// recordFor(), which starts, waits for enough input, halts and waits for the finalisation signal,
// after which lastRecording() holds the samples. The results arrive as signals, so the event loop
// has to run between a call and the check of its outcome.
class TestRecorder : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_out, m_in;
    std::vector<float> m_input; // what the microphone hears (then silence)
    // Both objects are created with this test as their parent, so Qt deletes them and no cleanup
    // slot is needed.
    SoundPlay* m_player = nullptr;
    SoundRecorder* m_rec = nullptr;

    // Records until at least `ms` are in, then halts; true when finalised with 0.
    bool recordFor(int ms, int level = SoundRecorder::UnityLevel) {
        m_rec->RecorderSetLevel(0, 0, level);
        // The spies are attached before the start so that no early signal is missed.
        QSignalSpy fin(m_rec, &SoundRecorder::recordingFinalizationDone);
        QSignalSpy dur(m_rec, &SoundRecorder::recordingDuration);
        if (m_rec->RecorderStart(0, 0) != 0)
            return false;
        if (!m_rec->isRecording())
            return false;
        // One 30 s deadline covers the whole wait, however many duration signals arrive. Each
        // wait() returns on the next signal, and the last reported duration decides whether to go
        // on.
        QDeadlineTimer limit(30000);
        while ((dur.isEmpty() || dur.last().at(0).toInt() < ms) && !limit.hasExpired())
            dur.wait(int(std::max<qint64>(1, limit.remainingTime())));
        if (limit.hasExpired())
            return false;
        m_rec->RecorderHalt();
        // wait() only counts a signal that arrives while it runs, so this relies on the
        // finalisation being delivered after RecorderHalt() has returned. More than one
        // finalisation also counts as failure.
        if (!fin.wait(5000) || fin.count() != 1)
            return false;
        return fin.at(0).at(0).toInt() == 0;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_out = m_dir.filePath("out.raw");
        m_in = m_dir.filePath("in.raw");
        // 1.2 s of a 1 kHz tone at 0.4, slightly different on the right.
        const int frames = 52920;
        // Samples are interleaved, left at even and right at odd indices: 1.2 s * 44100 = 52920
        // frames, hence 105840 floats. With the right channel at half the left, swapped or merged
        // channels would not compare equal.
        m_input.resize(size_t(frames) * 2);
        for (int i = 0; i < frames; ++i) {
            m_input[size_t(2 * i)] = float(0.4 * std::sin(2 * M_PI * 1000.0 * i / 44100));
            m_input[size_t(2 * i + 1)] = m_input[size_t(2 * i)] * 0.5f;
        }
        QVERIFY(WriteFloats(m_in, m_input));
        // The input file is written and the disk driver selected before the player and recorder
        // are initialised, because the microphone is that file.
        SetupEnvironment("disk", m_out, m_in, 2);
        m_player = new SoundPlay(this);
        QVERIFY(m_player->PlayerInit(3));
        m_rec = new SoundRecorder(this);
        QVERIFY(m_rec->RecorderInit());
    }

    void devicesAndSources() {
        QVERIFY(m_rec->RecorderDeviceCount() >= 1);
        for (int d = 0; d < m_rec->RecorderDeviceCount(); ++d) {
            QVERIFY(!m_rec->RecorderDeviceName(d).isEmpty());
            QVERIFY(m_rec->RecorderChannelCount(d) >= 1);
            QCOMPARE(m_rec->RecorderChannelName(d, 0), QString("默认"));
            QCOMPARE(m_rec->RecorderCurrentChannel(d), 0);
            QCOMPARE(m_rec->RecorderLevelUnavailable(d, 0), 0);
        }
        QCOMPARE(m_rec->RecorderSelectDevice(0), 0);
        // Valid indices run from 0 to count - 1. The count itself and -1 are refused with a
        // non-zero result, and the earlier selection of device 0 stays.
        QVERIFY(m_rec->RecorderSelectDevice(m_rec->RecorderDeviceCount()) != 0);
        QVERIFY(m_rec->RecorderSelectDevice(-1) != 0);
        QCOMPARE(m_rec->RecorderSelectedDevice(), 0);
        m_rec->RecorderSetLevel(0, 0, 70);
        QCOMPARE(m_rec->RecorderLevel(0, 0), 70);
        // A level above the range is clamped to 100 rather than refused.
        m_rec->RecorderSetLevel(0, 0, 180);
        QCOMPARE(m_rec->RecorderLevel(0, 0), 100);
    }

    void recordingComesBackThroughThePlayer() {
        // 1500 ms is longer than the 1.2 s tone, so the recording holds the whole tone and then
        // some silence.
        QVERIFY(recordFor(1500));
        const QVector<float> rec = m_rec->lastRecording();
        QVERIFY(size_t(rec.size()) >= m_input.size());
        // The microphone's samples, unchanged, then its silence.
        QVERIFY(std::equal(m_input.begin(), m_input.end(), rec.begin()));
        for (qsizetype i = qsizetype(m_input.size()); i < rec.size(); ++i)
            QCOMPARE(rec[i], 0.f);

        QVERIFY(m_player->PlayerLoadRecording(2, *m_rec));
        QCOMPARE(m_player->PlayerDurationMs(2), m_rec->recordedMs());
        // The output file already holds what the device wrote earlier. Its size now marks where to
        // start reading, so only audio from this playback is searched.
        const qint64 mark = QFileInfo(m_out).size();
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        m_player->PlayerPlay(2);
        QVERIFY(done.wait(20000));
        QVERIFY(disktest::WaitForDeviceBuffers(m_out)); // the buffer that ended the sound
        QFile f(m_out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        f.seek(mark);
        const QByteArray b = f.readAll();
        std::vector<float> out(size_t(b.size()) / sizeof(float));
        std::memcpy(out.data(), b.constData(), out.size() * sizeof(float));
        // The tone is searched for in the output rather than expected right at the mark, since the
        // device may write other buffers before the sound begins.
        QVERIFY(FindExact(out, m_input, 1) >= 0);
    }

    // The level lowers or raises the input (the tone peaks at 0.4); what goes past full scale is clipped.
    void levelScalesTheInput_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("gain");
        // The rows fit a gain of level / 50 up to 50 and 10^((level - 50) / 50) above it: 25 gives
        // 0.5, 65 gives 10^0.3 = 1.9953. With the 0.4 peak, 65 reaches about 0.8, while 75 would
        // reach 1.26 and is clipped to 1.
        QTest::newRow("off") << 0 << 0.0;
        QTest::newRow("half") << 25 << 0.5;
        QTest::newRow("as captured") << 50 << 1.0;
        QTest::newRow("about twice, not clipped") << 65 << 1.9953;
        QTest::newRow("about three times, clipped") << 75 << 3.1623;
        QTest::newRow("ten times, clipped") << 100 << 10.0;
    }
    void levelScalesTheInput() {
        QFETCH(int, level);
        QFETCH(double, gain);
        QVERIFY(std::abs(SoundRecorder::LevelGain(level) - gain) < 1e-3);
        QVERIFY(recordFor(500, level));
        // Back to unity before any further check can return early: recorderStopsByItself() starts
        // the recorder without setting a level and expects the samples unchanged.
        m_rec->RecorderSetLevel(0, 0, SoundRecorder::UnityLevel);
        const QVector<float> rec = m_rec->lastRecording();
        QVERIFY(rec.size() > 2000);
        const float g = SoundRecorder::LevelGain(level);
        float loudest = 0.f;
        // 2000 samples are 1000 stereo frames, about 23 periods of the tone, enough for a sample
        // to fall close to the peak.
        for (int i = 0; i < 2000; ++i) {
            QCOMPARE(rec[i], std::clamp(m_input[size_t(i)] * g, -1.f, 1.f));
            loudest = std::max(loudest, std::abs(rec[i]));
        }
        // Level 0 must give exact silence; the other levels may miss the expected peak by 0.01, as
        // samples need not hit the crest of the sine.
        QVERIFY(level == 0 ? loudest == 0.f : std::abs(loudest - std::min(1.f, 0.4f * g)) < 0.01f);
    }

    // The recorder ends a recording itself at its length cap and when its input
    // goes away; listeners hear why, after it stopped and before the finalisation.
    void recorderStopsByItself_data() {
        QTest::addColumn<bool>("unplug");
        QTest::newRow("length cap") << false;
        QTest::newRow("input gone") << true;
    }
    void recorderStopsByItself() {
        QFETCH(bool, unplug);
        if (!unplug)
            m_rec->setLengthCapMs(500);
        QSignalSpy fin(m_rec, &SoundRecorder::recordingFinalizationDone);
        QSignalSpy dur(m_rec, &SoundRecorder::recordingDuration);
        QSignalSpy stopped(m_rec, &SoundRecorder::recordingStoppedByItself);
        // Both start with values that fail the checks below, so a handler that never ran cannot
        // pass.
        int finishedBefore = -1;
        bool recordingThen = true;
        connect(m_rec, &SoundRecorder::recordingStoppedByItself, this, [&] {
            finishedBefore = int(fin.count());
            recordingThen = m_rec->isRecording();
        });
        QCOMPARE(m_rec->RecorderStart(0, 0), int(SoundRecorder::StartOk));
        if (unplug) {
            // At least 300 ms must be in before the loss, which gives the later size check its
            // lower bound of 13230 frames, or 26460 samples.
            QTRY_VERIFY_WITH_TIMEOUT(!dur.isEmpty() && dur.last().at(0).toInt() >= 300, 30000);
            m_rec->simulateDeviceLoss();
        }
        QVERIFY(stopped.wait(30000));
        // The lambda captures locals by reference, so it must not stay connected once this
        // function returns.
        disconnect(m_rec, &SoundRecorder::recordingStoppedByItself, this, nullptr);
        // The full cap is restored ahead of the comparisons, since a failing one returns at once
        // and would leave later recordings cut at 500 ms.
        m_rec->setLengthCapMs(SoundRecorder::MaxSeconds * 1000);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(stopped.at(0).at(0).toInt(),
                 int(unplug ? SoundRecorder::StoppedDeviceLost : SoundRecorder::StoppedLengthCap));
        QVERIFY(!recordingThen);
        QCOMPARE(finishedBefore, 0);
        QVERIFY(fin.wait(5000));
        QCOMPARE(fin.at(0).at(0).toInt(), 0);
        // What came in is kept: at the cap, exactly the cap's length of the microphone.
        const QVector<float> rec = m_rec->lastRecording();
        if (unplug) {
            QVERIFY(rec.size() >= 300 * 44100 / 1000 * 2);
        } else {
            // 500 ms * 44100 / 1000 = 22050 frames of two samples. That is shorter than the tone,
            // so all of it can be compared with the input.
            QCOMPARE(rec.size(), 22050 * 2);
            QVERIFY(std::equal(rec.begin(), rec.end(), m_input.begin()));
        }
    }

    void aHaltByTheLearnerIsNoStopByItself() {
        QSignalSpy stopped(m_rec, &SoundRecorder::recordingStoppedByItself);
        QVERIFY(recordFor(200)); // returns after the finalisation, which a self-stop would precede
        QCOMPARE(stopped.count(), 0);
    }

    void inputThatWillNotOpenFailsClearly() {
        // The disk driver's microphone is its input file: without it the device cannot open.
        QVERIFY(QFile::rename(m_in, m_in + ".away"));
        QSignalSpy fin(m_rec, &SoundRecorder::recordingFinalizationDone);
        const int result = m_rec->RecorderStart(0, 0);
        // The file is put back before the result is checked; a failed check returns early and
        // would leave the following tests without a microphone.
        QVERIFY(QFile::rename(m_in + ".away", m_in));
        QCOMPARE(result, int(SoundRecorder::StartOpenFailed));
        QCOMPARE(SoundRecorder::StartFailureText(result), QString("无法打开录音设备"));
        QVERIFY(!m_rec->isRecording());
        // A start that fails still sends a finalisation, with a non-zero code, so listeners
        // waiting for the end are not left hanging.
        QVERIFY(fin.wait(5000));
        QVERIFY(fin.at(0).at(0).toInt() != 0);
    }

    void playbackReportsOnceAndDiscardReleases() {
        QVERIFY(recordFor(300));
        QSignalSpy back(m_rec, &SoundRecorder::playbackDone);
        m_rec->RecorderPlayback();
        QVERIFY(m_rec->isPlayingBack());
        QVERIFY(back.wait(20000));
        // Lets the device run on for a few buffers, time in which a second, unwanted done signal
        // would show up.
        QVERIFY(disktest::WaitForDeviceBuffers(m_out, 4));
        QCOMPARE(back.count(), 1);

        // Stopped by a halt: still one done.
        m_rec->RecorderPlayback();
        m_rec->RecorderHalt();
        QTRY_COMPARE_WITH_TIMEOUT(back.count(), 2, 5000);
        // the device has played on past the recording's length: no late done
        QVERIFY(disktest::WaitForDeviceBuffers(m_out, disktest::BuffersFor(m_rec->recordedMs() + 100)));
        QCOMPARE(back.count(), 2);

        m_rec->RecorderDiscard();
        QVERIFY(m_rec->lastRecording().isEmpty());
        // Nothing to play back: done at once.
        m_rec->RecorderPlayback();
        // An empty recording still reports done, so a caller can wait for the signal without first
        // checking for content.
        QTRY_COMPARE_WITH_TIMEOUT(back.count(), 3, 5000);
        QVERIFY(!m_player->PlayerLoadRecording(2, *m_rec));
    }

    void resetKeepsARunningRecordingAndSpectrumShowsTheTone() {
        // Level 100 amplifies tenfold, so the tone is clipped at full scale and stands out clearly
        // in the spectrum.
        m_rec->RecorderSetLevel(0, 0, 100);
        QCOMPARE(m_rec->RecorderStart(0, 0), 0);
        m_rec->RecorderReset();
        QVERIFY(m_rec->isRecording());
        // While the tone is heard the loudest band is the one holding 1 kHz.
        bool seen = false;
        // The tone lasts only 1.2 s, so the spectrum is polled while recording until one reading
        // matches. Readings taken before the tone arrives, or after it, just lead to another
        // round.
        for (int i = 0; i < 200 && !seen && m_rec->isRecording(); ++i) {
            const QVector<float> s = m_rec->spectrum();
            QCOMPARE(s.size(), int(SoundRecorder::SpectrumBands));
            const int top = int(std::max_element(s.begin(), s.end()) - s.begin());
            // Band edges are spaced logarithmically from 60 Hz to 16 kHz. 1 kHz lies at ln(1000 /
            // 60) / ln(16000 / 60), about 0.504 of the way up, so the loudest band should be just
            // past the middle. The 5 % slack accepts a neighbour when the tone is near an edge.
            const double lo = 60.0 * std::pow(16000.0 / 60.0, double(top) / s.size());
            const double hi = 60.0 * std::pow(16000.0 / 60.0, double(top + 1) / s.size());
            seen = s[top] > 0.5f && lo <= 1000.0 * 1.05 && hi >= 1000.0 / 1.05;
            QSignalSpy more(m_rec, &SoundRecorder::recordingDuration);
            more.wait(1000); // more input came in
        }
        // Discarding also ends a running recording. It comes before the check of seen, so the
        // recorder is stopped even if the tone was not found.
        m_rec->RecorderDiscard();
        QVERIFY(!m_rec->isRecording());
        QVERIFY(seen);
        // Not recording: the spectrum is flat.
        const QVector<float> s = m_rec->spectrum();
        QVERIFY(std::all_of(s.begin(), s.end(), [](float v) { return v == 0.f; }));
    }
};

QTEST_MAIN(TestRecorder)
#include "test_recorder.moc"
