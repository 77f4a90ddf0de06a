// Automatic reading as heard: SDL's disk driver records what the player sends
// to the device (at about real pace), and the sounds and pauses are read back
// from those samples: their order by pitch and the silence between them.
#include <QtTest>

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>

#include "audio/SoundRecorder.h"
#include "common/DiskDevice.h"
#include "common/PlayedAudio.h"
#include "support/FrameHarness.h"
#include "words/WordFrame01.h"

using namespace wordtest;

namespace {
// The nearest of the fixture's pitches (German words 20 Hz apart, Chinese far above).
QString name(double hz) {
    if (std::fabs(hz - WordFixture::chineseHz()) < 100)
        return QStringLiteral("C");
    int best = 0;
    for (int w = 1; w <= 30; ++w)
        if (best == 0 ||
            std::fabs(hz - WordFixture::germanHz(w)) < std::fabs(hz - WordFixture::germanHz(best)))
            best = w;
    return std::fabs(hz - WordFixture::germanHz(best)) < 10 ? QStringLiteral("G%1").arg(best)
                                                            : QStringLiteral("?%1").arg(int(hz));
}
} // namespace

class TestWordAutoplayAudio : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_out;

private slots:
    void initTestCase() {
        m_out = m_dir.filePath(QStringLiteral("played.raw"));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_out));
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(m_dir.filePath(QStringLiteral("in.raw"))));
        // 512-frame buffers are 11.6 ms of sound: an 11 ms wait keeps the device near real pace
        qputenv("SDL_DISKAUDIODELAY", "11");
        SetupEnvironment();
    }

    void countsAndPausesAsHeard() {
        FrameHarness<TWordFrame01> h(QStringLiteral("WordSteno"));
        QVERIFY(h.open(QStringLiteral("L2"), 0.25)); // JGTime 1 s -> 250 ms
        QVERIFY(h.fx.player->hasDevice());
        QTRY_VERIFY_WITH_TIMEOUT(!h.dones.isEmpty(), 5000); // the browse voicing has ended
        QVERIFY(disktest::WaitForDeviceBuffers(m_out));
        h.w<QSpinBox>("sSpinEdit1")->setValue(2);
        h.w<QSpinBox>("sSpinEdit2")->setValue(1);
        h.w<QSpinBox>("sSpinEdit3")->setValue(1);
        h.w<QCheckBox>("sCheckBox1")->setChecked(true);
        h.w<QCheckBox>("sCheckBox3")->setChecked(false);
        h.fx.settings->WriteBool(h.section, QStringLiteral("LoopSpeak"), false);
        const qint64 before = QFileInfo(m_out).size();
        h.click("sBitBtn1");
        QVERIFY(QTest::qWaitFor([&] { return !h.fx.ctx().autoPlayRunning(); }, 20000));
        QVERIFY(disktest::WaitForDeviceBuffers(m_out)); // the last sound's end is in the file
        const std::vector<Segment> segs = Segments(ReadPlayed(m_out, before));
        QStringList order;
        for (const Segment& s : segs)
            order << name(s.hz);
        QCOMPARE(order, QStringList({"G1", "G1", "C", "G2", "G2", "C"}));
        // every silence between two sounds lasts the pause (250 ms) at least
        for (size_t i = 1; i < segs.size(); ++i) {
            const double gapMs = GapMs(segs[i - 1], segs[i]);
            QVERIFY2(gapMs >= 250.0 * 0.85,
                     qPrintable(QStringLiteral("gap %1 ms after sound %2").arg(gapMs).arg(i)));
        }
    }

    // A recording that ends by itself (the input went away, or the length cap was
    // reached) puts the record button back to "录 音"; a start that fails says so.
    void recordingEndedByItselfResetsTheButton() {
        const QString input = m_dir.filePath(QStringLiteral("in.raw"));
        QFile::remove(input);
        FrameHarness<TWordFrame01> h(QStringLiteral("WordSteno"));
        QVERIFY(h.open(QStringLiteral("L3")));
        QVERIFY(h.clickMode(2));
        auto* record = h.w<QToolButton>("sSpeedButton13");
        h.answers->asked.clear();
        record->click(); // the disk driver's input file is missing: the device does not open
        QCOMPARE(h.answers->asked, QStringList{QStringLiteral("无法打开录音设备")});
        QCOMPARE(record->text(), QStringLiteral("录 音"));

        QFile in(input);
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(QByteArray(44100 * 8 * 4, '\0'));
        in.close();
        record->click();
        QVERIFY(h.fx.recorder->isRecording());
        QCOMPARE(record->text(), QStringLiteral("停 止"));
        QSignalSpy stopped(h.fx.recorder, &SoundRecorder::recordingStoppedByItself);
        h.fx.recorder->simulateDeviceLoss();
        QVERIFY(stopped.wait(5000));
        QCOMPARE(record->text(), QStringLiteral("录 音"));

        h.fx.recorder->setLengthCapMs(200);
        record->click();
        QCOMPARE(record->text(), QStringLiteral("停 止"));
        QVERIFY(stopped.wait(5000));
        QCOMPARE(stopped.last().first().toInt(), int(SoundRecorder::StoppedLengthCap));
        QCOMPARE(record->text(), QStringLiteral("录 音"));
        h.fx.recorder->setLengthCapMs(SoundRecorder::MaxSeconds * 1000);
    }

    void muteKeepsTheRhythmButIsSilent() {
        FrameHarness<TWordFrame01> h(QStringLiteral("WordSteno"));
        QVERIFY(h.open(QStringLiteral("L2"), 0.1));
        QTRY_VERIFY_WITH_TIMEOUT(!h.dones.isEmpty(), 5000); // the browse voicing has ended
        QVERIFY(disktest::WaitForDeviceBuffers(m_out));
        h.w<QSpinBox>("sSpinEdit1")->setValue(1);
        h.w<QSpinBox>("sSpinEdit2")->setValue(1);
        h.w<QCheckBox>("sCheckBox1")->setChecked(true);
        h.w<QCheckBox>("sCheckBox3")->setChecked(true);
        h.fx.settings->WriteBool(h.section, QStringLiteral("LoopSpeak"), false);
        const qint64 before = QFileInfo(m_out).size();
        h.voices.clear();
        h.click("sBitBtn1");
        QVERIFY(QTest::qWaitFor([&] { return !h.fx.ctx().autoPlayRunning(); }, 20000));
        QCOMPARE(h.voices.size(), 4);
        const std::vector<float> played = ReadPlayed(m_out, before);
        QVERIFY(played.size() > 44100 / 10);
        QVERIFY(Segments(played).empty());
    }
};

QTEST_MAIN(TestWordAutoplayAudio)
#include "test_word_autoplay_audio.moc"
