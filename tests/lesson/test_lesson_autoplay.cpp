// Automatic reading of a lesson run: the order of sounds from the section's counts,
// the end of the run or its loop, and the module that is not the current one.
#include "support/LessonFixture.h"

#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "lesson/LessonAutoPlay.h"
#include "lesson/LessonRun.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// A module as the controller sees it: its run, a log of what it voiced, the run-wide flag.
struct Reader {
    WordRun run{Database::memory(), WorkTableKind::WordMiniTemp};
    QStringList log; // "G:der Tisch", "C:der Tisch", ...
    bool current = true;
    std::unique_ptr<LessonAutoPlay> play;

    Reader(LessonFixture& fx, Voicing& voicing, SoundPlay& player, bool* flag, const QString& section) {
        run.build(*fx.wordBook, QStringLiteral("L5"), LessonRun::Order::Stored, *fx.ciphers);
        LessonAutoPlay::Hooks h;
        h.speak = [this, &voicing](int language) {
            const WordRow w = run.current();
            log << (language == 0 ? QStringLiteral("G:") : QStringLiteral("C:")) + w.danCi;
            voicing.SpeakRecord(w.sound(language), false, 0); // undecodable: its end comes at once
        };
        h.isCurrent = [this] { return current; };
        h.isRunning = [flag] { return *flag; };
        h.setRunning = [flag](bool on) { *flag = on; };
        play = std::make_unique<LessonAutoPlay>(*fx.settings, player, run, section, h);
        play->setPauseUnitMs(1);
    }
};
} // namespace

class TestLessonAutoPlay : public QObject {
    Q_OBJECT
    LessonFixture fx;
    std::unique_ptr<SoundPlay> player;
    std::unique_ptr<Voicing> voicing;
    bool flag = false;

private slots:
    void initTestCase() {
        SetupLessonEnvironment();
        QString error;
        QVERIFY2(fx.build(&error), qPrintable(error));
        player = std::make_unique<SoundPlay>();
        player->PlayerInit(3);
        QDir(fx.dir.path()).mkpath(QStringLiteral("Temp"));
        voicing = std::make_unique<Voicing>(*player, AppPaths(fx.dir.path()));
    }
    void init() { flag = false; }

    // German twice, Chinese once per word, then the next word; the end of the lesson ends it.
    void countsFromTheSectionThenTheEnd() {
        fx.settings->WriteInteger("T1", "VkSpeakCiShu", 2);
        fx.settings->WriteInteger("T1", "ChiSpeakCiShu", 1);
        fx.settings->WriteInteger("T1", "JGTime", 1);
        Reader r(fx, *voicing, *player, &flag, "T1");
        QSignalSpy finished(r.play.get(), &LessonAutoPlay::finished);
        r.play->start();
        QVERIFY(flag);
        QVERIFY(finished.wait(10000));
        QStringList want;
        for (const QString& w : LessonFixture::words())
            want << "G:" + w << "G:" + w << "C:" + w;
        QCOMPARE(r.log, want);
        QVERIFY(!flag);
        QVERIFY(!r.play->running());
        QCOMPARE(r.run.recNo(), 5);
    }

    // SpeakChinese off, own count keys (MP3 making style) with their defaults.
    void ownKeysAndNoChinese() {
        fx.settings->WriteBool("T2", "SpeakChinese", false);
        fx.settings->WriteInteger("T2", "JGTime", 0);
        Reader r(fx, *voicing, *player, &flag, "T2");
        r.play->setCounts("GermanTimes", 3, "ChineseTimes", 1);
        QSignalSpy finished(r.play.get(), &LessonAutoPlay::finished);
        r.play->start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(r.log.size(), 15);
        QCOMPARE(r.log.mid(0, 4), (QStringList{"G:der Tisch", "G:der Tisch", "G:der Tisch", "G:die Straße"}));
    }

    // Looping: the first word follows the last until the learner stops.
    void loopRunsOnUntilStopped_data() {
        QTest::addColumn<int>("loop");
        QTest::addColumn<bool>("loopKey");
        QTest::newRow("always") << int(LessonAutoPlay::Loop::Always) << false;
        QTest::newRow("LoopSpeak on") << int(LessonAutoPlay::Loop::FromSetting) << true;
    }
    void loopRunsOnUntilStopped() {
        QFETCH(int, loop);
        QFETCH(bool, loopKey);
        const QString sec = QStringLiteral("T3") + QString::number(loop);
        fx.settings->WriteBool(sec, "LoopSpeak", loopKey);
        fx.settings->WriteBool(sec, "SpeakChinese", false);
        fx.settings->WriteInteger(sec, "JGTime", 0);
        Reader r(fx, *voicing, *player, &flag, sec);
        r.play->setLoop(LessonAutoPlay::Loop(loop));
        QSignalSpy finished(r.play.get(), &LessonAutoPlay::finished);
        r.play->start();
        QTRY_VERIFY_WITH_TIMEOUT(r.log.size() >= 7, 10000);
        r.play->stop();
        QCOMPARE(r.log.mid(4, 3), (QStringList{"G:groß", "G:der Tisch", "G:die Straße"}));
        QVERIFY(!flag);
        QCOMPARE(finished.count(), 0);
    }

    // Two modules on the one player and flag (the mini window and the module behind it):
    // only the current one walks its run on the player's ends.
    void onlyTheCurrentModuleFollowsThePlayer() {
        fx.settings->WriteBool("T4", "SpeakChinese", false);
        fx.settings->WriteInteger("T4", "JGTime", 0);
        Reader shown(fx, *voicing, *player, &flag, "T4");
        Reader behind(fx, *voicing, *player, &flag, "T4");
        behind.current = false;
        QSignalSpy finished(shown.play.get(), &LessonAutoPlay::finished);
        shown.play->start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(shown.log.size(), 5);
        QVERIFY(behind.log.isEmpty());
        QCOMPARE(behind.run.recNo(), 1);
    }
};

QTEST_MAIN(TestLessonAutoPlay)
#include "test_lesson_autoplay.moc"
