// Voicing a stored recording, prompts, try-outs and the run-wide reading speed.
#include "common/DiskDevice.h"
#include "support/AudioTestSupport.h"

#include "audio/Decoder.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/AppPaths.h"
#include "core/Settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace audiotest;

// Runs Voicing against a real SoundPlay whose output goes to SDL's disk driver, so a test can look
// for the decoded samples in what the device got. One player serves the whole run; each test makes
// its own home folder. Records sound on player 3, prompts here on 2, try-outs on 0.
class TestVoicing : public QObject {
    Q_OBJECT
    QTemporaryDir m_out;
    // Raw stereo floats from the device. The file keeps growing through the run, so a test notes
    // its size before speaking and reads only from there.
    QString m_outFile;
    SoundPlay* m_player = nullptr;
    QByteArray m_mp3;

    // Returns the samples from byte offset `mark` on, or an empty vector when the device stalls or
    // the file cannot be opened.
    std::vector<float> playedSince(qint64 mark) {
        // the buffer that ended the sound is written after the callback
        if (!disktest::WaitForDeviceBuffers(m_outFile))
            return {};
        QFile f(m_outFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        f.seek(mark);
        const QByteArray b = f.readAll();
        // Dividing and multiplying by 2 drops an unpaired trailing float: 4100 bytes are 1025
        // floats, of which 1024 are kept. The copy is sized from the vector, so it cannot read
        // past `b`.
        std::vector<float> v(size_t(b.size()) / sizeof(float) / 2 * 2);
        std::memcpy(v.data(), b.constData(), v.size() * sizeof(float));
        return v;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_out.isValid());
        m_outFile = m_out.filePath("out.raw");
        SetupEnvironment("disk", m_outFile, {}, 1);
        m_player = new SoundPlay(this);
        QVERIFY(m_player->PlayerInit(3));
        m_mp3 = ToneMp3(440, 2.0, 44100, 2); // long enough to be still playing when checked
    }

    void speakRecordGoesThroughTheScratchFile() {
        QTemporaryDir home;
        Voicing v(*m_player, AppPaths(home.path()));
        int hidden = 0;
        v.setHideSpectrum([&hidden] { ++hidden; });
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        const qint64 mark = QFileInfo(m_outFile).size();
        v.SpeakRecord(m_mp3, false, 0);
        QCOMPARE(m_player->PlayerState(3), 1);
        QVERIFY(!v.lastFromMemory());
        QCOMPARE(ReadAll(home.filePath("Temp/Sound.mp3")), m_mp3); // Temp made when missing
        QCOMPARE(hidden, 1);
        QVERIFY(done.wait(20000));
        QCOMPARE(done.at(0).at(0).toInt(), 3);
        QVERIFY(FindExact(playedSince(mark), DecodeAudio(m_mp3).samples) >= 0);

        // The games keep their spectrum.
        v.SpeakRecord(m_mp3, true, 0, false);
        // Still 1, because the last argument is false. The second one, true here, leaves player 3
        // at volume 0, yet done still comes.
        QCOMPARE(hidden, 1);
        QCOMPARE(m_player->PlayerVolume(3), 0);
        QVERIFY(done.wait(20000));
    }

