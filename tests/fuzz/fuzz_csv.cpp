// libFuzzer target: text tables (encoding and delimiter detection, quoting) on arbitrary bytes.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "userlib/import/CsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)LooksLikeText(bytes);
    CsvReader reader;
    QString error;
    // Refused input is a normal outcome, so the run just ends.
    if (!reader.openBytes(bytes, QStringLiteral("Sheet"), QStringLiteral("fuzz.csv"), &error))
        return 0;
    SheetData sheet;
    // The caps keep a huge table to 64 x 64 = 4096 cell reads; columns is sheet-wide, so a shorter
    // row is also asked for cells past its end.
    if (reader.readSheet(0, &sheet, &error))
        for (int r = 0; r < sheet.rowCount() && r < 64; ++r)
            for (int c = 0; c < sheet.columns && c < 64; ++c)
                (void)sheet.text(r, c);
    return 0;
}
