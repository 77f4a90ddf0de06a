// libFuzzer target: the .xlsx reader on arbitrary bytes (every sheet read).
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "userlib/import/XlsxReader.h"
#include "userlib/import/ZipLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The zip code is linked in (see CMakeLists.txt), not opened as a module.
    static const ZipLibrary zip(xlsxzip::Functions{vk_zip_open, vk_zip_close, vk_zip_has, vk_zip_read});
    XlsxReader reader(zip);
    QString error;
    if (!reader.openBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error))
        return 0;
    for (int i = 0; i < reader.sheetNames().size() && i < 8; ++i) {
        SheetData sheet;
        if (reader.readSheet(i, &sheet, &error))
            for (int r = 0; r < sheet.rowCount() && r < 64; ++r)
                for (int c = 0; c < sheet.columns && c < 64; ++c)
                    (void)sheet.text(r, c);
    }
    return 0;
}
