// libFuzzer target: the .xls reader (FreeXL reads from a file) on arbitrary bytes.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "userlib/import/XlsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = QStringLiteral("/tmp/vk-fuzz-xls-%1.xls").arg(getpid());
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    XlsReader reader;
    QString error;
    if (reader.open(path, &error))
        for (int i = 0; i < reader.sheetNames().size() && i < 8; ++i) {
            SheetData sheet;
            if (reader.readSheet(i, &sheet, &error))
                for (int r = 0; r < sheet.rowCount() && r < 64; ++r)
                    for (int c = 0; c < sheet.columns && c < 64; ++c)
                        (void)sheet.text(r, c);
        }
    return 0;
}
