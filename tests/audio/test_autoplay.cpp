// The auto-play chain: order of sounds, pauses, next row, loop and stop.
#include "support/AudioTestSupport.h"

#include "audio/AutoPlayChain.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/AppPaths.h"
#include "core/Settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace audiotest;

namespace {
// A module as the chain sees it: rows, a log of what was voiced and the pause before each step.
struct FakeModule {
    QStringList log; // "G1", "C1", ">2" (advanced to row 2), "end"
    int row = 1, rows = 3;
    bool loop = false;
    bool active = true;
    // Written by the chain through setRunning and read back through isRunning, so a test can clear
    // it to end the chain or set it without a start.
    bool running = false;
    std::function<void(const QString&)> hook; // called with each entry as it is logged
};
// Runs the chain as far as it goes without waiting: the dones already posted are delivered
// and a pending step fires at once, until nothing is pending.
void RunPending(AutoPlayChain& c) {
    // The bound turns a chain that keeps arming timers, a looping one for instance, into a failure
    // instead of a hang.
    for (int step = 0; step < 1000; ++step) {
        QCoreApplication::sendPostedEvents();
        QTimer* due = nullptr;
        for (QTimer* t : {c.firstLanguageTimer(), c.secondLanguageTimer(), c.nextRowTimer()})
            if (t->isActive())
                due = t;
        if (!due)
            return;
        // Stopped first, so that the same step cannot fire a second time from the event loop or be
        // found again by the next pass. timeout is a private signal, which outside code cannot
        // emit directly, hence the call by name.
        due->stop();
        QVERIFY(QMetaObject::invokeMethod(due, "timeout"));
    }
    QFAIL("the chain never stops");
}
} // namespace

