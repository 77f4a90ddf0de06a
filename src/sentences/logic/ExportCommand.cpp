/*
 * Makes a book's MP3 files from the command line, in a process without a window. The arguments are
 * checked first, then keys and databases are opened, the book's lessons are looked up and each
 * becomes a job whose records are loaded later on a worker thread. ExportRun does the work while a
 * local event loop waits for its finished signal. The summary it delivers decides the exit code.
 */
#include "sentences/logic/ExportCommand.h"

#include "core/AppPaths.h"
#include "core/Settings.h"
#include "sentences/logic/ExportRun.h"
#include "sentences/logic/LessonRecords.h"
#include "sentences/logic/VoiceOutSettings.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTextStream>

namespace sentences {

namespace {

const QString kFlag = QStringLiteral("--export-mp3");

struct CommandArgs {
    QString book, lesson, out;
};

// Reads the options in any order; a repeated option overwrites the earlier value. The first
// argument is skipped because it is the program itself.
bool parse(const QStringList& args, CommandArgs* a, QString* error) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& s = args[i];
        // Takes the next argument as the value of the current option and moves i past it. Another
        // option does not count as a value: "--export-mp3 --lesson" fails with the message for
        // --export-mp3.
        auto value = [&](QString* into) {
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
                *error = s + QStringLiteral(" 后面缺少参数");
                return false;
            }
            *into = args[++i];
            return true;
        };
        if (s == kFlag) {
            if (!value(&a->book))
                return false;
        } else if (s == QLatin1String("--lesson")) {
            if (!value(&a->lesson))
                return false;
        } else if (s == QLatin1String("--out")) {
            if (!value(&a->out))
                return false;
        } else if (s == QLatin1String("--home")) {
            // Steps over the folder name, which would otherwise be rejected as an unknown
            // argument.
            ++i; // read by AppPaths
        } else if (!s.startsWith(QLatin1String("--home="))) {
            *error = QStringLiteral("不认识的参数：") + s;
            return false;
        }
    }
    if (a->book.isEmpty()) {
        *error = QStringLiteral("缺少书名");
        return false;
    }
    return true;
}

} // namespace

int RunExportCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    CommandArgs a;
    QString error;
    if (!parse(args, &a, &error)) {
        err << error << "\n"
            << "用法：vokabro --export-mp3 书名 [--lesson 课程名] [--out 文件夹] [--home 程序文件夹]\n";
        err.flush();
        return 2;
    }
    auto fail = [&](const QString& message) {
        err << message << "\n";
        err.flush();
        return 1;
    };

    const AppPaths paths = AppPaths::fromArguments(args, QCoreApplication::applicationDirPath());
    Settings settings(paths.configFile());
    StoreKeys keys;
    if (!LoadKeys(paths.dataDir(), &keys, &error))
        return fail(error);
    Databases dbs;
    dbs.bindAll(paths, keys);
    const CipherSet ciphers(keys);
    CatalogueService catalogue(dbs, ciphers);

    BookLessons book;
    if (!FindBookLessons(dbs, catalogue, a.book, &book, &error))
        return fail(error);
    QStringList lessons = book.lessons;
    if (!a.lesson.isEmpty()) {
        if (!lessons.contains(a.lesson))
            return fail(QStringLiteral("%1 中没有课程 %2").arg(a.book, a.lesson));
        // Two lesson names can lead to the same file name. Making one of them alone could then
        // overwrite the other's file, so the command refuses and names both.
        const QString other = LessonSharingFileName(lessons, a.lesson);
        if (!other.isEmpty())
            return fail(SharedFileNameText(a.lesson, other));
        lessons = {a.lesson};
    }
    const QString outDir = a.out.isEmpty() ? ReadOutPath(settings, paths) : QDir(a.out).absolutePath();
    const bool random = settings.ReadBool(voiceout::Section, voiceout::RandomOrder, true);

    QVector<ExportJob> jobs;
    for (const LessonTarget& target : BookTargets(outDir, book.book, lessons, book.words)) {
        ExportJob j;
        j.target = target;
        // In a whole-book run an empty lesson is passed over. A lesson asked for by name is not,
        // so LessonExport reports that it has no content.
        j.skipWhenEmpty = a.lesson.isEmpty();
        // Everything the loader needs is captured by value, since it runs on a worker thread and
        // must not depend on the loop's variables.
        j.load = [file = book.file, words = book.words, lesson = target.lesson, random,
                  ciphers](QVector<ExportRecord>* recs, QString* e) {
            return LoadLessonRecords(file, words, lesson, random, ciphers, recs, e);
        };
        jobs.append(j);
    }

    ExportRun run;
    QEventLoop loop;
    RunSummary summary;
    // start() receives its own copy of the jobs, so this list stays intact and can be indexed by
    // job number. Flushing shows each path as soon as its file is in place.
    QObject::connect(&run, &ExportRun::lessonFinished, &run, [&](int job, const ExportResult& r) {
        if (r.written) {
            out << jobs[job].target.mp3Path << "\n";
            out.flush();
        }
    });
    QObject::connect(&run, &ExportRun::finished, &loop, [&](const RunSummary& s) {
        summary = s;
        loop.quit();
    });
    // finished comes through the event queue, even for an empty job list, so it cannot fire before
    // loop.exec() is there to be ended.
    run.start(ReadExportOptions(settings), paths.muteDir(), jobs);
    loop.exec();
    dbs.disconnectAll();
    // One failed lesson makes the command return 1, although paths of lessons that did succeed may
    // already have been printed.
    if (summary.status == ExportResult::Failed)
        return fail(summary.message);
    if (summary.status == ExportResult::Stopped)
        return fail(QStringLiteral("转换没有完成"));
    return 0;
}

} // namespace sentences
