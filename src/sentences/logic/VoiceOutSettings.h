#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "lesson/ReadingSettings.h"
#include "sentences/logic/LessonExport.h"

class AppPaths;
class Settings;

namespace sentences {

// Keys of MP3 making's section, declared once.
namespace voiceout {
inline const QString Section = QStringLiteral("VoiceOut");
inline const QString DefLearn = QStringLiteral("DefLearn");
inline const QString& RandomOrder = lesson::readkey::RandomOrder;
inline const QString& GermanCount = lesson::readkey::VkSpeakCiShu;
inline const QString& ChineseCount = lesson::readkey::ChiSpeakCiShu;
inline const QString& Pause = lesson::readkey::JGTime;
inline const QString& SpeakChinese = lesson::readkey::SpeakChinese;
inline const QString OutLrc = QStringLiteral("OutLrc");
inline const QString FirstSpeak = QStringLiteral("FirstSpeak");
inline const QString LrcOutputFormat = QStringLiteral("LrcOutputFormat");
inline const QString OutPath = QStringLiteral("OutPath");
} // namespace voiceout

// The making options as stored (counts 1..99, pause 1..5), with the given audio parameters.
ExportOptions ReadExportOptions(const Settings& settings,
                                const QString& audioParams = DefaultAudioParamsText());

// "VokabroMP3" in the user's music folder.
QString DefaultOutPath();
// Where the learner's files are in one folder (--home, the build folder): its
// "VokabroMP3"; installed: the music folder's. Nothing is created here: the folder is
// made by the first export.
QString DefaultOutPath(const AppPaths& paths);
QString ReadOutPath(const Settings& settings, const AppPaths& paths);

// A catalogue name as one file-name component: "/" would leave the output folder, and
// control characters and : ? * " < > | \ are refused by the file systems of memory sticks
// (FAT, exFAT, NTFS), so they all become "_"; "." and ".." get a "_" in front.
QString FileNameOf(const QString& name);
// OutPath/book-单词 (words) or OutPath/book-句子 (texts), joined with "/".
QString OutputFolder(const QString& outPath, const QString& book, bool words);
// The MP3 and lyric file of a lesson in its book's folder.
LessonTarget TargetFor(const QString& outPath, const QString& book, const QString& lesson, bool words);

// The targets of a whole book, one per distinct lesson name (a repeated lesson row has
// the same records), in book order. Lessons whose file names are one (file names are
// compared without regard to case) are told apart by " (2)", " (3)", ... after the
// first one's name, never taking a name another lesson has.
QVector<LessonTarget> BookTargets(const QString& outPath, const QString& book, const QStringList& lessons,
                                  bool words);
// Another lesson of the book whose file would be this lesson's; empty when none.
QString LessonSharingFileName(const QStringList& bookLessons, const QString& lesson);
// The refusal of a single-lesson run whose file another lesson shares.
QString SharedFileNameText(const QString& lesson, const QString& other);

} // namespace sentences
