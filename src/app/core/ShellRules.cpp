/*
 * Holds the shell's small decisions as free functions: hint countdowns, lookups, texts and window
 * placement. Only the two hint functions change anything, and they do so in the Settings object
 * passed in; the others depend on their arguments and constant tables alone.
 */
#include "app/core/ShellRules.h"

#include "app/core/Settings.h"

#include <QUrl>
#include <cmath>

namespace shell {

// Returns the value from before the countdown: a stored 3 is returned as 3 and leaves 2. At 0 or
// below nothing is written.
int TakeHintCountdown(Settings& settings) {
    const int v = settings.ReadInteger(kSystemSet, QStringLiteral("Hint_TS"), 0);
    if (v > 0)
        settings.WriteInteger(kSystemSet, QStringLiteral("Hint_TS"), v - 1);
    return v;
}

// A stored 2 gives true twice, then false from there on.
bool TakeFirstPageHint(Settings& settings) {
    const int v = settings.ReadInteger(kSystemSet, QStringLiteral("FirstPageTS"), 0);
    if (v <= 0)
        return false;
    settings.WriteInteger(kSystemSet, QStringLiteral("FirstPageTS"), v - 1);
    return true;
}

// Pads but never cuts: 7 becomes "07", 123 stays "123".
static QString two(qint64 n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// 3725 seconds give 01:02:05. Hours do not wrap at 24, and a negative time counts as 0.
QString ElapsedTimeText(qint64 t) {
    if (t < 0)
        t = 0;
    return QStringLiteral("时间［") + two(t / 3600) + QLatin1Char(':') + two((t % 3600) / 60) +
           QLatin1Char(':') + two(t % 60) + QStringLiteral("］");
}

// Requests 1 and 5 share a button, and 2 and 3 are not in sequence. An unknown request gives -1,
// which must not be used as an index.
int HomeRequestButton(int request) {
    switch (request) {
    case 1:
    case 5:
        return 0;
    case 2:
        return 2;
    case 3:
        return 1;
    case 4:
        return 3;
    default:
        return -1;
    }
}

static const HomeButton kHome[] = {
    {"Main_SpeedButton_01", "单词复习", 3, 1, 5}, {"Main_SpeedButton_02", "单词初记", 1, 1, 4},
    {"Main_SpeedButton_03", "迷你单词", 2, 1, 6}, {"Main_SpeedButton_04", "朗读句子", 4, 1, 7},
    {"Main_SpeedButton_05", "语音复读", 5, 2, 8},
};

// Hands out the static table itself, so the caller must not free it; count must not be null.
const HomeButton* HomeButtons(int* count) {
    *count = int(std::size(kHome));
    return kHome;
}

// The code is the position in the list. Codes 0 and 6 give an empty name, just like a code outside
// the list.
QString ModuleNameOf(int code) {
    static const char* names[] = {
        "",           "VoiceFrame1", "VoiceFrame2",      "VoiceFrame3",      "WordFrame01",   "WordFrame02",
        "",           "TextFrame01", "VoiceRepeatFrame", "VoiceOutFrame",    "ReadTranFrame", "GrammarFrame",
        "GameFrame1", "GameFrame2",  "UserWordFrame",    "UserSentenceFrame"};
    if (code < 0 || code >= int(std::size(names)))
        return {};
    return QString::fromLatin1(names[code]);
}

// Rounds halves away from zero: 5 gives 3 and -5 gives -3.
static int half(int v) {
    return int(std::lround(v / 2.0));
}

// A fixed size of 800 by 600 is centred from an area of 811 by 611 upwards, there at (6, 6). A
// smaller area, or no fixed size, gives the area less 5 pixels on each side, never a negative
// size.
QRect ModuleGeometry(const QSize& area, const QSize& fixed) {
    if (fixed.isValid() && !fixed.isEmpty() && area.width() >= fixed.width() + 11 &&
        area.height() > fixed.height() + 10)
        return QRect(half(area.width() - fixed.width()), half(area.height() - fixed.height()), fixed.width(),
                     fixed.height());
    return QRect(5, 5, qMax(0, area.width() - 10), qMax(0, area.height() - 10));
}

// An inner size larger than the outer one gets a negative offset and sticks out evenly on both
// sides.
QRect CentredIn(const QRect& outer, const QSize& inner) {
    return QRect(outer.left() + half(outer.width() - inner.width()),
                 outer.top() + half(outer.height() - inner.height()), inner.width(), inner.height());
}

// Line breaks are written percent-encoded, as a mailto address requires. Month and day are padded,
// so 7 March 2024 reads 2024年03月07日.
QString FeedbackMailUrl(const QString& mailbox, const QDate& d) {
    const QString crlf = QStringLiteral("%0D%0A");
    const QString body =
        QStringLiteral("Trelmont，您好！") + crlf + crlf + QStringLiteral("     日    期：") +
        QString::number(d.year()).rightJustified(4, QLatin1Char('0')) + QStringLiteral("年") +
        two(d.month()) + QStringLiteral("月") + two(d.day()) + QStringLiteral("日") + crlf +
        QStringLiteral("     软件名称：") + QStringLiteral("Vokabro ") + QString::fromLatin1(kVersionText) +
        crlf + QStringLiteral("     反馈问题：") + crlf;
    return QStringLiteral("mailto:") + mailbox + QStringLiteral("?subject=") +
           QStringLiteral("《Vokabro》用户反馈信息") + QStringLiteral("&body=") + body;
}

} // namespace shell
