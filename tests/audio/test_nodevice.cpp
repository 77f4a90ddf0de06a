// No sound device at all: everything still works and every sound reports done.
#include "support/AudioTestSupport.h"

#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "core/AppPaths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace audiotest;

// Names a driver SDL does not have, so that no device opens, and checks that player, Voicing and
// recorder still answer: calls fail by their result, yet the done signals a caller waits for
// arrive all the same.
class TestNoDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment("no-such-driver"); }

    void playerReportsDoneForEverySound() {
        SoundPlay player;
        QSignalSpy unavailable(&player, &SoundPlay::outputUnavailable);
        QVERIFY(!player.PlayerInit(3));
        QVERIFY(!player.hasDevice());
        const QByteArray mp3 = ToneMp3(440, 0.5, 44100, 2);
        QVERIFY(player.PlayerLoadMemory(1, mp3)); // decoding works without a device
        QCOMPARE(player.PlayerDurationMs(1), 500);
        QSignalSpy done(&player, &SoundPlay::soundPlaybackDone);
        // Slot 1 holds a sound, slot 2 nothing; both report done.
        player.PlayerPlay(1);
        player.PlayerPlay(2);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 5000);
        QCOMPARE(player.PlayerState(1), 0);

        QTemporaryDir home;
        Voicing v(player, AppPaths(home.path()));
        v.SpeakRecord(mp3, false, 0);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 3, 5000);
        QCOMPARE(done.last().at(0).toInt(), 3);
        QCoreApplication::sendPostedEvents(); // whatever else the plays reported
        QCOMPARE(done.count(), 3);
        // Every play tried the device again; the learner is told once.
        QCOMPARE(unavailable.count(), 1);
    }

    void recorderFailsCleanly() {
        SoundRecorder rec;
        QVERIFY(!rec.RecorderInit());
        // A default entry is listed even with no device, so a list of choices is not empty.
        QVERIFY(rec.RecorderDeviceCount() >= 1);
        QCOMPARE(rec.RecorderChannelName(0, 0), QString("默认"));
        QVERIFY(rec.RecorderSelectDevice(0) != 0);
        QSignalSpy fin(&rec, &SoundRecorder::recordingFinalizationDone);
        const int result = rec.RecorderStart(0, 0);
        QCOMPARE(result, int(SoundRecorder::StartNoDevice));
        QCOMPARE(SoundRecorder::StartFailureText(result), QString("没有找到录音设备"));
        // The failed start still announces its end, and after RecorderStart has returned: wait
        // counts signals that come while it waits.
        QVERIFY(fin.wait(5000));
        QVERIFY(fin.at(0).at(0).toInt() != 0);
        QVERIFY(!rec.isRecording());
        QSignalSpy back(&rec, &SoundRecorder::playbackDone);
        // Nothing was recorded; a caller waiting for playbackDone is released all the same.
        rec.RecorderPlayback();
        QVERIFY(back.wait(5000));
        // With nothing running or recorded, both calls just have to return.
        rec.RecorderHalt();
        rec.RecorderDiscard();
    }
};

QTEST_MAIN(TestNoDevice)
#include "test_nodevice.moc"
