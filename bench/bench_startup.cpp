// Start-up benchmark: process start to the first painted main window, and the
// resident memory after start, for Vokabro and for peer programs run the same way.
// Needs an X server (bench/run.sh starts Xvfb). Prints figures; checks nothing.
//
//   bench_startup [--runs N] [--settle-ms MS] -- <label> <command> [args...] [-- <label> <command> ...]
//
// The first program is the yardstick (bench/run.sh passes a bare Qt window): every row
// also shows its median as a multiple of the first row's. The programs take turns, one
// start each per round.
//
// A window counts as painted when a grid of its pixels shows several colours
// (an unpainted X window is one flat colour).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <set>
#include <signal.h>
#include <vector>

namespace {

// libX11 is opened at run time so the benchmark needs no extra link step.
struct X11 {
    // Stays open until the process ends, because the function pointers below lead into it.
    void* lib = nullptr;
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XSelectInput) selectInput = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XPending) pending = nullptr;
    decltype(&XNextEvent) nextEvent = nullptr;
    decltype(&XGetWindowAttributes) getAttributes = nullptr;
    decltype(&XGetImage) getImage = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    bool load() {
        lib = dlopen("libX11.so.6", RTLD_NOW);
        if (!lib)
            return false;
        // Takes the pointer type from the field itself, so the cast always fits the declaration. A
        // missing symbol gives false, which stops the && chain and makes load fail.
        auto get = [this](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        return get(openDisplay, "XOpenDisplay") && get(closeDisplay, "XCloseDisplay") &&
               get(selectInput, "XSelectInput") && get(sync, "XSync") && get(pending, "XPending") &&
               get(nextEvent, "XNextEvent") && get(getAttributes, "XGetWindowAttributes") &&
               get(getImage, "XGetImage") && get(setErrorHandler, "XSetErrorHandler");
    }
} x;

// Xlib's default handler ends the process on a protocol error. A window can vanish between its map
// event and the reading of its pixels; with this handler the call merely fails, and painted() then
// returns false.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Samples 15 x 15 points inside the window and leaves out the edges: at a width of 800 the columns
// run from 50 to 750 in steps of 50. The image is fetched anew on each call, since the content
// changes while the program draws.
bool painted(Display* d, Window w) {
    XWindowAttributes a;
    // XGetImage needs a viewable window, so the map state is tested first. Windows under 200 x 150
    // are not taken for a main window.
    if (!x.getAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 200 || a.height < 150)
        return false;
    XImage* img = x.getImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img)
        return false;
    std::set<unsigned long> colours;
    for (int gy = 1; gy < 16; ++gy)
        for (int gx = 1; gx < 16; ++gx)
            colours.insert(XGetPixel(img, a.width * gx / 16, a.height * gy / 16));
    XDestroyImage(img); // macros of Xutil.h: calls through the image's own functions
    // A flat window gives one colour, and plain text on a background may give few more; four
    // distinct pixel values among the 225 samples are required.
    return colours.size() >= 4;
}

// Returns kilobytes, or -1 if the process is gone or has no VmRSS line. From "VmRSS:  5120 kB" the
// label is cut, the blanks are trimmed and the first word, 5120, is converted.
long rssKb(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Resident memory of the process and its children (KDE programs start helpers).
long treeRssKb(qint64 pid) {
    long total = rssKb(pid);
    // Lists the direct children started by the main thread, separated by blanks; the recursion
    // adds their descendants. Pages shared between processes count in each of them.
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& c : f.readAll().split(' '))
            if (!c.trimmed().isEmpty())
                total += treeRssKb(c.trimmed().toLongLong());
    return total;
}

// A negative ms means that no painted window was seen, and main tests for that. rss is in
// kilobytes.
struct Result {
    double ms = -1;
    long rss = -1;
};

