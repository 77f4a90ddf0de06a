/*
 * Unpacks the XML parts of a workbook from its zip and turns a sheet into rows of typed cells.
 * Both ways of opening end in openDevice, which fills tables that are later indexed by position:
 * names and paths of the sheets side by side, the shared strings, and the number format of each
 * cell style. readSheet needs these tables to change a string index into text and a date-formatted
 * number into a date. The zip handle reads from m_device, so it has to be closed before that
 * device is replaced or freed.
 */
#include "userlib/import/XlsxReader.h"

#include "userlib/import/ZipLibrary.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <cmath>

namespace {

// No part of a learner's workbook comes near this; a larger one (a zip bomb) is refused.
constexpr qint64 kMaxEntryBytes = 256 * 1024 * 1024;

// name() is the local name without its prefix, so files that write <x:row> are read like those
// that write <row>.
bool isTag(const QXmlStreamReader& x, QLatin1String name) {
    return x.name() == name;
}

// The text of an <si> or <is>: every <t> that is not inside a phonetic run <rPh>.
QString readRichText(QXmlStreamReader& x) {
    // Copied, because name() changes with each token. The loop ends at the closing tag of this
    // element; readElementText takes each </t> itself, so the loop does not meet it.
    const QString end = x.name().toString();
    QString out;
    int phonetic = 0;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            if (isTag(x, QLatin1String("rPh")))
                ++phonetic;
            else if (isTag(x, QLatin1String("t")) && phonetic == 0)
                out += x.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (tok == QXmlStreamReader::EndElement) {
            if (isTag(x, QLatin1String("rPh")))
                --phonetic;
            else if (x.name() == end)
                break;
        }
    }
    return out;
}

// "BC12" -> column 54 (0-based), row 11 (0-based); false when it is not a reference.
bool parseRef(QStringView ref, int* column, int* row) {
    // Letters count in base 26 with A as 1: B gives 2, C gives 2 * 26 + 3 = 55, less 1 is column
    // 54. Small letters pass, "$A$1" does not. The outputs are written only on success.
    int i = 0, col = 0, r = 0;
    while (i < ref.size() && ref[i].isLetter() && i < 4) {
        const char16_t u = ref[i].toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return false;
        col = col * 26 + (u - u'A' + 1);
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        // Testing r before it grows stops a long run of digits from overflowing the int.
        if (!ref[i].isDigit() || r > kMaxSheetRows)
            return false;
        r = r * 10 + ref[i].digitValue();
    }
    if (col < 1 || col > kMaxSheetColumns || r < 1 || r > kMaxSheetRows)
        return false;
    *column = col - 1;
    *row = r - 1;
    return true;
}

// Number format ids taken as dates when the workbook gives no format code of its own for them.
bool builtInDate(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

bool builtInTimeOnly(int id) {
    return (id >= 18 && id <= 21) || (id >= 45 && id <= 47) || id == 32 || id == 33 || id == 35;
}

// The whole part of a serial counts days and the fraction is the time of day: 45292.5 is
// 2024-01-01 12:00:00 in the 1900 system. A value outside the range comes back as its number text.
QString dateText(double serial, bool date1904, bool hasDate, bool hasTime) {
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return QString::number(serial, 'g', QLocale::FloatingPointShortest);
    // The 1900 system counts a 29 February 1900 that never was.
    QDate base = date1904 ? QDate(1904, 1, 1) : (serial < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    // With the two 1900 bases, serial 59 is 1900-02-28 and 61 is 1900-03-01, so dates on both
    // sides of the invented day come out right.
    const qint64 days = qint64(std::floor(serial));
    // Rounding can reach a full 86400 seconds. For 45292.999999 the fraction gives 86399.9,
    // rounded to 86400, which the next lines carry over as one more day and 0 seconds.
    qint64 secs = qint64(std::llround((serial - double(days)) * 86400.0));
    const QDate d = base.addDays(days + secs / 86400);
    secs %= 86400;
    const QTime t = QTime(0, 0).addSecs(int(secs));
    if (!hasDate)
        return t.toString(QStringLiteral("HH:mm:ss"));
    if (!hasTime || secs == 0)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    return d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
}

// The code without its quoted texts, escaped characters and [colour]/[locale] parts.
QString formatLetters(const QString& code) {
    // What remains are the letters that decide between date, time and number: [$-409]yyyy"年"m"月"
    // becomes yyyym. Without this, a letter in a quoted unit such as "days" would make a number a
    // date.
    QString out;
    bool quoted = false;
    int bracket = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // These three signs take the next character with them, so 0\d leaves just 0.
            ++i;
        } else if (c == u'[') {
            ++bracket;
            // [h], [mm], [ss]: elapsed time.
            if (i + 1 < code.size() && QStringLiteral("hHmMsS").contains(code[i + 1]))
                out += code[i + 1];
        } else if (c == u']') {
            bracket = qMax(0, bracket - 1);
        } else if (bracket == 0) {
            out += c.toLower();
        }
    }
    return out;
}

} // namespace

