// MP3 making: a 20-word lesson (counts 1/1, pause 2) and a whole book of 36 such
// lessons, against the lame command line encoding the same PCM; the longest stall of
// the UI thread (a 5 ms timer) during the runs, and how long a stop takes.
// Goals: a lesson at >= 0.8x the command line's speed (decoding included); the book
// >= 1.5x faster than the command line serially and under 60 s; no stall over 50 ms.
// Usage: bench_listen_mp3 [lessons]
#include "audio/AudioFile.h"
#include "core/AppPaths.h"
#include "sentences/logic/ExportRun.h"
#include "sentences/logic/LessonExport.h"
#include "sentences/logic/LessonRecords.h"
#include "sentences/logic/PcmSource.h"
#include "sentences/logic/VoiceOutSettings.h"
#include "store/Catalogue.h"
#include "store/ContentWriter.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <time.h>

using namespace sentences;

namespace {

// Adds up the threads of the process, so with several workers it can exceed the wall time, as in
// the book run.
double selfCpu() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}
// Holds a child's time from the moment it has ended and been waited for; lame() therefore reads it
// again after waitForFinished.
double childCpu() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// A voice-like sound: a few harmonics of a gliding pitch under a syllable envelope, with breath noise.
QVector<qint16> voiceLike(std::mt19937& rng, double seconds, double pitch) {
    const int rate = 44100;
    const int n = int(seconds * rate);
    QVector<qint16> pcm(n);
    std::normal_distribution<double> noise(0, 0.03);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // The pitch glides 15 % to either side: a voice at 200 Hz moves between 170 and 230 Hz.
        const double f = pitch * (1.0 + 0.15 * std::sin(2 * M_PI * 1.3 * t));
        phase += 2 * M_PI * f / rate;
        // The root of a half sine rises from zero and falls back to it, so the sound starts and
        // ends without a click. The second factor swings between 0.2 and 1.0 four times a second.
        const double env =
            std::pow(std::sin(M_PI * t / seconds), 0.5) * (0.6 + 0.4 * std::sin(2 * M_PI * 4 * t));
        double s = 0;
        // The weights 1/h add up to 2.45, and 0.35 x 2.45 is about 0.86 of full scale; the noise
        // on top can go beyond 1, hence the clamp.
        for (int h = 1; h <= 6; ++h)
            s += std::sin(h * phase) / h;
        pcm[i] = qint16(std::clamp(0.35 * env * s + noise(rng) * env, -1.0, 1.0) * 32767);
    }
    return pcm;
}

