// Opening sentence reading until its first sentence is shown and voiced, with a
// 24-sentence lesson: the work (the module's timers shortened to a tick) and the
// wall time with its own delays (200 ms run building, 500 ms voicing delay), and
// the wall time beyond those delays. Prints medians over several openings.
// Goal: work under 60 ms beyond the delays.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "sentences/SentenceModules.h"
#include "sentences/TextFrame01.h"
#include "sentences/support/SentenceFixture.h"

namespace {
std::vector<double> g_built, g_started;

// One opening; returns ms until the first voicing, *shownMs until the run was shown.
double openOnce(sentencetest::SentenceFixture& fx, double scale, double* shownMs) {
    QElapsedTimer t;
    t.start();
    const ModuleDescriptor module = sentences::SentenceReadingModule();
    fx.ctx().moduleCode = module.code;
    TTextFrame01 frame(module, fx.ctx(), fx.host());
    if (scale < 1)
        g_built.push_back(t.nsecsElapsed() / 1e6);
    frame.setTimeScale(scale);
    frame.resize(1000, 620);
    frame.show();
    double shownAt = -1, voicedAt = -1;
    QEventLoop loop;
    QObject::connect(&frame, &TTextFrame01::runShown, &loop, [&] { shownAt = t.nsecsElapsed() / 1e6; });
    QObject::connect(&frame, &TTextFrame01::voiced, &loop, [&] {
        if (voicedAt < 0)
            voicedAt = t.nsecsElapsed() / 1e6;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    frame.startModule();
    if (scale < 1)
        g_started.push_back(t.nsecsElapsed() / 1e6);
    loop.exec();
    *shownMs = shownAt;
    frame.closeDown();
    return voicedAt;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    sentencetest::SetupEnvironment();
    QApplication app(argc, argv);
    sentencetest::SentenceFixture fx;
    QString err;
    if (!fx.build(&err)) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(err));
        return 1;
    }
    fx.setLesson(QStringLiteral("S24"));
    const int rounds = 9;
    std::vector<double> work, workShown, wall, wallShown;
    for (int i = 0; i < rounds; ++i) {
        double s = 0;
        work.push_back(openOnce(fx, 0.0001, &s));
        workShown.push_back(s);
    }
    for (int i = 0; i < 3; ++i) {
        double s = 0;
        wall.push_back(openOnce(fx, 1.0, &s));
        wallShown.push_back(s);
    }
    const double delays = 200 + 500; // Timer1 after the mode button, Speak_Timer after the display
    std::printf("Sentence reading (browse), 24-sentence lesson, median of %d openings:\n", rounds);
    std::printf("  work until the frame is made %6.1f ms\n", median(g_built));
    std::printf("  work until it is started    %7.1f ms\n", median(g_started));
    std::printf("  work until shown            %7.1f ms\n", median(workShown));
    std::printf("  work until shown and voiced %7.1f ms   [goal < 60 ms]\n", median(work));
    std::printf("  wall until shown            %7.1f ms   (includes the 200 ms build timer)\n",
                median(wallShown));
    std::printf(
        "  wall until shown and voiced %7.1f ms   (includes the build timer and the 500 ms voicing delay)\n",
        median(wall));
    std::printf("  wall beyond the two delays  %7.1f ms   [goal < 60 ms]\n", median(wall) - delays);
    return 0;
}
