// The daily review as heard: SDL's disk driver records what the player sends to the
// device, slower than real time, so a card's recording is still playing when the
// module is left and what comes after can be read back.
#include <QtTest>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>

#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "common/DiskDevice.h"
#include "common/ModuleOf.h"
#include "common/PlayedAudio.h"
#include "common/WordFixture.h"
#include "review/ReviewFrame.h"
#include "support/ReviewAnswers.h"

using namespace wordtest;

namespace {
constexpr qint64 FrameBytes = 2 * sizeof(float); // stereo floats
constexpr qint64 BufferFrames = disktest::DeviceBufferBytes / FrameBytes;
} // namespace

class TestReviewHeard : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_out;

    qint64 deviceFrames() const { return QFileInfo(m_out).size() / FrameBytes; }
    // Samples of the left channel above a whisper from device frame `from` on.
    qint64 audibleSince(qint64 from) const {
        const std::vector<float> v = ReadPlayed(m_out, from * FrameBytes);
        qint64 n = 0;
        for (size_t i = 0; i < v.size(); i += 2)
            n += std::fabs(v[i]) > 0.01f;
        return n;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_out = m_dir.filePath(QStringLiteral("played.raw"));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_out));
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(m_dir.filePath(QStringLiteral("in.raw"))));
        // 40 ms per 11.6 ms buffer: a word's recording lasts long enough to be left midway.
        qputenv("SDL_DISKAUDIODELAY", "40");
        SetupEnvironment();
    }

    // The card's German plays as it shows; leaving the module in the middle of it ends
    // it there: once the device has played on for longer than the recording, nothing
    // past the buffer that was being filled is audible.
    void leavingStopsTheCardsRecording() {
        WordFixture fx;
        QString err;
        QVERIFY2(fx.build(&err), qPrintable(err));
        QVERIFY(fx.player->hasDevice());
        fx.services->reviewReporter().report(
            FixtureAnswer(0, lesson::ReviewDirection::GermanToMeaning, lesson::ReviewOutcome::Wrong));
        auto frame = MakeFrame<TReviewFrame>(fx.ctx(), fx.host());
        frame->resize(1000, 620);
        frame->show();
        const qint64 before = deviceFrames();
        frame->startModule();
        QCOMPARE(frame->currentPage(), int(TReviewFrame::CardPage));
        QTRY_VERIFY_WITH_TIMEOUT(audibleSince(before) > 0, 5000);
        QCOMPARE(fx.player->PlayerState(Voicing::VoiceSlot), 1); // still going

        frame->closeDown();
        const qint64 left = deviceFrames();
        QCOMPARE(fx.player->PlayerState(Voicing::VoiceSlot), 0);
        // The fixture's recordings last 120 ms: 0.3 s of device time is past their end.
        QVERIFY(disktest::WaitForDeviceBuffers(m_out, disktest::BuffersFor(300)));
        QCOMPARE(audibleSince(left + 2 * BufferFrames), qint64(0));
    }
};

QTEST_MAIN(TestReviewHeard)
#include "test_review_heard.moc"