    void existingLowerCaseTempIsUsed() {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkdir("temp"));
        QVERIFY(WriteAll(home.filePath("temp/SOUND.MP3"), "old"));
        Voicing v(*m_player, AppPaths(home.path()));
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        v.SpeakRecord(m_mp3, false, 0);
        // Where the file system ignores case, Temp names the existing temp folder, so finding it
        // is no failure; the folder listing below rules out a second one.
        QVERIFY(!QFileInfo::exists(home.filePath("Temp")) || QFileInfo(home.filePath("Temp")).isDir());
        QCOMPARE(QDir(home.filePath("temp")).entryList(QDir::Files), QStringList{"Sound.mp3"});
        QCOMPARE(QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"temp"});
        QVERIFY(done.wait(20000));
    }

    void unwritableScratchFallsBackToMemory() {
        QTemporaryDir home;
        // A plain file in the folder's place blocks the scratch file even for root, whom
        // permission bits would not stop.
        QVERIFY(WriteAll(home.filePath("Temp"), "a file where the folder should be"));
        Voicing v(*m_player, AppPaths(home.path()));
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        const qint64 mark = QFileInfo(m_outFile).size();
        v.SpeakRecord(m_mp3, false, 0);
        QVERIFY(v.lastFromMemory());
        QCOMPARE(m_player->PlayerState(3), 1);
        QVERIFY(done.wait(20000));
        QVERIFY(FindExact(playedSince(mark), DecodeAudio(m_mp3).samples) >= 0);
    }

    void emptyOrBadSoundReportsDoneOnce_data() {
        QTest::addColumn<QByteArray>("sound");
        QTest::newRow("empty") << QByteArray();
        // Bytes of 0x55 never contain the run of set bits that opens an MPEG frame, so there is
        // nothing to decode.
        QTest::newRow("garbage") << QByteArray(3000, '\x55');
    }
    void emptyOrBadSoundReportsDoneOnce() {
        QFETCH(QByteArray, sound);
        QTemporaryDir home;
        Voicing v(*m_player, AppPaths(home.path()));
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        v.SpeakRecord(sound, false, 0);
        QVERIFY(done.wait(5000));
        // Four more buffers leave time for a second done, and the helper delivers posted events
        // before it returns, so the count would show it.
        QVERIFY(disktest::WaitForDeviceBuffers(m_outFile, 4));
        QCOMPARE(done.count(), 1);
        QCOMPARE(m_player->PlayerState(3), 0);
    }

    void speakingAgainStopsTheSoundBefore() {
        QTemporaryDir home;
        Voicing v(*m_player, AppPaths(home.path()));
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        v.SpeakRecord(m_mp3, false, 0);
        v.SpeakRecord(m_mp3, false, -20);
        QCOMPARE(m_player->PlayerTempo(3), -20.f);
        // One done belongs to the sound cut off by the second call, the other to the slower one.
        // At -20 the two-second tone lasts 2.0 / 0.8 = 2.5 s, which the 2600 ms waited below
        // outlast.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 20000);
        // the device has played on past the slower sound's length: no third done
        QVERIFY(disktest::WaitForDeviceBuffers(m_outFile, disktest::BuffersFor(2600)));
        QCOMPARE(done.count(), 2);
    }

    void rapidVoicingsEachReportOnce() {
        // A learner clicking through words faster than they sound.
        QTemporaryDir home;
        Voicing v(*m_player, AppPaths(home.path()));
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        const QByteArray shortSound = ToneMp3(500, 0.05, 44100, 1);
        for (int i = 0; i < 25; ++i) {
            // Every third sound is the short one and odd rounds are slowed, so length and tempo
            // keep changing. The longest case is the tone at -10: 2.0 / 0.9 = 2.22 s, within the
            // 2300 ms waited below.
            v.SpeakRecord(i % 3 == 0 ? shortSound : m_mp3, false, i % 2 ? -10 : 0);
            if (i % 4 == 0) // now and then the device takes a buffer between two clicks
                QVERIFY(disktest::WaitForDeviceBuffers(m_outFile, 1));
        }
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 25, 20000);
        // the device has played on past the longest sound's length: no late done
        QVERIFY(disktest::WaitForDeviceBuffers(m_outFile, disktest::BuffersFor(2300)));
        QCOMPARE(done.count(), 25);
    }

    void promptsPlayOnlyExistingFiles() {
        QTemporaryDir home;
        QVERIFY(WriteAll(home.filePath("ok.wav"), m_mp3)); // content decides, not the name
        Voicing v(*m_player, AppPaths(home.path()));
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        // The file on disk is ok.wav, so the lookup has to ignore case.
        v.PlayPrompt("OK.WAV", 2);
        QCOMPARE(m_player->PlayerState(2), 1);
        QVERIFY(done.wait(20000));
        QCOMPARE(done.at(0).at(0).toInt(), 2);
        v.PlayPrompt("no.wav", 2);
        QVERIFY(disktest::WaitForDeviceBuffers(m_outFile, 4));
        // Still 1: a missing prompt reports nothing.
        QCOMPARE(done.count(), 1);
    }

    void tryOutsPlayTheDataSamplesAtTheTempo() {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkdir("data"));
        QVERIFY(WriteAll(home.filePath("data/VkChi.mp3"), m_mp3));
        Voicing v(*m_player, AppPaths(home.path()));
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        // A missing sample gives false, but the tempo is set all the same.
        QVERIFY(!v.PlayTryOut(0, 20)); // no VkGer.mp3
        QCOMPARE(m_player->PlayerTempo(0), 20.f);
        QVERIFY(v.PlayTryOut(1, -50));
        QCOMPARE(m_player->PlayerTempo(0), -50.f);
        QCOMPARE(m_player->PlayerState(0), 1);
        v.StopTryOut();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
        QCOMPARE(m_player->PlayerState(0), 0);
        QVERIFY(!m_player->PlayerLoaded(0));
    }

    void readingSpeedFromSettings_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("speed");
        // A null value makes the test skip writing the key, so the setting is truly absent rather
        // than empty.
        QTest::newRow("absent") << QString() << 0;
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("-50") << "-50" << -50;
        // Numbers outside -50 to 50 are pulled to the nearer limit: 99 gives 50, -80 gives -50.
        QTest::newRow("too fast") << "99" << 50;
        QTest::newRow("too slow") << "-80" << -50;
        QTest::newRow("not a number") << "fast" << 0;
    }
    void readingSpeedFromSettings() {
        QFETCH(QString, value);
        QFETCH(int, speed);
        QTemporaryDir home;
        Settings s(home.filePath("Config.ini"));
        if (!value.isNull())
            QVERIFY(s.WriteString("SystemSet", "Tempo", value));
        QCOMPARE(Voicing::ReadingSpeedFromSettings(s), speed);
    }
};

QTEST_MAIN(TestVoicing)
#include "test_voicing.moc"
