// MP3 writing throughput: our writer against the lame command line on the same
// PCM in the same run (goal: at least 0.9x the command line's speed).
// Usage: bench_audio_mp3 [seconds of audio]
#include "audio/AudioFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <time.h>

// CPU seconds (user + system) rather than wall time: the machine may be busy
// with other work, and both sides are measured the same way.
struct Times {
    // Negative values mark a failed run: the early returns of {} below yield these defaults, and
    // main tests for cpu < 0.
    double wall = -1, cpu = -1;
};

// The system adds a child to RUSAGE_CHILDREN only once it has ended and been waited for, so a
// difference of two calls is meaningful only around a finished process.
static double childCpu() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// Covers all threads of this process, so any encoding work done off the main thread would be
// counted too.
static double selfCpu() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Runs one lame process to its end, waiting up to ten minutes. A missing command, a timeout or a
// non-zero exit code gives the failed Times. Wall time includes starting the process.
static Times runLame(const QStringList& args) {
    QElapsedTimer t;
    const double c0 = childCpu();
    t.start();
    QProcess p;
    p.start("lame", args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return {};
    // Read after waitForFinished, when the child's time has been added to the total.
    return {t.nsecsElapsed() / 1e9, childCpu() - c0};
}

// Does the same job as the command line, from WAV file to MP3 file, so that reading and writing
// the files are timed on both sides. Failing to open, create or close a file gives the failed
// Times.
static Times runOurs(const QString& wav, const QString& out) {
    QElapsedTimer t;
    const double c0 = selfCpu();
    t.start();
    AudioFile r, w;
    if (!r.ReaderOpen(wav, AudioFile::Wav))
        return {};
    w.WriterSetOutput(44100, 128, 2);
    if (!w.WriterCreate(out, AudioFile::Mp3))
        return {};
    w.WriterSetInput(r.ReaderChannels(), r.ReaderSampleRate());
    while (true) {
        // Asks for rate times channels values at a time, 88,200 for 44.1 kHz stereo, which is one
        // second. An empty block ends the loop.
        const QVector<qint16> b = r.ReaderRead(r.ReaderSampleRate() * r.ReaderChannels());
        if (b.isEmpty())
            break;
        w.WriterWrite(b);
    }
    r.ReaderClose();
    // Closing is inside the timed part, so whatever the writer still has to finish is counted as
    // well.
    if (!w.WriterClose())
        return {};
    return {t.nsecsElapsed() / 1e9, selfCpu() - c0};
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 120;
    QTemporaryDir dir;
    const QString wav = dir.filePath("in.wav");
    {
        // Speech-like test signal: gliding harmonics with syllable-rate bursts and some noise.
        const int rate = 44100, frames = rate * seconds;
        // Two values per frame: the default 120 s makes 5,292,000 frames, or 10,584,000 values.
        QVector<qint16> pcm(frames * 2);
        // A fixed seed gives the same signal on every start with the same library, so figures can
        // be compared between builds.
        std::mt19937 rng(1);
        std::normal_distribution<double> noise(0, 0.02);
        for (int i = 0; i < frames; ++i) {
            const double t = double(i) / rate;
            // The pitch glides between 100 and 180 Hz, and the envelope below swells from 0 to 1
            // four times a second.
            const double f0 = 140 + 40 * std::sin(2 * M_PI * 0.7 * t);
            const double env = 0.5 + 0.5 * std::sin(2 * M_PI * 4.0 * t);
            double s = 0;
            // Six harmonics weighted 1/h add up to at most 2.45. Scaled by 0.25 that is about
            // 0.61, which leaves headroom for the noise.
            for (int h = 1; h <= 6; ++h)
                s += std::sin(2 * M_PI * f0 * h * t) / h;
            // The right channel is a quieter copy of the left with noise of its own, so the two
            // are alike but not identical.
            const double l = 0.25 * env * s + noise(rng), rr = 0.8 * l + noise(rng);
            // The noise has no upper bound, so the clamp keeps a rare peak from leaving the range
            // of qint16.
            pcm[2 * i] = qint16(std::clamp(l, -1.0, 1.0) * 32767);
            pcm[2 * i + 1] = qint16(std::clamp(rr, -1.0, 1.0) * 32767);
        }
        AudioFile w;
        w.WriterSetOutput(rate, 0, 2);
        w.WriterCreate(wav, AudioFile::Wav);
        w.WriterSetInput(2, rate);
        w.WriterWrite(pcm);
        w.WriterClose();
    }
    Times best[3];
    // Starts far above any real time, so the first round replaces it.
    for (Times& b : best)
        b = {1e9, 1e9};
    // Each round runs all three in turn, so a busy spell on the machine is less likely to hit one
    // side alone. Taking the minimum then drops the disturbed runs.
    for (int round = 0; round < 5; ++round) {
        const Times r[3] = {
            runLame({"--quiet", "-b", "128", wav, dir.filePath("cli.mp3")}),
            runLame({"--quiet", "--noreplaygain", "-b", "128", wav, dir.filePath("cli2.mp3")}),
            runOurs(wav, dir.filePath("ours.mp3"))};
        for (int i = 0; i < 3; ++i) {
            if (r[i].cpu < 0) {
                std::printf("a run failed (is the lame command installed?)\n");
                return 1;
            }
            // The two minima are kept separately and may come from different rounds.
            best[i].wall = std::min(best[i].wall, r[i].wall);
            best[i].cpu = std::min(best[i].cpu, r[i].cpu);
        }
    }
    const char* names[3] = {"lame command line (defaults)", "lame command line --noreplaygain",
                            "AudioFile writer"};
    std::printf("%d s of 44.1 kHz stereo PCM to 128 kbit/s MP3, best of 5\n", seconds);
    for (int i = 0; i < 3; ++i)
        std::printf("%-34s cpu %7.3f s (%5.1fx real time)  wall %7.3f s\n", names[i], best[i].cpu,
                    seconds / best[i].cpu, best[i].wall);
    // Lame's time divided by ours, so more than 1 means ours is faster: 2.0 s against 1.6 s prints
    // 1.25x.
    std::printf("speed vs lame defaults        cpu %.2fx  wall %.2fx (goal >= 0.9x)\n",
                best[0].cpu / best[2].cpu, best[0].wall / best[2].wall);
    std::printf("speed vs lame --noreplaygain  cpu %.2fx  wall %.2fx\n", best[1].cpu / best[2].cpu,
                best[1].wall / best[2].wall);
    // Each round writes to the same names, so this compares the files of the last round byte for
    // byte. A file that cannot be opened counts as "no".
    std::printf("outputs identical to the command line's (--noreplaygain): %s\n", [&] {
        QFile a(dir.filePath("cli2.mp3")), b(dir.filePath("ours.mp3"));
        return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll()
                   ? "yes"
                   : "no";
    }());
    std::printf("output sizes: cli %lld bytes, ours %lld bytes\n", QFileInfo(dir.filePath("cli.mp3")).size(),
                QFileInfo(dir.filePath("ours.mp3")).size());
    return 0;
}
