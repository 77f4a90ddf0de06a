// A sound still being made: what the mixer reads from a feed while a producer
// fills it, and a feed played through the player until it is closed.
#include "support/AudioTestSupport.h"

#include "audio/PcmFeed.h"
#include "audio/Sound.h"
#include "audio/SoundPlay.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

using namespace audiotest;

namespace {

std::vector<int16_t> Ramp(size_t n) {
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = int16_t(int(i % 60000) - 30000);
    return v;
}

// Everything the cursor gives now, read in slices of `slice` frames.
std::vector<float> Drain(SoundCursor& c, size_t slice, bool* ended) {
    std::vector<float> out, buf(slice * 2);
    while (true) {
        const size_t n = c.read(buf.data(), slice, ended);
        out.insert(out.end(), buf.begin(), buf.begin() + std::ptrdiff_t(n * 2));
        if (n < slice || *ended)
            return out;
    }
}

} // namespace

class TestPcmFeed : public QObject {
    Q_OBJECT
    QTemporaryDir m_out;
    QString m_outFile;

private slots:
    void initTestCase() {
        QVERIFY(m_out.isValid());
        m_outFile = m_out.filePath("out.raw");
        SetupEnvironment("disk", m_outFile, {}, 1);
    }

    // The voice's rate is raised to the mixer's by interpolation, across the
    // feed's blocks and however the producer and the mixer cut their pieces.
    void cursorReadsWhatIsMadeAtTheMixersRate_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("slice");
        QTest::newRow("22 050 Hz, odd pieces") << 22050 << 777 << 333;
        QTest::newRow("22 050 Hz, one sample at a time") << 22050 << 1 << 4096;
        QTest::newRow("44 100 Hz, copied") << 44100 << 5000 << 512;
    }
    void cursorReadsWhatIsMadeAtTheMixersRate() {
        QFETCH(int, rate);
        QFETCH(int, chunk);
        QFETCH(int, slice);
        const std::vector<int16_t> in = Ramp(PcmFeed::BlockSamples * 2 + 123);
        auto feed = std::make_shared<PcmFeed>();
        feed->setRate(rate);
        std::unique_ptr<SoundCursor> cursor = PcmFeed::cursor(feed);
        const size_t ratio = size_t(Sound::Rate / rate);

        bool ended = true;
        std::vector<float> got = Drain(*cursor, size_t(slice), &ended);
        QVERIFY(got.empty()); // nothing made yet: silence, not the end
        QVERIFY(!ended);
        for (size_t at = 0; at < in.size(); at += size_t(chunk)) {
            QVERIFY(feed->append(in.data() + at, std::min(size_t(chunk), in.size() - at)));
            const std::vector<float> more = Drain(*cursor, size_t(slice), &ended);
            got.insert(got.end(), more.begin(), more.end());
            QVERIFY(!ended);
        }
        feed->close();
        const std::vector<float> rest = Drain(*cursor, size_t(slice), &ended);
        got.insert(got.end(), rest.begin(), rest.end());
        QVERIFY(ended);

        QCOMPARE(got.size(), in.size() * ratio * 2);
        for (size_t f = 0; f < got.size() / 2; ++f) {
            const size_t i = f / ratio;
            float want = float(in[i] / 32768.0);
            if (f % ratio && i + 1 < in.size())
                want = float((in[i] + in[i + 1]) / 2.0 / 32768.0);
            if (std::abs(got[2 * f] - want) > 1e-6f || got[2 * f + 1] != got[2 * f])
                QFAIL(qPrintable(QStringLiteral("frame %1: %2, wanted %3").arg(f).arg(got[2 * f]).arg(want)));
        }
    }

    // A feed on a slot plays what the producer makes while it makes it, and the
    // slot reports done only once the feed is closed and played out.
    void playsWhileMadeAndEndsWhenClosed() {
        SoundPlay player;
        QVERIFY(player.PlayerInit(3));
        auto feed = std::make_shared<PcmFeed>(44100);
        QSignalSpy done(&player, &SoundPlay::soundPlaybackDone);
        const qint64 mark = QFileInfo(m_outFile).size();
        QVERIFY(player.PlayerLoadFeed(3, feed));
        player.PlayerPlay(3);

        const QVector<qint16> tone = Tone(440, 0.5, 44100, 1);
        std::thread producer(
            [&] { feed->append(reinterpret_cast<const int16_t*>(tone.constData()), size_t(tone.size())); });
        producer.join();
        // The device has written well past the tone's end, and the slot still plays.
        const qint64 past = mark + qint64(tone.size()) * 2 * qint64(sizeof(float)) * 2;
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_outFile).size() > past, 20000);
        QCOMPARE(done.count(), 0);
        QCOMPARE(player.PlayerState(3), 1);

        feed->close();
        QVERIFY(done.wait(10000));
        QCOMPARE(done.count(), 1);
        // Where the device outran the producer it played silence; the rest is the tone, exactly.
        std::vector<float> ref;
        for (const qint16 s : tone)
            if (s != 0)
                ref.insert(ref.end(), 2, float(s / 32768.0));
        const auto heard = [&] {
            const std::vector<float> all = ReadFloats(m_outFile);
            std::vector<float> played;
            for (size_t i = size_t(mark / qint64(sizeof(float))); i + 1 < all.size(); i += 2)
                if (all[i] != 0.f || all[i + 1] != 0.f)
                    played.insert(played.end(), {all[i], all[i + 1]});
            return played;
        };
        // The device writes its last buffer after the mixer said done.
        QTRY_COMPARE_WITH_TIMEOUT(heard().size(), ref.size(), 10000);
        QVERIFY(FindExact(heard(), ref) == 0);
    }
};

QTEST_GUILESS_MAIN(TestPcmFeed)
#include "test_pcm_feed.moc"
