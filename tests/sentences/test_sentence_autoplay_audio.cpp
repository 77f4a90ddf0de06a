// Automatic reading of sentences as heard: SDL's disk driver records what the
// player sends to the device (at about real pace); the sounds and the silences
// between them are read back from the samples.
#include <QtTest>

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

#include "audio/Voicing.h"
#include "common/DiskDevice.h"
#include "common/PlayedAudio.h"
#include "common/ReadingTimers.h"
#include "support/SentenceHarness.h"
#include "support/SoundMaker.h"

using namespace sentencetest;
using wordtest::GapMs;
using wordtest::ReadPlayed;
using wordtest::Segment;
using wordtest::Segments;

namespace {
// The nearest of the fixture's pitches: "G<n>" for sentence n, "C" for Chinese.
QString name(double hz) {
    if (std::fabs(hz - SentenceFixture::chineseHz()) < 100)
        return QStringLiteral("C");
    int best = 1;
    for (int s = 1; s <= 24; ++s)
        if (std::fabs(hz - SentenceFixture::germanHz(s)) < std::fabs(hz - SentenceFixture::germanHz(best)))
            best = s;
    return std::fabs(hz - SentenceFixture::germanHz(best)) < 10 ? QStringLiteral("G%1").arg(best)
                                                                : QStringLiteral("?%1").arg(int(hz));
}
// The sounds as heard: a stretch of one pitch broken by less than half a pause is
// one sound that stuttered (a busy machine can starve the device thread), since
// two plays are always a whole pause apart.
std::vector<Segment> sounds(const std::vector<Segment>& segs, double pauseMs) {
    std::vector<Segment> out;
    for (const Segment& s : segs) {
        if (!out.empty() && name(out.back().hz) == name(s.hz) && GapMs(out.back(), s) < pauseMs / 2) {
            out.back().end = s.end;
            continue;
        }
        out.push_back(s);
    }
    return out;
}
} // namespace

class TestSentenceAutoplayAudio : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_out;

    // The sentence shown at the start has been voiced and its end has reached the file.
    bool browseVoicingEnded(SentenceHarness& h) {
        return QTest::qWaitFor([&] { return h.fx.player->PlayerState(3) == 0; }, 10000) &&
               disktest::WaitForDeviceBuffers(m_out);
    }

    // Plays the lesson to its end from "播 放"; what was heard, and every gap at least the pause.
    QStringList playThrough(SentenceHarness& h, double pauseMs) {
        const qint64 before = QFileInfo(m_out).size();
        h.click("sBitBtn1");
        if (!QTest::qWaitFor([&] { return !h.fx.ctx().autoPlayRunning(); }, 30000))
            return {QStringLiteral("still playing")};
        if (!disktest::WaitForDeviceBuffers(m_out)) // the last sound's end is in the file
            return {QStringLiteral("the device stalled")};
        const std::vector<Segment> segs = sounds(Segments(ReadPlayed(m_out, before)), pauseMs);
        QStringList order;
        for (size_t i = 0; i < segs.size(); ++i) {
            order << name(segs[i].hz);
            if (i > 0 && GapMs(segs[i - 1], segs[i]) < pauseMs * 0.85)
                order << QStringLiteral("(gap %1 ms)").arg(int(GapMs(segs[i - 1], segs[i])));
        }
        return order;
    }

