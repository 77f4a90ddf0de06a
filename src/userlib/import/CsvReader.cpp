/*
 * Turns delimited text into a one-sheet table: a size check, decoding, the choice of a delimiter,
 * then a character-by-character parse into m_sheet. open() reads the file and hands its bytes to
 * openBytes(), which does the rest and can be called directly with bytes already in memory. The
 * table is complete once openBytes() returns true, so readSheet() just copies it out and belongs
 * after a successful open. LooksLikeText() uses the same UTF-16 guess as the decoder, for callers
 * that hold no more than the start of a file.
 */
#include "userlib/import/CsvReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// A text file is limited to what a learner's list can be; larger files are refused
// with a message rather than read into memory.
constexpr qint64 kMaxTextBytes = 64 * 1024 * 1024;

bool utf16Guess(const QByteArray& b, bool* littleEndian) {
    // German and Chinese text in UTF-16 without a BOM: ASCII characters leave one zero
    // byte in every pair, always on the same side.
    const int n = int(qMin<qsizetype>(b.size(), 4096)) & ~1;
    if (n < 4)
        return false;
    int evenZero = 0, oddZero = 0;
    for (int i = 0; i < n; i += 2) {
        evenZero += b[i] == 0;
        oddZero += b[i + 1] == 0;
    }
    const int pairs = n / 2;
    // One side must be zero in at least 30% of the pairs and the other in under 5%. "Hi" as 48 00
    // 69 00 makes two pairs with oddZero 2 and evenZero 0: 20 >= 6 and 0 < 2, so little-endian.
    if (oddZero * 10 >= pairs * 3 && evenZero * 20 < pairs) {
        *littleEndian = true;
        return true;
    }
    if (evenZero * 10 >= pairs * 3 && oddZero * 20 < pairs) {
        *littleEndian = false;
        return true;
    }
    return false;
}

bool hasBinaryBytes(const QByteArray& b) {
    for (char c : b) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control bytes, refusing UTF-8 and GB18030 text.
        const uchar u = uchar(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != 0x0c && u != 0x1a)
            return true;
    }
    return false;
}

QString decodeWith(QStringConverter::Encoding enc, const QByteArray& bytes, bool* ok) {
    QStringDecoder dec(enc, QStringConverter::Flag::Stateless);
    // decode() gives a lazy result that is converted on assignment to the QString, so hasError()
    // has to be asked after this line. Stateless also makes a sequence cut off at the end an
    // error.
    QString s = dec.decode(bytes);
    *ok = !dec.hasError();
    return s;
}

} // namespace

bool LooksLikeText(const QByteArray& head) {
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return true;
    // UTF-16 has to be recognised before the byte test, which would fail on the zero bytes of its
    // ASCII characters.
    bool le = false;
    if (utf16Guess(head, &le))
        return true;
    return !hasBinaryBytes(head);
}

// The order of the tests decides the result. A BOM settles the encoding, with no second try if
// decoding then fails. GB18030 comes last because it also accepts many byte sequences that are
// really UTF-8.
QString CsvReader::Decode(const QByteArray& bytes, QString* encodingName, bool* ok) {
    *ok = true;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *encodingName = QStringLiteral("UTF-8");
        return decodeWith(QStringConverter::Utf8, bytes.mid(3), ok);
    }
    if (bytes.startsWith("\xFF\xFE")) {
        *encodingName = QStringLiteral("UTF-16LE");
        return decodeWith(QStringConverter::Utf16LE, bytes.mid(2), ok);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        *encodingName = QStringLiteral("UTF-16BE");
        return decodeWith(QStringConverter::Utf16BE, bytes.mid(2), ok);
    }
    // Tried before UTF-8, because ASCII text stored as UTF-16 is valid UTF-8 too, with a U+0000
    // beside every letter.
    bool le = false;
    if (utf16Guess(bytes, &le)) {
        *encodingName = le ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
        return decodeWith(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, bytes, ok);
    }
    bool utf8 = false;
    QString s = decodeWith(QStringConverter::Utf8, bytes, &utf8);
    if (utf8) {
        *encodingName = QStringLiteral("UTF-8");
        return s;
    }
    // Not UTF-8: a Chinese Windows program's text (GBK is a part of GB18030).
    QStringDecoder gb("GB18030", QStringConverter::Flag::Stateless);
    // Qt knows GB18030 only where it has a converter for it. Without one the call reports failure,
    // and s still holds the failed UTF-8 attempt.
    if (gb.isValid()) {
        s = gb.decode(bytes);
        *encodingName = QStringLiteral("GB18030");
        *ok = !gb.hasError();
        return s;
    }
    *encodingName = QStringLiteral("UTF-8");
    *ok = false;
    return s;
}

