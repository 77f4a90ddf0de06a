#include "lesson/AnswerCheck.h"

namespace lesson {

namespace {
bool isBlank(QChar c) {
    // Blanks a learner can type: space, tab, no-break space, ideographic space.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0) || c == QChar(0x3000);
}

QString trimBlanks(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}
} // namespace

bool AnswerIsRight(const QString& input, const QString& stored) {
    const QString t = trimBlanks(input);
    if (t.isEmpty())
        return false;
    // Compare the same Unicode form: a decomposed "a + ¨" typed through an input
    // method is the same letter as the stored "ä".
    return t.normalized(QString::NormalizationForm_C) == stored.normalized(QString::NormalizationForm_C);
}

bool AnswerIsBlank(const QString& input) {
    return trimBlanks(input).isEmpty();
}

} // namespace lesson
