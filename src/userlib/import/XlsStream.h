#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "userlib/import/Sheet.h"

// What the helper program vokabro-xls hands back over its standard output: the sheet
// names and one sheet of an .xls workbook, or the reason it could not read it.
//
// The stream is "VKXLS1" followed by records of a tag byte, a little-endian 32-bit payload
// length and the payload, and ends with an end record. Tags: 'S' a sheet name, 'R' a row,
// 'W' a warning, 'E' the error (UTF-8 texts); a row is a run of cells, each a type byte
// (0 empty, 1 text, 2 number, 3 boolean, 4 date) with, for text and date, a 32-bit length
// and UTF-8, for a number 8 bytes (IEEE 754, little-endian), for a boolean one byte.
//
// The reading side trusts nothing of it: every length is checked against what is left
// and against the sheet limits, texts must be valid UTF-8, and a stream without its end
// record (a helper that died half-way) is refused.
struct XlsStreamContent {
    QStringList names;
    SheetData sheet;
    QString error; // set when the helper said it could not read the workbook
};

class XlsStreamWriter {
public:
    XlsStreamWriter();
    void sheetName(const QString& name) { text('S', name); }
    void warning(const QString& text) { this->text('W', text); }
    void error(const QString& text) { this->text('E', text); }
    void row(const SheetRow& row);
    // The end record; the stream is complete only with it.
    void end();
    // What is written so far, taken out (the writer goes on with an empty buffer).
    QByteArray take();

private:
    void text(char tag, const QString& text);
    void record(char tag, const QByteArray& payload);
    QByteArray m_out;
};

// Reads a whole stream; false with *why (for the log, not the learner) when it is not a
// complete, well-formed stream.
bool ParseXlsStream(const QByteArray& bytes, XlsStreamContent* out, QString* why);

// The longest text of a cell Excel holds, and of a sheet name or a message in the stream.
constexpr int kMaxStreamText = 32767;
