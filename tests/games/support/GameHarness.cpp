/*
 * Supplies the game tests with generated images and with lessons cut from the fixture's word list.
 * Images are drawn in memory, encoded to bytes and handed to one ContentWriter, whose database
 * must be created first and finished last. A failure of either step returns false with the
 * writer's message in the error string.
 */
#include "GameHarness.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "store/ContentWriter.h"

namespace gametest {

namespace {
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

bool AddResource(wordtest::WordFixture& fx, QString* error) {
    ContentWriter w(fx.keys);
    if (!w.createResourceDb(fx.paths.dataDir() + QStringLiteral("/Resource.dat"))) {
        *error = w.lastError();
        return false;
    }
    for (int i = 0; i < 15; ++i) {
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        // Hue steps of 24 end at 14 * 24 = 336, below 360, so no two icons share one.
        p.setBrush(QColor::fromHsv(i * 24, 200, 220));
        p.drawEllipse(2, 2, 28, 28);
        p.end();
        w.addIcon(encoded(icon, "PNG"));
    }
    for (int i = 0; i < 24; ++i) {
        QImage picture(400, 273, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 15, 120, 200));
        w.addPicture(encoded(picture, "JPEG"));
    }
    if (!w.finish()) {
        *error = w.lastError();
        return false;
    }
    return true;
}

wordtest::WordFixture::ExtraLesson Lesson(const QString& name, int from, int count) {
    wordtest::WordFixture::ExtraLesson l{name, {}};
    // With from 3 and count 2 this takes list indexes 2 and 3.
    for (int i = from; i < from + count; ++i)
        l.words << wordtest::Words().at(i - 1);
    return l;
}

} // namespace gametest
