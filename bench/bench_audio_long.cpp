// A long sound (10 minutes of MP3, as the repeater and MP3 making meet them):
// the longest stall of the UI thread while it is loaded, played, stopped and
// analysed, measured by a 5 ms watchdog timer (goal: no stall over 50 ms).
// Usage: bench_audio_long [minutes [runs]]. The MP3 is made once and kept beside the
// binary. Without SDL_AUDIODRIVER the dummy driver (real-time pace) is used.
#include "audio/AudioEngine.h"
#include "audio/AudioFile.h"
#include "audio/Decoder.h"
#include "audio/SoundPlay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// Speech-like material: tones that glide and change every few hundred ms, with
// some noise, so that the encoder works as on real recordings.
bool makeLongMp3(const QString& path, int minutes) {
    const int rate = 44100;
    AudioFile w;
    w.WriterSetOutput(rate, 128, 2);
    // Written under a temporary name and renamed at the end: main takes a file that exists as
    // complete, so a broken-off run must not leave a partial one under the final name.
    if (!w.WriterCreate(path + ".part", AudioFile::Mp3))
        return false;
    w.WriterSetInput(2, rate);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    double phase = 0.0, hz = 220.0;
    // One second of stereo, 88200 samples, refilled for each second, so memory use does not grow
    // with the length.
    QVector<qint16> block(rate * 2);
    for (int s = 0; s < minutes * 60; ++s) {
        for (int i = 0; i < rate; ++i) {
            // 13230 frames are 0.3 s. `i` restarts each second, so the pitch changes at 0, 0.3,
            // 0.6 and 0.9 s, and the last tone lasts 0.1 s. The new pitch lies between 150 and 550
            // Hz.
            if (i % 13230 == 0)
                hz = 150.0 + 400.0 * (0.5 + 0.5 * noise(rng));
            // The phase is summed up rather than computed from the time, so a change of pitch
            // causes no jump in the wave.
            phase += 2 * M_PI * hz / rate;
            const double env = 0.5 + 0.5 * std::sin(2 * M_PI * 3.0 * (s * rate + i) / rate);
            // The peak is at most 0.45 + 0.15 + 0.03 = 0.63 of full scale, about 20600 as a
            // sample, so the conversion below needs no clamp.
            const double v =
                env * (0.45 * std::sin(phase) + 0.15 * std::sin(2.7 * phase)) + 0.03 * noise(rng);
            block[2 * i] = qint16(std::lround(v * 32767.0));
            block[2 * i + 1] = qint16(std::lround(v * 0.8 * 32767.0));
        }
        if (!w.WriterWrite(block))
            return false;
    }
    if (!w.WriterClose())
        return false;
    // QFile::rename does not replace an existing file, so the old one has to go first.
    QFile::remove(path);
    return QFile::rename(path + ".part", path);
}

