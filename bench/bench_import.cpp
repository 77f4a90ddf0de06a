// Spreadsheet import benchmarks: a 2,000-row sheet (.xlsx and .xls, written by openpyxl
// and xlwt) previewed in the unit import dialog (file read in the background, sheet list,
// preview grid painted) and imported into a new unit (plan and one transaction); a
// 50,000-row sheet previewed while the UI thread keeps serving its events.
// Run: build/bench/bench_import   (prints figures; goals in brackets)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/ModuleHost.h"
#include "app/Question.h"
#include "app/Services.h"
#include "core/AppPaths.h"
#include "store/Catalogue.h"
#include "store/ContentWriter.h"
#include "store/KeyFile.h"
#include "store/UserLibrary.h"
#include "userlib/SheetImportDialog.h"
#include "userlib/import/ImportPlan.h"

namespace {

// Fixed keys for the scratch folder. The same set goes to WriteKeys and to ContentWriter, so the
// key file matches the databases written beside it.
StoreKeys benchKeys() {
    StoreKeys k;
    k.dbPassword = QByteArray(32, '\x5a');
    k.cuPassword = QByteArray(32, '\x3c');
    k.wordKey = QByteArray("bench-import-word");
    k.sentenceKey = QByteArray("bench-import-sentence");
    return k;
}

// The shell as the dialog sees it: every box answered OK.
class BenchHost : public ModuleHost {
public:
    QMenu* lessonMenu(LessonMenu) override { return nullptr; }
    void popupLessonMenu(LessonMenu, const QPoint&) override {}
    void refreshLessonMenu(LessonMenu) override {}
    void popupSaveWordMenu(const QPoint&) override {}
    void showBalloonHint(const QPoint&, const QString&, const QString&, int) override {}
    void hideBalloonHint() override {}
    using ModuleHost::ask;
    // Answers at once instead of opening a box, which nobody could close in an unattended run.
    QMessageBox::StandardButton ask(const Question&) override { return QMessageBox::Ok; }
    // A reference has to be returned and there is no view to return, so a call stops the program
    // at once.
    FullScreenView& fullScreen() override { std::abort(); }
    void showStatusText(const QString&) override {}
    void centreOverWorkArea(QWidget*) override {}
    void moduleWindowClosed(ModuleFrame&) override {}
};

// CPU time of this thread: on a shared, loaded machine the wall clock mostly measures waiting.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Takes a copy, so the caller's order is kept. Seven runs give index 3, the true middle; an even
// count gives the upper of the two middle values, and an empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // Both variables are set before QApplication and Services are created, as the platform plugin
    // is chosen when the application starts.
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
        // The writer lives in its own block, so it is gone before Services is created on the same
        // files.
        ContentWriter w(keys);
        w.createMenuDb(paths.dataDir() + QStringLiteral("/m_Data.dat"));
        // Both user books are registered under the same file, u_Data.dat, which createUserDb makes
        // below.
        w.addBook(CatalogueKind::Word, UserWordBook(), QStringLiteral("u_Data.dat"));
        w.addBook(CatalogueKind::Sentence, UserSentenceBook(), QStringLiteral("u_Data.dat"));
        w.createUserDb(paths.dataDir() + QStringLiteral("/u_Data.dat"));
        // This is the unit each dialog is prepared with in the loop further down.
        w.addUserUnit(CatalogueKind::Word, QStringLiteral("Meine Wörter"));
        w.addUserLesson(CatalogueKind::Word, QStringLiteral("Meine Wörter"),
                        QStringLiteral("Meine Wörter第1组"));
        // The one check for the whole fixture: the results of the calls above are not looked at
        // singly.
        if (!w.finish()) {
            std::printf("fixture failed: %s\n", qPrintable(w.lastError()));
            return 1;
        }
    }
    const QString sheets = dir.filePath(QStringLiteral("sheets"));
    // Without the variable, the source folder is found from the path this file was compiled under:
    // the parent of bench.
    const QString source = qEnvironmentVariableIsSet("VK_SOURCE_DIR")
                               ? qEnvironmentVariable("VK_SOURCE_DIR")
                               : QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/..");
    const QString script = source + QStringLiteral("/tests/userlib/sheets/make_sheets.py");
    Services services(paths);
    UserLibrary& lib = services.userLibrary();
    BenchHost host;

    // The preview reads in the background: time until the sheet is shown and painted, and
    // the longest the UI thread went without serving its events meanwhile.
    auto preview = [&](TWordImportForm1& d, const QString& path, double* wallMs, double* stallMs) {
        // Ticks every 5 ms on the UI thread. The gap between two ticks shows how long events had
        // to wait, so even an idle thread reports about 5 ms.
        QTimer tick;
        tick.setInterval(5);
        QElapsedTimer sinceTick;
        double longest = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QEventLoop loop;
        // Connected before loadFile starts the read, so that the signal arriving during
        // loop.exec() ends the loop.
        QObject::connect(&d, &SheetImportDialog::sheetLoaded, &loop, &QEventLoop::quit);
        QElapsedTimer e;
        e.start();
        sinceTick.start();
        tick.start();
        d.loadFile(path);
        // No tick can fire while loadFile itself runs, so the time of the call is kept as a pause
        // of its own.
        const double callMs = e.nsecsElapsed() / 1e6;
        loop.exec();
        // repaint draws immediately instead of queueing an event, so the painting falls within
        // both figures. No tick closes this last gap, which is why the time since the latest tick
        // also goes into the maximum.
        d.repaint(); // the grid painted with its first rows
        *wallMs = e.nsecsElapsed() / 1e6;
        *stallMs = std::max({longest, callMs, sinceTick.nsecsElapsed() / 1e6});
    };

    for (const int rows : {2000, 50000}) {
        const QString folder = sheets + QString::number(rows);
        // A process that cannot be started returns a negative code, so a missing interpreter ends
        // here just like a script that fails.
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {script, folder, QStringLiteral("--big"), QString::number(rows)}) != 0) {
            std::printf("the sheets could not be written (python3-openpyxl, python3-xlwt)\n");
            return 1;
        }
        // The large sheet takes far longer, so it gets fewer runs.
        const int runs = rows == 2000 ? 7 : 3;
        for (const char* file : {"big.xlsx", "big.xls"}) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(file);
            std::vector<double> shown, stall, import, importCpu;
            for (int run = 0; run < runs; ++run) {
                // A new dialog for each run, so no sheet from the run before is still loaded. The
                // library behind it is shared by all runs.
                TWordImportForm1 d(host, lib);
                d.prepare(QStringLiteral("Meine Wörter"));
                d.show();
                // Handles the events of showing the dialog now, so they are not counted in the
                // preview time.
                QCoreApplication::processEvents();
                double wall = 0, longest = 0;
                preview(d, path, &wall, &longest);
                shown.push_back(wall);
                stall.push_back(longest);
                // The count includes the heading row. The check makes sure that a failed or
                // partial read is not reported as a fast one.
                if (!d.sheet() || d.sheet()->rowCount() != rows) {
                    std::printf("%s: the preview holds %d rows, not %d\n", file,
                                d.sheet() ? d.sheet()->rowCount() : 0, rows);
                    return 1;
                }
                // The 50,000-row sheet is only previewed; everything below is for the small one.
                if (rows != 2000)
                    continue;
                // The file name and run number make the unit unique, for example "Einheit big.xls
                // 3". Every import goes into the same library, so a repeated name would no longer
                // measure filling a new unit.
                const QString unit = QStringLiteral("Einheit %1 %2").arg(QLatin1String(file)).arg(run);
                ImportSettings s;
                s.unit = unit;
                // Skips the heading, which turns 2,000 rows into the 1,999 entries checked below.
                s.skipFirstRow = true;
                s.textColumn = 0;
                s.partOfSpeechColumn = 1;
                s.meaningColumn = 2;
                QElapsedTimer e;
                e.start();
                // Taken on this thread before planning and again after the import, so the figure
                // covers both steps but not work done by other threads.
                const double cpu = threadCpuMs();
                const ImportPlan plan = PlanImport(*d.sheet(), s, false);
                // The plan's entries are handed over in a single call, so the time is that of one
                // bulk import rather than of 1,999 separate ones.
                const LibraryResult r = lib.importEntries(CatalogueKind::Word, unit, plan.entries);
                import.push_back(e.nsecsElapsed() / 1e6);
                importCpu.push_back(threadCpuMs() - cpu);
                // The entry count is checked as well as the result, since an import of too few
                // words could succeed and look quick.
                if (!r || plan.entries.size() != 1999) {
                    std::printf("import failed: %s\n", qPrintable(r.message));
                    return 1;
                }
            }
            if (rows == 2000)
                std::printf("%s, 2,000 rows: preview median %.1f ms [< 300 ms], longest UI pause %.1f ms; "
                            "import of 1,999 words median %.1f ms (CPU %.1f ms) [< 1 s]\n",
                            file, median(shown), median(stall), median(import), median(importCpu));
            else
                std::printf("%s, 50,000 rows: preview median %.1f ms, longest UI pause meanwhile %.1f ms "
                            "[< 100 ms: responsive]\n",
                            file, median(shown), median(stall));
        }
    }
    return 0;
}
