// Pronunciation: the similarity score of an attempt against a symbol's model (goal:
// within 300 ms of the recording's end), and a symbol's model from its row to
// loaded, playing and its waveform analysed (goal: under 100 ms).
// Usage: bench_pronunciation [DATA_DIR] [runs]; DATA_DIR defaults to build/bin/data.
#include "audio/SoundPlay.h"
#include "pronunciation/logic/PronunciationContent.h"
#include "pronunciation/logic/PronunciationTables.h"
#include "pronunciation/logic/SimilarityScorer.h"
#include "store/Database.h"
#include "store/KeyFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace pronunciation;

static void report(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // With the default 20 runs the median is index 10 and p90 is index 18. The list must hold at
    // least one value, which the minimum of 3 runs ensures.
    const auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    std::printf("%-44s runs %3zu  median %7.2f ms  p90 %7.2f ms  max %7.2f ms\n", what, v.size(), at(0.5),
                at(0.9), v.back());
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication app(argc, argv);
    const QString dataDir = argc > 1
                                ? QString::fromLocal8Bit(argv[1])
                                : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/data");
    const int runs = argc > 2 ? std::max(3, atoi(argv[2])) : 20;
    StoreKeys keys;
    QString err;
    // The keys come first, because the voice database below is opened with the password among
    // them.
    if (!LoadKeys(dataDir, &keys, &err)) {
        std::printf("no built content in %s: %s\n", qPrintable(dataDir), qPrintable(err));
        return 1;
    }
    Database voice(
        {QStringLiteral("Foreign_Voice"), dataDir + QStringLiteral("/VoiceDB.dat"), keys.dbPassword});
    PronunciationContent content(voice);
    if (!content.check()) {
        std::printf("%s\n", qPrintable(content.problem()));
        return 1;
    }
    const QStringList symbols = AllSymbols();
    SimilarityScorer scorer;

    // A 3.5 s recording as the recorder keeps it (stereo 44.1 kHz): the model in the
    // middle of room noise.
    std::mt19937 rng(3);
    // A deviation of 0.003 is about 50 dB below full scale.
    std::normal_distribution<float> noise(0.0f, 0.003f);
    std::vector<double> scoreMs, shortMs;
    for (int r = 0; r < runs; ++r) {
        // The modulo starts over at the first symbol when there are more runs than symbols.
        // Reading the row is not timed here, unlike in the second loop.
        const SymbolEntry e = content.symbol(symbols[r % symbols.size()]);
        const std::vector<float> model = MonoForScoring(e.sound);
        // 154,350 frames are 3.5 s at 44.1 kHz, and two channels make 308,700 values.
        QVector<float> rec(44100 * 7 / 2 * 2);
        for (float& s : rec)
            s = noise(rng);
        // The model starts half a second in, at frame 22,050.
        const std::size_t at = 44100 / 2;
        // Here i counts frames at 44.1 kHz while the model is indexed at 16 kHz: frame 44,100
        // reads sample 16,000. One second of model therefore fills 44,100 frames. The second
        // condition cuts a long model off at the end of the recording.
        for (std::size_t i = 0;
             i < model.size() * 44100 / 16000 && (at + i) * 2 + 1 < std::size_t(rec.size()); ++i) {
            const float v = model[i * 16000 / 44100];
            // Added to the noise rather than replacing it, and equally on both channels.
            rec[qsizetype((at + i) * 2)] += v;
            rec[qsizetype((at + i) * 2 + 1)] += v;
        }
        QElapsedTimer t;
        t.start();
        // Gets the stored sound, not the samples prepared above, so decoding the model is part of
        // the time.
        const SimilarityScore s = scorer.scoreRecording(e.sound, rec);
        scoreMs.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        // Scores ready samples to show the cost without decoding; only the time is used.
        scorer.score(model, model);
        shortMs.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r == 0)
            std::printf("model of %s in a 3.5 s recording: %d %s\n", qPrintable(symbols[0]), s.score,
                        qPrintable(s.verdict));
    }
    report("score of a 3.5 s recording (decode+score)", scoreMs);
    report("score of the model against itself", shortMs);

    SoundPlay player;
    player.PlayerInit(3);
    std::vector<double> modelMs;
    for (int r = 0; r < runs; ++r) {
        // Started before the row is read, so the database access counts towards the goal.
        QElapsedTimer t;
        t.start();
        const SymbolEntry e = content.symbol(symbols[r % symbols.size()]);
        // Slot 1 still holds the symbol of the run before, so it is stopped and closed before the
        // next sound is loaded.
        player.PlayerStop(1);
        player.PlayerClose(1);
        player.PlayerLoadMemory(1, e.sound);
        player.PlayerPlay(1);
        QEventLoop loop;
        // Connected before the analysis starts, so its end cannot be missed. Other slots are
        // ignored. With the loop as context, the connection ends when this run's loop is
        // destroyed.
        QObject::connect(&player, &SoundPlay::waveAnalysisStop, &loop, [&loop](int slot) {
            if (slot == 1)
                loop.quit();
        });
        player.WaveAnalyse(1, 4);
        // Keeps a lost signal from hanging the program; such a run would show up as about 2,000 ms
        // in the figures.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        modelMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    report("symbol row -> playing + waveform analysed", modelMs);
    return 0;
}