XlsxReader::XlsxReader() : XlsxReader(ZipLibrary::instance()) {}
XlsxReader::XlsxReader(const ZipLibrary& zip) : m_lib(&zip) {}

XlsxReader::~XlsxReader() {
    // This runs before the members are destroyed, so the device is still there while the handle
    // closes.
    if (m_zip)
        m_lib->functions().close(m_zip);
}

bool XlsxReader::IsDateFormat(const QString& code) {
    // "General" has to be settled first, since its letters include an e, which the loop below
    // counts as a date letter.
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    // Only the section before the first semicolon counts: yyyy-mm-dd;@ is judged by yyyy-mm-dd.
    const QString l = formatLetters(code.section(u';', 0, 0));
    for (QChar c : l)
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's' || c == u'e')
            return true;
    return false;
}

bool XlsxReader::open(const QString& path, QString* error) {
    auto f = std::make_unique<QFile>(path);
    if (!f->open(QIODevice::ReadOnly)) {
        *error = f->errorString();
        return false;
    }
    return openDevice(std::move(f), error);
}

bool XlsxReader::openBytes(const QByteArray& bytes, QString* error) {
    auto b = std::make_unique<QBuffer>();
    // The buffer keeps its own QByteArray, so the caller's may go away while the workbook stays
    // open.
    b->setData(bytes);
    b->open(QIODevice::ReadOnly);
    return openDevice(std::move(b), error);
}

bool XlsxReader::hasEntry(const QString& name) const {
    return m_lib->functions().has(m_zip, name);
}

bool XlsxReader::readEntry(const QString& name, QByteArray* out, QString* error) {
    // There is no default case: a broken entry, or a status not listed, ends in the general
    // message below.
    switch (m_lib->functions().read(m_zip, name, kMaxEntryBytes, out)) {
    case VkZipOk:
        return true;
    case VkZipMissing:
        *error = QStringLiteral("工作簿中缺少 %1。").arg(name);
        return false;
    case VkZipTooLarge:
        *error = QStringLiteral("工作簿的 %1 太大。").arg(name);
        return false;
    case VkZipBadCrc:
        *error = QStringLiteral("工作簿已损坏（%1 校验失败）。").arg(name);
        return false;
    case VkZipBroken:
        break;
    }
    *error = QStringLiteral("工作簿已损坏（%1 无法解压）。").arg(name);
    return false;
}

