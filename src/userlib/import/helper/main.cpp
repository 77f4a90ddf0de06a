// vokabro-xls: reads one sheet of an Excel 97-2003 workbook through FreeXL and writes the
// sheet names and its rows to standard output (userlib/import/XlsStream.h). It runs as a
// child of the program, so that a fault of FreeXL on a damaged file ends this process
// only. Usage: vokabro-xls SHEET-INDEX FILE. Exit 0: the sheet; 2: an error record.
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

#include "userlib/import/XlsStream.h"
#include "userlib/import/freexl/FreexlWorkbook.h"

namespace {

bool put(const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

int failWith(XlsStreamWriter& out, const QString& error) {
    out.error(error);
    out.end();
    put(out.take());
    std::fflush(stdout);
    return 2;
}

// On damaged files FreeXL may ask for memory without end or loop: bounded here, so that
// the helper fails instead of the machine. (The sanitizers reserve far more address space.)
void limitResources() {
#if !defined(__SANITIZE_ADDRESS__)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_NO_ADDRESS_LIMIT
#endif
#endif
#ifndef VK_NO_ADDRESS_LIMIT
    const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
#endif
    const rlimit cpu{150, 150};
    setrlimit(RLIMIT_CPU, &cpu);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: vokabro-xls SHEET-INDEX FILE\n", stderr);
        return 64;
    }
    limitResources();
    char* endOfIndex = nullptr;
    const long index = std::strtol(argv[1], &endOfIndex, 10);
    XlsStreamWriter out;
    if (*argv[1] == '\0' || *endOfIndex != '\0' || index < 0 || index > 65535)
        return failWith(out, QStringLiteral("没有这个工作表。"));
    FreexlWorkbook book;
    QString error;
    if (!book.open(QFile::decodeName(argv[2]), &error))
        return failWith(out, error);
    for (const QString& name : book.sheetNames())
        out.sheetName(name);
    SheetData sheet;
    if (!book.readSheet(int(index), &sheet, &error))
        return failWith(out, error);
    for (const QString& w : sheet.warnings)
        out.warning(w);
    for (int r = 0; r < sheet.rowCount(); ++r) {
        out.row(sheet.rows[r]);
        if (r % 4096 == 4095 && !put(out.take()))
            return 3;
    }
    out.end();
    if (!put(out.take()) || std::fflush(stdout) != 0)
        return 3;
    return 0;
}