Result runOnce(Display* d, const QStringList& cmd, int settleMs) {
    Result r;
    const Window root = DefaultRootWindow(d);
    // Asked for before the program starts, so that the mapping of its first window can't be
    // missed. The root window reports the top-level windows mapped under it.
    x.selectInput(d, root, SubstructureNotifyMask);
    // True discards events still queued from the run before; otherwise an old window could be
    // taken for one of this run.
    x.sync(d, True);
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    // Started before the process is, so creating and loading it are part of the figure.
    t.start();
    p.start(cmd.first(), cmd.mid(1));
    if (!p.waitForStarted(10000))
        return r;
    std::vector<Window> mapped;
    while (t.elapsed() < 60000 && r.ms < 0) {
        while (x.pending(d)) {
            XEvent e;
            x.nextEvent(d, &e);
            // Windows with override_redirect are menus, tooltips or splash screens, not main
            // windows.
            if (e.type == MapNotify && !e.xmap.override_redirect)
                mapped.push_back(e.xmap.window);
        }
        // A window is mapped before it is drawn, so the windows seen so far are tested again on
        // each pass until one is painted.
        for (Window w : mapped)
            if (painted(d, w)) {
                r.ms = t.nsecsElapsed() / 1e6;
                break;
            }
        if (r.ms < 0)
            QThread::usleep(2000);
    }
    QThread::msleep(settleMs);
    // Must come before the kill, since the figures are read from /proc while the process is alive.
    r.rss = treeRssKb(p.processId());
    x.selectInput(d, root, NoEventMask);
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10000);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5, settle = 1000;
    while (!args.isEmpty() && args.first() != QLatin1String("--")) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--runs") && !args.isEmpty())
            runs = args.takeFirst().toInt();
        else if (a == QLatin1String("--settle-ms") && !args.isEmpty())
            settle = args.takeFirst().toInt();
    }
    if (!x.load()) {
        std::fprintf(stderr, "libX11 not found\n");
        return 2;
    }
    x.setErrorHandler(ignoreErrors);
    Display* d = x.openDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display (run under Xvfb: bench/run.sh)\n");
        return 2;
    }
    std::printf("%-12s %6s %10s %10s %10s %10s %8s\n", "program", "runs", "first ms", "median ms", "min ms",
                "RSS MB", "x first");
    struct Program {
        QString label;
        QStringList cmd;
        std::vector<double> times;
        std::vector<long> rss;
    };
    std::vector<Program> programs;
    while (!args.isEmpty()) {
        args.takeFirst(); // "--"
        QStringList cmd;
        while (!args.isEmpty() && args.first() != QLatin1String("--"))
            cmd << args.takeFirst();
        if (cmd.size() < 2)
            continue;
        const QString label = cmd.takeFirst();
        programs.push_back({label, cmd, {}, {}});
    }
    // Round by round, every program once per round: a machine that slows down or speeds up
    // during the run weighs on all of them alike, so the ratios hold.
    for (int i = 0; i < runs; ++i)
        for (Program& p : programs) {
            const Result r = runOnce(d, p.cmd, settle);
            if (r.ms < 0) {
                std::printf("%-12s run %d: no painted window within 60 s\n", qPrintable(p.label), i + 1);
                continue;
            }
            p.times.push_back(r.ms);
            p.rss.push_back(r.rss);
        }
    double yardstick = -1;
    for (const Program& p : programs) {
        if (p.times.empty())
            continue;
        const double first = p.times.front();
        std::vector<double> sorted = p.times;
        std::sort(sorted.begin(), sorted.end());
        std::vector<long> rs = p.rss;
        std::sort(rs.begin(), rs.end());
        const double median = sorted[sorted.size() / 2];
        if (yardstick < 0)
            yardstick = median;
        std::printf("%-12s %6zu %10.1f %10.1f %10.1f %10.1f %7.2fx\n", qPrintable(p.label), p.times.size(),
                    first, median, sorted.front(), rs[rs.size() / 2] / 1024.0, median / yardstick);
    }
    std::fflush(stdout);
    x.closeDisplay(d);
    return 0;
}
