// libFuzzer target: the .xlsx reader on arbitrary bytes (every sheet read).
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "userlib/import/XlsxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XlsxReader reader;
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
