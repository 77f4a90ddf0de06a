// User-library benchmarks: 1,000 words added through the service, one transaction
// each as the frame saves them; and the time from adding a group until the main
// window's word lesson menu shows it (the change signal, the catalogue job off the
// UI thread, the menu rebuilt).
// Run: build/bench/bench_userlib   (prints figures; goals in brackets)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/ModuleRegistry.h"
#include "app/Services.h"
#include "core/AppPaths.h"
#include "modules/ModuleTable.h"
#include "store/Catalogue.h"
#include "store/ContentWriter.h"
#include "store/KeyFile.h"
#include "store/UserLibrary.h"

namespace {

// main gives this one set both to WriteKeys and to the ContentWriter, so the key file and the
// databases belong together.
StoreKeys benchKeys() {
    StoreKeys k;
    k.dbPassword = QByteArray(32, '\x6b');
    k.cuPassword = QByteArray(32, '\x2d');
    k.wordKey = QByteArray("bench-userlib-word");
    k.sentenceKey = QByteArray("bench-userlib-sentence");
    return k;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Picks the value at index p x count from a sorted copy, capped at the last one. With 1,000 values
// 0.95 gives index 950, and 1.0 would give 1000 and is capped to 999, the maximum. An empty list
// gives 0.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Walks book, unit and lesson menus and compares the tooltip, not the visible text. The search
// starts from the top each time and keeps no action pointers, since a rebuild may replace the
// entries.
bool menuShows(QMenu* menu, const QString& lesson) {
    for (QAction* book : menu->actions())
        if (QMenu* b = book->menu())
            for (QAction* unit : b->actions())
                if (QMenu* u = unit->menu())
                    for (QAction* l : u->actions())
                        if (l->toolTip() == lesson)
                            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Both variables must be set before QApplication is created, as the platform plugin is chosen
    // there. An audio driver already set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const AppPaths paths(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    const StoreKeys keys = benchKeys();
    WriteKeys(paths.dataDir(), keys);
    {
        // A catalogue of 20 content books of 10 units of 10 lessons, then the user's books.
        ContentWriter w(keys);
        w.createMenuDb(paths.dataDir() + QStringLiteral("/m_Data.dat"));
        // Puts the 20 x (1 + 10 + 100) = 2,220 add calls below into one batch.
        w.beginBatch();
        for (int b = 0; b < 20; ++b) {
            const QString book = QStringLiteral("Buch %1").arg(b);
            w.addBook(CatalogueKind::Word, book, QStringLiteral("Words%1.dat").arg(b));
            for (int u = 0; u < 10; ++u) {
                const QString unit = book + QStringLiteral(" Einheit %1").arg(u);
                w.addUnit(CatalogueKind::Word, book, unit);
                for (int l = 0; l < 10; ++l)
                    w.addLesson(CatalogueKind::Word, unit, unit + QStringLiteral(" Lektion %1").arg(l));
            }
        }
        w.commitBatch();
        w.addBook(CatalogueKind::Word, UserWordBook(), QStringLiteral("u_Data.dat"));
        w.addBook(CatalogueKind::Sentence, UserSentenceBook(), QStringLiteral("u_Data.dat"));
        w.createUserDb(paths.dataDir() + QStringLiteral("/u_Data.dat"));
        // The timed loop adds its words to exactly this unit and lesson, so the names must stay
        // the same in both places.
        w.addUserUnit(CatalogueKind::Word, QStringLiteral("Meine Wörter"));
        w.addUserLesson(CatalogueKind::Word, QStringLiteral("Meine Wörter"),
                        QStringLiteral("Meine Wörter第1组"));
        // Stops here, because figures taken on an incomplete catalogue would say nothing.
        if (!w.finish()) {
            std::printf("fixture failed: %s\n", qPrintable(w.lastError()));
            return 1;
        }
    }
    // Created only after the key file and the databases exist and the writer's block has ended.
    Services services(paths);
    AppContext ctx(services);
    UserLibrary& lib = services.userLibrary();

    // 1,000 words, one transaction each.
    std::vector<double> each;
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < 1000; ++i) {
        QElapsedTimer e;
        e.start();
        // The number makes each word distinct, so no call meets a word that an earlier one added.
        const LibraryResult r = lib.addEntry(
            CatalogueKind::Word, QStringLiteral("Meine Wörter"), QStringLiteral("Meine Wörter第1组"),
            {QStringLiteral("das Wort Nr. %1 – Größe").arg(i), QStringLiteral("名"),
             QStringLiteral("词语第%1号；大小").arg(i)});
        each.push_back(e.nsecsElapsed() / 1e6);
        // One failure ends the run, as the summary speaks of 1,000 words added.
        if (!r) {
            std::printf("add failed: %s\n", qPrintable(r.message));
            return 1;
        }
    }
    // Read before the medians are sorted and printed, so that work isn't counted.
    const double totalMs = total.nsecsElapsed() / 1e6;
    std::printf(
        "add 1,000 words, one transaction each: %.0f ms in all; per word median %.2f ms, p95 %.2f ms, "
        "max %.2f ms  [saving a word well under 200 ms]\n",
        totalMs, median(each), percentile(each, 0.95), percentile(each, 1.0));

    // A new group until the lesson menu shows it.
    ModuleRegistry modules;
    RegisterModules(modules);
    MainWindow window(ctx, modules);
    window.show();
    // Fetched once and searched in all 15 runs, so the window must keep this same menu object and
    // only renew its content.
    QMenu* menu = window.wordLessonMenu();
    std::vector<double> shown;
    for (int run = 0; run < 15; ++run) {
        // Lets earlier catalogue jobs finish, then delivers their pending events. Otherwise a
        // rebuild from the group before could run inside the time measured next.
        services.catalogue().waitForJobs();
        QCoreApplication::processEvents();
        const QString own = QStringLiteral("Gruppe %1").arg(run);
        QElapsedTimer e;
        e.start();
        const LibraryResult r = lib.addGroup(CatalogueKind::Word, QStringLiteral("Meine Wörter"), own);
        // The search uses the name the library returned, not the one passed in.
        const QString lesson = r.name;
        // The menu is rebuilt on this thread, so events have to be handled while waiting. After 10
        // s the wait is given up, and the run then counts with about 10,000 ms.
        while (!menuShows(menu, lesson) && e.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        shown.push_back(e.nsecsElapsed() / 1e6);
    }
    std::printf("new group until the word lesson menu (21 books, 2,000 lessons) shows it: median %.1f ms, "
                "max %.1f ms over %zu runs  [< 200 ms]\n",
                median(shown), percentile(shown, 1.0), shown.size());
    // Called while the window, the context and the data directory still exist. Locals go in
    // reverse order, so the directory is deleted only after the services object is gone.
    services.shutDown();
    return 0;
}
