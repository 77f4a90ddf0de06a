/*
 * Paints a round badge with a centred white glyph and returns it as an icon. The picture is
 * requested from PictureCache under a recipe string, together with a function that can draw it.
 */
#include "app/Badge.h"

#include "app/Fonts.h"
#include "app/PictureCache.h"

#include <QPainter>

QIcon BadgeIcon(PictureCache& pictures, const QString& glyph, const BadgeLook& look) {
    const QFont font = vkfont::chinese(look.glyphPixels, true);
    // The recipe must name everything that affects the pixels, fonts included. A new BadgeLook
    // field that is drawn but not added here would let two different badges share one picture.
    const QString recipe = QStringLiteral("badge|%1|%2|%3|%4|%5|%6|%7|%8|%9")
                               .arg(glyph)
                               .arg(look.size)
                               .arg(look.inset)
                               .arg(look.fill.name(QColor::HexArgb), look.ring.name(QColor::HexArgb))
                               .arg(look.ringWidth)
                               .arg(font.key(), font.families().join(QLatin1Char(',')))
                               .arg(int(font.hintingPreference()));
    return QIcon(pictures.picture(recipe, 2.0, [&] {
        const int s = look.size;
        // A size of 40 gives an 80 x 80 pixmap, yet painting still uses coordinates 0 to 40
        // because of the pixel ratio.
        QPixmap pm(s * 2, s * 2);
        pm.setDevicePixelRatio(2.0);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        if (look.ring.alpha() > 0)
            p.setPen(QPen(look.ring, look.ringWidth));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(look.fill);
        p.drawEllipse(QRectF(look.inset, look.inset, s - 2 * look.inset, s - 2 * look.inset));
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, glyph);
        return pm;
    }));
}
