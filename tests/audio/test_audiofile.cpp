// The reader/writer: MP3 written with the LAME tag decodes to the exact length.
#include "support/AudioTestSupport.h"

#include "audio/AudioFile.h"
#include "audio/Decoder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace audiotest;

// Writes generated tones through AudioFile, reads them back and compares frame counts, and for WAV
// the samples themselves. A writer is given its output format, created, told its input format, fed
// and closed before a reader opens the result. readAllFrames drains a reader for most of the
// tests, and DecodeAudio serves as a second opinion on MP3 length. The files share one temporary
// folder, which goes away with the test object.
class TestAudioFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Counts what the reader really delivers, independent of the length ReaderFrames reports. An
    // empty block ends the loop. A block that stops in the middle of a frame gives -1, which can't
    // equal an expected count.
    static qint64 readAllFrames(AudioFile& r, QVector<qint16>* all = nullptr) {
        qint64 frames = 0;
        while (true) {
            const QVector<qint16> b = r.ReaderRead(r.ReaderSampleRate() * r.ReaderChannels());
            if (b.isEmpty())
                break;
            if (b.size() % r.ReaderChannels() != 0)
                return -1;
            frames += b.size() / r.ReaderChannels();
            if (all)
                *all += b;
        }
        return frames;
    }