bool XlsxReader::openDevice(std::unique_ptr<QIODevice> device, QString* error) {
    if (!m_lib->loaded()) {
        *error = ZipLibrary::MissingMessage();
        return false;
    }
    if (m_zip) // it reads the old device
        m_lib->functions().close(m_zip);
    m_device = std::move(device);
    m_zip = m_lib->functions().open(m_device.get());
    if (!m_zip) {
        *error = QStringLiteral("文件不是完整的.xlsx工作簿（压缩包已损坏或被截断）。");
        return false;
    }
    QByteArray xml;
    // Asked separately so that a sound zip of another kind gets its own message instead of one
    // about a missing part.
    if (!hasEntry(QStringLiteral("xl/workbook.xml"))) {
        *error = QStringLiteral("压缩包中没有Excel工作簿（缺少 xl/workbook.xml）。");
        return false;
    }
    if (!readEntry(QStringLiteral("xl/workbook.xml"), &xml, error))
        return false;

    QStringList ids;
    {
        QXmlStreamReader x(xml);
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (isTag(x, QLatin1String("workbookPr"))) {
                const auto v = x.attributes().value(QLatin1String("date1904"));
                m_date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (isTag(x, QLatin1String("sheet"))) {
                QString id;
                // The relation id is an attribute such as r:id whose prefix may vary, so it is
                // looked up by local name. The sheet's own sheetId has another local name and does
                // not match.
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        id = a.value().toString();
                m_names << x.attributes().value(QLatin1String("name")).toString();
                // Names and ids grow together, so one index means the same sheet in both and later
                // in m_paths.
                ids << id;
            }
        }
        if (x.hasError()) {
            *error = QStringLiteral("工作簿目录无法读取：%1").arg(x.errorString());
            return false;
        }
    }
    if (m_names.isEmpty()) {
        *error = QStringLiteral("工作簿中没有工作表。");
        return false;
    }

    // Where each sheet's XML is (relations may be missing in files of small writers).
    QHash<QString, QString> targets;
    QByteArray rels;
    QString ignored;
    if (readEntry(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels, &ignored)) {
        QXmlStreamReader x(rels);
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && isTag(x, QLatin1String("Relationship")))
                targets.insert(x.attributes().value(QLatin1String("Id")).toString(),
                               x.attributes().value(QLatin1String("Target")).toString());
        }
    }
    for (int i = 0; i < m_names.size(); ++i) {
        QString t = targets.value(ids[i]);
        if (t.isEmpty())
            t = QStringLiteral("worksheets/sheet%1.xml").arg(i + 1);
        // A target starting with a slash counts from the root of the zip, others from xl/: both
        // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" give xl/worksheets/sheet1.xml.
        t = t.startsWith(u'/') ? t.mid(1) : QDir::cleanPath(QStringLiteral("xl/") + t);
        m_paths << t;
    }

    if (hasEntry(QStringLiteral("xl/sharedStrings.xml"))) {
        // A workbook without shared strings is fine, but one whose strings cannot be unpacked is
        // refused, as its text cells would come out blank.
        if (!readEntry(QStringLiteral("xl/sharedStrings.xml"), &xml, error))
            return false;
        QXmlStreamReader x(xml);
        while (!x.atEnd()) {
            // An empty <si> is added as well: cells refer to strings by position, and leaving one
            // out would shift all that follow.
            if (x.readNext() == QXmlStreamReader::StartElement && isTag(x, QLatin1String("si")))
                m_shared << readRichText(x);
        }
    }

    // Styles that are missing or cannot be unpacked do not stop the opening; with no formats
    // known, date cells then read as plain numbers.
    if (hasEntry(QStringLiteral("xl/styles.xml")) &&
        readEntry(QStringLiteral("xl/styles.xml"), &xml, &ignored)) {
        QXmlStreamReader x(xml);
        // A cell's style number counts the xf elements inside cellXfs only. Those in other lists,
        // such as cellStyleXfs, would shift the index.
        bool inCellXfs = false;
        while (!x.atEnd()) {
            const auto tok = x.readNext();
            if (tok == QXmlStreamReader::StartElement) {
                if (isTag(x, QLatin1String("numFmt")))
                    m_formats.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                     x.attributes().value(QLatin1String("formatCode")).toString());
                else if (isTag(x, QLatin1String("cellXfs")))
                    inCellXfs = true;
                else if (inCellXfs && isTag(x, QLatin1String("xf")))
                    m_xfFormat << x.attributes().value(QLatin1String("numFmtId")).toInt();
            } else if (tok == QXmlStreamReader::EndElement && isTag(x, QLatin1String("cellXfs"))) {
                inCellXfs = false;
            }
        }
    }
    return true;
}