private slots:
    void initTestCase() {
        m_out = m_dir.filePath(QStringLiteral("played.raw"));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_out));
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(m_dir.filePath(QStringLiteral("in.raw"))));
        qputenv("SDL_DISKAUDIODELAY", "11"); // 512-frame buffers: about real pace
        SetupEnvironment();
    }

    // A fresh settings file: the boxes show 3, 1 and 1 s, and exactly that is heard.
    void countsShownAreCountsPlayed() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S2"), 0.25)); // a second is 250 ms
        QVERIFY(h.fx.player->hasDevice());
        QCOMPARE(h.w<QSpinBox>("sSpinEdit1")->value(), 3);
        QCOMPARE(h.w<QSpinBox>("sSpinEdit2")->value(), 1);
        QCOMPARE(h.w<QSpinBox>("sSpinEdit3")->value(), 1);
        QVERIFY(h.w<QCheckBox>("sCheckBox1")->isChecked());
        h.w<QCheckBox>("sCheckBox3")->setChecked(false); // sound on
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        QVERIFY(browseVoicingEnded(h));
        QCOMPARE(playThrough(h, 250), QStringList({"G1", "G1", "G1", "C", "G2", "G2", "G2", "C"}));
    }

    // Two German, one Chinese, 3 s: German, pause, German, pause, Chinese, pause, next.
    void twoGermanOneChinese() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S2"), 0.1));
        h.w<QSpinBox>("sSpinEdit1")->setValue(2);
        h.w<QSpinBox>("sSpinEdit2")->setValue(1);
        h.w<QSpinBox>("sSpinEdit3")->setValue(3);
        h.w<QCheckBox>("sCheckBox3")->setChecked(false);
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        QVERIFY(browseVoicingEnded(h));
        QCOMPARE(playThrough(h, 300), QStringList({"G1", "G1", "C", "G2", "G2", "C"}));
    }

    // "播 放" while the shown sentence is still heard: that voice stops, and its
    // end is no step of the chain (the counts and the first pause stay whole).
    void playWhileVoicing() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S2"), 0.25, [](Settings& s) {
            s.WriteInteger("Sentence", "VkSpeakCiShu", 2);
            s.WriteBool("Sentence", "SpeakChinese", false);
            s.WriteBool("Sentence", "Mute", false);
        }));
        QVERIFY(QTest::qWaitFor([&] { return h.fx.player->PlayerState(3) != 0; }, 5000));
        h.voices.clear();
        const qint64 before = QFileInfo(m_out).size();
        h.click("sBitBtn1");
        QVERIFY(QTest::qWaitFor([&] { return !h.fx.ctx().autoPlayRunning(); }, 30000));
        QCOMPARE(h.german(), QStringList({Sentences().at(0).juZi, Sentences().at(0).juZi,
                                          Sentences().at(1).juZi, Sentences().at(1).juZi}));
        QVERIFY(disktest::WaitForDeviceBuffers(m_out)); // the last sound's end is in the file
        std::vector<Segment> segs = sounds(Segments(ReadPlayed(m_out, before)), 250);
        QVERIFY(segs.size() >= 4);
        // the last four sounds are the chain's, a pause apart
        segs.erase(segs.begin(), segs.end() - 4);
        QStringList order;
        for (const Segment& s : segs)
            order << name(s.hz);
        QCOMPARE(order, QStringList({"G1", "G1", "G2", "G2"}));
        for (size_t i = 1; i < segs.size(); ++i)
            QVERIFY2(GapMs(segs[i - 1], segs[i]) >= 250 * 0.85,
                     qPrintable(QString::number(GapMs(segs[i - 1], segs[i]))));
    }

    void stoppedBeforeAnotherWindow();

    void muteKeepsTheRhythmButIsSilent() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("S2"), 0.1,
                       [](Settings& s) { s.WriteInteger("Sentence", "VkSpeakCiShu", 1); }));
        QVERIFY(h.w<QCheckBox>("sCheckBox3")->isChecked()); // "关闭声音" on by default
        QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
        QVERIFY(browseVoicingEnded(h));
        h.voices.clear();
        const qint64 before = QFileInfo(m_out).size();
        h.click("sBitBtn1");
        QVERIFY(QTest::qWaitFor([&] { return !h.fx.ctx().autoPlayRunning(); }, 30000));
        QCOMPARE(h.voices.size(), 4); // German and Chinese of both sentences
        const std::vector<float> played = ReadPlayed(m_out, before);
        QVERIFY(played.size() > 44100 / 10);
        QVERIFY(Segments(played).empty());
    }
};

// Before a window of its own takes the voice (the mini word window) the shell stops the
// reading through the module's own path: in the pause after a German sound nothing of
// the lesson is left to fire, a sound played then is heard whole and alone, and the
// page shows "播 放" ready again.
void TestSentenceAutoplayAudio::stoppedBeforeAnotherWindow() {
    SentenceHarness h;
    QVERIFY(h.open(QStringLiteral("S2"), 0.25, [](Settings& s) {
        s.WriteInteger("Sentence", "VkSpeakCiShu", 3);
        s.WriteBool("Sentence", "Mute", false);
    }));
    // The browse voicing of the first sentence, heard to its end.
    QSignalSpy done(h.fx.player, &SoundPlay::soundPlaybackDone);
    QTRY_VERIFY_WITH_TIMEOUT(!h.voices.isEmpty(), 5000);
    QVERIFY(done.wait(5000));
    h.voices.clear();
    done.clear();
    h.click("sBitBtn1");
    QVERIFY(done.wait(5000)); // the chain's first German sound has ended: its pause runs
    QCOMPARE(h.voices.size(), 1);
    QVERIFY(h.fx.ctx().autoPlayRunning());
    h.frame->stopAutoPlay();
    QVERIFY(!h.fx.ctx().autoPlayRunning());
    QCOMPARE(ActiveReadingTimers(h.frame.get()), QStringList());
    QVERIFY(h.enabled("sBitBtn1"));
    QVERIFY(!h.enabled("sBitBtn3"));

    // What the other window then plays is all that is heard, and whole.
    const qint64 before = QFileInfo(m_out).size();
    done.clear();
    h.fx.services->voicing().SpeakRecord(listentest::ToneMp3(1234.0, 600, 0.5), false, 0.0f);
    QVERIFY(done.wait(5000));
    QCOMPARE(h.voices.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!Segments(ReadPlayed(m_out, before)).empty(), 2000);
    const std::vector<Segment> segs = sounds(Segments(ReadPlayed(m_out, before)), 250);
    QCOMPARE(int(segs.size()), 1);
    QVERIFY2(std::fabs(segs[0].hz - 1234.0) < 10, qPrintable(QString::number(segs[0].hz)));
    const double heardMs = (segs[0].end - segs[0].start) * 1000.0 / 44100;
    QVERIFY2(heardMs > 550, qPrintable(QString::number(heardMs)));
}

QTEST_MAIN(TestSentenceAutoplayAudio)
#include "test_sentence_autoplay_audio.moc"
