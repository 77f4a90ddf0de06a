#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

class PictureCache;

// A round badge with one white character, as the home page's big buttons and the
// navigation show them: drawn at twice its size for sharp screens, kept between runs.
struct BadgeLook {
    int size = 0;        // logical pixels, square
    int glyphPixels = 0; // the character's font size
    qreal inset = 0;     // from the edge to the circle
    QColor fill;
    QColor ring; // Qt::transparent: none
    qreal ringWidth = 0;
};

QIcon BadgeIcon(PictureCache& pictures, const QString& glyph, const BadgeLook& look);