// The delimiter that splits the first lines (outside quotes) into the same number of
// fields, most fields winning; a .tsv prefers tabs.
QChar CsvReader::DetectDelimiter(const QString& text, const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    const QChar candidates[] = {u'\t', u';', u',', u'|'};
    QChar best = ext == QLatin1String("tsv") ? QChar(u'\t') : QChar(u',');
    int bestScore = 0;
    for (QChar d : candidates) {
        QVector<int> counts;
        int count = 0;
        bool quoted = false;
        // Samples up to 20 lines. A doubled quote flips quoted twice and so changes nothing, and a
        // line break inside quotes does not end a line.
        for (int i = 0; i < text.size() && counts.size() < 20; ++i) {
            const QChar c = text[i];
            if (c == u'"')
                quoted = !quoted;
            else if (!quoted && c == d)
                ++count;
            else if (!quoted && c == u'\n') {
                counts.append(count);
                count = 0;
            }
        }
        // Takes in a last line without a line break, and gives an empty text a single zero so that
        // counts.first() exists.
        if (count > 0 || counts.isEmpty())
            counts.append(count);
        int lines = 0, same = 0;
        for (int n : counts) {
            lines += n > 0;
            same += n == counts.first();
        }
        // A candidate missing from the first line is out. If that goes for all four, the default
        // picked from the extension stands.
        if (counts.first() == 0 || lines == 0)
            continue;
        // Lines that agree count most; more fields break ties.
        const int score = same * 100 + counts.first() + (d == best ? 1 : 0);
        // For "1,5;2,5;3" followed by "4;5;6" the semicolon counts {2, 2} and scores 202, while
        // the comma counts {2} and scores 102.
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    return best;
}

bool CsvReader::open(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    if (f.size() > kMaxTextBytes) {
        *error = QStringLiteral("文本文件太大（超过64 MB）。");
        return false;
    }
    return openBytes(f.readAll(), QFileInfo(path).completeBaseName(), path, error);
}

bool CsvReader::openBytes(const QByteArray& bytes, const QString& sheetName, const QString& fileName,
                          QString* error) {
    bool ok = false;
    const QString text = Decode(bytes, &m_encoding, &ok);
    if (!ok) {
        *error = QStringLiteral("文件的文字编码无法识别（支持UTF-8、UTF-16和GB18030）。");
        return false;
    }
    m_delimiter = DetectDelimiter(text, fileName);
    m_sheet = SheetData();
    m_sheet.name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;

    SheetRow row;
    QString field;
    // quoted says the parser is inside quotes now, wasQuoted that the field began with one. The
    // second keeps "" a text cell, where nothing between two delimiters gives an empty cell.
    bool quoted = false, wasQuoted = false;
    auto endField = [&] {
        if (row.size() >= kMaxSheetColumns)
            return;
        row.append(field.isEmpty() && !wasQuoted ? SheetCell() : SheetCell::ofText(field));
        field.clear();
        wasQuoted = false;
    };
    // A blank line still adds a row, one without cells, so the rows after it keep their positions.
    auto endRow = [&] {
        endField();
        // Trailing empty cells say nothing about the sheet's width.
        while (!row.isEmpty() && row.last().type == SheetCell::Type::Empty)
            row.removeLast();
        m_sheet.columns = qMax(m_sheet.columns, int(row.size()));
        if (m_sheet.rows.size() < kMaxSheetRows)
            m_sheet.rows.append(row);
        row.clear();
    };
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // A doubled quote stands for one: "a""b" gives a"b, the second of the pair being
                // skipped.
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            // A quote opens a quoted field only as its first character; the one in 5" pipe is kept
            // as text.
            quoted = wasQuoted = true;
        } else if (c == m_delimiter) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRow();
        } else {
            field += c;
        }
    }
    // Text that ends in a line break has nothing pending here and gets no extra row. A last line
    // without a break is stored now, as is an unclosed quote with all the text it took in.
    if (!field.isEmpty() || wasQuoted || !row.isEmpty())
        endRow();
    return true;
}

bool CsvReader::readSheet(int index, SheetData* out, QString* error) {
    if (index != 0) {
        *error = QStringLiteral("没有这个工作表。");
        return false;
    }
    *out = m_sheet;
    return true;
}