QString XlsxReader::sharedString(qsizetype i) const {
    return i >= 0 && i < m_shared.size() ? m_shared[i] : QString();
}

SheetCell XlsxReader::numberCell(const QString& value, int style) const {
    bool ok = false;
    const double n = value.toDouble(&ok);
    // A value that is no number is kept as text, so nothing the file holds gets lost.
    if (!ok)
        return value.isEmpty() ? SheetCell() : SheetCell::ofText(value);
    const int fmt = style >= 0 && style < m_xfFormat.size() ? m_xfFormat[style] : 0;
    bool isDate = false, timeOnly = false, hasTime = false;
    // The file's own code for an id goes before the built-in meaning of that id.
    if (m_formats.contains(fmt)) {
        const QString code = m_formats.value(fmt);
        isDate = IsDateFormat(code);
        const QString l = formatLetters(code.section(u';', 0, 0));
        // An m alone may be months or minutes, so only h or s proves a time. With h:mm, 0.75
        // becomes 18:00:00; with yyyy-mm-dd hh:mm the date is shown too.
        hasTime = l.contains(u'h') || l.contains(u's');
        timeOnly = hasTime && !l.contains(u'd') && !l.contains(u'y') && !l.contains(u'e');
    } else if (builtInDate(fmt)) {
        isDate = true;
        timeOnly = builtInTimeOnly(fmt);
        hasTime = timeOnly || fmt == 22;
    }
    if (!isDate)
        return SheetCell::ofNumber(n);
    return SheetCell::ofDate(dateText(n, m_date1904, !timeOnly, hasTime));
}

