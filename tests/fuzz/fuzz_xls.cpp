// libFuzzer target: the program's .xls side on arbitrary bytes taken as the helper's
// answer. FreeXL runs in the helper vokabro-xls; what the program itself runs on an .xls
// is the reading of that answer, which must refuse anything but a well-formed stream
// without reading out of bounds or allocating without bound.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "userlib/import/XlsStream.h"

namespace {

void readAnswer(const QByteArray& bytes) {
    XlsStreamContent content;
    QString why;
    if (ParseXlsStream(bytes, &content, &why))
        for (int r = 0; r < content.sheet.rowCount() && r < 64; ++r)
            for (int c = 0; c < content.sheet.columns && c < 64; ++c)
                (void)content.sheet.text(r, c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readAnswer(bytes);
    // Behind a valid header too, so that the records are reached from the first run.
    readAnswer(QByteArrayLiteral("VKXLS1") + bytes);
    return 0;
}
