#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

// The zip reading of the .xlsx reader, in a module of its own (libvokabro-zip, QuaZip and
// Qt Core 5 compatibility) that is opened at the first .xlsx rather than mapped by the
// loader at every start. C functions over Qt Core values, looked up by the names below;
// the program never calls them directly (the fuzzer links them in). A handle is used by
// one thread at a time.
extern "C" {

struct VkZip;

enum VkZipStatus {
    VkZipOk = 0,
    VkZipMissing,  // no such entry
    VkZipTooLarge, // larger than the cap, by its header or while unpacking
    VkZipBroken,   // cannot be unpacked
    VkZipBadCrc,   // unpacked, but its checksum is wrong
};

// The zip on `device` (open for reading, outliving the handle); null when it is not a
// complete zip (damaged, truncated, not a zip at all).
VkZip* vk_zip_open(QIODevice* device);
void vk_zip_close(VkZip* zip);
// Whether the zip has the entry `name`, compared without case.
bool vk_zip_has(VkZip* zip, const QString& name);
// The entry `name` (compared without case) unpacked into `out`, refused past `cap` bytes.
VkZipStatus vk_zip_read(VkZip* zip, const QString& name, qint64 cap, QByteArray* out);
}

namespace xlsxzip {

struct Functions {
    decltype(&vk_zip_open) open = nullptr;
    decltype(&vk_zip_close) close = nullptr;
    decltype(&vk_zip_has) has = nullptr;
    decltype(&vk_zip_read) read = nullptr;
};
inline constexpr const char* kOpen = "vk_zip_open";
inline constexpr const char* kClose = "vk_zip_close";
inline constexpr const char* kHas = "vk_zip_has";
inline constexpr const char* kRead = "vk_zip_read";
inline constexpr const char* kLibraryFile = "libvokabro-zip.so";

} // namespace xlsxzip
