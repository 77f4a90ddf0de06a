// vokabro-content: builds data/, MuteData/, the prompt sounds and Help/ from content/.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QThread>

#include <cstdio>
#include <unistd.h>

#include "content/ContentBuilder.h"

namespace {

// Messages go to stderr, which leaves stdout to the report of a --check-only run.
void line(const QString& s) {
    std::fprintf(stderr, "%s\n", s.toLocal8Bit().constData());
}

// Progress on one self-overwriting line on a terminal, on a few plain lines otherwise.
class ProgressDisplay {
public:
    // Descriptor 2 is stderr, the stream the progress is written to.
    explicit ProgressDisplay(bool quiet) : m_quiet(quiet), m_tty(::isatty(2)) {}
    void show(const QString& stage, int done, int total) {
        if (m_quiet)
            return;
        // Recordings reports its progress from worker threads, so drawing and the shared m_open
        // and m_last are guarded. m_quiet is set only in the constructor and can be read before
        // the lock.
        QMutexLocker lock(&m_lock);
        // The stage is recognised by its exact text. If the caller's wording changes, this literal
        // must change with it, or the stage is shown as an ordinary one.
        const bool counting = total > 0 && stage == QStringLiteral("合成录音");
        if (m_tty) {
            QString text =
                counting ? QStringLiteral("%1 %2/%3").arg(stage).arg(done).arg(total)
                         : (total > 0 ? QStringLiteral("[%1/%2] %3").arg(done).arg(total).arg(stage) : stage);
            // Returns to the start of the line and erases it before writing, so a shorter text
            // leaves no remains of a longer one. No newline follows, which is why m_open must tell
            // end() to clear up.
            std::fprintf(stderr, "\r\033[K%s", text.toLocal8Bit().constData());
            m_open = true;
            return;
        }
        if (counting) {
            // Gives roughly ten lines for a long run: with 250 recordings the step is 25, so 0,
            // 25, 50 and so on to 250 are printed. Below ten the step would be 0 and the remainder
            // undefined, hence the minimum of 1.
            const int step = std::max(1, total / 10);
            if (done != 0 && done != total && done % step != 0)
                return;
            line(QStringLiteral("%1 %2/%3").arg(stage).arg(done).arg(total));
        } else if (stage != m_last && !stage.startsWith(QStringLiteral("写入"))) {
            // A stage reported several times in a row is printed once, and the stages that begin
            // with this prefix are left out of plain output altogether.
            line(stage);
        }
        m_last = stage;
    }
    // Has to run before other messages are printed, or they would be appended to the open progress
    // line. It does nothing when no such line was drawn.
    void end() {
        if (m_open)
            std::fprintf(stderr, "\r\033[K");
        m_open = false;
    }

private:
    bool m_quiet, m_tty, m_open = false;
    QString m_last;
    QMutex m_lock;
};

} // namespace

