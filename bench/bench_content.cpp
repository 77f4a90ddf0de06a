// Content build times: a full build from an empty cache, a run with nothing changed,
// a rewrite of every file from a warm cache, and an edit of one word.
// Usage: bench_content [content-dir]  (default: $VK_SOURCE_DIR/content or ./content)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>

#include "content/ContentBuilder.h"

namespace {

// Adds the children's time to our own, so that helper processes count too, once they have ended
// and been waited for.
double cpuSeconds() {
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto sec = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return sec(self.ru_utime) + sec(self.ru_stime) + sec(children.ru_utime) + sec(children.ru_stime);
}

// Runs one build and prints its line; making the ContentBuilder is inside the timed span. On
// failure the error text is printed, or the first issue when that text is empty.
BuildResult timed(const char* label, const BuildOptions& o) {
    QElapsedTimer t;
    const double cpu0 = cpuSeconds();
    t.start();
    const BuildResult r = ContentBuilder(o).run();
    std::printf("%-34s %9.3f s wall %9.3f s cpu  %s; %d written, %d made\n", label, t.elapsed() / 1000.0,
                cpuSeconds() - cpu0, r.ok ? (r.upToDate ? "up to date" : "built") : "FAILED",
                int(r.written.size()), r.synthesised);
    if (!r.ok)
        std::printf("  %s\n",
                    qPrintable(r.error.isEmpty() && !r.issues.isEmpty() ? r.issues.first().text() : r.error));
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString content = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (content.isEmpty())
        content = qEnvironmentVariableIsSet("VK_SOURCE_DIR")
                      ? QDir(qEnvironmentVariable("VK_SOURCE_DIR")).filePath(QStringLiteral("content"))
                      : QStringLiteral("content");
    // A fresh folder makes the first build start with neither output nor cache, and it is deleted
    // at the end of main.
    QTemporaryDir tmp;
    BuildOptions o;
    o.contentDir = content;
    o.outDir = tmp.filePath(QStringLiteral("bin"));
    o.cacheDir = tmp.filePath(QStringLiteral("cache"));
    // idealThreadCount can fail to find a number, so at least one job is asked for.
    o.jobs = std::max(1, QThread::idealThreadCount());
    o.toolIdentity = "bench";
    std::printf("content %s, %d threads\n", qPrintable(QDir(content).absolutePath()), o.jobs);
    // The order of the three builds matters: this one fills the output and the cache that the next
    // two start from.
    const BuildResult full = timed("full build (empty cache)", o);
    std::printf("  %d words, %d sentences, %d recordings\n", full.words, full.sentences, full.recordings);
    timed("nothing changed", o);
    // A copy with the same folders, so the cache is still warm and just the forcing differs.
    BuildOptions force = o;
    force.force = true;
    timed("every file rewritten (warm cache)", force);
    // The exit code follows the first build; failures of the later two show in their printed
    // lines.
    return full.ok ? 0 : 1;
}