bool XlsxReader::readSheet(int index, SheetData* out, QString* error) {
    // This also refuses each index before a workbook has been opened, as m_paths is empty then.
    if (index < 0 || index >= m_paths.size()) {
        *error = QStringLiteral("没有这个工作表。");
        return false;
    }
    QByteArray xml;
    if (!readEntry(m_paths[index], &xml, error))
        return false;
    *out = SheetData();
    out->name = m_names[index];
    int formulasWithoutValue = 0;

    QXmlStreamReader x(xml);
    int rowIndex = -1;
    SheetRow row;
    // Stores the row just read at its own index. If row 1 is followed by row 4, two empty rows are
    // added first and the new one lands at index 3. With rowIndex below 0 no row is open and
    // nothing happens.
    auto flushRow = [&] {
        if (rowIndex < 0)
            return;
        while (!row.isEmpty() && row.last().type == SheetCell::Type::Empty)
            row.removeLast();
        // Rows the file leaves out are empty rows of the sheet.
        while (out->rows.size() < rowIndex)
            out->rows.append(SheetRow());
        if (out->rows.size() == rowIndex)
            out->rows.append(row);
        else if (rowIndex < out->rows.size() && out->rows[rowIndex].isEmpty())
            out->rows[rowIndex] = row; // rows out of order: keep the first content
        out->columns = qMax(out->columns, int(row.size()));
        row.clear();
    };
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::EndElement && isTag(x, QLatin1String("row"))) {
            flushRow();
            // Closes the row: cells before the next <row> are ignored, and the flush after the
            // loop does not store it twice.
            rowIndex = -1;
            continue;
        }
        if (tok != QXmlStreamReader::StartElement)
            continue;
        if (isTag(x, QLatin1String("row"))) {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            const int next = int(out->rows.size());
            // A row without a usable number follows the last one stored.
            rowIndex = ok && r >= 1 && r <= kMaxSheetRows ? r - 1 : next;
            row.clear();
            continue;
        }
        if (!isTag(x, QLatin1String("c")) || rowIndex < 0)
            continue;
        const QXmlStreamAttributes a = x.attributes();
        int col = int(row.size()), refRow = rowIndex;
        // The row of a cell is that of its <row>; the reference gives only the column.
        if (!a.hasAttribute(QLatin1String("r")) || !parseRef(a.value(QLatin1String("r")), &col, &refRow))
            col = int(row.size());
        if (col >= kMaxSheetColumns)
            continue;
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : -1;
        QString value, inlineText;
        bool hasValue = false, hasInline = false, hasFormula = false;
        // Reads up to this cell's </c>. Each branch consumes its child element whole, so the end
        // tag seen here is the cell's own.
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement && isTag(x, QLatin1String("c")))
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (isTag(x, QLatin1String("v"))) {
                value = x.readElementText(QXmlStreamReader::IncludeChildElements);
                hasValue = true;
            } else if (isTag(x, QLatin1String("is"))) {
                inlineText = readRichText(x);
                hasInline = true;
            } else if (isTag(x, QLatin1String("f"))) {
                hasFormula = true;
                x.skipCurrentElement();
            }
        }
        // The t attribute decides how the value is read: with t="s" and 3 in <v> the cell is
        // shared string 3, while without t the same 3 goes to numberCell, where the style may make
        // it a date.
        SheetCell cell;
        if (type == QLatin1String("s"))
            cell = hasValue ? SheetCell::ofText(sharedString(value.trimmed().toLongLong())) : SheetCell();
        else if (type == QLatin1String("inlineStr"))
            cell = hasInline ? SheetCell::ofText(inlineText) : SheetCell::ofText(value);
        else if (type == QLatin1String("b"))
            cell = hasValue ? SheetCell::ofBoolean(value.trimmed() != QLatin1String("0")) : SheetCell();
        else if (type == QLatin1String("str") || type == QLatin1String("e"))
            cell = hasValue ? SheetCell::ofText(value) : SheetCell();
        else if (type == QLatin1String("d"))
            cell = hasValue ? SheetCell::ofDate(value) : SheetCell();
        else
            cell = hasValue ? numberCell(value.trimmed(), style) : SheetCell();
        // Counts formulas stored without a result, for the warning at the end. The formula itself
        // is not worked out.
        if (hasFormula && value.trimmed().isEmpty() && !hasInline)
            ++formulasWithoutValue;
        if (cell.type == SheetCell::Type::Text && cell.text.isEmpty())
            cell = SheetCell();
        // Nothing is stored for an empty cell; if a later cell lies further right, the resize
        // below fills the gap.
        if (cell.type == SheetCell::Type::Empty)
            continue;
        // Grows the row only as far as needed: with cells in B and D it goes to 2 and then 4
        // entries, leaving A and C empty. A second cell for the same column replaces the first.
        if (row.size() <= col)
            row.resize(col + 1);
        row[col] = cell;
    }
    flushRow();
    // XML that simply stops gets its own message below; other errors carry the parser's text. In
    // both cases *out holds the rows read so far, so it must not be used after false.
    if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        *error = QStringLiteral("工作表『%1』无法读取：%2").arg(out->name, x.errorString());
        return false;
    }
    if (x.hasError()) {
        *error = QStringLiteral("工作表『%1』不完整（文件被截断）。").arg(out->name);
        return false;
    }
    // Trailing empty rows are no part of the sheet's data.
    while (!out->rows.isEmpty() && out->rows.last().isEmpty())
        out->rows.removeLast();
    // The sheet still counts as read; the learner is only told how many cells came out blank.
    if (formulasWithoutValue > 0)
        out->warnings
            << QStringLiteral("%1个公式单元格没有保存计算结果，按空白处理。").arg(formulasWithoutValue);
    return true;
}