// Encodes as 64 kbit/s mono by way of the file `scratch`, which callers may reuse because the
// bytes are read back before returning. The result is empty if a step fails.
QByteArray mp3Of(const QVector<qint16>& pcm, const QString& scratch) {
    AudioFile w;
    w.WriterSetOutput(44100, 64, 1);
    w.WriterSetInput(1, 44100);
    if (!w.WriterCreate(scratch, AudioFile::Mp3) || !w.WriterWrite(pcm) || !w.WriterClose())
        return {};
    QFile f(scratch);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The exact PCM a lesson's MP3 holds, as one WAV for the command line.
bool writeLessonWav(const QVector<ExportRecord>& recs, const ExportOptions& o, const PauseBank& pauses,
                    const QString& path) {
    AudioFile w;
    w.WriterSetOutput(44100, 0, 2);
    w.WriterSetInput(2, 44100);
    if (!w.WriterCreate(path, AudioFile::Wav))
        return false;
    // WriterWrite takes a QVector, so the block is copied into one.
    auto put = [&w](const PcmBlock& b) { return w.WriterWrite(QVector<qint16>(b.begin(), b.end())); };
    // The file opens with one second of silence; after that each sound is followed by the chosen
    // pause. With 20 records of two sounds each and a pause of 2 s that makes 1 + 40 x 2 = 81 s of
    // silence besides the sounds.
    put(pauses.pause(1));
    PcmBlock s;
    for (const ExportRecord& r : recs)
        for (Step step : RecordSteps(o.steps)) {
            // A step other than German takes the Chinese sound. `s` is reused as the output buffer
            // for each sound.
            DecodeToOutput(step == Step::German ? r.soundGerman : r.soundChinese, o.format, &s);
            put(s);
            put(pauses.pause(o.steps.pauseSeconds));
        }
    return w.WriterClose();
}

// The times start at 0 so that the book's serial total can be summed up in one of these.
struct Lame {
    double wall = 0, cpu = 0;
    bool ok = true;
};
// Returns the times even when the command fails, so callers have to look at `ok`. The bitrate of
// 128 and quality 3 are the settings that main prints for our side.
Lame lame(const QString& wav, const QString& out) {
    QElapsedTimer t;
    const double c0 = childCpu();
    t.start();
    QProcess p;
    p.start(QStringLiteral("lame"), {QStringLiteral("--silent"), QStringLiteral("-b"), QStringLiteral("128"),
                                     QStringLiteral("-q"), QStringLiteral("3"), wav, out});
    const bool ok = p.waitForFinished(600000) && p.exitCode() == 0;
    return {t.nsecsElapsed() / 1e9, childCpu() - c0, ok};
}

// The UI thread's longest gap between ticks of a 5 ms timer while `loop` runs.
struct Watchdog {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0, worst = 0;
    Watchdog() {
        timer.setInterval(5);
        timer.setTimerType(Qt::PreciseTimer);
        // The lambda keeps `this`, so the object must stay where it is; the timer is a member, and
        // the connection ends with it.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        });
    }
    // Zeroes the figures too, so the same object can be used for a second measurement.
    void start() {
        clock.start();
        last = 0;
        worst = 0;
        timer.start();
    }
    // The plain gap, with the 5 ms interval still in it: an undisturbed loop reads about 5 ms, not
    // 0.
    double worstMs() const { return worst / 1e6; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lessons = argc > 1 ? std::max(1, atoi(argv[1])) : 36;
    const int words = 20;
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("app"));
    const QString data = home + QStringLiteral("/data/");
    // The folders must exist before the writers below create files in them.
    QDir().mkpath(data);
    QDir().mkpath(home + QStringLiteral("/MuteData"));

    // Pause files as the content builder makes them: n seconds of stereo silence.
    for (int n = 1; n <= 5; ++n) {
        AudioFile w;
        w.WriterSetOutput(44100, 128, 2);
        w.WriterSetInput(2, 44100);
        w.WriterCreate(home + QStringLiteral("/MuteData/%1.MP3").arg(n), AudioFile::Mp3);
        // n seconds are 44100 x 2 x n zero samples, for example 264600 for n = 3.
        w.WriterWrite(QVector<qint16>(44100 * 2 * n, 0));
        w.WriterClose();
    }
    // A book of `lessons` lessons of 20 words; 40 different voices cycled.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> len(0.7, 1.3), pitch(110, 240);
    QVector<QByteArray> german, chinese;
    // Forty sounds per language: German ones last 0.7 to 1.3 s, Chinese ones 0.2 s more. Encoding
    // them once and cycling through them keeps the set-up short, however many lessons are asked
    // for.
    for (int i = 0; i < 40; ++i) {
        german << mp3Of(voiceLike(rng, len(rng), pitch(rng)), dir.filePath(QStringLiteral("s.mp3")));
        chinese << mp3Of(voiceLike(rng, len(rng) + 0.2, pitch(rng)), dir.filePath(QStringLiteral("s.mp3")));
    }
    // ContentWriter, Databases and CipherSet all get this same object: what is written with these
    // keys has to be read with them.
    StoreKeys keys;
    keys.dbPassword = QByteArray("bench-listen-db-password-32byte!");
    keys.cuPassword = "bench-cu";
    keys.wordKey = "bench-word-key-1";
    keys.sentenceKey = "bench-sent-key-1";
    WriteKeys(data, keys);
    const QString book = QStringLiteral("基准词库");
    QStringList lessonNames;
    {
        // The names tie the rows together: the unit is added under the book, the lessons under the
        // unit, and the words below repeat the same three strings.
        ContentWriter w(keys);
        w.createMenuDb(data + QStringLiteral("m_Data.dat"));
        w.addBook(CatalogueKind::Word, book, QStringLiteral("Words01.dat"));
        w.addUnit(CatalogueKind::Word, book, QStringLiteral("基准单元"));
        for (int l = 0; l < lessons; ++l) {
            lessonNames << QStringLiteral("基准第%1组").arg(l + 1);
            w.addLesson(CatalogueKind::Word, QStringLiteral("基准单元"), lessonNames.last());
        }
        w.createWordBookDb(data + QStringLiteral("Words01.dat"));
        // Groups the inserts of the whole book, 36 x 20 = 720 words by default, into one batch,
        // committed before the next database is created.
        w.beginBatch();
        for (int l = 0; l < lessons; ++l)
            for (int i = 0; i < words; ++i) {
                WordEntry e;
                e.danCi = QStringLiteral("Wort %1").arg(l * words + i);
                e.ciYi = QStringLiteral("词");
                // Lesson 0 takes German sounds 0 to 19, lesson 1 takes 20 to 39, and lesson 2
                // starts over. The step of 7 below shares no factor with 40, so the 20 words of a
                // lesson get 20 different Chinese sounds, in another order than the German ones.
                e.soundVk = german[(l * words + i) % 40];
                e.soundChi = chinese[(l * words + i * 7) % 40];
                e.lesson = lessonNames[l];
                e.unit = QStringLiteral("基准单元");
                e.book = book;
                w.addWord(e);
            }
        w.commitBatch();
        w.createUserDb(data + QStringLiteral("u_Data.dat"));
        // Checked before the fixture is used. The writer's scope ends right after this, before
        // `dbs` binds to the folder it wrote.
        if (!w.finish()) {
            std::printf("fixture failed: %s\n", qPrintable(w.lastError()));
            return 1;
        }
    }
    Databases dbs;
    dbs.bindAll(AppPaths(home), keys);
    const CipherSet ciphers(keys);
    CatalogueService catalogue(dbs, ciphers);
    BookLessons bl;
    QString error;
    // Fills `bl`, whose `file` is what the lesson loads below read from.
    if (!FindBookLessons(dbs, catalogue, book, true, &bl, &error)) {
        std::printf("book: %s\n", qPrintable(error));
        return 1;
    }
    ExportOptions o; // counts 1/1, pause 2, 128 kbit/s 44.1 kHz stereo
    PauseBank pauses;
    pauses.load(home + QStringLiteral("/MuteData"), o.format, &error);
    const QString out = dir.filePath(QStringLiteral("out"));

    std::printf(
        "MP3 making (counts 1/1, pause 2 s, 128 kbit/s 44.1 kHz stereo, LAME -q 3); %d lesson(s) of %d "
        "words; %d cores\n",
        lessons, words, QThread::idealThreadCount());

    // 1. One lesson, on this thread: decoding, resampling where needed, encoding.
    QVector<ExportRecord> recs;
    // The records are loaded once, outside the timing, and serve both our runs and the WAV for the
    // command line.
    LoadLessonRecords(bl.file, true, lessonNames[0], false, ciphers, &recs, &error);
    // LessonExport wants a stop flag; it stays false here, so the three runs go to the end.
    std::atomic<bool> stop{false};
    // Best of three, with wall and CPU kept apart, to dampen the effect of other work on the
    // machine.
    double bestWall = 1e9, bestCpu = 1e9;
    qint64 frames = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        const double c0 = selfCpu();
        t.start();
        const ExportResult r =
            LessonExport(o, pauses).run(TargetFor(out, book, lessonNames[0], true), recs, stop);
        bestWall = std::min(bestWall, t.nsecsElapsed() / 1e9);
        bestCpu = std::min(bestCpu, selfCpu() - c0);
        frames = r.frames;
    }
    // The command line gets ready PCM, and making it is not timed. Our time above includes
    // decoding the sounds, so the comparison is harder on our side.
    const QString wav = dir.filePath(QStringLiteral("lesson.wav"));
    writeLessonWav(recs, o, pauses, wav);
    Lame bestLame{1e9, 1e9};
    for (int run = 0; run < 3; ++run) {
        const Lame l = lame(wav, dir.filePath(QStringLiteral("lesson-lame.mp3")));
        bestLame.wall = std::min(bestLame.wall, l.wall);
        bestLame.cpu = std::min(bestLame.cpu, l.cpu);
        bestLame.ok = bestLame.ok && l.ok;
    }
    // The ratios are the command line's time over ours: 0.5 s against 0.4 s gives 1.25x. `frames`
    // over 44100 is the length of the lesson in seconds.
    std::printf(
        "  lesson: %.1f s of audio; ours %.3f s wall / %.3f s CPU; lame CLI %.3f s wall / %.3f s CPU; "
        "speed ratio %.2fx by CPU, %.2fx by wall (goal >= 0.8x)%s\n",
        frames / 44100.0, bestWall, bestCpu, bestLame.wall, bestLame.cpu, bestLame.cpu / bestCpu,
        bestLame.wall / bestWall, bestLame.ok ? "" : " [lame failed]");

    // The same watchdog with nothing to do: what the machine's load alone costs the UI thread.
    Watchdog idle;
    {
        // The watchdog's timer ticks only while an event loop runs, so a local loop is kept going
        // for 3 s.
        QEventLoop wait;
        QTimer::singleShot(3000, &wait, &QEventLoop::quit);
        idle.start();
        wait.exec();
    }
    std::printf("  UI-thread watchdog with no export running (the machine's own load): longest gap %.1f ms\n",
                idle.worstMs());

    // 2. The whole book through the worker threads, as "整本导出" and --export-mp3 run it,
    //    with the UI thread's watchdog.
    QVector<ExportJob> jobs;
    for (const QString& lesson : lessonNames) {
        ExportJob j;
        j.target = TargetFor(out, book, lesson, true);
        j.skipWhenEmpty = true;
        // Keeps its own copies of the file, the lesson name and the ciphers, because it is called
        // after this loop is over. Loading in the job means the sounds of the whole book need not
        // be gathered here first.
        j.load = [file = bl.file, lesson, ciphers](QVector<ExportRecord>* r, QString* e) {
            return LoadLessonRecords(file, true, lesson, true, ciphers, r, e);
        };
        jobs.append(j);
    }
    Watchdog dog;
    ExportRun run;
    QEventLoop loop;
    RunSummary summary;
    // Connected before start(), so the end of the run cannot be missed. The summary is copied
    // because the reference is good for the length of the call only.
    QObject::connect(&run, &ExportRun::finished, &loop, [&](const RunSummary& s) {
        summary = s;
        loop.quit();
    });
    // The clocks start before run.start(), so setting up the run counts towards the book's time
    // and its stall.
    QElapsedTimer t;
    const double c0 = selfCpu();
    dog.start();
    t.start();
    run.start(o, home + QStringLiteral("/MuteData"), jobs);
    loop.exec();
    const double bookWall = t.nsecsElapsed() / 1e9, bookCpu = selfCpu() - c0;
    // Read at this point because the dog is started again for the stop test, which zeroes it.
    const double bookStall = dog.worstMs();

    // The same PCM, lesson by lesson, through the command line one after the other.
    Lame serial;
    // Loading the records and writing the WAV fall outside the sums; they hold just the time of
    // the lame processes. The WAV and MP3 names are reused, so the disk holds one lesson of each
    // at a time.
    for (int l = 0; l < lessons; ++l) {
        QVector<ExportRecord> rr;
        LoadLessonRecords(bl.file, true, lessonNames[l], false, ciphers, &rr, &error);
        writeLessonWav(rr, o, pauses, wav);
        const Lame one = lame(wav, dir.filePath(QStringLiteral("lesson-lame.mp3")));
        serial.wall += one.wall;
        serial.cpu += one.cpu;
        serial.ok = serial.ok && one.ok;
    }
    // The factor is the serial wall time over ours: 40 s against 8 s gives 5x. The thread count
    // shown is the smaller of lessons and cores, for example 8 for 36 lessons on 8 cores.
    std::printf("  book of %d lessons: %s, %d written; ours %.2f s wall (%.2f s CPU on %d threads); lame CLI "
                "serially %.2f s wall / %.2f s CPU; %.2fx faster by wall (goal >= 1.5x), under 60 s: %s\n",
                lessons, summary.status == ExportResult::Done ? "done" : "NOT done",
                int(summary.written.size()), bookWall, bookCpu,
                std::min(lessons, QThread::idealThreadCount()), serial.wall, serial.cpu,
                serial.wall / bookWall, bookWall < 60 ? "yes" : "no");
    std::printf("  longest UI-thread stall during the book: %.1f ms (goal <= 50 ms)\n", bookStall);

    // 3. Stop: from the click to the finished run (files closed), mid-book.
    ExportRun run2;
    QElapsedTimer stopClock;
    // Stays -1 when no lesson gets as far as record 5 and the stop is therefore never asked for.
    double stopMs = -1;
    // Several lessons can run at once and each may report its own record 5; the check on
    // `stopClock` lets the first one trigger the stop and start the clock once. With run2 as the
    // context object the handler runs in that object's thread, as a click would.
    QObject::connect(&run2, &ExportRun::recordStarted, &run2, [&](int, int record, int) {
        if (record == 5 && !stopClock.isValid()) {
            stopClock.start();
            run2.stop();
        }
    });
    QObject::connect(&run2, &ExportRun::finished, &loop, [&](const RunSummary&) {
        stopMs = stopClock.isValid() ? stopClock.nsecsElapsed() / 1e6 : -1;
        loop.quit();
    });
    // Starts from zero again, so the stall printed below belongs to the stopped run.
    dog.start();
    // Uses the same jobs as the full run, so the stop falls into the same kind of work. `loop` is
    // reused as well and ends through the second `finished` connection.
    run2.start(o, home + QStringLiteral("/MuteData"), jobs);
    loop.exec();
    std::printf(
        "  stop: %.1f ms from the request to the finished files (goal <= 200 ms); longest stall %.1f ms\n",
        stopMs, dog.worstMs());
    return 0;
}
