// The mini word window's settings and menu rules, without a window.
#include <QTemporaryDir>
#include <QTest>

#include "core/Settings.h"
#include "words/mini/logic/MiniMenuRules.h"
#include "words/mini/logic/MiniWordSettings.h"

using namespace miniword;

// Each test opens its own Config.ini in an empty folder, so no test sees the values another has
// stored.
class TestMiniLogic : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function; the assignment also destroys the previous QTemporaryDir,
    // which removes its folder.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // Opening writes the interval that plays, so the menu shows it.
    void freshFileShowsWhatPlays() {
        Settings s(m_dir->filePath("Config.ini"));
        MiniWordSettings ms(s);
        ms.settleCounts();
        // The default of -1 is returned only when the key is absent, so these checks prove that
        // settleCounts() wrote the values.
        QCOMPARE(s.ReadInteger("MiniWord", "VkSpeakCiShu", -1), 1);
        QCOMPARE(s.ReadInteger("MiniWord", "ChiSpeakCiShu", -1), 1);
        QCOMPARE(s.ReadInteger("MiniWord", "JGTime", -1), 2);
        const MiniMenuState m = MiniMenuFor(ms, true, false);
        QCOMPARE(m.timesCaption, QStringLiteral("发音次数[1]"));
        QCOMPARE(m.intervalCaption, QStringLiteral("间隔时间[2]"));
    }

    void fewerTimesDisabledAtOne() {
        Settings s(m_dir->filePath("Config.ini"));
        MiniWordSettings ms(s);
        ms.settleCounts();
        QVERIFY(!MiniMenuFor(ms, false, false).fewerTimesEnabled);
        // A refused step returns false and leaves the count alone; an accepted one returns true
        // and is stored at once.
        QVERIFY(!ms.stepCount(-1)); // nothing below 1 is stored
        QCOMPARE(ms.germanCount(), 1);
        QVERIFY(ms.stepCount(+1));
        const MiniMenuState m = MiniMenuFor(ms, false, false);
        QVERIFY(m.fewerTimesEnabled);
        QCOMPARE(m.timesCaption, QStringLiteral("发音次数[2]"));
        QVERIFY(ms.stepCount(-1));
        QCOMPARE(s.ReadInteger("MiniWord", "VkSpeakCiShu", -1), 1);
    }

    // Four steps of one second from the default: 2 + 4 = 6, checked in the object, the file and
    // the caption.
    void fourLongerPausesFromTwoGiveSix() {
        Settings s(m_dir->filePath("Config.ini"));
        MiniWordSettings ms(s);
        ms.settleCounts();
        for (int i = 0; i < 4; ++i)
            QVERIFY(ms.stepInterval(+1));
        QCOMPARE(ms.interval(), 6);
        QCOMPARE(s.ReadInteger("MiniWord", "JGTime", -1), 6);
        QCOMPARE(MiniMenuFor(ms, false, false).intervalCaption, QStringLiteral("间隔时间[6]"));
    }

    void edgesOfTheRanges() {
        Settings s(m_dir->filePath("Config.ini"));
        s.WriteInteger("MiniWord", "VkSpeakCiShu", 100000);
        s.WriteInteger("MiniWord", "JGTime", -5);
        MiniWordSettings ms(s);
        // Out-of-range values are limited on reading, without settleCounts(): 100000 gives 99 and
        // -5 gives 1.
        QCOMPARE(ms.germanCount(), 99);
        QCOMPARE(ms.interval(), 1);
        MiniMenuState m = MiniMenuFor(ms, false, false);
        QVERIFY(!m.moreTimesEnabled);
        QVERIFY(m.fewerTimesEnabled);
        QVERIFY(!m.shorterPauseEnabled);
        QVERIFY(m.longerPauseEnabled);
        QVERIFY(ms.stepCount(-1)); // from the clamped 99, not from 100000
        QCOMPARE(ms.germanCount(), 98);
        // Written past ms, which reported 1 a moment ago. The refused step shows that it reads the
        // key anew and that 9 is the upper end.
        s.WriteInteger("MiniWord", "JGTime", 9);
        QVERIFY(!ms.stepInterval(+1));
        QVERIFY(!MiniMenuFor(ms, false, false).longerPauseEnabled);
    }

    void menuFollowsAutoPlayAndFlags() {
        Settings s(m_dir->filePath("Config.ini"));
        MiniWordSettings ms(s);
        // Nothing has been stored yet, so the ticks for random order and Chinese come from their
        // defaults, both on.
        MiniMenuState playing = MiniMenuFor(ms, true, true);
        QVERIFY(!playing.autoPlayEnabled);
        QVERIFY(playing.stopEnabled);
        QVERIFY(playing.randomChecked);
        QVERIFY(playing.chineseChecked);
        QVERIFY(playing.muteChecked);
        ms.setRandomOrder(false);
        ms.setSpeakChinese(false);
        // The state is a snapshot: it has to be computed again after the setters to show their
        // effect.
        MiniMenuState idle = MiniMenuFor(ms, false, false);
        QVERIFY(idle.autoPlayEnabled);
        QVERIFY(!idle.stopEnabled);
        QVERIFY(!idle.randomChecked);
        QVERIFY(!idle.chineseChecked);
        QVERIFY(!idle.muteChecked);
        QVERIFY(!ms.mute()); // default of the opening state
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Creates only a QCoreApplication, which is enough because no widget is made here.
QTEST_GUILESS_MAIN(TestMiniLogic)
#include "test_mini_logic.moc"
