#pragma once
#include <QString>

#include "lesson/ReadingSettings.h"

// The keys of the word modules' sections in Config.ini (WordSteno for first
// memorisation, WordReview for word review), declared once. The lesson position
// keys (BookName ... LessonIdx) belong to LessonPosition.
namespace words::key {
// the reading bar: VkSpeakCiShu ... Mute, the keys every reading module keeps
using namespace lesson::readkey;
inline const QString NeighboursShown = QStringLiteral("GD_YX_WX_Disp"); // follow-reading's previous/next word
// modes and drills
inline const QString LearnDone = QStringLiteral("Learn_%1"); // mode %1 finished once
inline const QString WordDrillMode = QStringLiteral("ZC_Learn_Mode");
inline const QString SpellDrillMode = QStringLiteral("PX_Learn_Mode");
inline const QString DictationMode = QStringLiteral("TXie_Learn_Mode");
// the unfinished run
inline const QString UnfinishedWZ = QStringLiteral("UnfinishedWZ");
inline const QString FinishProgress = QStringLiteral("FinishProgress");
inline const QString ResidualRecordCount = QStringLiteral("ResidualRecordCount");
inline const QString RecordWZ = QStringLiteral("RecordWZ");
// SystemSet and System keys the word modules read or write
inline const QString SystemSet = QStringLiteral("SystemSet");
inline const QString System = QStringLiteral("System");
inline const QString PromptSounds = QStringLiteral("Sound_TS");
} // namespace words::key
