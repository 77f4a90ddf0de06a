// The recording pipeline's own signal work: MP3 encoding (with the 2x upsampling of
// espeak's 22.05 kHz speech) keeps the length and the level (a doubling that left the
// new samples empty would halve it), and trimming keeps the speech between short pads.
#include <QDir>
#include <QTemporaryFile>
#include <QtTest>
#include <cmath>

#include "audio/AudioFile.h"
#include "content/Pcm.h"

namespace {

Pcm tone(double hz, double seconds, int rate, int channels, double amplitude) {
    Pcm p;
    p.rate = rate;
    p.channels = channels;
    const int frames = int(seconds * rate);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            p.samples.append(qint16(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate))));
    return p;
}

// Decodes an MP3 image with the audio engine's reader.
Pcm decode(const QByteArray& mp3) {
    Pcm out;
    QTemporaryFile f(QDir::tempPath() + QStringLiteral("/vkXXXXXX.mp3"));
    if (!f.open() || f.write(mp3) != mp3.size())
        return out;
    f.close();
    AudioFile a;
    if (!a.ReaderOpen(f.fileName(), AudioFile::Mp3))
        return out;
    out.rate = a.ReaderSampleRate();
    out.channels = a.ReaderChannels();
    for (;;) {
        const QVector<qint16> block = a.ReaderRead(8192);
        if (block.isEmpty())
            break;
        out.samples += block;
    }
    a.ReaderClose();
    return out;
}

// The amplitude of one frequency in channel 0 over the middle half (Goertzel).
double level(const Pcm& p, double hz) {
    const qint64 frames = p.frames();
    const qint64 from = frames / 4, to = 3 * frames / 4;
    const double w = 2 * M_PI * hz / p.rate, coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (qint64 i = from; i < to; ++i) {
        const double s0 = p.samples[int(i * p.channels)] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / double(to - from);
}

} // namespace

class TestRecordingPipeline : public QObject {
    Q_OBJECT
private slots:
    void mp3KeepsLengthAndLevel_data() {
        QTest::addColumn<int>("inRate");
        QTest::addColumn<int>("inChannels");
        QTest::addColumn<int>("outChannels");
        QTest::addColumn<int>("kbps");
        QTest::newRow("espeak speech, doubled") << 22050 << 1 << 1 << 64;
        QTest::newRow("already 44.1 kHz") << 44100 << 1 << 1 << 64;
        QTest::newRow("stereo to stereo") << 44100 << 2 << 2 << 128;
        QTest::newRow("mono to stereo") << 22050 << 1 << 2 << 128;
        QTest::newRow("another rate (LAME resamples)") << 16000 << 1 << 1 << 64;
    }
    void mp3KeepsLengthAndLevel() {
        QFETCH(int, inRate);
        QFETCH(int, inChannels);
        QFETCH(int, outChannels);
        QFETCH(int, kbps);
        const Pcm in = tone(1000, 1.0, inRate, inChannels, 12000);
        const QByteArray mp3 = EncodeMp3(in, 44100, kbps, outChannels);
        QVERIFY(!mp3.isEmpty());
        QCOMPARE(EncodeMp3(in, 44100, kbps, outChannels), mp3); // deterministic
        const Pcm out = decode(mp3);
        QCOMPARE(out.rate, 44100);
        QCOMPARE(out.channels, outChannels);
        // The LAME tag gives decoders the exact length.
        QVERIFY2(std::abs(out.frames() - 44100) <= 1, qPrintable(QString::number(out.frames())));
        const double l = level(out, 1000);
        QVERIFY2(std::abs(20 * std::log10(l / 12000)) < 1.0, qPrintable(QString::number(l)));
    }

    void trimmingKeepsTheSoundBetweenPads() {
        Pcm in = tone(440, 0.5, 22050, 1, 3000);
        Pcm padded;
        padded.rate = 22050;
        padded.samples.fill(0, 22050); // a second of silence first
        padded.samples += in.samples;
        padded.samples += QVector<qint16>(22050, 0);
        const Pcm out = TrimAndNormalise(padded);
        // 40 ms lead, the tone (and one 10 ms window before it, three after), 120 ms tail.
        const qint64 expected =
            22050 * 40 / 1000 + 22050 / 100 + in.frames() + 3 * 22050 / 100 + 22050 * 120 / 1000;
        QVERIFY2(std::abs(out.frames() - expected) < 22050 / 100,
                 qPrintable(QStringLiteral("%1 frames, about %2 expected").arg(out.frames()).arg(expected)));
        int peak = 0;
        for (qint16 s : out.samples)
            peak = std::max(peak, std::abs(int(s)));
        QVERIFY2(std::abs(peak - 29203) <= 2, qPrintable(QString::number(peak))); // -1 dBFS
    }
};

QTEST_GUILESS_MAIN(TestRecordingPipeline)
#include "test_recording_pipeline.moc"
