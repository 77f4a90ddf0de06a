#pragma once
#include <QByteArray>

#include "userlib/import/Sheet.h"

// Whether the start of a file reads as text (UTF-8, UTF-16 or GB18030, no binary bytes).
bool LooksLikeText(const QByteArray& head);

// Comma-, semicolon-, tab- or bar-separated text with one sheet named after the file.
// The encoding (UTF-8 with or without BOM, UTF-16 with BOM or without, else GB18030)
// and the delimiter are found from the content; quoted fields may hold delimiters,
// doubled quotes and line breaks.
class CsvReader : public SheetReader {
public:
    bool open(const QString& path, QString* error) override;
    bool openBytes(const QByteArray& bytes, const QString& sheetName, const QString& fileName,
                   QString* error);
    QStringList sheetNames() const override { return {m_sheet.name}; }
    bool readSheet(int index, SheetData* out, QString* error) override;

    QString encoding() const { return m_encoding; }
    QChar delimiter() const { return m_delimiter; }

    // Exposed for tests: the decoded text and the delimiter chosen for it.
    static QString Decode(const QByteArray& bytes, QString* encodingName, bool* ok);
    static QChar DetectDelimiter(const QString& text, const QString& fileName);

private:
    SheetData m_sheet;
    QString m_encoding;
    QChar m_delimiter = u',';
};
