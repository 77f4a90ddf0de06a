#include "words/logic/Countdown.h"

namespace words {

CountdownStep CountdownAt(qint64 elapsedMs, int lengthSeconds) {
    CountdownStep s;
    if (elapsedMs < 0)
        elapsedMs = 0;
    const qint64 e = elapsedMs / 1000;
    // A late tick (a busy machine) may skip a second; anything past the last
    // shown second is a time-out, never a countdown that runs on forever.
    if (lengthSeconds - e < 0) {
        s.timedOut = true;
        return s;
    }
    s.shown = int(lengthSeconds - e);
    return s;
}

QString CountdownPrompt(int secondsLeft) {
    return QStringLiteral(" 您是否记得这个单词？判断时间(秒)：") + QString::number(secondsLeft);
}

} // namespace words
