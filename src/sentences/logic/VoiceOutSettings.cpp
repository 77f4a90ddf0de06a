/*
 * Reads the options of MP3 making and works out where the files of each lesson go. The stored path
 * or a default gives the root, OutputFolder() adds a folder per book and kind, and TargetFor()
 * adds the lesson's file name. FileNameOf() cleans book and lesson names on the way and can make
 * different names equal; BookTargets() numbers such clashes, while LessonSharingFileName() reports
 * one for a single lesson.
 */
#include "sentences/logic/VoiceOutSettings.h"

#include "core/AppPaths.h"
#include "core/Settings.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>

namespace sentences {

ExportOptions ReadExportOptions(const Settings& s, const QString& audioParams) {
    using namespace voiceout;
    ExportOptions o;
    o.steps.germanCount = s.ReadIntegerIn(Section, GermanCount, 1, 1, 99);
    o.steps.chineseCount = s.ReadIntegerIn(Section, ChineseCount, 1, 1, 99);
    o.steps.pauseSeconds = s.ReadIntegerIn(Section, Pause, 2, 1, 5);
    o.steps.speakChinese = s.ReadBool(Section, SpeakChinese, true);
    // Only a stored 1 means Chinese first; other numbers give German first.
    o.steps.chineseFirst = s.ReadInteger(Section, FirstSpeak, 0) == 1;
    o.writeLrc = s.ReadBool(Section, OutLrc, true);
    o.lrcEncoding =
        s.ReadInteger(Section, LrcOutputFormat, 0) == 1 ? LrcEncoding::Ansi : LrcEncoding::Unicode;
    o.format = ParseAudioParams(audioParams);
    return o;
}

QString DefaultOutPath() {
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty())
        music = QDir::homePath() + QStringLiteral("/Music");
    return music + QStringLiteral("/VokabroMP3");
}

QString DefaultOutPath(const AppPaths& paths) {
    if (paths.separateUserFolders())
        return DefaultOutPath();
    return QDir(paths.home()).filePath(QStringLiteral("VokabroMP3"));
}

QString ReadOutPath(const Settings& s, const AppPaths& paths) {
    const QString p = s.ReadString(voiceout::Section, voiceout::OutPath, QString()).trimmed();
    // A stored path of nothing but blanks counts as not set.
    return p.isEmpty() ? DefaultOutPath(paths) : p;
}

QString FileNameOf(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c.unicode() < 0x20 || QStringView(u"/\\:?*\"<>|").contains(c)) ? QLatin1Char('_') : c;
    // These three would not name a file in the folder. An empty name becomes "_" and ".." becomes
    // "_..".
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        out.prepend(QLatin1Char('_'));
    return out;
}

QString OutputFolder(const QString& outPath, const QString& book, bool words) {
    QString folder = outPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The ending keeps a word book and a sentence book of the same name in separate folders.
    return folder + FileNameOf(book + (words ? QStringLiteral("-单词") : QStringLiteral("-句子")));
}

LessonTarget TargetFor(const QString& outPath, const QString& book, const QString& lesson, bool words) {
    const QString base = OutputFolder(outPath, book, words) + QLatin1Char('/') + FileNameOf(lesson);
    return {book, lesson, base + QStringLiteral(".mp3"), base + QStringLiteral(".lrc")};
}

namespace {

QString fileKey(const QString& lesson) {
    // Cleaned first, then case-folded: "Text 1?" and "text 1:" both give "text 1_" and so count as
    // one file.
    return FileNameOf(lesson).toCaseFolded();
}

} // namespace

QVector<LessonTarget> BookTargets(const QString& outPath, const QString& book, const QStringList& lessons,
                                  bool words) {
    QStringList distinct = lessons;
    distinct.removeDuplicates();
    // The first lesson of each file name keeps it; the names every lesson would take
    // plainly are never handed out as a numbered one.
    QSet<QString> taken;
    // Collected in full before any number is given out. For A, a and "A (2)", the second lesson
    // skips "a (2)" because the third one owns that key, and becomes "a (3)".
    for (const QString& l : distinct)
        taken.insert(fileKey(l));
    QSet<QString> given;
    QVector<LessonTarget> out;
    out.reserve(distinct.size());
    for (const QString& lesson : distinct) {
        QString name = lesson;
        if (given.contains(fileKey(lesson))) {
            for (int n = 2;; ++n) {
                name = lesson + QStringLiteral(" (%1)").arg(n);
                if (!taken.contains(fileKey(name)) && !given.contains(fileKey(name)))
                    break;
            }
        }
        given.insert(fileKey(name));
        LessonTarget t = TargetFor(outPath, book, name, words);
        // The number belongs to the file name only; the target keeps the lesson's own name.
        t.lesson = lesson;
        out.append(t);
    }
    return out;
}

QString LessonSharingFileName(const QStringList& bookLessons, const QString& lesson) {
    // A repeated row with exactly the same name is no clash, only a different name with the same
    // file key.
    for (const QString& other : bookLessons)
        if (other != lesson && fileKey(other) == fileKey(lesson))
            return other;
    return {};
}

QString SharedFileNameText(const QString& lesson, const QString& other) {
    return QStringLiteral("「%1」和「%2」两课会写到同一个文件 %3.mp3，这一课不能单独导出。\n"
                          "请用「整本导出」：两课会分别保存。")
        .arg(lesson, other, FileNameOf(lesson));
}

} // namespace sentences
