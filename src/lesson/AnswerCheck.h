#pragma once
#include <QString>

namespace lesson {

// The one comparison of every typing drill: the input is trimmed of blanks at
// both ends (the stored word is not touched), then compared character for
// character: case counts, umlauts and ß are not folded, inner blanks count.
bool AnswerIsRight(const QString& input, const QString& stored);

// True when the input holds nothing but blanks.
bool AnswerIsBlank(const QString& input);

} // namespace lesson