// Records the gaps between the ticks of a 5 ms timer on the UI thread.
class Watchdog : public QObject {
public:
    Watchdog() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        // A blocked event loop delivers the tick late, so the blocked time shows up as a longer
        // gap: a handler that holds the thread for 60 ms leaves a gap of at least 60 ms.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, double(now - m_last) / 1e6);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    // Moves the last tick to now as well, so that time before the reset cannot count as a gap.
    void reset() {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0.0;
    }
    // Longest gap beyond the 5 ms interval since the last reset.
    double stallMs() const { return std::max(0.0, m_longest - 5.0); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    // In nanoseconds on m_clock, whereas m_longest is in milliseconds.
    qint64 m_last = 0;
    double m_longest = 0.0;
};

// Sorts its own copy. With 5 values the median is v[2]; with an even count it is the upper of the
// two middle ones. `v` must not be empty.
std::pair<double, double> medianMax(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

// Keeps the event loop turning for `ms` milliseconds. processEvents returns at once when nothing
// is pending, so this spins instead of sleeping and the watchdog's ticks are picked up promptly.
void runFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One entry per measure() in each vector, both in milliseconds: the longest watchdog gap, and the
// time the step took to return.
struct Figure {
    std::vector<double> stall, call;
};

// Runs `step` from a timer tick (as a click handler would), then lets the loop
// run for `afterMs`; notes the watchdog's longest stall over both and the time
// the step itself took.
void measure(Figure& f, Watchdog& dog, int afterMs, const std::function<void()>& step) {
    // Lets work left over from the step before run out, so that it is not charged to this one;
    // hence the reset comes after it.
    runFor(50);
    dog.reset();
    // Runs in the first pass of the runFor below. While `step` holds the thread the watchdog
    // cannot tick, so a slow call shows in both figures, whereas work it leaves to later events
    // shows in the stall alone.
    QTimer::singleShot(0, [&f, step] {
        QElapsedTimer t;
        t.start();
        step();
        f.call.push_back(double(t.nsecsElapsed()) / 1e6);
    });
    runFor(afterMs);
    f.stall.push_back(dog.stallMs());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication app(argc, argv);
    const int minutes = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    // The length is part of the name, so `10` and `30` minutes each keep a file of their own and a
    // later launch skips the encoding.
    const QString path =
        QCoreApplication::applicationDirPath() + QStringLiteral("/long-%1min.mp3").arg(minutes);
    if (!QFileInfo::exists(path)) {
        QElapsedTimer t;
        t.start();
        if (!makeLongMp3(path, minutes)) {
            std::printf("cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("made %s (%.1f MB) in %.1f s\n", qPrintable(QFileInfo(path).fileName()),
                    QFileInfo(path).size() / 1e6, t.elapsed() / 1000.0);
    }

    SoundPlay player;
    if (!player.PlayerInit(3)) {
        std::printf("no output device (SDL_AUDIODRIVER=%s)\n", qgetenv("SDL_AUDIODRIVER").constData());
        return 1;
    }
    std::atomic<bool> armed{false};
    std::atomic<qint64> firstNs{0};
    // One clock for both ends: the observer reads it at the first audible sample and the play step
    // reads it just before PlayerPlay.
    QElapsedTimer clock;
    clock.start();
    AudioEngine::instance().setMixObserver([&](const float* s, int frames) {
        if (!armed.load())
            return;
        // Two floats per frame; samples up to 0.001 of full scale count as silence. Disarming
        // after the first hit leaves one stamp per play.
        for (int i = 0; i < frames * 2; ++i)
            if (std::abs(s[i]) > 1e-3f) {
                firstNs = clock.nsecsElapsed();
                armed = false;
                return;
            }
    });

    Watchdog dog;
    // Counted side by side and printed at the end: each run plays twice, so 5 runs should show 10
    // of each.
    int done = 0, plays = 0;
    QObject::connect(&player, &SoundPlay::soundPlaybackDone, &player, [&](int) { ++done; });
    QObject::connect(&player, &SoundPlay::waveAnalysisStop, &player, [&](int, int, int) {});
    Figure idle, loadPlay, stop, tempo, wave, close;
    std::vector<double> first;
    // Both start true and are and-ed over the runs, so a single failure is still visible in the
    // summary.
    bool loaded = true, playing = true;
    int durationMs = 0, peaks = -1;
    qint64 analyseMs = 0;
    for (int run = 0; run < runs; ++run) {
        // The baseline: an empty step shows how late the ticks come from the machine's load alone.
        measure(idle, dog, 500, [] {});
        qint64 playNs = 0;
        measure(loadPlay, dog, 2000, [&] {
            // The call stands left of &&, so the file is loaded in each run even after an earlier
            // failure.
            loaded = player.PlayerLoadFile(3, path) && loaded;
            durationMs = player.PlayerDurationMs(3);
            // `firstNs` is cleared before arming, so a fresh stamp cannot be lost. `playNs` is
            // read after the load, which keeps the loading time out of the first-sample figure.
            firstNs = 0;
            armed = true;
            playNs = clock.nsecsElapsed();
            player.PlayerPlay(3);
            ++plays;
        });
        playing = playing && player.PlayerState(3) == 1;
        // -1 marks a run in which no audible sample arrived within the 2 s.
        first.push_back(firstNs.load() > 0 ? double(firstNs.load() - playNs) / 1e6 : -1.0);
        measure(stop, dog, 300, [&] { player.PlayerStop(3); });
        // Starts the loaded sound again after the stop, this time at a changed tempo, to see what
        // that costs the UI thread.
        measure(tempo, dog, 1000, [&] {
            player.PlayerSetTempo(3, -30.f);
            player.PlayerPlay(3);
            ++plays;
        });
        // Back to the normal tempo, so that the next run's first play is measured under the same
        // conditions as this one's.
        player.PlayerSetTempo(3, 0.f);
        peaks = -1;
        // The two null arguments drop all handlers of this signal, the one from the previous run
        // included. Without this they would pile up, one more per run.
        QObject::disconnect(&player, &SoundPlay::waveAnalysisStop, nullptr, nullptr);
        QObject::connect(&player, &SoundPlay::waveAnalysisStop, &player, [&](int, int n, int) { peaks = n; });
        QElapsedTimer analyse;
        measure(wave, dog, 100, [&] {
            analyse.start();
            player.WaveAnalyse(3, 2);
        });
        // The analysis may outlast the 100 ms measured above, so events are handled until its
        // signal sets `peaks`. After 120 s it gives up and `peaks` stays -1.
        while (peaks < 0 && analyse.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        analyseMs = analyse.elapsed();
        measure(close, dog, 300, [&] { player.PlayerClose(3); });
    }

    // For scale: decoding the whole file at once, as a load that waits for it would.
    QFile f(path);
    // The file is read before the timer starts, so the figure holds decoding without disk time.
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    QElapsedTimer whole;
    whole.start();
    const DecodedAudio all = DecodeAudio(bytes);
    const qint64 wholeMs = whole.elapsed();
    // The observer refers to locals of main, so it is taken out before they go.
    AudioEngine::instance().setMixObserver(nullptr);

    std::printf("%d-minute MP3, %.1f MB, loaded %s, duration %d ms, %s after 2 s; %d runs\n", minutes,
                bytes.size() / 1e6, loaded ? "yes" : "NO", durationMs,
                playing ? "still playing" : "NOT playing", runs);
    std::printf(
        "UI thread, goal < 50 ms: the longest stall seen by a 5 ms watchdog timer, and the call itself\n");
    std::printf("  %-30s %22s   %22s\n", "", "stall median / max", "call median / max");
    // Prints the median and maximum of both vectors; `fig` needs at least one entry, which the
    // minimum of one run ensures.
    const auto row = [](const char* what, const Figure& fig) {
        const auto [sm, sx] = medianMax(fig.stall);
        const auto [cm, cx] = medianMax(fig.call);
        std::printf("  %-30s %8.1f / %7.1f ms   %8.1f / %7.1f ms\n", what, sm, sx, cm, cx);
    };
    row("idle loop (machine noise)", idle);
    row("load + play, then 2 s", loadPlay);
    row("stop", stop);
    row("play at tempo -30, then 1 s", tempo);
    row("waveform analysis", wave);
    row("close", close);
    std::printf("waveform analysis of the whole sound: %d peaks after %lld ms, off the UI thread\n", peaks,
                static_cast<long long>(analyseMs));
    const auto [fm, fx] = medianMax(first);
    std::printf("first sample at the device after PlayerPlay: median %.1f ms, max %.1f ms\n", fm, fx);
    // The factor is the sound's length over the decoding time: 10 minutes decoded in 3000 ms give
    // 600000 / 3000 = 200x. A time that rounds to 0 ms prints 0 instead of dividing by zero.
    std::printf(
        "for scale: decoding the whole file in one go takes %lld ms (%.0fx real time), %.0f MB of samples\n",
        static_cast<long long>(wholeMs), wholeMs > 0 ? minutes * 60000.0 / double(wholeMs) : 0.0,
        double(all.samples.size()) * sizeof(float) / 1e6);
    std::printf("playback-finished notifications: %d (one per play: %d)\n", done, plays);
    return 0;
}
