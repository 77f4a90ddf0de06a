// Dealing a picture puzzle board on the built content: the cells drawn, the
// picture read from Resource.dat and decoded, the icons, the text layout of the 30
// cells and one paint at the smallest work area. Prints the median and the worst
// of 40 deals. Goal: under 50 ms.
//
//   bench_games [APP_FOLDER]   (default: the build's bin folder)
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "app/Services.h"
#include "core/TextRoutines.h"
#include "games/GameArtImages.h"
#include "games/PuzzleView.h"
#include "games/logic/PuzzleBoard.h"
#include "lesson/LessonRun.h"
#include "store/Catalogue.h"
#include "store/Database.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    const QString home = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    QTemporaryDir user;
    Services services(AppPaths(home, user.path(), user.path()));
    if (!services.contentAvailable()) {
        std::fprintf(stderr, "no content in %s: %s\n", qPrintable(home),
                     qPrintable(services.contentProblem()));
        return 1;
    }
    services.catalogue().SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("旅游德语词汇"));
    WordRun run(services.databases().memory());
    const int n = run.build(services.databases().get(DbName::WordData), QStringLiteral("旅游德语词汇一第5组"),
                            LessonRun::Order::Stored, services.ciphers());
    QStringList words, meanings;
    for (int r = 1; r <= n; ++r) {
        words << StripBracketedText(run.at(r).danCi);
        meanings << run.at(r).ciYi;
    }
    std::mt19937 rng(1);
    const games::PuzzleLesson lesson = games::PreparePuzzleLesson(words, meanings, rng);
    games::PuzzleBoard board;
    games::PuzzleView view(board);
    view.resize(802, 542);
    QPixmap canvas(view.size());
    Database& resource = services.databases().get(DbName::ResourceData);

    std::vector<double> ms;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer t;
        t.start();
        view.setIcons(games::LoadIcons(resource, games::PuzzleBoard::Icons));
        if (!board.deal(lesson, rng)) {
            std::fprintf(stderr, "the lesson has %d words\n", n);
            return 1;
        }
        view.setPicture(games::LoadPicture(resource, board.picture()));
        view.boardChanged();
        view.layoutCells();
        view.render(&canvas);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("deal a puzzle board (%d words): median %.1f ms, worst %.1f ms (goal < 50 ms)\n", n,
                ms[ms.size() / 2], ms.back());
    return 0;
}
