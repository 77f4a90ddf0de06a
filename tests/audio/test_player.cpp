// The player on SDL's disk driver: what reaches the device is checked sample by sample.
#include "common/DiskDevice.h"
#include "support/AudioTestSupport.h"

#include "audio/AudioEngine.h"
#include "audio/AudioFile.h"
#include "audio/Decoder.h"
#include "audio/Sound.h"
#include "audio/SoundPlay.h"
#include "audio/WaveShape.h"
#include "audio/ui/WavePictures.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cmath>

using namespace audiotest;

// Checks what the player sends to the device by letting the disk driver write it to a file. A test
// notes the file's size with mark, plays a slot until soundPlaybackDone, and reads the appended
// frames with sinceMark to compare them with a decode, a length or a pitch. One player, its slots
// and the output file serve all tests, so a test that changes tempo, volume or the streaming limit
// sets it back.
class TestPlayer : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Raw floats, two channels at 44100 frames a second, which grows for as long as the device is
    // open.
    QString m_out;
    SoundPlay* m_player = nullptr;

    // What the device received since the last mark.
    qint64 m_mark = 0;
    // A byte position: the file grows at its end, so its present size is where the next sound will
    // begin or a little before.
    void mark() { m_mark = QFileInfo(m_out).size(); }
    std::vector<float> sinceMark() {
        // the buffer that ended a sound is written after the callback
        if (!disktest::WaitForDeviceBuffers(m_out))
            return {};
        QFile f(m_out);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        f.seek(m_mark);
        const QByteArray b = f.readAll();
        // Dividing by 2 and multiplying again drops a frame that is half written: 4100 bytes are
        // 1025 floats, of which 1024 are kept.
        std::vector<float> v(size_t(b.size()) / sizeof(float) / 2 * 2);
        std::memcpy(v.data(), b.constData(), v.size() * sizeof(float));
        return v;
    }
    // The frames that are not exact silence (a streamed sound may have waited for its decoder).
    static std::vector<float> Voiced(const std::vector<float>& stereo) {
        // A frame stays if either channel is not zero. A tone has zero frames of its own, so both
        // sides of a comparison must go through this.
        std::vector<float> v;
        for (size_t i = 0; i + 1 < stereo.size(); i += 2)
            if (stereo[i] != 0.f || stereo[i + 1] != 0.f) {
                v.push_back(stereo[i]);
                v.push_back(stereo[i + 1]);
            }
        return v;
    }
    // Plays `slot` and waits for its one done.
    bool playToEnd(int slot, int timeoutMs = 20000) {
        QSignalSpy spy(m_player, &SoundPlay::soundPlaybackDone);
        m_player->PlayerPlay(slot);
        // True only for exactly one done that names this slot, so a failed or doubled report shows
        // up in each test that uses it.
        return spy.wait(timeoutMs) && spy.count() == 1 && spy.at(0).at(0).toInt() == slot;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_out = m_dir.filePath("out.raw");
        SetupEnvironment("disk", m_out, m_dir.filePath("in.raw"), 1);
        m_player = new SoundPlay(this);
        QVERIFY(m_player->PlayerInit(3));
        QVERIFY(m_player->hasDevice());
    }

    void mp3ComesOutSampleExactAtTempoZero() {
        const QByteArray mp3 = ToneMp3(440, 0.8, 44100, 2);
        const DecodedAudio ref = DecodeAudio(mp3);
        QCOMPARE(ref.rate, 44100);
        // 0.8 x 44100 = 35280: the encoder's padding at both ends is already cut off, so the
        // reference holds nothing but the tone.
        QCOMPARE(int(ref.frames()), 35280); // the LAME tag gives the exact length
        QVERIFY(m_player->PlayerLoadMemory(3, mp3));
        // At tempo 0 and full volume the samples must pass untouched, which is what allows an
        // exact comparison.
        m_player->PlayerSetVolume(3, 100);
        m_player->PlayerSetTempo(3, 0);
        mark();
        QVERIFY(playToEnd(3));
        const std::vector<float> out = sinceMark();
        const long at = FindExact(out, ref.samples, 1);
        QVERIFY2(at >= 0, "the decoded sound does not appear unchanged in the output");
        // Nothing of it before, only silence after.
        for (size_t i = size_t(at) * 2 + ref.samples.size(); i < out.size(); ++i)
            QCOMPARE(out[i], 0.f);
    }

    // A tempo of t per cent divides the length by 1 + t / 100: -50 gives 1.0 / 0.5 = 2 s. The
    // limits leave room for the stretcher's edges.
    void minusFiftyIsTwiceAsLongAtTheSamePitch() {
        QVERIFY(m_player->PlayerLoadMemory(3, ToneMp3(440, 1.0, 44100, 2)));
        m_player->PlayerSetTempo(3, -50);
        mark();
        QVERIFY(playToEnd(3));
        m_player->PlayerSetTempo(3, 0);
        const std::vector<float> out = sinceMark();
        const double len = double(AudibleFrames(out, 0.05f)) / 44100.0;
        QVERIFY2(len > 1.85 && len < 2.2, qPrintable(QString("length %1 s").arg(len)));
        const size_t start = out.size() / 2 - AudibleFrames(out, 0.05f);
        Q_UNUSED(start);
        // Pitch in the middle of the stretched sound.
        size_t first = 0;
        while (first < out.size() / 2 && std::abs(out[2 * first]) <= 0.05f)
            ++first;
        // One second is measured from 10000 frames in, clear of both edges of the 88200-frame
        // sound. Playing at half speed without keeping the pitch would give 220 Hz.
        const double hz = ZeroCrossingHz(out, first + 10000, 44100, 44100);
        QVERIFY2(std::abs(hz - 440.0) < 440.0 * 0.02, qPrintable(QString("pitch %1 Hz").arg(hz)));
    }

    // Here 1.5 / (1 + 0.5) = 1.0 s, with a tenth either way.
    void plusFiftyIsShorter() {
        QVERIFY(m_player->PlayerLoadMemory(3, ToneMp3(440, 1.5, 44100, 2)));
        m_player->PlayerSetTempo(3, 50);
        mark();
        QVERIFY(playToEnd(3));
        m_player->PlayerSetTempo(3, 0);
        const double len = double(AudibleFrames(sinceMark(), 0.05f)) / 44100.0;
        QVERIFY2(len > 0.9 && len < 1.1, qPrintable(QString("length %1 s").arg(len)));
    }

    // A reading's speed bar changes the sound that plays; the plain setter waits
    // for the next play.
    void tempoNowChangesThePlayingSound_data() {
        QTest::addColumn<float>("from");
        QTest::addColumn<float>("to");
        QTest::addColumn<bool>("now");
        QTest::addColumn<double>("seconds"); // of a 1.5 s tone
        // By the same length rule the new tempo gives 1.5 / 1.5 = 1.0 s, 1.5 / 1 = 1.5 s and 1.5 /
        // 0.75 = 2.0 s; in the last row the sound already playing keeps its 1.5 s.
        QTest::newRow("0 to +50 at once") << 0.f << 50.f << true << 1.0;
        QTest::newRow("-50 to 0 at once") << -50.f << 0.f << true << 1.5;
        QTest::newRow("0 to -25 at once") << 0.f << -25.f << true << 2.0;
        QTest::newRow("0 to +50 for the next play") << 0.f << 50.f << false << 1.5;
    }
    void tempoNowChangesThePlayingSound() {
        QFETCH(float, from);
        QFETCH(float, to);
        QFETCH(bool, now);
        QFETCH(double, seconds);
        QVERIFY(m_player->PlayerLoadMemory(3, ToneMp3(440, 1.5, 44100, 2)));
        m_player->PlayerSetTempo(3, from);
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        mark();
        m_player->PlayerPlay(3);
        // The change follows the start directly, so nearly the whole sound runs at the new tempo;
        // the 8 % below covers what was mixed before it.
        if (now)
            m_player->PlayerSetTempoNow(3, to);
        else
            m_player->PlayerSetTempo(3, to);
        QVERIFY(done.wait(20000));
        m_player->PlayerSetTempo(3, 0);
        const double len = double(AudibleFrames(sinceMark(), 0.05f)) / 44100.0;
        QVERIFY2(std::abs(len - seconds) < seconds * 0.08, qPrintable(QString("length %1 s").arg(len)));
    }

    void volumeZeroIsSilentWithTheSameTiming_data() {
        QTest::addColumn<float>("tempo");
        QTest::newRow("tempo 0") << 0.f;
        QTest::newRow("tempo -30") << -30.f;
    }
    void volumeZeroIsSilentWithTheSameTiming() {
        QFETCH(float, tempo);
        const QByteArray mp3 = ToneMp3(440, 0.5, 44100, 2);
        // Plays the same sound at a given volume and returns the frames the engine counted, or -1
        // when the one done did not come. The volume and tempo are set after the load and before
        // the play.
        auto played = [&](int volume, std::vector<float>* out) -> qint64 {
            m_player->PlayerLoadMemory(2, mp3);
            m_player->PlayerSetVolume(2, volume);
            m_player->PlayerSetTempo(2, tempo);
            mark();
            const bool ok = playToEnd(2);
            *out = sinceMark();
            return ok ? qint64(AudioEngine::instance().playedFrames(2)) : -1;
        };
        std::vector<float> loud, quiet;
        const qint64 fLoud = played(100, &loud);
        const qint64 fQuiet = played(0, &quiet);
        m_player->PlayerSetVolume(2, 100);
        m_player->PlayerSetTempo(2, 0);
        // The silent sound took exactly as long as the heard one.
        QVERIFY(fLoud > 0);
        // At tempo -30 both run to about 22050 / 0.7 = 31500 frames; the exact number is left to
        // the stretcher, but it must not depend on the volume.
        QCOMPARE(fQuiet, fLoud);
        if (tempo == 0.f)
            QCOMPARE(fQuiet, qint64(22050));
        QVERIFY(AudibleFrames(loud, 0.05f) > 20000);
        // Level 0 lets no sample through that is not exactly zero.
        QCOMPARE(AudibleFrames(quiet, 0.0f), size_t(0));
    }

    void twoSlotsAreMixed() {
        const QByteArray mp3 = ToneMp3(300, 0.3, 44100, 2, 0.3);
        const DecodedAudio ref = DecodeAudio(mp3);
        QVERIFY(m_player->PlayerLoadMemory(1, mp3));
        QVERIFY(m_player->PlayerLoadMemory(2, mp3));
        mark();
        QSignalSpy spy(m_player, &SoundPlay::soundPlaybackDone);
        m_player->PlayerPlay(1);
        m_player->PlayerPlay(2);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 20000);
        const std::vector<float> out = sinceMark();
        // The two sum sample by sample (the second may have started a device buffer later).
        bool found = false;
        // Tries 17 start offsets for the second sound, 0 to 8192 frames in steps of 512, as the
        // moment it joins depends on the mixer.
        for (size_t shift = 0; shift <= 8 * 1024 && !found; shift += 512) {
            std::vector<float> sum(ref.samples.size() + shift * 2, 0.f);
            for (size_t i = 0; i < ref.samples.size(); ++i) {
                sum[i] += ref.samples[i];
                sum[i + shift * 2] += ref.samples[i];
            }
            found = FindExact(out, sum, 1) >= 0;
        }
        QVERIFY(found);
    }

    void doneArrivesOncePerPlay_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("streamed");
        // Six ways to end a play, each with the sound whole in memory and with it streamed: 12
        // rows.
        for (bool streamed : {false, true}) {
            const char* suffix = streamed ? " (streamed)" : "";
            QTest::addRow("to the end%s", suffix) << "end" << streamed;
            QTest::addRow("stopped%s", suffix) << "stop" << streamed;
            QTest::addRow("closed%s", suffix) << "close" << streamed;
            QTest::addRow("reloaded%s", suffix) << "reload" << streamed;
            QTest::addRow("played again%s", suffix) << "replay" << streamed;
            QTest::addRow("stopped twice%s", suffix) << "stop2" << streamed;
        }
    }
    void doneArrivesOncePerPlay() {
        QFETCH(QString, how);
        QFETCH(bool, streamed);
        const QByteArray mp3 = ToneMp3(500, 2.0, 44100, 1); // long enough to be still playing when checked
        // The limit applies when a sound is loaded. At 1000 ms the 2 s tone is streamed, at the
        // default it is held in memory.
        m_player->setStreamingFromMs(streamed ? 1000 : SoundPlay::DefaultStreamingFromMs);
        const bool loaded = m_player->PlayerLoadMemory(3, mp3);
        QCOMPARE(m_player->PlayerStreamed(3), streamed);
        QVERIFY(loaded);
        QSignalSpy spy(m_player, &SoundPlay::soundPlaybackDone);
        m_player->PlayerPlay(3);
        QCOMPARE(m_player->PlayerState(3), 1);
        int plays = 1;
        // Each way that cuts the sound short must report the same single done that a full play
        // gives; the second stop finds nothing playing and adds none.
        if (how == "stop") {
            m_player->PlayerStop(3);
        } else if (how == "stop2") {
            m_player->PlayerStop(3);
            m_player->PlayerStop(3);
        } else if (how == "close") {
            m_player->PlayerClose(3);
        } else if (how == "reload") {
            m_player->PlayerLoadMemory(3, mp3);
        } else if (how == "replay") {
            // The first play is cut off and reports its own done, then the second plays to its
            // end: two in all.
            m_player->PlayerPlay(3);
            plays = 2;
        }
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), plays, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_player->PlayerState(3), 0, 20000);
        // the device has played on past the sound's length: no late second done
        QVERIFY(disktest::WaitForDeviceBuffers(m_out, disktest::BuffersFor(2000)));
        m_player->setStreamingFromMs(SoundPlay::DefaultStreamingFromMs);
        QCOMPARE(spy.count(), plays);
        for (const auto& args : spy)
            QCOMPARE(args.at(0).toInt(), 3);
    }

    // Long sounds are decoded while they play (here from one second on): the
    // device gets exactly what a whole decode gives, then silence.
    void streamedSoundComesOutAsDecodedWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("mp3 44100 stereo") << "mp3" << 44100 << 2;
        QTest::newRow("mp3 without its Info frame: length by scan") << "untagged" << 44100 << 2;
        QTest::newRow("mp3 22050 mono, resampled") << "mp3" << 22050 << 1;
        QTest::newRow("wav 16000 mono, resampled") << "wav" << 16000 << 1;
    }
    void streamedSoundComesOutAsDecodedWhole() {
        QFETCH(QString, kind);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QVector<qint16> pcm = Tone(440, 2.5, rate, channels);
        // 0.8 * i is worked out first, as a double, so the division keeps its fraction and the
        // level climbs from 0.2 to 1.0. A block repeated, lost or out of place then shows up in
        // the comparison.
        for (int i = 0; i < pcm.size(); ++i) // a rising envelope: no two stretches alike
            pcm[i] = qint16(pcm[i] * (0.2 + 0.8 * i / pcm.size()));
        QByteArray bytes =
            kind == "wav" ? EncodeWav(pcm, rate, channels) : EncodeMp3(pcm, rate, channels, rate, channels);
        // Info stands after a 4-byte header and 32 bytes of side information, thus at 36 in a
        // stereo file. Without that frame the length has to come from the frames themselves.
        if (kind == "untagged") {
            // The first frame is LAME's Info frame (128 kbit/s, 44.1 kHz: 417 bytes, one more when padded).
            QCOMPARE(bytes.mid(36, 4), QByteArray("Info"));
            // The third header byte holds the padding bit in bit 1, worth one byte: 144 x 128000 /
            // 44100 = 417.96 is cut to 417, or 418 when padded.
            bytes = bytes.mid(417 + ((uchar(bytes[2]) >> 1) & 1));
            QCOMPARE(uchar(bytes[0]), uchar(0xFF)); // the next frame's header
        }
        const std::vector<float> ref = ToStereo(DecodeAudio(bytes), 44100);
        // 2.5 s make 110250 frames or 220500 floats; a reference that came out short would make
        // the comparisons below worthless.
        QVERIFY(ref.size() > 200000);
        // The stream itself, read as the mixer reads it: the whole decode, sample for sample.
        const Sound sound = Sound::fromFileImage(bytes, 1000);
        QVERIFY(sound.streamed());
        // Its length from the headers: exact with the Info frame, within an MP3 frame by a scan without it.
        const qint64 slack = kind == "untagged" ? 1152 : 0;
        // 1152 samples a channel are what one MPEG-1 Layer III frame decodes to, so the scan may
        // be wrong by that frame and no more.
        QVERIFY2(std::abs(qint64(sound.frames) - qint64(ref.size() / 2)) <= slack,
                 qPrintable(QString::number(sound.frames)));
        {
            std::unique_ptr<SoundCursor> cursor = sound.play();
            std::vector<float> got, block(1024 * 2);
            bool ended = false;
            while (!ended) {
                const size_t n = cursor->read(block.data(), 1024, &ended);
                got.insert(got.end(), block.begin(), block.begin() + long(n) * 2);
                if (n == 0 && !ended)
                    QThread::yieldCurrentThread(); // the decoder is behind: let it run
            }
            QVERIFY(got == ref);
        }
        // Through the player to the device: every sample, in order, and nothing else. (Faster
        // than real time, a busy machine can leave the decoder behind: gaps of silence between.)
        m_player->setStreamingFromMs(1000);
        QVERIFY(m_player->PlayerLoadMemory(3, bytes));
        // Set back right after the load, since the slot stays streamed once loaded.
        m_player->setStreamingFromMs(SoundPlay::DefaultStreamingFromMs);
        QVERIFY(m_player->PlayerStreamed(3));
        // The slack in milliseconds plus one for rounding: 1152 * 1000 / 44100 = 26, so 27 ms for
        // the untagged file and 1 ms for the others.
        QVERIFY(std::abs(m_player->PlayerDurationMs(3) - int(qint64(ref.size() / 2) * 1000 / 44100)) <=
                slack * 1000 / 44100 + 1);
        m_player->PlayerSetVolume(3, 100);
        m_player->PlayerSetTempo(3, 0);
        mark();
        QVERIFY(playToEnd(3));
        QCOMPARE(qint64(AudioEngine::instance().playedFrames(3)), qint64(ref.size() / 2));
        QVERIFY(Voiced(sinceMark()) == Voiced(ref));
    }

    void streamedSoundPlaysAgainAtAnotherTempo() {
        const QByteArray mp3 = ToneMp3(440, 3.0, 44100, 2);
        m_player->setStreamingFromMs(1000);
        QVERIFY(m_player->PlayerLoadMemory(1, mp3));
        m_player->setStreamingFromMs(SoundPlay::DefaultStreamingFromMs);
        QVERIFY(m_player->PlayerStreamed(1));
        QSignalSpy spy(m_player, &SoundPlay::soundPlaybackDone);
        m_player->PlayerPlay(1);
        // Stopped right after its start, the first play may have a decoder in mid-work; the next
        // play has to begin again from the first sample and not where this one left off.
        m_player->PlayerStop(1);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 20000);
        // The same sound from its start, stretched: twice as long at the same pitch.
        m_player->PlayerSetTempo(1, -50);
        mark();
        QVERIFY(playToEnd(1));
        m_player->PlayerSetTempo(1, 0);
        const std::vector<float> out = Voiced(sinceMark());
        // Taken from the engine's count, not the file, where gaps from a late decoder would
        // lengthen it. 3.0 / 0.5 = 6 s.
        const double len = double(AudioEngine::instance().playedFrames(1)) / 44100.0;
        QVERIFY2(len > 5.6 && len < 6.4, qPrintable(QString("length %1 s").arg(len)));
        size_t first = 0;
        while (first < out.size() / 2 && std::abs(out[2 * first]) <= 0.05f)
            ++first;
        const double hz = ZeroCrossingHz(out, first + 44100, 88200, 44100);
        QVERIFY2(std::abs(hz - 440.0) < 440.0 * 0.02, qPrintable(QString("pitch %1 Hz").arg(hz)));
    }

    // A streamed play's decoder ends with its cursor, wherever the decode is: none is
    // left running behind a stop, a reload or the program's exit.
    void streamDecoderEndsWithItsSound_data() {
        QTest::addColumn<int>("readFrames"); // read before the cursor goes; -1: to the end
        QTest::newRow("before the first read") << 0;
        QTest::newRow("mid-decode, the ring full") << 44100;
        QTest::newRow("read to the end") << -1;
    }
    void streamDecoderEndsWithItsSound() {
        QFETCH(int, readFrames);
        static const QByteArray mp3 = ToneMp3(440, 9.0, 44100, 2); // longer than the decoder's ring
        const Sound sound = Sound::fromFileImage(mp3, 1000);
        QVERIFY(sound.streamed());
        // Loading a streamed sound starts no decoder; play does, one for each cursor.
        QCOMPARE(StreamDecodersRunning(), 0);
        std::vector<std::unique_ptr<SoundCursor>> plays;
        for (int i = 0; i < 4; ++i)
            plays.push_back(sound.play());
        QCOMPARE(StreamDecodersRunning(), 4);
        std::vector<float> block(1024 * 2);
        for (auto& cursor : plays) {
            size_t got = 0;
            bool ended = false;
            // With 0 the loop reads nothing; with 44100 it stops at 45056 if the blocks come full,
            // as 44 x 1024 is the first multiple past it; with -1 it runs until ended.
            while (!ended && (readFrames < 0 || got < size_t(readFrames))) {
                const size_t n = cursor->read(block.data(), 1024, &ended);
                got += n;
                if (n == 0 && !ended)
                    QThread::yieldCurrentThread(); // the decoder is behind: let it run
            }
        }
        // No decoder outlives its cursor (one that read to the end may have ended already).
        while (!plays.empty()) {
            // Destroying a cursor has to end its decoder before it returns: the count is checked
            // at once, without waiting.
            plays.pop_back();
            QVERIFY(StreamDecodersRunning() <= int(plays.size()));
        }
        QCOMPARE(StreamDecodersRunning(), 0);
    }

    // The default limit lies between these two: 2 s stays in memory, 12 s is streamed.
    void onlyLongSoundsStreamByDefault() {
        const QByteArray shortMp3 = EncodeMp3(Tone(440, 2.0, 22050, 1, 0.3), 22050, 1, 22050, 1);
        const QByteArray longMp3 = EncodeMp3(Tone(440, 12.0, 22050, 1, 0.3), 22050, 1, 22050, 1);
        QVERIFY(m_player->PlayerLoadMemory(1, shortMp3));
        QVERIFY(!m_player->PlayerStreamed(1));
        QVERIFY(m_player->PlayerLoadMemory(1, longMp3));
        QVERIFY(m_player->PlayerStreamed(1));
        QCOMPARE(m_player->PlayerDurationMs(1), 12000);
        m_player->PlayerClose(1);
        QVERIFY(!m_player->PlayerStreamed(1));
        QVERIFY(!m_player->PlayerLoaded(1));
    }

    void badSoundsPlayNothingAndReportDone_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray noise(64 * 1024, 0);
        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        quint32 x = 12345;
        for (char& c : noise) {
            x = x * 1664525u + 1013904223u;
            c = char(x >> 24);
        }
        const QByteArray mp3 = ToneMp3(440, 0.3, 44100, 2);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("three bytes") << QByteArray("ID3");
        QTest::newRow("text") << QByteArray("this is not a sound at all, just words");
        QTest::newRow("random") << noise;
        // The length is given because the header has zero bytes, where a plain C string would end.
        QTest::newRow("RIFF header then noise")
            << (QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) + noise.left(300));
        QTest::newRow("ID3 header then noise")
            << (QByteArray("ID3\x03\0\0\0\0\x10\0", 10) + noise.left(4000));
        QTest::newRow("zeros") << QByteArray(10000, '\0');
        QTest::newRow("truncated mp3") << mp3.left(300);
    }
    void badSoundsPlayNothingAndReportDone() {
        QFETCH(QByteArray, bytes);
        // The result is not checked: whether a row loads or not, its play must give one done.
        m_player->PlayerLoadMemory(3, bytes);
        QSignalSpy spy(m_player, &SoundPlay::soundPlaybackDone);
        m_player->PlayerPlay(3);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 20000);
        QVERIFY(disktest::WaitForDeviceBuffers(m_out, 4));
        QCOMPARE(spy.count(), 1);
    }

    void missingFileLoadsNothing() {
        QVERIFY(!m_player->PlayerLoadFile(1, m_dir.filePath("nope.mp3")));
        QVERIFY(!m_player->PlayerLoaded(1));
        // A play of the empty slot still reports done, so a caller waiting for it goes on.
        QVERIFY(playToEnd(1));
    }

    void otherRatesAndWavAreConverted_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("mp3 22050 mono") << "mp3" << 22050 << 1;
        QTest::newRow("mp3 48000 stereo") << "mp3" << 48000 << 2;
        QTest::newRow("wav 16000 mono") << "wav" << 16000 << 1;
        QTest::newRow("wav 44100 stereo") << "wav" << 44100 << 2;
    }
    void otherRatesAndWavAreConverted() {
        QFETCH(QString, kind);
        QFETCH(int, rate);
        QFETCH(int, channels);
        const QVector<qint16> pcm = Tone(440, 0.5, rate, channels);
        const QString path = m_dir.filePath("conv." + kind);
        QVERIFY(WriteAll(path, kind == "mp3" ? EncodeMp3(pcm, rate, channels, rate, channels)
                                             : EncodeWav(pcm, rate, channels)));
        QVERIFY(m_player->PlayerLoadFile(1, path));
        QCOMPARE(m_player->PlayerDurationMs(1), 500);
        mark();
        QVERIFY(playToEnd(1));
        const std::vector<float> out = sinceMark();
        const double len = double(AudibleFrames(out, 0.05f));
        // 0.5 s must come out as 22050 frames at the device's rate, whatever the source had; 60
        // frames are 1.4 ms.
        QVERIFY2(std::abs(len - 22050) < 60, qPrintable(QString("frames %1").arg(len)));
        size_t first = 0;
        while (std::abs(out[2 * first]) <= 0.05f)
            ++first;
        QVERIFY(std::abs(ZeroCrossingHz(out, first + 100, 20000, 44100) - 440) < 5);
        // Both channels carry the sound.
        QVERIFY(std::abs(out[2 * (first + 1000) + 1] - out[2 * (first + 1000)]) < 1e-6f);
    }

    void waveformOfTheLoadedSound() {
        QVERIFY(m_player->PlayerLoadMemory(1, ToneMp3(440, 1.0, 44100, 2)));
        QSignalSpy spy(m_player, &SoundPlay::waveAnalysisStop);
        WavePictures pictures(*m_player);
        pictures.WaveSetColours(1, QColor(255, 0, 0), QColor(0, 0, 255));
        m_player->WaveAnalyse(1, 4);
        QVERIFY(spy.wait(5000));
        // The signal carries slot, number of columns and milliseconds per column: 1 s at 10 ms
        // gives 100.
        const int peaks = spy.at(0).at(1).toInt();
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        QCOMPARE(spy.at(0).at(2).toInt(), 10);
        QCOMPARE(peaks, 100);
        const QImage img = pictures.WaveBitmap(1, 320, 40);
        QCOMPARE(img.size(), QSize(320, 40));
        int rightmost = -1;
        bool red = false;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (qAlpha(img.pixel(x, y)) > 0) {
                    rightmost = std::max(rightmost, x);
                    red = red || qRed(img.pixel(x, y)) == 255;
                }
        QVERIFY(red);
        QVERIFY(rightmost >= peaks - 2 && rightmost <= peaks); // the shadow is one pixel to the right

        // A recording (detail 2) has 20 ms columns; a long sound is fitted into 320 columns.
        QVERIFY(m_player->PlayerLoadMemory(2, ToneMp3(440, 10.0, 44100, 1)));
        m_player->WaveAnalyse(2, 2);
        QVERIFY(spy.wait(5000));
        // 10 s at 20 ms would need 500 columns, so the columns are widened, to 10000 / 320 = 31.25
        // ms at least.
        QVERIFY(spy.last().at(1).toInt() <= 320);
        QVERIFY(spy.last().at(2).toInt() >= 20);
        // A streamed sound is analysed (on a thread of its own) as the same sound in memory.
        const std::vector<float> inMemory = m_player->WavePeakColumns(2);
        const int inMemoryMs = spy.last().at(2).toInt();
        m_player->setStreamingFromMs(1000);
        QVERIFY(m_player->PlayerLoadMemory(2, ToneMp3(440, 10.0, 44100, 1)));
        m_player->setStreamingFromMs(SoundPlay::DefaultStreamingFromMs);
        QVERIFY(m_player->PlayerStreamed(2));
        m_player->WaveAnalyse(2, 2);
        QVERIFY(spy.wait(20000));
        QCOMPARE(spy.last().at(0).toInt(), 2);
        QCOMPARE(spy.last().at(2).toInt(), inMemoryMs);
        // The same floats, not nearly the same: both ways must cut the columns at the same frames.
        QCOMPARE(m_player->WavePeakColumns(2), inMemory);
        // An empty slot has no peaks.
        m_player->PlayerClose(0);
        m_player->WaveAnalyse(0, 4);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.last().at(1).toInt(), 0);
    }

    // However long the sound, it fits the panel's 320 columns.
    void longSoundsFitThreeHundredTwentyColumns_data() {
        // At 20 ms each of these needs more than 320 columns. 10 min fits at exactly 1875 ms; 7
        // frames more tip it into a 321st column unless they grow. 6.42 s is 321 x 20 ms, while 21
        // ms gives 306, inside both limits below.
        QTest::addColumn<qint64>("frames");
        QTest::newRow("10 min") << qint64(600) * 44100;
        QTest::newRow("10 min and a bit") << qint64(600) * 44100 + 7;
        QTest::newRow("7.3 s") << qint64(321930);
        QTest::newRow("one column's worth past 320 x 20 ms") << qint64(6.42 * 44100);
    }
    void longSoundsFitThreeHundredTwentyColumns() {
        QFETCH(qint64, frames);
        PeakAnalyser a(size_t(frames), 44100, 2);
        // 4096 stereo frames, added again and again, so ten minutes of sound are never held in
        // memory.
        const std::vector<float> block(8192, 0.25f);
        for (qint64 done = 0; done < frames;) {
            // The last piece is cut to what is left, so the analyser gets exactly the number of
            // frames it was told.
            const qint64 n = std::min<qint64>(4096, frames - done);
            a.add(block.data(), size_t(n));
            done += n;
        }
        const WavePeaks p = a.finish();
        QVERIFY2(p.columns.size() <= 320, qPrintable(QString::number(p.columns.size())));
        // Too wide a column would fit as well but waste the panel: 7.3 s at 40 ms would give 183.
        QVERIFY(p.columns.size() > 300);
        // The columns cover the whole sound.
        QVERIFY(qint64(p.columns.size()) * p.peakMs >= frames * 1000 / 44100 - p.peakMs);
    }
};

QTEST_MAIN(TestPlayer)
#include "test_player.moc"
