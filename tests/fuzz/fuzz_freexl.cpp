// libFuzzer target: FreeXL in this process, as the helper vokabro-xls runs it, on arbitrary
// bytes taken as a workbook; each sheet read goes through the answer stream and must come
// back unchanged. FreeXL's own faults show here (see findings/): the program is safe from
// them only because the helper is a separate process, so this target is run by hand
// (tools/fuzz.sh), not in CI.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include "userlib/import/XlsStream.h"
#include "userlib/import/freexl/FreexlWorkbook.h"

namespace {

// b read back from the stream of a (whose texts the stream holds up to Excel's limit).
bool sameCell(const SheetCell& a, const SheetCell& b) {
    const QString text = QString::fromUtf8(a.text.left(kMaxStreamText).toUtf8());
    return a.type == b.type && text == b.text && a.boolean == b.boolean &&
           (a.number == b.number || (a.number != a.number && b.number != b.number));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = QStringLiteral("/tmp/vk-fuzz-freexl-%1.xls").arg(getpid());
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    FreexlWorkbook book;
    QString error;
    if (!book.open(path, &error))
        return 0;
    for (int i = 0; i < book.sheetNames().size() && i < 8; ++i) {
        SheetData sheet;
        if (!book.readSheet(i, &sheet, &error))
            continue;
        XlsStreamWriter out;
        for (const SheetRow& row : sheet.rows)
            out.row(row);
        out.end();
        XlsStreamContent back;
        QString why;
        if (!ParseXlsStream(out.take(), &back, &why) || back.sheet.rowCount() != sheet.rowCount())
            __builtin_trap();
        for (int r = 0; r < sheet.rowCount(); ++r) {
            if (back.sheet.rows[r].size() != sheet.rows[r].size())
                __builtin_trap();
            for (int c = 0; c < sheet.rows[r].size(); ++c)
                if (!sameCell(back.sheet.rows[r][c], sheet.rows[r][c]))
                    __builtin_trap();
        }
    }
    return 0;
}
