// libvokabro-zip: the .xlsx reader's zip on QuaZip. A module of its own, opened at the
// first workbook (ZipLibrary), so that QuaZip and Qt Core 5 compatibility are not mapped
// by the loader at every start.
#include "userlib/import/ZipArchive.h"

#include <QIODevice>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

struct VkZip {
    explicit VkZip(QIODevice* device) : zip(device) {}
    QuaZip zip;
};

extern "C" Q_DECL_EXPORT VkZip* vk_zip_open(QIODevice* device) {
    auto* z = new VkZip(device);
    if (z->zip.open(QuaZip::mdUnzip))
        return z;
    delete z;
    return nullptr;
}

extern "C" Q_DECL_EXPORT void vk_zip_close(VkZip* zip) {
    delete zip;
}

extern "C" Q_DECL_EXPORT bool vk_zip_has(VkZip* zip, const QString& name) {
    return zip && zip->zip.setCurrentFile(name, QuaZip::csInsensitive);
}

extern "C" Q_DECL_EXPORT VkZipStatus vk_zip_read(VkZip* zip, const QString& name, qint64 cap,
                                                 QByteArray* out) {
    out->clear();
    if (!vk_zip_has(zip, name))
        return VkZipMissing;
    QuaZipFileInfo64 info;
    if (zip->zip.getCurrentFileInfo(&info) && info.uncompressedSize > quint64(cap))
        return VkZipTooLarge;
    QuaZipFile file(&zip->zip);
    if (!file.open(QIODevice::ReadOnly))
        return VkZipBroken;
    char buf[65536];
    for (;;) {
        const qint64 n = file.read(buf, sizeof buf);
        if (n < 0)
            return VkZipBroken;
        if (n == 0)
            break;
        // The header may lie: the cap holds for what is unpacked too.
        if (out->size() + n > cap) {
            out->clear();
            return VkZipTooLarge;
        }
        out->append(buf, n);
    }
    file.close();
    return file.getZipError() == UNZ_OK ? VkZipOk : VkZipBadCrc;
}
