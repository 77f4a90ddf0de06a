/*
 * Looks up a picture by a hash of its recipe, reads its pixels from the folder or draws it, and
 * holds drawn ones in memory until keep() writes them out. Nothing is written while pictures are
 * being asked for. The names asked for are gathered over the whole run, and keep() uses them to
 * decide which files may go when the folder has grown too large.
 */
#include "app/PictureCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace {
// Raw premultiplied pixels behind a small header: PNG's decoding cost more than drawing.
constexpr char kSuffix[] = ".argb";
constexpr char kMagic[4] = {'V', 'K', 'P', '1'};
constexpr qsizetype kHeader = 12; // magic, width, height (32-bit, native order)
constexpr int kMaxSide = 1024;

QImage readPicture(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (bytes.size() < kHeader || std::memcmp(bytes.constData(), kMagic, 4) != 0)
        return {};
    quint32 w = 0, h = 0;
    std::memcpy(&w, bytes.constData() + 4, 4);
    std::memcpy(&h, bytes.constData() + 8, 4);
    // The sides are bounded before the size is computed, and the file must match it exactly: 40 x
    // 40 needs 12 + 6400 = 6412 bytes. A header written in the other byte order fails too, as 40
    // would read as 671088640.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || bytes.size() != kHeader + qsizetype(w) * h * 4)
        return {};
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    for (int y = 0; y < int(h); ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + kHeader + qsizetype(y) * w * 4, size_t(w) * 4);
    return image;
}

bool writePicture(const QString& path, const QImage& picture) {
    // The reader assumes this format and four bytes a pixel, so other formats are converted before
    // their rows are stored.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const quint32 w = quint32(image.width()), h = quint32(image.height());
    QByteArray bytes(kMagic, 4);
    bytes.append(reinterpret_cast<const char*>(&w), 4).append(reinterpret_cast<const char*>(&h), 4);
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(w) * 4);
    // Written aside and renamed over, so no half picture stands under a picture's name;
    // not synced: a picture lost in a crash is drawn again (its size is checked).
    const QString aside = path + QStringLiteral(".part");
    QFile f(aside);
    // QFile buffers its writes, so a full disk may show only at the flush; its result counts as
    // much as that of the write.
    const bool written = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
    f.close();
    // On POSIX systems ::rename replaces an existing file in one step, while QFile::rename refuses
    // when the target exists.
    if (written && ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    QFile::remove(aside);
    return false;
}
// Past this many, pictures no recipe of this run asked for go (other glyphs, another font).
constexpr int kMaxPictures = 256;
} // namespace

PictureCache::PictureCache(QString folder) : m_folder(std::move(folder)) {}

QString PictureCache::fileName(const QString& recipe, qreal devicePixelRatio) const {
    // The pixel ratio is part of the key, so one recipe has separate files for ratios 1 and 2.
    // Hashing gives a plain hexadecimal name whatever characters the recipe holds.
    const QByteArray key =
        (recipe + QStringLiteral("|dpr=%1|qt=%2").arg(devicePixelRatio).arg(QLatin1String(qVersion())))
            .toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) +
           QLatin1String(kSuffix);
}

QPixmap PictureCache::picture(const QString& recipe, qreal devicePixelRatio,
                              const std::function<QPixmap()>& draw) {
    if (m_folder.isEmpty()) {
        ++m_drawnCount;
        return draw();
    }
    const QString name = fileName(recipe, devicePixelRatio);
    m_asked.insert(name);
    QImage kept = readPicture(m_folder + QLatin1Char('/') + name);
    if (!kept.isNull()) {
        QPixmap pm = QPixmap::fromImage(std::move(kept));
        // The file holds bare pixels without their ratio, so it has to be set again or the picture
        // would show too large on a scaled screen.
        pm.setDevicePixelRatio(devicePixelRatio);
        return pm;
    }
    ++m_drawnCount;
    QPixmap pm = draw();
    m_toWrite.insert(name, pm.toImage());
    return pm;
}

bool PictureCache::keep() {
    if (m_folder.isEmpty() || (m_toWrite.isEmpty() && m_asked.isEmpty()))
        return true;
    // When the folder cannot be made, the drawn pictures stay in memory for the next call. Once
    // writing starts, the list is emptied even if some writes fail.
    QDir dir(m_folder);
    if (!dir.exists() && !QDir().mkpath(m_folder))
        return false;
    bool ok = true;
    // writePicture() stands before ok in the condition, so one failure does not keep the remaining
    // pictures from being written.
    for (auto it = m_toWrite.constBegin(); it != m_toWrite.constEnd(); ++it)
        ok = writePicture(dir.filePath(it.key()), it.value()) && ok;
    m_toWrite.clear();
    // Listed after the writing, so new files count as well. Past the bound, every file not asked
    // for goes, not just the excess: of 300 files with 40 asked for, 260 are removed.
    const QStringList all = dir.entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files);
    if (all.size() > kMaxPictures)
        for (const QString& old : all)
            if (!m_asked.contains(old))
                dir.remove(old);
    return ok;
}
