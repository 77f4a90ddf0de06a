// The output device failing and coming back: the player tries again at the next
// play and says once per outage that there is no sound.
#include "support/AudioTestSupport.h"

#include "audio/AudioEngine.h"
#include "audio/SoundPlay.h"

#include <QSignalSpy>
#include <QtTest>

using namespace audiotest;

class TestOutputDevice : public QObject {
    Q_OBJECT
    QByteArray m_mp3; // 0.3 s
    SoundPlay* m_player = nullptr;

    // Plays slot 1 to its done; true when it was heard in full on the device
    // (not reported at once for want of one).
    bool playHeard() {
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        m_player->PlayerPlay(1);
        const bool playing = m_player->PlayerState(1) == 1;
        return done.wait(20000) && done.count() == 1 && playing &&
               AudioEngine::instance().playedFrames(1) == 13230;
    }
    // Plays slot 1 while no device opens: done at once, nothing played.
    bool playUnheard() {
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        m_player->PlayerPlay(1);
        return m_player->PlayerState(1) == 0 && done.wait(5000) && done.count() == 1 &&
               !m_player->hasDevice();
    }

private slots:
    void initTestCase() {
        SetupEnvironment("dummy");
        m_mp3 = ToneMp3(440, 0.3, 44100, 2);
    }

    void aFailedFirstOpenIsTriedAgainAtTheNextPlay() {
        AudioEngine::instance().injectOpenFailures(2);
        m_player = new SoundPlay(this);
        QSignalSpy unavailable(m_player, &SoundPlay::outputUnavailable);
        QVERIFY(!m_player->PlayerInit(3));
        QVERIFY(m_player->PlayerLoadMemory(1, m_mp3));
        QVERIFY(playUnheard());           // the second failure
        QCOMPARE(unavailable.count(), 1); // queued before the done: one outage, one word
        QVERIFY(playHeard());
        QVERIFY(m_player->hasDevice());
        QCOMPARE(unavailable.count(), 1);
    }

    void aDeviceLostWhilePlayingIsReopenedLater() {
        QSignalSpy unavailable(m_player, &SoundPlay::outputUnavailable);
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        QVERIFY(m_player->PlayerLoadMemory(2, ToneMp3(440, 30.0, 8000, 1)));
        m_player->PlayerPlay(2);
        QCOMPARE(m_player->PlayerState(2), 1);
        // Unplugged, and the reopen and the next play's retry fail too.
        AudioEngine::instance().injectOpenFailures(2);
        AudioEngine::instance().injectDeviceLoss();
        QVERIFY(unavailable.wait(5000));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000); // the sound that was cut off
        QCOMPARE(m_player->PlayerState(2), 0);
        QVERIFY(playUnheard());
        QCOMPARE(unavailable.count(), 1);
        // Back: the next play is heard, and a new outage is told again.
        QVERIFY(playHeard());
        AudioEngine::instance().injectOpenFailures(1);
        AudioEngine::instance().injectDeviceLoss();
        QVERIFY(playUnheard());
        QCOMPARE(unavailable.count(), 2);
        QVERIFY(playHeard());
        QCOMPARE(unavailable.count(), 2);
    }
};

QTEST_MAIN(TestOutputDevice)
#include "test_output_device.moc"
