/*
 * Supplies the picture and icon images for the resource database as encoded JPEG and PNG bytes.
 * ReadArtLists collects the source paths, and MakePictures and MakeIcons load and fit them,
 * drawing a replacement for each slot without a usable source. Drawings depend on the slot index
 * alone, with no random numbers, so a slot looks the same on each run. ArtIdentity digests the
 * lists and the state of the files they name.
 */
#include "content/Pictures.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "content/SourceReader.h"

namespace {

// A list that does not exist is no error: nothing is appended and no issue raised, so the Make
// functions draw those slots. Each entry keeps its file and line number for later notes.
void readList(const QString& contentDir, const QString& name, QVector<ArtSource>* out,
              QVector<ContentIssue>* issues) {
    const QString path = QDir(contentDir).filePath(QStringLiteral("pictures/") + name);
    if (!QFileInfo::exists(path))
        return;
    QVector<TsvLine> lines;
    if (!ReadTsv(path, QStringLiteral("pictures/") + name, &lines, issues))
        return;
    for (const TsvLine& l : lines)
        out->append({{QStringLiteral("pictures/") + name, l.number}, l.fields.value(0)});
}

// Returns empty bytes on failure, which the Make functions take as the signal to draw instead. A
// quality of -1 means the format's default.
QByteArray encode(const QImage& img, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    w.setQuality(quality);
    if (qstrcmp(format, "jpeg") == 0)
        w.setOptimizedWrite(true);
    if (!w.write(img))
        return {};
    return bytes;
}

// Scales until the board is fully covered, then cuts the overhang evenly: an image 200 pixels too
// wide after scaling loses 100 on each side. The result has no alpha channel, which JPEG could not
// store anyway.
QImage coverBoard(const QImage& src) {
    const QImage scaled =
        src.scaled(kBoardWidth, kBoardHeight, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const int x = (scaled.width() - kBoardWidth) / 2;
    const int y = (scaled.height() - kBoardHeight) / 2;
    return scaled.copy(x, y, kBoardWidth, kBoardHeight).convertToFormat(QImage::Format_RGB32);
}

// A fixed palette of gentle colours for the drawn stand-ins.
QColor hueColor(int index, int step, int sat, int val) {
    return QColor::fromHsv((index * step) % 360, sat, val);
}

} // namespace

void ReadArtLists(const QString& contentDir, QVector<ArtSource>* pictures, QVector<ArtSource>* icons,
                  QVector<ContentIssue>* issues) {
    readList(contentDir, QStringLiteral("pictures.tsv"), pictures, issues);
    readList(contentDir, QStringLiteral("icons.tsv"), icons, issues);
}

// Uses path, size and modification time instead of reading the images, so merely touching a file
// changes the digest. A missing file counts as size -1 and time 0, so its later appearance is
// noticed.
QByteArray ArtIdentity(const QVector<ArtSource>& pictures, const QVector<ArtSource>& icons) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The drawing and encoding code is not part of the digest, so this text has to change when
    // that code gives different images from the same files.
    h.addData("art-v1\n");
    for (const QVector<ArtSource>* list : {&pictures, &icons})
        for (const ArtSource& a : *list) {
            const QFileInfo fi(a.path);
            h.addData(QStringLiteral("%1|%2|%3\n")
                          .arg(a.path)
                          .arg(fi.exists() ? fi.size() : -1)
                          .arg(fi.exists() ? fi.lastModified().toMSecsSinceEpoch() : 0)
                          .toUtf8());
        }
    return h.result().toHex();
}

QByteArray DrawnPicture(int index) {
    QImage img(kBoardWidth, kBoardHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kBoardHeight);
    sky.setColorAt(0.0, hueColor(index, 47, 90, 250));
    // Three steps further on is 141 degrees: picture 1 runs from hue 47 at the top to 188 at the
    // bottom.
    sky.setColorAt(1.0, hueColor(index + 3, 47, 140, 200));
    p.fillRect(img.rect(), sky);
    // Soft light discs and two rolling hills.
    for (int i = 0; i < 5; ++i) {
        // The multipliers scatter the discs, and the remainders keep their centres on the board
        // and in its upper half. The radius stays between 40 and 129.
        const int cx = (index * 131 + i * 173) % kBoardWidth;
        const int cy = (index * 71 + i * 97) % (kBoardHeight / 2);
        const int r = 40 + (index * 13 + i * 29) % 90;
        QRadialGradient g(cx, cy, r);
        g.setColorAt(0.0, QColor(255, 255, 255, 120));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(g);
        // Stays in force for the hills below, which are therefore drawn without an outline.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(cx, cy), r, r);
    }
    // The first hill starts at 6/9 of the height and the second at 7/9, so the later one lies
    // lower and in front; it is also darker and more saturated.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath hill;
        const int base = kBoardHeight * (6 + layer) / 9;
        hill.moveTo(0, kBoardHeight);
        hill.lineTo(0, base);
        for (int x = 0; x <= kBoardWidth; x += 100)
            hill.quadTo(x + 50, base - 40 - ((index + x / 100 + layer) % 3) * 25, x + 100, base);
        hill.lineTo(kBoardWidth, kBoardHeight);
        p.setBrush(hueColor(index * 2 + 5 + layer, 37, 120 + 40 * layer, 160 - 30 * layer));
        p.drawPath(hill);
    }
    p.end();
    return encode(img, "jpeg", 88);
}

