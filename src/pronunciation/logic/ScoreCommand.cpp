/*
 * Scores one recording against another from the command line. The two paths after the option are
 * checked, both files are read whole, and each is decoded once just to name the unreadable one in
 * the message. Only then does SimilarityScorer compare the file images, and its result or error
 * decides the output and exit code.
 */
#include "pronunciation/logic/ScoreCommand.h"

#include "pronunciation/logic/SimilarityScorer.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace pronunciation {

namespace {
const QString kOption = QStringLiteral("--score-pronunciation");

bool ReadWhole(const QString& path, QByteArray* bytes, QTextStream& err) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        err << QStringLiteral("无法打开文件 %1：%2").arg(path, f.errorString()) << Qt::endl;
        return false;
    }
    *bytes = f.readAll();
    return true;
}
} // namespace

bool IsScoreCommand(const QStringList& args) {
    return args.contains(kOption);
}

int RunScoreCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const int at = int(args.indexOf(kOption));
    // Without the option, at is -1 and this takes the whole list; the at < 0 test below rejects
    // that case.
    const QStringList files = args.mid(at + 1);
    if (at < 0 || files.size() != 2 || files[0].startsWith(QLatin1String("--")) ||
        files[1].startsWith(QLatin1String("--"))) {
        err << QStringLiteral("用法：vokabro --score-pronunciation 示范录音 跟读录音（WAV 或 MP3）")
            << Qt::endl;
        return 2;
    }
    QByteArray model, attempt;
    if (!ReadWhole(files[0], &model, err) || !ReadWhole(files[1], &attempt, err))
        return 1;
    if (MonoForScoring(model).empty()) {
        err << QStringLiteral("无法读取示范录音 %1（不是可用的 WAV 或 MP3 文件）").arg(files[0]) << Qt::endl;
        return 1;
    }
    // A zero-byte attempt is let through: the scorer treats it as silence and gives 0 rather than
    // an error.
    if (!attempt.isEmpty() && MonoForScoring(attempt).empty()) {
        err << QStringLiteral("无法读取跟读录音 %1（不是可用的 WAV 或 MP3 文件）").arg(files[1]) << Qt::endl;
        return 1;
    }
    const SimilarityScore s = SimilarityScorer().scoreFiles(model, attempt);
    // Files that decode can still fail here, when the model is all silence or libfftw3f is
    // missing.
    if (!s.ok) {
        err << s.error << Qt::endl;
        return 1;
    }
    out << s.score << ' ' << s.verdict << Qt::endl;
    return 0;
}

int RunScoreCommand(const QStringList& args) {
    QTextStream out(stdout), err(stderr);
    return RunScoreCommand(args, out, err);
}

} // namespace pronunciation
