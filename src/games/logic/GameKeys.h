#pragma once
#include <QString>

// Settings keys, prompt files and the learner's texts of the two word games.
namespace games {

namespace key {
inline const QString PuzzleSection = QStringLiteral("Game01");
inline const QString MatchingSection = QStringLiteral("Game02");
inline const QString SpeakWords = QStringLiteral("SpeakForeignlanguage");
inline const QString PromptSounds = QStringLiteral("SoundTS");
inline const QString ShowIcons = QStringLiteral("ICOTS");
inline const QString RandomOrder = QStringLiteral("RandomOrder");
inline const QString GameTime = QStringLiteral("GameTime");
} // namespace key

// Prompt sounds in the app folder; one spelling for both games (the builder writes these).
namespace prompt {
inline const QString Click = QStringLiteral("click.wav");
inline const QString Right = QStringLiteral("OK.wav");
inline const QString Wrong = QStringLiteral("Fail.wav");
inline const QString TimeUp = QStringLiteral("WRONG.wav");
inline const QString Pass = QStringLiteral("pass.wav");
inline const QString Win = QStringLiteral("Win.wav");
} // namespace prompt

namespace text {
inline const QString TooFewWords = QStringLiteral("当前单词数量少于15个，请重新选择词库");
inline const QString TimeUp = QStringLiteral("到时间了，要加油哦！确定后将会重新开始。");
inline const QString Won = QStringLiteral("恭喜顺利过关，继续努力哦！\n\n请选择单词内容，继续进行游戏。");
inline const QString Title = QStringLiteral("Vokabro");
} // namespace text

inline constexpr int DefaultGameTime = 60;

} // namespace games
