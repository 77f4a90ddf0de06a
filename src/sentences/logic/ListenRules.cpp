/*
 * Turns a working-table row into the texts of its three display rows and a millisecond count into
 * a clock text, keeping no state.
 */
#include "sentences/logic/ListenRules.h"

#include "lesson/LessonRows.h"

#include <QDir>
#include <QFileInfo>

namespace sentences {

RowDisplay DisplayOf(const QVariantMap& row, bool words) {
    if (!words) {
        const SentenceRow s = SentenceRow::from(row);
        return {s.juZi, QString(), s.juYi};
    }
    const WordRow w = WordRow::from(row);
    // Unlike the word modules' meaning text, an empty meaning stays empty here.
    return {w.danCi, w.yinBiao,
            w.ciXing.isEmpty() ? w.ciYi : QLatin1Char('[') + w.ciXing + QStringLiteral("] ") + w.ciYi};
}

QString ElapsedText(qint64 ms) {
    // Negative times count as zero and part seconds are cut, not rounded: 3725999 ms gives 3725 s,
    // shown as 01:02:05.
    const qint64 s = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace sentences
