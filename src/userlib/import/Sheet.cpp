/*
 * Finds the reader that fits a file's content and gives its cells a common text form. LoadSheet()
 * is the whole path in one call: OpenWorkbook() sniffs the first bytes, creates and opens a
 * reader, and one sheet is then read from it. The reader lives only for that call, so asking for
 * another sheet opens the file again. Failures travel as messages for the learner, with the file
 * name put in front of the reader's own reason.
 */
#include "userlib/import/Sheet.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

#include "userlib/import/CsvReader.h"
#include "userlib/import/XlsReader.h"
#include "userlib/import/XlsxReader.h"

QString SheetCell::toText() const {
    switch (type) {
    case Type::Empty:
        return {};
    case Type::Text:
    case Type::Date:
        return text;
    case Type::Boolean:
        return boolean ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Number:
        // 42.0 becomes "42". Below 1e15 a whole double is exact and fits qint64; larger values,
        // infinities and NaN take the general format.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        // Shortest text that reads back as the same number (0.1, not 0.10000000000000001).
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    return {};
}

// Columns outside a row give empty text, which covers short rows and an unchosen column of -1.
QString SheetData::text(int row, int column) const {
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
        return {};
    return rows[row][column].toText();
}

bool SheetData::rowEmpty(int row) const {
    if (row < 0 || row >= rows.size())
        return true;
    for (const SheetCell& c : rows[row])
        if (!c.toText().isEmpty())
            return false;
    return true;
}

SheetFormat SniffSheetFormat(const QByteArray& head, const QString& fileName) {
    // The content goes before the name, so a workbook renamed to .csv still reaches a workbook
    // reader. These are ZIP signatures: another ZIP archive also counts as Xlsx here, and it is
    // left to that reader to refuse it.
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")) || head.startsWith(QByteArrayLiteral("PK\x05\x06")))
        return SheetFormat::Xlsx;
    if (head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return SheetFormat::Xls;
    // A file named as a workbook that is neither: not silently read as text.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext.startsWith(QLatin1String("xls")))
        return SheetFormat::Unknown;
    return LooksLikeText(head) ? SheetFormat::Text : SheetFormat::Unknown;
}

std::unique_ptr<SheetReader> OpenWorkbook(const QString& path, QString* error,
                                          const std::atomic_bool* cancelled) {
    QFile f(path);
    const QString shownName = QFileInfo(path).fileName();
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件『%1』：%2").arg(shownName, f.errorString());
        return nullptr;
    }
    if (f.size() == 0) {
        *error = QStringLiteral("文件『%1』是空的，没有可导入的内容。").arg(shownName);
        return nullptr;
    }
    // A cut in the middle of a character does no harm, since the sniffing looks at bytes and
    // decodes nothing. The reader opens the path again for itself.
    const QByteArray head = f.read(4096);
    f.close();
    std::unique_ptr<SheetReader> reader;
    switch (SniffSheetFormat(head, path)) {
    case SheetFormat::Xlsx:
        reader = std::make_unique<XlsxReader>();
        break;
    case SheetFormat::Xls:
        reader = std::make_unique<XlsReader>();
        break;
    case SheetFormat::Text:
        reader = std::make_unique<CsvReader>();
        break;
    case SheetFormat::Unknown:
        *error =
            QStringLiteral(
                "无法读取文件『%1』：它不是Excel工作簿（.xlsx、.xls），也不是文本表格（.csv、.tsv、.txt）。")
                .arg(shownName);
        return nullptr;
    }
    // Must come before open(), which may already do long work, as XlsReader does by reading the
    // first sheet.
    reader->setCancelFlag(cancelled);
    QString why;
    if (!reader->open(path, &why)) {
        *error = QStringLiteral("无法读取文件『%1』：%2").arg(shownName, why);
        return nullptr;
    }
    return reader;
}

LoadedSheet LoadSheet(const QString& path, int index, std::shared_ptr<const std::atomic_bool> cancelled) {
    LoadedSheet out;
    // The reader gets a bare pointer; the shared_ptr parameter keeps the flag alive until the
    // reader is gone.
    std::unique_ptr<SheetReader> reader = OpenWorkbook(path, &out.error, cancelled.get());
    if (!reader)
        return out;
    out.names = reader->sheetNames();
    out.index = index >= 0 && index < out.names.size() ? index : 0;
    auto sheet = std::make_shared<SheetData>();
    QString why;
    if (!reader->readSheet(out.index, sheet.get(), &why)) {
        out.error = QStringLiteral("无法读取文件『%1』：%2").arg(QFileInfo(path).fileName(), why);
        return out;
    }
    // Set only on success, so a null sheet marks a failure. The names stay filled when just the
    // sheet could not be read.
    out.sheet = std::move(sheet);
    return out;
}

QString ColumnLetters(int column) {
    QString out;
    // Letters are digits from 1 to 26 with no zero, hence the n - 1. Column 27 starts as n = 28:
    // 27 % 26 = 1 gives B, then n = 1 gives A, so "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        out.prepend(QChar(u'A' + (n - 1) % 26));
    return out;
}

int ColumnFromLetters(const QString& letters) {
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int n = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return -1;
        n = n * 26 + (u - u'A' + 1);
    }
    // "XFD" gives 24 * 676 + 6 * 26 + 4 = 16384, so column 16383, the last one allowed; "XFE"
    // gives -1.
    return n - 1 < kMaxSheetColumns ? n - 1 : -1;
}

QString WorkbookFileFilter() {
    return QStringLiteral("Excel 工作簿 (*.xlsx *.xls);;文本表格 (*.csv *.tsv *.txt);;所有文件 (*)");
}
