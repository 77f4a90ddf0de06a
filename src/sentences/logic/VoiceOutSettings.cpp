/*
 * Turns the stored settings for MP3 making into export options and works out where a lesson's
 * files go. TargetFor builds on OutputFolder, and both pass catalogue names through FileNameOf, so
 * that a book or lesson name stays a single path component. The results are plain values and path
 * text; no folder or file is created here.
 */
#include "sentences/logic/VoiceOutSettings.h"

#include "core/Settings.h"

#include <QDir>
#include <QStandardPaths>

namespace sentences {

ExportOptions ReadExportOptions(const Settings& s, const QString& audioParams) {
    using namespace voiceout;
    ExportOptions o;
    o.steps.germanCount = s.ReadIntegerIn(Section, GermanCount, 1, 1, 99);
    o.steps.chineseCount = s.ReadIntegerIn(Section, ChineseCount, 1, 1, 99);
    o.steps.pauseSeconds = s.ReadIntegerIn(Section, Pause, 2, 1, 5);
    o.steps.speakChinese = s.ReadBool(Section, SpeakChinese, true);
    // Only a stored 1 puts the Chinese first; 0 or another number means it comes second.
    o.steps.chineseFirst = s.ReadInteger(Section, FirstSpeak, 0) == 1;
    o.writeLrc = s.ReadBool(Section, OutLrc, true);
    o.lrcEncoding =
        s.ReadInteger(Section, LrcOutputFormat, 0) == 1 ? LrcEncoding::Ansi : LrcEncoding::Unicode;
    o.format = ParseAudioParams(audioParams);
    return o;
}

QString DefaultOutPath() {
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // Qt gives an empty string when it cannot determine the folder; the result would then be
    // "/VokabroMP3" at the root.
    if (music.isEmpty())
        music = QDir::homePath() + QStringLiteral("/Music");
    return music + QStringLiteral("/VokabroMP3");
}

QString ReadOutPath(const Settings& s) {
    const QString p = s.ReadString(voiceout::Section, voiceout::OutPath, QString()).trimmed();
    return p.isEmpty() ? DefaultOutPath() : p;
}

QString FileNameOf(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c == QLatin1Char('/') || c.unicode() < 0x20) ? QLatin1Char('_') : c;
    // "" becomes "_" and ".." becomes "_..", so neither can name the folder itself or its parent.
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        out.prepend(QLatin1Char('_'));
    return out;
}

QString OutputFolder(const QString& outPath, const QString& book, bool words) {
    QString folder = outPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The suffix joins before cleaning: book "A/B" with words gives "A_B-单词".
    return folder + FileNameOf(book + (words ? QStringLiteral("-单词") : QStringLiteral("-句子")));
}

LessonTarget TargetFor(const QString& outPath, const QString& book, const QString& lesson, bool words) {
    const QString base = OutputFolder(outPath, book, words) + QLatin1Char('/') + FileNameOf(lesson);
    return {book, lesson, base + QStringLiteral(".mp3"), base + QStringLiteral(".lrc")};
}

} // namespace sentences
