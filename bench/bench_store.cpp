// Store benchmarks: lesson fill, word-menu build off the UI thread, encrypted bulk insert.
// Run: build/bench/bench_store   (prints figures; goals in brackets)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/AppPaths.h"
#include "store/Catalogue.h"
#include "store/ContentWriter.h"
#include "store/Database.h"
#include "store/LessonFill.h"

namespace {

// The same fixed keys serve for writing and reading: a book written with them is opened again
// through dbPassword and deciphered by a CipherSet made from them.
StoreKeys benchKeys() {
    StoreKeys k;
    k.dbPassword = QByteArray(32, '\x5a');
    k.cuPassword = QByteArray(32, '\x3c');
    k.wordKey = QByteArray("bench-word-key");
    k.sentenceKey = QByteArray("bench-sentence-key");
    return k;
}

// Fills the buffer from a linear congruential generator whose 32-bit state wraps by design. The
// same seed gives the same bytes, so each run stores identical data.
QByteArray soundBytes(int seed, int size) {
    QByteArray b(size, '\0');
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        x = x * 1664525u + 1013904223u;
        b[i] = char(x >> 24); // incompressible, like MP3 data
    }
    return b;
}

// CPU time of the calling thread: the work itself, apart from waiting for a core
// on a busy machine.
double threadCpuMs() {
    // Work done by other threads is not counted. Only the difference between two calls on the same
    // thread means anything.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// v must not be empty; the callers fill it in loops of fixed length. The counts used are odd (15,
// 11 and 3), so the result is the true middle value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Writes one book of 1,000 words, then times copying a lesson of it into a work table, both with a
// fresh connection and with one already open.
void benchLessonFill(const QString& dir) {
    const StoreKeys keys = benchKeys();
    const QString path = dir + QStringLiteral("/data/Words.dat");
    {
        // The block ends the writer's life before the same file is opened for reading below.
        ContentWriter w(keys);
        w.createWordBookDb(path);
        for (int i = 0; i < 1000; ++i) // 5 lessons of 200 words, written lesson by lesson as the builder does
            w.addWord({QStringLiteral("das Wort Nr. %1 – Größe").arg(i), QStringLiteral("[vɔʁt]"),
                       QStringLiteral("名"), QStringLiteral("词语第%1号；大小").arg(i), soundBytes(i, 8192),
                       soundBytes(i + 7, 8192), QStringLiteral("Lektion %1").arg(i / 200),
                       QStringLiteral("Einheit"), QStringLiteral("Buch")});
        if (!w.finish())
            std::printf("write failed: %s\n", qPrintable(w.lastError()));
    }
    Database book({QStringLiteral("Word_Data"), path, keys.dbPassword, false});
    const CipherSet ciphers(keys);
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    std::vector<double> cold, warm, cpu;
    for (int run = 0; run < 15; ++run) {
        book.disconnect(); // first fill after a book switch: connect included
        QElapsedTimer e;
        e.start();
        double c0 = threadCpuMs();
        const int n =
            FillLesson(book, t, WorkTableKind::WordTemp, QStringLiteral("Lektion 2"), true, ciphers);
        cold.push_back(e.nsecsElapsed() / 1e6);
        // Covers the first fill only, so the CPU figure printed belongs to the time with connect.
        cpu.push_back(threadCpuMs() - c0);
        // The second fill uses the connection the first one opened, but asks for another lesson,
        // so its rows were not already read in this run.
        e.restart();
        FillLesson(book, t, WorkTableKind::WordTemp, QStringLiteral("Lektion 3"), false, ciphers);
        warm.push_back(e.nsecsElapsed() / 1e6);
        // Lektion 2 holds words 400 to 599, since i / 200 is 2 for them. Another count means the
        // timings are for different work.
        if (n != 200)
            std::printf("unexpected row count %d\n", n);
    }
    {
        // Times the plain select by itself, without work table or deciphering, to show how much of
        // a fill is reading. The book is still connected from the last fill, and run % 5 goes
        // round the five lessons.
        std::vector<double> reads;
        for (int run = 0; run < 15; ++run) {
            QElapsedTimer e;
            e.start();
            Query q(book);
            q.setSql({QStringLiteral("select * from TB_Word where Lesson=:dept1 order by ID")});
            q.bind(QStringLiteral("dept1"), QStringLiteral("Lektion %1").arg(run % 5));
            q.exec();
            reads.push_back(e.nsecsElapsed() / 1e6);
        }
        std::printf("  (of which reading the 200 rows from the book: %.2f ms)\n", median(reads));
    }
    std::printf("lesson fill, 200 words with 2x8 KB sounds, random order, deciphered:\n"
                "  with connect %.2f ms (CPU %.2f ms), connected %.2f ms (median of 15) [goal < 20 ms]\n",
                median(cold), median(cpu), median(warm));
}

// Builds a large catalogue and times it two ways: as a job whose menu arrives by signal, and as a
// direct call on this thread.
void benchWordMenu(const QString& dir) {
    const StoreKeys keys = benchKeys();
    {
        ContentWriter w(keys);
        w.createMenuDb(dir + QStringLiteral("/data/m_Data.dat"));
        for (int b = 0; b < 100; ++b) {
            const QString book = QStringLiteral("Buch %1").arg(b);
            w.addBook(CatalogueKind::Word, book, QStringLiteral("W%1.dat").arg(b));
            for (int u = 0; u < 10; ++u) {
                // addLesson is given the unit but not the book, so the unit's name carries the
                // book's name to stay distinct across the 100 books.
                const QString unit = QStringLiteral("%1 Einheit %2").arg(book).arg(u);
                w.addUnit(CatalogueKind::Word, book, unit);
                for (int l = 0; l < 10; ++l)
                    w.addLesson(CatalogueKind::Word, unit, QStringLiteral("%1 Lektion %2").arg(unit).arg(l));
            }
        }
        w.addBook(CatalogueKind::Word, UserWordBook(), QStringLiteral("u_Data.dat"));
        w.createUserDb(dir + QStringLiteral("/data/u_Data.dat"));
        w.addUserUnit(CatalogueKind::Word, QStringLiteral("U1"));
        w.addUserLesson(CatalogueKind::Word, QStringLiteral("U1"), QStringLiteral("U1第1组"));
        if (!w.finish())
            std::printf("write failed: %s\n", qPrintable(w.lastError()));
    }
    Databases dbs;
    dbs.bindAll(AppPaths(dir), keys);
    const CipherSet ciphers(keys);
    CatalogueService svc(dbs, ciphers);
    // These three names exist in the catalogue written above, about halfway through it.
    const CataloguePosition pos{QStringLiteral("Buch 50"), QStringLiteral("Buch 50 Einheit 5"),
                                QStringLiteral("Buch 50 Einheit 5 Lektion 5")};
    std::vector<double> times, uiBlocked;
    int items = 0;
    for (int run = 0; run < 11; ++run) {
        // The loop is also the context object of the connection and of the timeout, so neither can
        // fire into a later run.
        QEventLoop loop;
        QVector<MenuNode> got;
        auto c =
            QObject::connect(&svc, &CatalogueService::wordMenuReady, &loop, [&](const QVector<MenuNode>& m) {
                got = m;
                loop.quit();
            });
        QElapsedTimer e;
        e.start();
        // The signal is connected before the job starts, so its result cannot be missed. The time
        // of this call alone is what the UI thread spends starting the job.
        svc.startWordJob(&pos);
        uiBlocked.push_back(e.nsecsElapsed() / 1e6);
        // Ends the wait if no menu comes. The run then counts as about 30,000 ms, and got stays
        // empty, so items is 0.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        times.push_back(e.nsecsElapsed() / 1e6);
        QObject::disconnect(c);
        items = 0;
        for (const MenuNode& b : got) {
            // Counts books, units and lessons alike: a book with 10 units of 10 lessons gives 1 +
            // 10 x 11 = 111. The printed number is that of the last run.
            ++items;
            for (const MenuNode& u : b.children)
                items += 1 + u.children.size();
        }
    }
    std::vector<double> direct;
    // Runs the build on this thread because threadCpuMs cannot see the CPU time of a worker.
    for (int run = 0; run < 11; ++run) {
        const double c0 = threadCpuMs();
        BuildLessonMenu(dbs.binding(QStringLiteral("Menu_Data")), dbs.binding(QStringLiteral("User_Data")),
                        CatalogueKind::Word, &pos);
        direct.push_back(threadCpuMs() - c0);
    }
    std::printf(
        "word menu, 100 books x 10 units x 10 lessons (+ user book), worker thread, own connections:\n"
        "  start to menu on UI thread %.2f ms (median of 11; build alone CPU %.2f ms), UI thread in start "
        "%.3f ms,"
        " %d items [goal < 100 ms]\n",
        median(times), median(direct), median(uiBlocked), items);
}

// Returns the wall time and puts the CPU time in *cpuMs. Both cover creating the file, making the
// sound bytes, adding the rows and finish(), but not the writer's destructor, which runs after the
// result is computed.
double timedInsert(const QString& path, const StoreKeys& keys, int rows, double* cpuMs) {
    QElapsedTimer e;
    e.start();
    const double c0 = threadCpuMs();
    ContentWriter w(keys);
    w.createWordBookDb(path);
    for (int i = 0; i < rows; ++i)
        w.addWord({QStringLiteral("Wort %1").arg(i), QStringLiteral("[vɔʁt]"), QStringLiteral("名"),
                   QStringLiteral("词%1").arg(i), soundBytes(i, 8192), QByteArray(),
                   QStringLiteral("L%1").arg(i / 200), QStringLiteral("E"), QStringLiteral("B")});
    if (!w.finish())
        std::printf("write failed: %s\n", qPrintable(w.lastError()));
    *cpuMs = threadCpuMs() - c0;
    return e.nsecsElapsed() / 1e6;
}

void benchBulkInsert(const QString& dir) {
    StoreKeys plain = benchKeys();
    // Only dbPassword differs between the two sides; the other keys stay equal, so the ratio shows
    // the cost of that password alone.
    plain.dbPassword.clear();
    const StoreKeys enc = benchKeys();
    std::vector<double> p, c, pc, cc;
    for (int run = 0; run < 3; ++run) { // interleaved, so both see the same machine load
        // Each timedInsert call overwrites cpu, so it has to be stored before the next call.
        double cpu = 0;
        p.push_back(timedInsert(dir + QStringLiteral("/data/plain.dat"), plain, 5000, &cpu));
        pc.push_back(cpu);
        c.push_back(timedInsert(dir + QStringLiteral("/data/enc.dat"), enc, 5000, &cpu));
        cc.push_back(cpu);
    }
    // The ratio is taken between the two medians, not run by run: 300 ms against 200 ms prints
    // 1.50.
    const double mp = median(p), mc = median(c);
    std::printf(
        "bulk insert, 5000 rows with 8 KB sounds (%.1f MB file):\n"
        "  unencrypted %.1f ms (CPU %.1f), encrypted %.1f ms (CPU %.1f), ratio %.2f (CPU %.2f) (median of 3)"
        " [goal <= 2.0]\n",
        QFileInfo(dir + QStringLiteral("/data/enc.dat")).size() / 1048576.0, mp, median(pc), mc, median(cc),
        mc / mp, median(cc) / median(pc));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The benchmarks write their files under data, so the folder must exist before any of them
    // runs.
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // Without an argument all three run. An unknown word matches none, and the program ends with
    // 0. Each benchmark writes its own files, so it can run alone.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(); // fill | menu | insert
    if (only.isEmpty() || only == QLatin1String("fill"))
        benchLessonFill(dir.path());
    if (only.isEmpty() || only == QLatin1String("menu"))
        benchWordMenu(dir.path());
    if (only.isEmpty() || only == QLatin1String("insert"))
        benchBulkInsert(dir.path());
    return 0;
}
