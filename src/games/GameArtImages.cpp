/*
 * Decodes the image bytes that GameArt reads from the resource database into Qt images.
 */
#include "games/GameArtImages.h"

#include "games/logic/GameArt.h"

namespace games {

QVector<QPixmap> LoadIcons(Database& resource, int count) {
    QVector<QPixmap> out;
    for (const QByteArray& bytes : GameArt(resource).icons(count)) {
        QPixmap p;
        p.loadFromData(bytes);
        // Added even when decoding failed, so list positions still match the icon order.
        out << p;
    }
    return out;
}

QImage LoadPicture(Database& resource, int row) {
    return QImage::fromData(GameArt(resource).picture(row));
}

} // namespace games
