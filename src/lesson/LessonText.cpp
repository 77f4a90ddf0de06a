/*
 * Works out the position text and the step buttons from plain numbers, and words the message for a
 * failed read.
 */
#include "lesson/LessonText.h"

namespace lesson {

QString PositionText(int recNo, int count) {
    if (count <= 0)
        return QString();
    return QString::number(recNo) + QLatin1Char('/') + QString::number(count);
}

StepButtons StepButtonsAt(int recNo, int count, bool autoPlayRunning) {
    StepButtons b;
    // A recNo outside 1..count switches both buttons off; at row 1 of 3 only next is on.
    if (autoPlayRunning || count <= 1 || recNo < 1 || recNo > count)
        return b;
    b.prior = recNo > 1;
    b.next = recNo < count;
    return b;
}

} // namespace lesson

QString LessonReadFailureText(const QString& lesson, const QString& rows, const QString& error) {
    return QStringLiteral("课程『%1』的%2没能读取，这一课暂时无法学习。\n").arg(lesson, rows) + error;
}
