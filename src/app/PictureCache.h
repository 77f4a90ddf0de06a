#pragma once
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <functional>

// The pictures the shell draws for itself (the round badges of the home page and the
// navigation), kept as files of raw pixels between runs. Drawing one takes a font of its own and
// antialiased painting, milliseconds before the first paint; reading it back costs a
// small part of that. A picture is found by its recipe: everything it is drawn from
// (glyph, size, colours, fonts, Qt's version), so a changed recipe draws anew. A file
// that cannot be read is drawn again; the folder may be lost at any time.
class PictureCache {
public:
    // An empty folder keeps nothing: every picture is drawn.
    explicit PictureCache(QString folder);

    // The picture of `recipe` at `devicePixelRatio`, read back or drawn by `draw`.
    QPixmap picture(const QString& recipe, qreal devicePixelRatio, const std::function<QPixmap()>& draw);

    // Writes the pictures drawn since the last keep (after the first paint, and at the
    // end for those drawn later); a folder grown past its bound loses the pictures no
    // recipe of this run asked for. False when one could not be written.
    bool keep();

    int drawnCount() const { return m_drawnCount; }

private:
    QString fileName(const QString& recipe, qreal devicePixelRatio) const;

    QString m_folder;
    QHash<QString, QImage> m_toWrite; // file name -> picture drawn in this run
    QSet<QString> m_asked;
    int m_drawnCount = 0;
};