// Exit codes: 0 for success, including an up-to-date build; 1 when the content breaks rules, also
// with --check-only; 2 when the build failed for another reason. A report that cannot be written
// does not change the code.
int main(int argc, char** argv) {
    // Pictures are scaled and drawn on QImage: no display is needed.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vokabro-content"));

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Builds Vokabro's data folder, pause files, prompt sounds and help "
                       "from the text sources."));
    p.addHelpOption();
    const QCommandLineOption contentOpt(QStringLiteral("content"), QStringLiteral("Source folder."),
                                        QStringLiteral("dir"), QStringLiteral("content"));
    const QCommandLineOption outOpt(QStringLiteral("out"), QStringLiteral("App folder to fill."),
                                    QStringLiteral("dir"), QStringLiteral("build/bin"));
    const QCommandLineOption cacheOpt(QStringLiteral("cache"),
                                      QStringLiteral("Recording cache (default: <out>/../content-cache)."),
                                      QStringLiteral("dir"));
    const QCommandLineOption jobsOpt(QStringLiteral("jobs"), QStringLiteral("Encoder threads."),
                                     QStringLiteral("n"),
                                     QString::number(std::max(1, QThread::idealThreadCount())));
    const QCommandLineOption forceOpt(QStringLiteral("force"), QStringLiteral("Rewrite every output file."));
    const QCommandLineOption quietOpt(QStringLiteral("quiet"), QStringLiteral("No progress display."));
    const QCommandLineOption checkOpt(
        QStringLiteral("check-only"),
        QStringLiteral("Read and check the sources only: no recordings are made and nothing is written "
                       "(the word count and the sentence words no word book teaches are listed on stdout)."));
    const QCommandLineOption reportOpt(
        QStringLiteral("report"),
        QStringLiteral("Where to write the list of sentence words no word book teaches (default: "
                       "<out>/../content-report.txt; with --check-only only when given)."),
        QStringLiteral("file"));
    p.addOptions({contentOpt, outOpt, cacheOpt, jobsOpt, forceOpt, quietOpt, checkOpt, reportOpt});
    // Ends the program by itself for --help and for unknown options.
    p.process(app);

    BuildOptions o;
    o.contentDir = p.value(contentOpt);
    o.outDir = p.value(outOpt);
    o.cacheDir = p.value(cacheOpt);
    // Text that is not a number converts to 0 and so becomes one thread, as do negative values.
    o.jobs = std::max(1, p.value(jobsOpt).toInt());
    o.force = p.isSet(forceOpt);
    o.checkOnly = p.isSet(checkOpt);
    const QFileInfo self(QCoreApplication::applicationFilePath());
    // Size and modification time stand for the program itself, so a rebuilt tool normally presents
    // a different identity without its file being read.
    o.toolIdentity =
        QStringLiteral("%1|%2").arg(self.size()).arg(self.lastModified().toMSecsSinceEpoch()).toUtf8();

    QElapsedTimer timer;
    timer.start();
    ProgressDisplay display(p.isSet(quietOpt));
    ContentBuilder builder(o);
    // The callback refers to display, which is declared before builder and therefore outlives it.
    builder.setProgress([&](const QString& stage, int done, int total) { display.show(stage, done, total); });
    const BuildResult r = builder.run();
    display.end();

    for (const ContentIssue& w : r.warnings)
        line(QStringLiteral("warning: content/%1").arg(w.text()));
    for (const QString& n : r.notes)
        line(QStringLiteral("note: %1").arg(n));
    // The list of untaught words: a file beside the build, or stdout when only checking
    // (also for refused content, so that a writer sees everything at once).
    auto writeReport = [&](bool built) {
        // An explicit --report path wins in both modes. Without one, a build uses the default file
        // and a check leaves the path empty, which selects stdout.
        QString path = p.value(reportOpt);
        // The ".." is resolved against the output folder: "build/bin" gives
        // "build/content-report.txt" under the current directory.
        if (path.isEmpty() && built)
            path = QDir::cleanPath(QDir(o.outDir).absoluteFilePath(QStringLiteral("../content-report.txt")));
        const QString report = VocabularyReport(r.wordCount, r.untaught);
        if (path.isEmpty()) {
            std::fputs(report.toUtf8().constData(), stdout);
            return;
        }
        // QSaveFile replaces the target only on commit(), so a failed write leaves an earlier
        // report as it was.
        QSaveFile f(path);
        if (f.open(QIODevice::WriteOnly) && f.write(report.toUtf8()) >= 0 && f.commit())
            line(QStringLiteral("vokabro-content: %1 distinct words, %2 of them in more than one book; %3 "
                                "sentence words are not taught in any word book (%4)")
                     .arg(r.wordCount.distinct)
                     .arg(r.wordCount.shared.size())
                     .arg(r.untaught.size())
                     .arg(path));
        else
            line(QStringLiteral("vokabro-content: cannot write the report %1").arg(path));
    };
    // Must come before the test for issues, which returns and would otherwise suppress the report
    // for refused content.
    if (o.checkOnly)
        writeReport(false);
    if (!r.issues.isEmpty()) {
        line(o.checkOnly ? QStringLiteral("vokabro-content: the content breaks these rules:")
                         : QStringLiteral("vokabro-content: the content was refused; nothing was written:"));
        // A check lists every issue; a build stops at 60. With 75 issues a build prints 60 and
        // then "... and 15 more".
        const int shown = o.checkOnly ? int(r.issues.size()) : std::min<int>(int(r.issues.size()), 60);
        for (int i = 0; i < shown; ++i)
            line(QStringLiteral("  content/%1").arg(r.issues[i].text()));
        if (r.issues.size() > shown)
            line(QStringLiteral("  ... and %1 more").arg(r.issues.size() - shown));
        return 1;
    }
    // Reached only without content issues, so r.error tells of some other failure.
    if (!r.ok) {
        line(QStringLiteral("vokabro-content: %1").arg(r.error));
        return 2;
    }
    // An up-to-date run leaves the existing report file alone, even when --report names one.
    if (!r.upToDate && !o.checkOnly)
        writeReport(true);
    if (o.checkOnly) {
        line(QStringLiteral("vokabro-content: %1 words and %2 sentences pass every check (%3 ms)")
                 .arg(r.words)
                 .arg(r.sentences)
                 .arg(timer.elapsed()));
        return 0;
    }
    if (r.upToDate) {
        line(QStringLiteral("vokabro-content: up to date (%1 ms)").arg(timer.elapsed()));
        return 0;
    }
    // The time is given in seconds with one decimal: 12345 ms prints as 12.3 s.
    line(QStringLiteral(
             "vokabro-content: %1 words, %2 sentences, %3 recordings (%4 made); %5 files written, %6 kept; "
             "%7 s")
             .arg(r.words)
             .arg(r.sentences)
             .arg(r.recordings)
             .arg(r.synthesised)
             .arg(r.written.size())
             .arg(r.kept.size())
             .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}
