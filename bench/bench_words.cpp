// Opening first memorisation until its first word is shown and voiced, with a
// 20-word lesson: the work (timers shortened to a tick) and the wall time with
// the module's own delays (200 ms run building, 500 ms voicing delay).
// Prints medians over several openings. Goal: work under 150 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "common/WordFixture.h"
#include "words/WordFrame01.h"
#include "words/WordFrame02.h"
#include "words/WordModules.h"

namespace {
// Times one opening of frame type F, in milliseconds from before the frame is built until its
// first voiced signal, which is the return value. *shownMs receives the last runShown that arrived
// before the event loop ended. A signal that does not come within the ten seconds leaves its time
// at -1.
template <class F> double openOnce(wordtest::WordFixture& fx, double scale, double* shownMs) {
    QElapsedTimer t;
    t.start();
    const ModuleDescriptor module =
        std::is_same_v<F, TWordFrame01> ? words::FirstMemoryModule() : words::ReviewModule();
    fx.ctx().moduleCode = module.code;
    // Any question put to the host is answered No at once, so no opening depends on a person at
    // the keyboard.
    fx.host().asker = [](const Question&) { return QMessageBox::No; };
    F frame(module, fx.ctx(), fx.host());
    frame.setTimeScale(scale);
    frame.resize(1000, 600);
    frame.show();
    double shownAt = -1, voicedAt = -1;
    QEventLoop loop;
    // Connected before startModule(), so that signals raised while the module starts are timed
    // too.
    QObject::connect(&frame, &F::runShown, &loop, [&] { shownAt = t.nsecsElapsed() / 1e6; });
    QObject::connect(&frame, &F::voiced, &loop, [&] {
        // Only the first voicing counts; a later one before the loop ends must not overwrite it.
        if (voicedAt < 0)
            voicedAt = t.nsecsElapsed() / 1e6;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    frame.startModule();
    loop.exec();
    *shownMs = shownAt;
    const double ms = voicedAt;
    frame.closeDown();
    return ms;
}

// Takes the vector by value, so sorting leaves the caller's order alone. Nine values give index 4,
// three give index 1, and an empty vector gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F> void run(const char* name, wordtest::WordFixture& fx) {
    const int rounds = 9;
    std::vector<double> work, workShown, wall, wallShown;
    for (int i = 0; i < rounds; ++i) {
        double s = 0;
        // At this scale a 200 ms timer shrinks to 0.02 ms, which leaves the work itself as nearly
        // all of the measured time.
        work.push_back(openOnce<F>(fx, 0.0001, &s));
        workShown.push_back(s);
    }
    for (int i = 0; i < 3; ++i) {
        double s = 0;
        wall.push_back(openOnce<F>(fx, 1.0, &s));
        wallShown.push_back(s);
    }
    std::printf("%s, 20-word lesson, median of %d openings:\n", name, rounds);
    std::printf("  work until shown            %7.1f ms\n", median(workShown));
    std::printf("  work until shown and voiced %7.1f ms   [goal < 150 ms]\n", median(work));
    std::printf("  wall until shown            %7.1f ms   (includes the 200 ms build timer)\n",
                median(wallShown));
    std::printf("  wall until shown and voiced %7.1f ms   (includes the build timer and the voicing delay)\n",
                median(wall));
}
} // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which reads its environment while it is constructed.
    wordtest::SetupEnvironment();
    QApplication app(argc, argv);
    wordtest::WordFixture fx;
    QString err;
    if (!fx.build(&err)) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(err));
        return 1;
    }
    fx.setLesson(QStringLiteral("WordSteno"), QStringLiteral("L20"));
    fx.setLesson(QStringLiteral("WordReview"), QStringLiteral("L20"));
    run<TWordFrame01>("First memorisation (browse)", fx);
    run<TWordFrame02>("Word review (recall)", fx);
    return 0;
}
