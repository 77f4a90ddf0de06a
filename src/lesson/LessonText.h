#pragma once
#include <QString>

namespace lesson {

// "3/20" of a position panel; an empty run shows nothing.
QString PositionText(int recNo, int count);

// "上一个" / "下一个" at row recNo of count: both off while auto-play runs, in a run
// of one record or none, and off at the end they would step past.
struct StepButtons {
    bool prior = false;
    bool next = false;
};
StepButtons StepButtonsAt(int recNo, int count, bool autoPlayRunning = false);

} // namespace lesson

// What the learner is told when a lesson's rows could not be read (an empty page must
// not pass for an empty lesson): `rows` names what the lesson holds ("单词", "句子").
QString LessonReadFailureText(const QString& lesson, const QString& rows, const QString& error);