// Every third index is a disc, the others polygons of 3 to 7 corners: index 1 has 4, index 2 has
// 5. Hue and shape both repeat after 15, so index 15 looks like index 0.
QByteArray DrawnIcon(int index) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = hueColor(index, 24, 200, 230);
    QRadialGradient g(12, 10, 22);
    g.setColorAt(0.0, c.lighter(150));
    g.setColorAt(1.0, c.darker(120));
    p.setBrush(g);
    p.setPen(QPen(c.darker(160), 1.5));
    const int corners = 3 + index % 5;
    if (index % 3 == 0) {
        p.drawEllipse(QRectF(3, 3, 26, 26));
    } else {
        QPolygonF poly;
        for (int i = 0; i < corners; ++i) {
            // Starting a quarter turn back puts the first corner at the top, at (16, 3), since y
            // grows downwards. Radius 13 leaves room for the outline within 32 pixels.
            const double a = 2 * 3.14159265358979 * i / corners - 3.14159265358979 / 2;
            poly << QPointF(16 + 13 * std::cos(a), 16 + 13 * std::sin(a));
        }
        p.drawPolygon(poly);
    }
    p.end();
    return encode(img, "png", -1);
}

// Returns exactly kPictureCount images. Position i belongs to source i, so an unreadable source is
// replaced in place and does not shift the others; sources beyond the count are ignored.
QVector<QByteArray> MakePictures(const QVector<ArtSource>& sources, QStringList* notes) {
    QVector<QByteArray> out;
    for (int i = 0; i < kPictureCount; ++i) {
        QByteArray jpeg;
        if (i < sources.size()) {
            QImageReader r(sources[i].path);
            // Applies the orientation stored in the photo, which must happen before cropping or
            // the wrong edges would be cut.
            r.setAutoTransform(true);
            const QImage img = r.read();
            if (!img.isNull())
                jpeg = encode(coverBoard(img), "jpeg", 88);
            if (jpeg.isEmpty())
                notes->append(QStringLiteral("%1: %2 cannot be read (%3); a drawn picture stands in")
                                  .arg(sources[i].pos.text(), sources[i].path, r.errorString()));
        }
        out.append(jpeg.isEmpty() ? DrawnPicture(i) : jpeg);
    }
    if (sources.size() < kPictureCount)
        notes->append(QStringLiteral("%1 of %2 pictures listed; the rest are drawn")
                          .arg(sources.size())
                          .arg(kPictureCount));
    return out;
}

QVector<QByteArray> MakeIcons(const QVector<ArtSource>& sources, QStringList* notes) {
    QVector<QByteArray> out;
    for (int i = 0; i < kIconCount; ++i) {
        QByteArray png;
        if (i < sources.size()) {
            QImageReader r(sources[i].path);
            QImage img = r.read();
            if (!img.isNull()) {
                // An icon of the right size is not resampled, which would blur it. Others keep
                // their proportions, so a 64 x 32 source becomes 32 x 16.
                if (img.size() != QSize(32, 32))
                    img = img.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                png = encode(img.convertToFormat(QImage::Format_ARGB32), "png", -1);
            }
            if (png.isEmpty())
                notes->append(QStringLiteral("%1: %2 cannot be read (%3); a drawn icon stands in")
                                  .arg(sources[i].pos.text(), sources[i].path, r.errorString()));
        }
        out.append(png.isEmpty() ? DrawnIcon(i) : png);
    }
    if (sources.size() < kIconCount)
        notes->append(
            QStringLiteral("%1 of %2 icons listed; the rest are drawn").arg(sources.size()).arg(kIconCount));
    return out;
}
