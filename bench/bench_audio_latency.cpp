// Latency of a voicing: from the SpeakRecord call to the first audible sample
// handed to the output device (goal: under 30 ms).
// Usage: bench_audio_latency [runs]. Without SDL_AUDIODRIVER the dummy driver
// (real-time pace, no sound card) is used; set it to pulseaudio/pipewire/alsa
// to measure a real device.
#include "audio/AudioEngine.h"
#include "audio/AudioFile.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;

// Encodes half a second of a 440 Hz stereo tone through AudioFile's own writer and reads the file
// back, because SpeakRecord is given MP3 bytes rather than a path. The amplitude of 16000 is about
// 0.49 of full scale, far above the 0.001 the observer in main listens for.
static QByteArray toneMp3(const QString& dir) {
    const int rate = 44100, frames = rate / 2;
    QVector<qint16> pcm(frames * 2);
    for (int i = 0; i < frames; ++i)
        pcm[2 * i] = pcm[2 * i + 1] = qint16(16000 * std::sin(2 * M_PI * 440.0 * i / rate));
    const QString path = dir + "/tone.mp3";
    AudioFile w;
    w.WriterSetOutput(rate, 128, 2);
    w.WriterCreate(path, AudioFile::Mp3);
    w.WriterSetInput(2, rate);
    w.WriterWrite(pcm);
    w.WriterClose();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

static void report(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Picks a value by rank from the sorted list: with 40 runs, 0.5 gives index 20 and 0.9 gives
    // index 36. The minimum keeps a q near 1 inside the list. The list must not be empty, as
    // size() - 1 would wrap round.
    const auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    std::printf("%-34s runs %3zu  median %6.2f ms  p90 %6.2f ms  max %6.2f ms\n", what, v.size(), at(0.5),
                at(0.9), v.back());
}

int main(int argc, char** argv) {
    // Set before PlayerInit, so the choice is in place when the output device is opened.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and so becomes 5 runs.
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 40;
    QTemporaryDir home;
    SoundPlay player;
    if (!player.PlayerInit(3)) {
        std::printf("no output device (SDL_AUDIODRIVER=%s)\n", qgetenv("SDL_AUDIODRIVER").constData());
        return 1;
    }
    Voicing voicing(player, AppPaths(home.path()));
    const QByteArray mp3 = toneMp3(home.path());

    std::atomic<bool> armed{false};
    std::atomic<Clock::rep> first{0};
    // The observer and the loop below share only these two atomics, so the mix may run on another
    // thread.
    AudioEngine::instance().setMixObserver([&](const float* s, int frames) {
        if (!armed.load())
            return;
        // Samples are interleaved stereo, hence two per frame. Silence at the head of the decoded
        // tone stays under the threshold and so counts towards the latency.
        for (int i = 0; i < frames * 2; ++i)
            if (std::abs(s[i]) > 1e-3f) {
                // The time is stored before disarming. Zero is kept to mean that nothing has been
                // heard yet.
                first = Clock::now().time_since_epoch().count();
                armed = false;
                return;
            }
    });

    std::mt19937 rng(7);
    for (float tempo : {0.f, -20.f}) {
        std::vector<double> total, call;
        for (int r = 0; r < runs; ++r) {
            // Start at a random point of the device's buffer cycle.
            QThread::usleep(std::uniform_int_distribution<int>(0, 12000)(rng));
            // Cleared before arming: the other way round could wipe out a time the observer had
            // just stored.
            first = 0;
            armed = true;
            const auto t0 = Clock::now();
            voicing.SpeakRecord(mp3, false, tempo);
            const auto t1 = Clock::now();
            QElapsedTimer guard;
            guard.start();
            // Polling every 100 microseconds does not blur the figure, since the observer itself
            // takes the time. A run without sound ends after 2 s.
            while (first.load() == 0 && guard.elapsed() < 2000)
                QThread::usleep(100);
            if (first.load() == 0) {
                std::printf("no sound reached the device\n");
                return 1;
            }
            const auto tf = Clock::time_point(Clock::duration(first.load()));
            total.push_back(std::chrono::duration<double, std::milli>(tf - t0).count());
            call.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            // Stops the tone before the next run arms the observer, which would otherwise take its
            // remainder for the new first sample.
            player.PlayerStop(3);
            QCoreApplication::processEvents();
        }
        const QByteArray label = QByteArray("tempo ") + QByteArray::number(tempo);
        report((label + ": SpeakRecord call").constData(), call);
        report((label + ": to first sample at device").constData(), total);
    }
    std::printf("driver %s, device buffer 512 frames (11.6 ms), goal < 30 ms\n",
                qgetenv("SDL_AUDIODRIVER").constData());
    // The observer refers to locals of main, so it is removed before they go out of scope.
    AudioEngine::instance().setMixObserver(nullptr);
    return 0;
}
