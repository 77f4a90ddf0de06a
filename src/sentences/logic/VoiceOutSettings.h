#pragma once
#include <QString>

#include "lesson/ReadingSettings.h"
#include "sentences/logic/LessonExport.h"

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
QString ReadOutPath(const Settings& settings);

// A catalogue name as one file-name component: "/" and control characters would leave
// the output folder or be refused, so they become "_"; "." and ".." get a "_" in front.
QString FileNameOf(const QString& name);
// OutPath/book-单词 (words) or OutPath/book-句子 (texts), joined with "/".
QString OutputFolder(const QString& outPath, const QString& book, bool words);
// The MP3 and lyric file of a lesson in its book's folder.
LessonTarget TargetFor(const QString& outPath, const QString& book, const QString& lesson, bool words);

} // namespace sentences
