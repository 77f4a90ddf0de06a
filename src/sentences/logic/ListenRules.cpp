/*
 * Small stateless rules for the listening pages: they turn a row, a position, a duration or a
 * folder into the text or button state to show. Only NewFolderName looks at the disk.
 */
#include "sentences/logic/ListenRules.h"

#include "lesson/LessonRows.h"

#include <QDir>
#include <QFileInfo>

namespace sentences {

RowDisplay DisplayOf(const QVariantMap& row, bool words) {
    // A sentence has no phonetic row, so the middle field stays empty.
    if (!words) {
        const SentenceRow s = SentenceRow::from(row);
        return {s.juZi, QString(), s.juYi};
    }
    const WordRow w = WordRow::from(row);
    // Unlike the word modules' meaning text, an empty meaning stays empty here.
    return {w.danCi, w.yinBiao,
            w.ciXing.isEmpty() ? w.ciYi : QLatin1Char('[') + w.ciXing + QStringLiteral("] ") + w.ciYi};
}

QString PositionText(int recNo, int count) {
    return count <= 0 ? QString() : QStringLiteral("%1/%2").arg(recNo).arg(count);
}

NavButtons NavAfterMove(int recNo, int count) {
    if (count <= 0)
        return {false, false};
    if (recNo <= 1)
        return {false, true};
    if (recNo >= count)
        return {true, false};
    return {true, true};
}

QString ElapsedText(qint64 ms) {
    // Negative times count as zero and fractions of a second are cut, not rounded: 3725999 ms
    // becomes 3725 s and shows 01:02:05.
    const qint64 s = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString FolderWithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Only picks a name and creates nothing, so the name is free just at the moment of the check.
QString NewFolderName(const QString& parent) {
    const QDir dir(parent);
    const QString base = QStringLiteral("新建文件夹");
    if (!QFileInfo::exists(dir.filePath(base)))
        return base;
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

} // namespace sentences