// Drives the chain against a FakeModule and compares the log it leaves with an expected string of
// steps. makeChain wires the chain's callbacks to the module: speak logs a sound and sees to its
// done, advance moves the row, and the done leads the chain to its next step through one of three
// timers. Settings and player are made once in initTestCase and shared, so a test writes the keys
// it needs with setKeys before it starts its chain.
class TestAutoPlay : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<Settings> m_settings;
    SoundPlay* m_player = nullptr;
    std::unique_ptr<Voicing> m_voicing;
    QByteArray m_german, m_chinese;

    // Chain whose "sound" ends right away (a queued done), or through the real player.
    std::unique_ptr<AutoPlayChain> makeChain(FakeModule& m, bool realPlayer) {
        AutoPlayChain::Callbacks cb;
        // The callbacks must exist before the chain does, so speak gets the address of a cell that
        // is filled in once the chain is made. The cell lives on the heap because speak outlasts
        // this function.
        auto* chainPtr = new AutoPlayChain*(nullptr);
        // m is held by reference: a test declares its module before its chain, so that the module
        // is destroyed after it.
        cb.speak = [this, &m, realPlayer, chainPtr](int lang) {
            m.log << QString("%1%2").arg(lang == 0 ? "G" : "C").arg(m.row);
            // Runs before the sound starts, so a change made by the hook is in place when its done
            // arrives. Steps logged by advance do not call it.
            if (m.hook)
                m.hook(m.log.last());
            if (realPlayer) {
                m_voicing->SpeakRecord(lang == 0 ? m_german : m_chinese, (*chainPtr)->silent(), 0);
            } else {
                AutoPlayChain* c = *chainPtr;
                // Queued, as a real sound would report later: the chain gets its done after speak
                // has returned, not inside it. With c as context the call is dropped if the chain
                // is gone by then.
                QTimer::singleShot(0, c, [c] { c->onPlaybackDone(); });
            }
        };
        // False tells the chain that the rows are used up; the row then stays on the last one.
        // With three rows and loop set, row 3 goes to 1 and logs >1.
        cb.advance = [&m] {
            if (m.row == m.rows) {
                if (!m.loop) {
                    m.log << "end";
                    return false;
                }
                m.row = 1;
            } else {
                ++m.row;
            }
            m.log << QString(">%1").arg(m.row);
            return true;
        };
        cb.isActive = [&m] { return m.active; };
        cb.isRunning = [&m] { return m.running; };
        cb.setRunning = [&m](bool on) { m.running = on; };
        auto chain = std::make_unique<AutoPlayChain>(*m_settings, "WordSteno", cb);
        *chainPtr = chain.get();
        connect(chain.get(), &QObject::destroyed, [chainPtr] { delete chainPtr; });
        // A pause lasts JGTime units, so the default of 2 in setKeys gives 10 ms.
        chain->setPauseUnitMs(5);
        if (realPlayer)
            connect(m_player, &SoundPlay::soundPlaybackDone, chain.get(), [c = chain.get()](int slot) {
                // SpeakRecord plays on slot 3 and the player is shared by the tests, so dones of
                // other slots are left out.
                if (slot == 3)
                    c->onPlaybackDone();
            });
        return chain;
    }

    void setKeys(int german, int chinese, bool speakChinese, int pause = 2) {
        m_settings->WriteInteger("WordSteno", "VkSpeakCiShu", german);
        m_settings->WriteInteger("WordSteno", "ChiSpeakCiShu", chinese);
        m_settings->WriteBool("WordSteno", "SpeakChinese", speakChinese);
        m_settings->WriteInteger("WordSteno", "JGTime", pause);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        SetupEnvironment("dummy");
        m_settings = std::make_unique<Settings>(m_dir.filePath("Config.ini"));
        m_player = new SoundPlay(this);
        m_player->PlayerInit(3);
        m_voicing = std::make_unique<Voicing>(*m_player, AppPaths(m_dir.path()));
        m_german = ToneMp3(440, 0.15, 44100, 1);
        m_chinese = ToneMp3(660, 0.1, 44100, 1);
    }

    void timersAreNamed() {
        FakeModule m;
        auto chain = makeChain(m, false);
        QCOMPARE(chain->firstLanguageTimer()->objectName(), QString("AutoSpeakTimer01"));
        QCOMPARE(chain->secondLanguageTimer()->objectName(), QString("AutoSpeakTimer02"));
        QCOMPARE(chain->nextRowTimer()->objectName(), QString("AutoSpeakTimer03"));
        QVERIFY(chain->firstLanguageTimer()->isSingleShot() && chain->secondLanguageTimer()->isSingleShot() &&
                chain->nextRowTimer()->isSingleShot());
        QCOMPARE(chain->findChild<QTimer*>("AutoSpeakTimer02"), chain->secondLanguageTimer());
    }

    // expected is the whole log, one word per step. With counts 3 and 2 a row takes five sounds,
    // and three rows with two moves and the end make 5 + 1 + 5 + 1 + 5 + 1 = 18 words.
    void orderOfSounds_data() {
        QTest::addColumn<int>("german");
        QTest::addColumn<int>("chinese");
        QTest::addColumn<bool>("speakChinese");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3/2 with Chinese")
            << 3 << 2 << true << false << "G1 G1 G1 C1 C1 >2 G2 G2 G2 C2 C2 >3 G3 G3 G3 C3 C3 end";
        QTest::newRow("3/2 without Chinese")
            << 3 << 2 << false << false << "G1 G1 G1 >2 G2 G2 G2 >3 G3 G3 G3 end";
        QTest::newRow("1/1") << 1 << 1 << true << false << "G1 C1 >2 G2 C2 >3 G3 C3 end";
        QTest::newRow("counts below 1 count as 1")
            << 0 << -3 << true << false << "G1 C1 >2 G2 C2 >3 G3 C3 end";
        // A looping chain has no end, so the list just reaches past the wrap from row 3 to row 1.
        QTest::newRow("loop goes back to the first row")
            << 1 << 1 << false << true << "G1 >2 G2 >3 G3 >1 G1 >2";
    }
    void orderOfSounds() {
        QFETCH(int, german);
        QFETCH(int, chinese);
        QFETCH(bool, speakChinese);
        QFETCH(bool, loop);
        QFETCH(QString, expected);
        setKeys(german, chinese, speakChinese);
        FakeModule m;
        m.loop = loop;
        auto chain = makeChain(m, false);
        QSignalSpy fin(chain.get(), &AutoPlayChain::finished);
        chain->start();
        QVERIFY(m.running);
        const int want = expected.split(' ').size();
        // The log is looked at between events, so the step that logged the end has returned by
        // now, and finished must have been emitted within it.
        QTRY_VERIFY_WITH_TIMEOUT(m.log.size() >= want, 20000);
        if (loop)
            chain->stop();
        QCOMPARE(m.log.mid(0, want).join(' '), expected);
        if (!loop) {
            QCOMPARE(fin.count(), 1);
            QVERIFY(!m.running);
        }
        QVERIFY(!m.running);
    }

    void pauseIsJGTimeAfterEverySound() {
        setKeys(2, 1, true, 3);
        FakeModule m;
        m.rows = 1;
        auto chain = makeChain(m, false);
        chain->setPauseUnitMs(7);
        QList<int> intervals;
        for (QTimer* t : {chain->firstLanguageTimer(), chain->secondLanguageTimer(), chain->nextRowTimer()})
            connect(t, &QTimer::timeout, this, [t, &intervals] { intervals << t->interval(); });
        chain->start();
        QTRY_VERIFY_WITH_TIMEOUT(m.log.contains("end"), 20000);
        // 1 ms to the first sound, then 3 x 7 ms after each of G, G, C.
        QCOMPARE(intervals, (QList<int>{1, 21, 21, 21}));
        QCOMPARE(m.log.join(' '), QString("G1 G1 C1 end"));
    }

    void keysAreReadAtEveryStep() {
        setKeys(1, 1, true);
        FakeModule m;
        m.rows = 3;
        auto chain = makeChain(m, false);
        // Changed while row 1 plays: row 2 already follows the new counts.
        m.hook = [this](const QString& e) {
            // Set while C1 is being voiced, before its done. Row 1 had its one German and one
            // Chinese sound under the old keys; row 2 gets two German and no Chinese.
            if (e == "C1") {
                m_settings->WriteInteger("WordSteno", "VkSpeakCiShu", 2);
                m_settings->WriteBool("WordSteno", "SpeakChinese", false);
            }
        };
        chain->start();
        QTRY_VERIFY_WITH_TIMEOUT(m.log.contains("end"), 20000);
        QCOMPARE(m.log.join(' '), QString("G1 C1 >2 G2 G2 >3 G3 G3 end"));
    }

    void stopAndInactiveEndTheChain() {
        setKeys(3, 1, true);
        FakeModule m;
        auto chain = makeChain(m, false);
        chain->start();
        QTRY_VERIFY_WITH_TIMEOUT(m.log.size() >= 2, 20000);
        chain->stop();
        const int n = m.log.size();
        chain->onPlaybackDone(); // a done that comes after the stop
        // Anything the late done had armed would fire here at once and lengthen the log.
        RunPending(*chain);
        QCOMPARE(m.log.size(), n);
        QVERIFY(!m.running);
        QVERIFY(!chain->firstLanguageTimer()->isActive() && !chain->secondLanguageTimer()->isActive() &&
                !chain->nextRowTimer()->isActive());

        // Another page shown: the next done is not followed.
        FakeModule m2;
        auto chain2 = makeChain(m2, false);
        m2.hook = [&m2](const QString& e) {
            if (e == "G1")
                m2.active = false;
        };
        chain2->start();
        QTRY_VERIFY_WITH_TIMEOUT(m2.log.size() >= 1, 20000);
        RunPending(*chain2);
        QCOMPARE(m2.log.join(' '), QString("G1"));
        QVERIFY(m2.running); // the flag stays; the module clears it with its stop

        // The running flag cleared from outside: pending timers end the chain.
        FakeModule m3;
        auto chain3 = makeChain(m3, false);
        chain3->start();
        m3.running = false;
        // start arms the first timer rather than speaking itself. No event has been handled since,
        // so the flag was cleared before the first sound.
        QVERIFY(chain3->firstLanguageTimer()->isActive());
        RunPending(*chain3);
        QVERIFY(m3.log.isEmpty());
    }

    void mp3MakingOrderAndInterval_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("speakChinese");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German first")
            << int(AutoPlayChain::GermanFirst) << true << "G1 G1 C1 C1 C1 >2 G2 G2 C2 C2 C2 end";
        QTest::newRow("German first, no Chinese")
            << int(AutoPlayChain::GermanFirst) << false << "G1 G1 >2 G2 G2 end";
        QTest::newRow("Chinese first")
            << int(AutoPlayChain::ChineseFirst) << true << "C1 C1 C1 G1 G1 >2 C2 C2 C2 G2 G2 end";
        // The same words as the row above although SpeakChinese is off: this order voices both
        // languages either way.
        QTest::newRow("Chinese first ignores SpeakChinese")
            << int(AutoPlayChain::ChineseFirst) << false << "C1 C1 C1 G1 G1 >2 C2 C2 C2 G2 G2 end";
    }
    void mp3MakingOrderAndInterval() {
        QFETCH(int, order);
        QFETCH(bool, speakChinese);
        QFETCH(QString, expected);
        // JGTime 5 would give 5 x 5 = 25 ms, well apart from the 3 ms set below.
        setKeys(2, 3, speakChinese, 5);
        FakeModule m;
        m.rows = 2;
        auto chain = makeChain(m, false);
        chain->setOrder(AutoPlayChain::Order(order));
        chain->setStepIntervalMs(3); // not JGTime
        QList<int> intervals;
        connect(chain->secondLanguageTimer(), &QTimer::timeout, this,
                [&] { intervals << chain->secondLanguageTimer()->interval(); });
        chain->start();
        QTRY_VERIFY_WITH_TIMEOUT(m.log.contains("end"), 20000);
        QCOMPARE(m.log.join(' '), expected);
        for (int i : intervals)
            QCOMPARE(i, 3);
    }

    void ignoreNextDoneSwallowsOne() {
        setKeys(2, 1, false, 0);
        FakeModule m;
        m.rows = 1;
        auto chain = makeChain(m, false);
        m.running = true;
        chain->ignoreNextDone();
        chain->onPlaybackDone(); // the learner's stop
        QVERIFY(!chain->firstLanguageTimer()->isActive() && !chain->secondLanguageTimer()->isActive() &&
                !chain->nextRowTimer()->isActive());
        // The second done is followed as usual. Either timer will do here: the test does not fix
        // whether another G or the next row comes.
        chain->onPlaybackDone();
        QVERIFY(chain->firstLanguageTimer()->isActive() || chain->nextRowTimer()->isActive());
        chain->stop();
    }

    void withTheRealPlayer_data() {
        QTest::addColumn<bool>("speakChinese");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German 3, Chinese 2") << true << false << "G1 G1 G1 C1 C1 >2 G2 G2 G2 C2 C2 end";
        QTest::newRow("SpeakChinese off") << false << false << "G1 G1 G1 >2 G2 G2 G2 end";
        QTest::newRow("silent") << true << true << "G1 G1 G1 C1 C1 >2 G2 G2 G2 C2 C2 end";
    }
    void withTheRealPlayer() {
        QFETCH(bool, speakChinese);
        QFETCH(bool, silent);
        QFETCH(QString, expected);
        setKeys(3, 2, speakChinese, 1);
        FakeModule m;
        m.rows = 2;
        auto chain = makeChain(m, true);
        chain->setSilent(silent);
        QSignalSpy done(m_player, &SoundPlay::soundPlaybackDone);
        chain->start();
        QTRY_VERIFY_WITH_TIMEOUT(m.log.contains("end"), 30000);
        QCOMPARE(m.log.join(' '), expected);
        // end is logged after the last sound's done, so the count is complete: six G and four C
        // make 10 dones in the full rows.
        QCOMPARE(done.count(), expected.count('G') + expected.count('C'));
        // Silent means played at volume 0, not left out, so the steps and the dones stay the same.
        QCOMPARE(m_player->PlayerVolume(3), silent ? 0 : 100);
    }

    void emptySoundStillMovesOn() {
        setKeys(1, 1, true, 0);
        FakeModule m;
        m.rows = 2;
        const QByteArray keep = m_chinese;
        m_chinese.clear(); // no Chinese recording for these rows
        auto chain = makeChain(m, true);
        chain->start();
        QTRY_VERIFY_WITH_TIMEOUT(m.log.contains("end"), 30000);
        m_chinese = keep;
        // The empty sound still logs C1 and C2 and gives its done, or the chain would wait there
        // for good.
        QCOMPARE(m.log.join(' '), QString("G1 C1 >2 G2 C2 end"));
    }
};

QTEST_MAIN(TestAutoPlay)
#include "test_autoplay.moc"
