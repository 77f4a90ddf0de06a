/*
 * Small shell rules kept free of widgets, in two groups. The first reads and writes counters
 * through the Settings object it is given, which holds the state between runs; the second computes
 * texts and rectangles from its arguments alone. The functions can be called in any order, and
 * share only the helpers for padding and halving.
 */
#include "core/ShellRules.h"

#include "core/Settings.h"

#include <QUrl>
#include <cmath>

namespace shell {

int TakeHintCountdown(Settings& settings) {
    const int v = settings.ReadInteger(kSystemSet, QStringLiteral("Hint_TS"), 0);
    if (v > 0)
        settings.WriteInteger(kSystemSet, QStringLiteral("Hint_TS"), v - 1);
    return v;
}

QStringList ClearStoredRuns(Settings& settings) {
    const QString finish = QStringLiteral("FinishProgress"), residual = QStringLiteral("ResidualRecordCount");
    QStringList changed;
    for (const QString& section : settings.sectionNames()) {
        // A section without the key reads as 0 and is skipped, so it gains no new keys and is not
        // reported.
        if (settings.ReadInteger(section, finish, 0) == 0)
            continue;
        settings.WriteInteger(section, finish, 0);
        settings.WriteInteger(section, residual, 0);
        changed << section;
    }
    return changed;
}

bool TakeFirstPageHint(Settings& settings) {
    // A stored 2 gives true on two calls, then the key rests at 0 and is not written again. A
    // missing key counts as 0.
    const int v = settings.ReadInteger(kSystemSet, QStringLiteral("FirstPageTS"), 0);
    if (v <= 0)
        return false;
    settings.WriteInteger(kSystemSet, QStringLiteral("FirstPageTS"), v - 1);
    return true;
}

static QString two(qint64 n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString ElapsedTimeText(qint64 t) {
    if (t < 0)
        t = 0;
    // Hours are not wrapped at 24: 3725 gives 01:02:05 and 360000 gives 100:00:00.
    return QStringLiteral("时间［") + two(t / 3600) + QLatin1Char(':') + two((t % 3600) / 60) +
           QLatin1Char(':') + two(t % 60) + QStringLiteral("］");
}

static int half(int v) {
    // lround takes halves away from zero, so 11 gives 6 and -5 gives -3.
    return int(std::lround(v / 2.0));
}

QRect ModuleGeometry(const QSize& area, const QSize& fixed) {
    // An area of 811x611 just holds a fixed 800x600, placed at (6, 6) because half of 11 rounds
    // up. At 810 wide the margin rectangle is used instead.
    if (fixed.isValid() && !fixed.isEmpty() && area.width() >= fixed.width() + 11 &&
        area.height() > fixed.height() + 10)
        return QRect(half(area.width() - fixed.width()), half(area.height() - fixed.height()), fixed.width(),
                     fixed.height());
    return QRect(5, 5, qMax(0, area.width() - 10), qMax(0, area.height() - 10));
}

QRect CentredIn(const QRect& outer, const QSize& inner) {
    // An inner box larger than outer gets a negative offset and sticks out on both sides: left
    // 100, width 200 and inner width 300 give left 50.
    return QRect(outer.left() + half(outer.width() - inner.width()),
                 outer.top() + half(outer.height() - inner.height()), inner.width(), inner.height());
}

QString FeedbackMailUrl(const QString& mailbox, const QDate& d) {
    // Already percent-encoded; encoding the finished URL again would turn each % into %25 and lose
    // the line breaks.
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
