#pragma once
#include <QString>

namespace words {

// The judgement countdown of the word-by-word drill: 15 shown right after a
// word appears, 0 in the 16th second, timed out one step later.
struct CountdownStep {
    bool timedOut = false;
    int shown = 0; // seconds left to show while not timed out
};
CountdownStep CountdownAt(qint64 elapsedMs, int lengthSeconds = 15);

QString CountdownPrompt(int secondsLeft); // " 您是否记得这个单词？判断时间(秒)：" + n

} // namespace words
