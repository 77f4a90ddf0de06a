// The audio engine leaves SIGTERM and SIGINT to the program: once the player and the
// recorder are up, both still have their default action (SDL would otherwise install
// handlers that swallow them and keep the program running after a logout or `kill`).
#include "support/AudioTestSupport.h"

#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"

#include <QtTest>

#include <csignal>

using namespace audiotest;

class TestSignalHandlers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment(QStringLiteral("dummy")); }

    void audioLeavesTerminationSignalsAlone() {
        // As in the program (QtTest has its own handlers here, and SDL only takes a default one).
        struct sigaction dfl {
        }, saved[2];
        dfl.sa_handler = SIG_DFL;
        QCOMPARE(::sigaction(SIGTERM, &dfl, &saved[0]), 0);
        QCOMPARE(::sigaction(SIGINT, &dfl, &saved[1]), 0);
        SoundPlay player;
        QVERIFY(player.PlayerInit(3)); // the dummy device opens: SDL's audio is initialised
        SoundRecorder recorder;
        recorder.RecorderInit();
        for (int sig : {SIGTERM, SIGINT}) {
            struct sigaction now {};
            QCOMPARE(::sigaction(sig, nullptr, &now), 0);
            QVERIFY2(now.sa_handler == SIG_DFL, qPrintable(QStringLiteral("signal %1 was taken").arg(sig)));
        }
        ::sigaction(SIGTERM, &saved[0], nullptr);
        ::sigaction(SIGINT, &saved[1], nullptr);
    }
};

QTEST_GUILESS_MAIN(TestSignalHandlers)
#include "test_signal_handlers.moc"
