#pragma once
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace games {

// A cell's text as it is drawn: the font (the given size, or smaller until the
// text fits) and the drawing flags. Words wrap between words; a long compound
// that still does not fit at the smallest size breaks anywhere, so nothing is cut.
struct FittedText {
    QFont font;
    int flags = 0;
};
FittedText FitText(const QString& text, const QRect& box, QFont font, int minPixelSize = 10);

void DrawFitted(QPainter& p, const QRect& box, const QString& text, const FittedText& fitted);

} // namespace games
