// The prompt sounds as heard: SDL's disk driver records what the player sends to
// the device, and each prompt file of the fixture has a pitch of its own, so the
// order of the sounds played names the prompts.
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QtTest>
#include <cmath>

#include "audio/SoundPlay.h"
#include "common/PlayedAudio.h"
#include "games/GameFrame1.h"
#include "games/GameFrame2.h"
#include "games/MatchView.h"
#include "games/PuzzleView.h"
#include "support/GameHarness.h"

using namespace games;
using namespace gametest;

namespace {
const QList<std::pair<QString, double>> kPrompts = {{"click.wav", 500}, {"OK.wav", 800},
                                                    {"Fail.wav", 300},  {"WRONG.wav", 1100},
                                                    {"pass.wav", 1400}, {"Win.wav", 1700}};

// A 150 ms sine tone as a 16-bit mono WAV file.
QByteArray toneWav(double hz) {
    const int rate = 44100, frames = rate * 15 / 100;
    QByteArray pcm(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i)
        qToLittleEndian<qint16>(qint16(std::lround(0.5 * 32767 * std::sin(2 * M_PI * hz * i / rate))),
                                pcm.data() + 2 * i);
    QByteArray h(44, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, h.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, h.data() + at); };
    memcpy(h.data(), "RIFF", 4);
    put32(4, quint32(36 + pcm.size()));
    memcpy(h.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    memcpy(h.data() + 36, "data", 4);
    put32(40, quint32(pcm.size()));
    return h + pcm;
}

QString nameOf(double hz) {
    for (const auto& [name, pitch] : kPrompts)
        if (std::fabs(hz - pitch) < 40)
            return name;
    return QStringLiteral("?%1").arg(int(hz));
}

template <class H> bool writePrompts(H& h) {
    for (const auto& [name, pitch] : kPrompts) {
        QFile f(h.fx.paths.home() + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(toneWav(pitch)) < 0)
            return false;
    }
    return true;
}

QStringList heard(const QString& file, qint64 from) {
    QStringList out;
    for (const wordtest::Segment& s : wordtest::Segments(wordtest::ReadPlayed(file, from)))
        out << nameOf(s.hz);
    return out;
}
} // namespace

class TestGamePromptAudio : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_out;

    // The end of a prompt is in the file once the device has written the buffer that held
    // it: wait until two more buffers' worth of output have arrived.
    void waitForDeviceBuffers() {
        const qint64 size = QFileInfo(m_out).size();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_out).size() >= size + 2 * 4096, 5000);
    }

    // Clicks a cell and waits until its prompt has been played to the end.
    template <class H> void clickHeard(H& h, int cell) {
        QSignalSpy done(h.fx.player, &SoundPlay::soundPlaybackDone);
        h.click(cell);
        QVERIFY(done.wait(5000));
        waitForDeviceBuffers();
    }

private slots:
    void initTestCase() {
        m_out = m_dir.filePath(QStringLiteral("played.raw"));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_out));
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(m_dir.filePath(QStringLiteral("in.raw"))));
        qputenv("SDL_DISKAUDIODELAY", "11");
        wordtest::SetupEnvironment();
    }

    void puzzlePromptsAsHeard() {
        GameHarness<TGameFrame1> h;
        QVERIFY(h.build());
        QVERIFY(writePrompts(h));
        h.fx.settings->WriteBool(QStringLiteral("Game01"), QStringLiteral("SpeakForeignlanguage"), false);
        QVERIFY(h.open(QStringLiteral("Game01"), QStringLiteral("L20")));
        QVERIFY(h.fx.player->hasDevice());
        const PuzzleBoard& b = h.frame->board();
        const qint64 before = QFileInfo(m_out).size();
        clickHeard(h, b.wordCell(1));
        clickHeard(h, b.meaningCell(2)); // wrong
        clickHeard(h, b.meaningCell(1));
        clickHeard(h, b.wordCell(1)); // right
        QCOMPARE(heard(m_out, before), QStringList({"click.wav", "Fail.wav", "click.wav", "OK.wav"}));
    }

    void matchingPromptsAsHeard() {
        GameHarness<TGameFrame2> h;
        QVERIFY(h.build());
        QVERIFY(writePrompts(h));
        h.fx.settings->WriteBool(QStringLiteral("Game02"), QStringLiteral("SpeakForeignlanguage"), false);
        h.fx.settings->WriteBool(QStringLiteral("Game02"), QStringLiteral("RandomOrder"), false);
        QVERIFY(h.open(QStringLiteral("Game02"), QStringLiteral("L2")));
        h.frame->setTimeScale(1.0); // the win's fanfare 1.5 s after the last link, as played
        const MatchBoard& b = h.frame->board();
        const qint64 before = QFileInfo(m_out).size();
        h.click(1);                        // silent: the first click of a try
        clickHeard(h, b.meaningCellOf(2)); // wrong
        h.click(2);
        clickHeard(h, b.meaningCellOf(2)); // right
        h.click(1);
        QSignalSpy done(h.fx.player, &SoundPlay::soundPlaybackDone);
        h.click(b.meaningCellOf(1)); // the lesson's last link: OK, then the win fanfare
        QTRY_COMPARE_WITH_TIMEOUT(h.shown.size(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(done.count() >= 2, 5000);
        waitForDeviceBuffers();
        QCOMPARE(heard(m_out, before), QStringList({"Fail.wav", "OK.wav", "OK.wav", "Win.wav"}));
    }
};

QTEST_MAIN(TestGamePromptAudio)
#include "test_game_prompt_audio.moc"
