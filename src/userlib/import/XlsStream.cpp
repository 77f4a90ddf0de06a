/*
 * Packs sheet names, rows and messages into length-prefixed records and unpacks such bytes again.
 * The writer gathers records in one buffer that starts with the header; end() must come last,
 * because the parser accepts no stream without it and nothing behind it. ParseXlsStream walks the
 * records with one Cursor and opens another on each text or row payload, so a wrong length inside
 * cannot reach the next record. When it fails, *out may already hold earlier records.
 */
#include "userlib/import/XlsStream.h"

#include <QStringDecoder>
#include <QtEndian>
#include <cstring>

namespace {

const QByteArray kMagic = QByteArrayLiteral("VKXLS1");

// These values go into the stream itself, so a helper built with other numbers would be misread.
enum CellTag : char { kEmpty = 0, kText = 1, kNumber = 2, kBoolean = 3, kDate = 4 };

void putU32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putText(QByteArray& out, const QString& text) {
    // The cut counts UTF-16 units, as the parser's limit does, but the length written counts UTF-8
    // bytes: "é" is 1 unit with length 2.
    const QByteArray utf8 = text.left(kMaxStreamText).toUtf8();
    putU32(out, quint32(utf8.size()));
    out.append(utf8);
}

// A cursor over untrusted bytes: every read says whether the bytes were there.
class Cursor {
public:
    Cursor(const char* data, qsizetype size) : m_p(data), m_end(data + size) {}
    qsizetype left() const { return m_end - m_p; }
    bool u8(quint8* v) {
        if (left() < 1)
            return false;
        *v = quint8(*m_p++);
        return true;
    }
    bool u32(quint32* v) {
        if (left() < 4)
            return false;
        *v = qFromLittleEndian<quint32>(m_p);
        m_p += 4;
        return true;
    }
    bool f64(double* v) {
        if (left() < 8)
            return false;
        const quint64 bits = qFromLittleEndian<quint64>(m_p);
        std::memcpy(v, &bits, sizeof bits);
        m_p += 8;
        return true;
    }
    bool bytes(quint32 n, QByteArrayView* v) {
        // The test comes before the pointer moves, so a failed read leaves the cursor in place.
        // The view points into the caller's bytes and lives no longer than they do.
        if (qsizetype(n) > left())
            return false;
        *v = QByteArrayView(m_p, qsizetype(n));
        m_p += n;
        return true;
    }
    // A UTF-8 text of at most kMaxStreamText characters.
    bool text(quint32 n, QString* v) {
        QByteArrayView raw;
        if (n > quint32(4 * kMaxStreamText) || !bytes(n, &raw))
            return false;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        *v = utf8.decode(raw);
        // The size is tested again after decoding: 40000 bytes of ASCII pass the byte limit of 4 *
        // 32767 but are too many characters.
        return !utf8.hasError() && v->size() <= kMaxStreamText;
    }

private:
    const char* m_p;
    const char* m_end;
};

// A row carries no cell count: cells are read until the payload is used up, so an empty payload is
// an empty row. cellsLeft runs on from row to row and bounds the whole sheet.
bool parseRow(QByteArrayView payload, SheetRow* row, qint64* cellsLeft) {
    Cursor c(payload.data(), payload.size());
    while (c.left() > 0) {
        if (row->size() >= kMaxSheetColumns || --*cellsLeft < 0)
            return false;
        quint8 type = 0;
        c.u8(&type);
        switch (type) {
        case kEmpty:
            row->append(SheetCell());
            break;
        case kText:
        case kDate: {
            quint32 n = 0;
            QString t;
            if (!c.u32(&n) || !c.text(n, &t))
                return false;
            row->append(type == kText ? SheetCell::ofText(t) : SheetCell::ofDate(t));
            break;
        }
        case kNumber: {
            double v = 0;
            if (!c.f64(&v))
                return false;
            row->append(SheetCell::ofNumber(v));
            break;
        }
        case kBoolean: {
            quint8 b = 0;
            if (!c.u8(&b) || b > 1)
                return false;
            row->append(SheetCell::ofBoolean(b == 1));
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

} // namespace

XlsStreamWriter::XlsStreamWriter() : m_out(kMagic) {}

void XlsStreamWriter::record(char tag, const QByteArray& payload) {
    m_out.append(tag);
    putU32(m_out, quint32(payload.size()));
    m_out.append(payload);
}

void XlsStreamWriter::text(char tag, const QString& text) {
    record(tag, text.left(kMaxStreamText).toUtf8());
}

// Empty cells are written too, since a cell's column is only its place in the run. A row of "a",
// an empty cell and 1.5 makes 6 + 1 + 9 = 16 payload bytes.
void XlsStreamWriter::row(const SheetRow& row) {
    QByteArray p;
    for (const SheetCell& cell : row) {
        switch (cell.type) {
        case SheetCell::Type::Empty:
            p.append(char(kEmpty));
            break;
        case SheetCell::Type::Text:
        case SheetCell::Type::Date:
            p.append(char(cell.type == SheetCell::Type::Text ? kText : kDate));
            putText(p, cell.text);
            break;
        case SheetCell::Type::Number: {
            p.append(char(kNumber));
            quint64 bits = 0;
            std::memcpy(&bits, &cell.number, sizeof bits);
            char b[8];
            qToLittleEndian(bits, b);
            p.append(b, 8);
            break;
        }
        case SheetCell::Type::Boolean:
            p.append(char(kBoolean));
            p.append(char(cell.boolean ? 1 : 0));
            break;
        }
    }
    record('R', p);
}

void XlsStreamWriter::end() {
    record('.', {});
}

// The buffer left behind has no header, so pieces taken in turn and joined in order form one
// stream.
QByteArray XlsStreamWriter::take() {
    QByteArray out;
    out.swap(m_out);
    return out;
}

bool ParseXlsStream(const QByteArray& bytes, XlsStreamContent* out, QString* why) {
    *out = XlsStreamContent();
    if (!bytes.startsWith(kMagic)) {
        *why = QStringLiteral("no stream header");
        return false;
    }
    Cursor c(bytes.constData() + kMagic.size(), bytes.size() - kMagic.size());
    // An .xls sheet has at most 65536 rows of 256 columns; more cells are not allocated.
    qint64 cellsLeft = qint64(65536) * 256;
    while (true) {
        quint8 tag = 0;
        quint32 length = 0;
        QByteArrayView payload;
        // Bytes that stop neatly between two records fail here as well; only the end record leads
        // to success.
        if (!c.u8(&tag) || !c.u32(&length) || !c.bytes(length, &payload)) {
            *why = QStringLiteral("stream cut off");
            return false;
        }
        switch (tag) {
        case '.':
            if (length != 0 || c.left() != 0) {
                *why = QStringLiteral("bytes after the end record");
                return false;
            }
            // The width is that of the longest row, known only when all rows are in. Shorter rows
            // keep their size.
            for (const SheetRow& r : out->sheet.rows)
                out->sheet.columns = qMax(out->sheet.columns, int(r.size()));
            return true;
        case 'S':
        case 'W':
        case 'E': {
            Cursor t(payload.data(), payload.size());
            QString text;
            if (!t.text(length, &text)) {
                *why = QStringLiteral("bad text");
                return false;
            }
            if (tag == 'S') {
                if (out->names.size() >= 65536) {
                    *why = QStringLiteral("too many sheets");
                    return false;
                }
                out->names << text;
            } else if (tag == 'W') {
                // Warnings past the hundredth are dropped without failing the stream, as no sheet
                // data is lost with them.
                if (out->sheet.warnings.size() < 100)
                    out->sheet.warnings << text;
            } else {
                // Parsing goes on and can still return true, so the caller must look at out->error
                // too. A later error replaces an earlier one.
                out->error = text;
            }
            break;
        }
        case 'R': {
            if (out->sheet.rows.size() >= kMaxSheetRows) {
                *why = QStringLiteral("too many rows");
                return false;
            }
            SheetRow row;
            if (!parseRow(payload, &row, &cellsLeft)) {
                *why = QStringLiteral("bad row %1").arg(out->sheet.rows.size() + 1);
                return false;
            }
            out->sheet.rows.append(std::move(row));
            break;
        }
        default:
            *why = QStringLiteral("unknown record %1").arg(int(tag));
            return false;
        }
    }
}