private slots:
    void mp3DecodesToTheExactSampleCount_data() {
        QTest::addColumn<int>("inRate");
        QTest::addColumn<int>("inChannels");
        QTest::addColumn<int>("outRate");
        QTest::addColumn<int>("outChannels");
        QTest::addColumn<int>("frames");
        QTest::newRow("44100 stereo") << 44100 << 2 << 44100 << 2 << 44100;
        QTest::newRow("odd length") << 44100 << 2 << 44100 << 2 << 12345;
        QTest::newRow("mono in, stereo out") << 44100 << 1 << 44100 << 2 << 30000;
        QTest::newRow("stereo in, mono out") << 44100 << 2 << 44100 << 1 << 30000;
        QTest::newRow("22050 in") << 22050 << 1 << 44100 << 2 << 22050;
        QTest::newRow("48000 in") << 48000 << 2 << 44100 << 2 << 48001;
        QTest::newRow("16000 in, 22050 out") << 16000 << 1 << 22050 << 1 << 8000;
    }
    void mp3DecodesToTheExactSampleCount() {
        QFETCH(int, inRate);
        QFETCH(int, inChannels);
        QFETCH(int, outRate);
        QFETCH(int, outChannels);
        QFETCH(int, frames);
        // The data rows reuse this name, so WriterCreate must replace the file left by the row
        // before.
        const QString path = m_dir.filePath("w.mp3");
        AudioFile w;
        w.WriterSetOutput(outRate, 128, outChannels);
        QVERIFY(w.WriterCreate(path, AudioFile::Mp3));
        QCOMPARE(w.ConverterError(), 0);
        w.WriterSetInput(inChannels, inRate);
        const QVector<qint16> pcm = Tone(440, double(frames) / inRate, inRate, inChannels);
        // The length went through seconds as a double; this makes sure that no frame was lost or
        // gained by rounding before the codec is tested.
        QCOMPARE(pcm.size(), frames * inChannels);
        // In uneven blocks, as a caller reading files would write them.
        for (int at = 0; at < pcm.size();) {
            // Block lengths vary but stay whole frames. For stereo the first block is 1000 frames
            // (2000 samples) and the second 1446, since 2000 % 777 is 446.
            const int n = std::min<int>(pcm.size() - at, inChannels * (1000 + at % 777));
            QVERIFY(w.WriterWrite(pcm.mid(at, n)));
            at += n;
        }
        QVERIFY(w.WriterClose());
        // Resampled length, rounded up: 48001 frames at 48000 make 44100.92 at 44100, so 44101 are
        // expected. The product is widened first because it comes close to the limit of a 32-bit
        // int.
        const qint64 expected = (qint64(frames) * outRate + inRate - 1) / inRate;

        const QByteArray bytes = ReadAll(path);
        // LAME marks this header "Info" for constant and "Xing" for variable bitrate. It carries
        // the encoder delay and padding a reader has to trim to get the exact length.
        QVERIFY(bytes.contains("Info") || bytes.contains("Xing"));
        QVERIFY(bytes.contains("LAME"));

        AudioFile r;
        QVERIFY(r.ReaderOpen(path, AudioFile::Mp3));
        QCOMPARE(r.ReaderSampleRate(), outRate);
        QCOMPARE(r.ReaderChannels(), outChannels);
        QCOMPARE(r.ReaderFrames(), expected);
        QCOMPARE(r.ReaderDuration(), expected * 1000 / outRate);
        QVector<qint16> all;
        QCOMPARE(readAllFrames(r, &all), expected);
        // The tone is still a tone of the same pitch.
        int crossings = 0;
        // Counts rising zero crossings in the first channel, stepping over the others. One second
        // of 440 Hz gives about 440; the margin of 3 allows for the ends of the tone and coding
        // noise.
        for (qint64 i = 1; i < expected; ++i)
            if (all[(i - 1) * outChannels] < 0 && all[i * outChannels] >= 0)
                ++crossings;
        QVERIFY(std::abs(crossings - 440.0 * expected / outRate) <= 3);
        // And the player's decoder agrees.
        QCOMPARE(qint64(DecodeAudio(bytes).frames()), expected);
    }

    void lameCommandLineFilesKeepTheirLength() {
        // MP3s made elsewhere (here by the lame command line) are read gaplessly too.
        if (QStandardPaths::findExecutable("lame").isEmpty())
            QSKIP("no lame command");
        const QString wav = m_dir.filePath("cli-in.wav"), mp3 = m_dir.filePath("cli-out.mp3");
        AudioFile w;
        w.WriterSetOutput(44100, 0, 2);
        QVERIFY(w.WriterCreate(wav, AudioFile::Wav));
        w.WriterSetInput(2, 44100);
        QVERIFY(w.WriterWrite(Tone(440, 0.77, 44100, 2)));
        QVERIFY(w.WriterClose());
        // QProcess::execute returns a negative value when the program can't start or crashes, so 0
        // also proves that it ran.
        QCOMPARE(QProcess::execute("lame", {"--quiet", "-b", "128", wav, mp3}), 0);
        AudioFile r;
        QVERIFY(r.ReaderOpen(mp3, AudioFile::Mp3));
        QCOMPARE(r.ReaderSampleRate(), 44100);
        // 0.77 s at 44100 is 33957 frames.
        QCOMPARE(r.ReaderFrames(), qint64(33957));
        QCOMPARE(readAllFrames(r), qint64(33957));
        QCOMPARE(qint64(DecodeAudio(ReadAll(mp3)).frames()), qint64(33957));
    }

    void wavRoundTripIsExact() {
        const QString path = m_dir.filePath("w.wav");
        const QVector<qint16> pcm = Tone(300, 0.25, 22050, 1, 0.9);
        AudioFile w;
        w.WriterSetOutput(22050, 0, 1);
        QVERIFY(w.WriterCreate(path, AudioFile::Wav));
        w.WriterSetInput(1, 22050);
        QVERIFY(w.WriterWrite(pcm));
        QVERIFY(w.WriterClose());
        AudioFile r;
        QVERIFY(r.ReaderOpen(path, AudioFile::Wav));
        QCOMPARE(r.ReaderSampleRate(), 22050);
        QCOMPARE(r.ReaderChannels(), 1);
        QCOMPARE(r.ReaderDuration(), qint64(250));
        QVector<qint16> all;
        // A quarter second at 22050 is 5512.5 samples, so the count is taken from pcm and not
        // written out as a number.
        QCOMPARE(readAllFrames(r, &all), qint64(pcm.size()));
        QCOMPARE(all, pcm);
        // Reading on past the end stays empty.
        QVERIFY(r.ReaderRead(100).isEmpty());
    }

    void appendingFilesOfDifferentFormats() {
        // What MP3 making does: several inputs, each with its own format, into one file.
        const QString out = m_dir.filePath("joined.mp3");
        AudioFile w;
        w.WriterSetOutput(44100, 128, 2);
        QVERIFY(w.WriterCreate(out, AudioFile::Mp3));
        struct Part {
            int rate, channels, frames;
        };
        const Part parts[] = {{44100, 2, 44100}, {22050, 1, 11025}, {48000, 2, 24000}, {44100, 1, 4410}};
        qint64 expected = 0;
        for (const Part& p : parts) {
            // The input format changes between writes while the output stays open. No part may
            // lose its resampled tail at the switch: 44100 + 22050 + 22050 + 4410 gives 92610
            // frames.
            w.WriterSetInput(p.channels, p.rate);
            QVERIFY(w.WriterWrite(Tone(440, double(p.frames) / p.rate, p.rate, p.channels)));
            expected += (qint64(p.frames) * 44100 + p.rate - 1) / p.rate;
        }
        QVERIFY(w.WriterClose());
        AudioFile r;
        QVERIFY(r.ReaderOpen(out, AudioFile::Mp3));
        QCOMPARE(r.ReaderFrames(), expected);
        QCOMPARE(readAllFrames(r), expected);
    }

    void inputSetBeforeCreateApplies() {
        const QString out = m_dir.filePath("early.mp3");
        AudioFile w;
        w.WriterSetOutput(44100, 128, 2);
        // WriterCreate must keep this setting. The 11025 mono samples become 22050 frames at
        // 44100; read as 44100 stereo they would give about 5512.
        w.WriterSetInput(1, 22050);
        QVERIFY(w.WriterCreate(out, AudioFile::Mp3));
        QVERIFY(w.WriterWrite(Tone(440, 0.5, 22050, 1)));
        QVERIFY(w.WriterClose());
        AudioFile r;
        QVERIFY(r.ReaderOpen(out, AudioFile::Mp3));
        QCOMPARE(r.ReaderFrames(), qint64(22050));
    }

    void kindFollowsTheContent() {
        // A WAV named .mp3 (and the other way round) is still read.
        const QString wav = m_dir.filePath("really-wav.mp3");
        AudioFile w;
        w.WriterSetOutput(44100, 0, 2);
        QVERIFY(w.WriterCreate(wav, AudioFile::Wav));
        w.WriterSetInput(2, 44100);
        QVERIFY(w.WriterWrite(Tone(440, 0.1, 44100, 2)));
        QVERIFY(w.WriterClose());
        AudioFile r;
        // Mp3 is asked for on purpose: the bytes decide, not the requested kind or the file name.
        QVERIFY(r.ReaderOpen(wav, AudioFile::Mp3));
        QCOMPARE(readAllFrames(r), qint64(4410));
    }

    void errors() {
        // One object goes through all the failures, so a failed open or create must leave it fit
        // for the next call.
        AudioFile f;
        QVERIFY(!f.ReaderOpen(m_dir.filePath("missing.mp3"), AudioFile::Mp3));
        QVERIFY(f.ConverterError() != 0);
        QVERIFY(f.ReaderRead(1000).isEmpty());
        QCOMPARE(f.ReaderDuration(), qint64(0));

        QVERIFY(WriteAll(m_dir.filePath("garbage.mp3"), QByteArray(5000, 'x')));
        QVERIFY(!f.ReaderOpen(m_dir.filePath("garbage.mp3"), AudioFile::Mp3));
        QVERIFY(f.ConverterError() != 0);

        QVERIFY(!f.WriterCreate(m_dir.filePath("no/such/dir/out.mp3"), AudioFile::Mp3));
        QVERIFY(f.ConverterError() != 0);
        // The failed create left no output open, so writing is refused.
        QVERIFY(!f.WriterWrite(Tone(440, 0.1, 44100, 2)));
        QVERIFY(f.WriterClose()); // nothing open: nothing to do

        // A good open clears the error.
        const QString ok = m_dir.filePath("ok.mp3");
        QVERIFY(f.WriterCreate(ok, AudioFile::Mp3));
        QCOMPARE(f.ConverterError(), 0);
        // Closed without a single sample, the MP3 must still open and read as 0 frames.
        QVERIFY(f.WriterClose());
        QVERIFY(f.ReaderOpen(ok, AudioFile::Mp3));
        QCOMPARE(f.ConverterError(), 0);
        QCOMPARE(readAllFrames(f), qint64(0));
    }
};

QTEST_MAIN(TestAudioFile)
#include "test_audiofile.moc"
