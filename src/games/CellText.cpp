/*
 * Finds a font size at which a text fits its cell, and paints the text with the result. The fit is
 * measured with the same flags that are later used for drawing, so a FittedText should be drawn in
 * the box it was computed for.
 */
#include "games/CellText.h"

#include <QFontMetrics>
#include <QPainter>

namespace games {

namespace {
bool fits(const QFont& font, const QRect& box, int flags, const QString& text) {
    // Wrapping happens at the box width, but a single unbreakable word can still make the result
    // wider, hence the check of both sides.
    const QRect need = QFontMetrics(font).boundingRect(box, flags, text);
    return need.width() <= box.width() && need.height() <= box.height();
}
} // namespace

FittedText FitText(const QString& text, const QRect& box, QFont font, int minPixelSize) {
    FittedText f;
    f.flags = Qt::AlignCenter | Qt::TextWordWrap;
    // pixelSize() is -1 for a font set in points; 16 is then the start.
    const int start = font.pixelSize() > 0 ? font.pixelSize() : 16;
    for (int px = start; px >= minPixelSize; --px) {
        font.setPixelSize(px);
        if (fits(font, box, f.flags, text)) {
            f.font = font;
            return f;
        }
    }
    // a compound wider than the cell even at the smallest size: break it anywhere
    f.flags = Qt::AlignCenter | Qt::TextWrapAnywhere;
    // With the default minimum this tries 10, 9, 8 and 7. If none fits, the font stays at 7.
    for (int px = minPixelSize; px > 6; --px) {
        font.setPixelSize(px);
        if (fits(font, box, f.flags, text))
            break;
    }
    f.font = font;
    return f;
}

void DrawFitted(QPainter& p, const QRect& box, const QString& text, const FittedText& fitted) {
    p.setFont(fitted.font);
    p.drawText(box, fitted.flags, text);
}

} // namespace games
