#pragma once
#include <QByteArray>
#include <QHash>
#include <QVector>
#include <memory>

#include "userlib/import/Sheet.h"

class QIODevice;
class ZipLibrary;
struct VkZip;

// Office Open XML workbooks (.xlsx): the zip's workbook, its relations, shared strings
// and cell styles are read once at open; a sheet's XML when the sheet is asked for.
// Cells carry their cached values: shared and inline strings (rich-text runs joined,
// phonetic runs left out), numbers, booleans, error texts, formula results, and
// numbers whose number format is a date or time as dates. The zip is read through the
// zip module (ZipLibrary), opened with the first workbook.
class XlsxReader : public SheetReader {
public:
    XlsxReader();
    // Through `zip` (which outlives the reader) instead of the run's module.
    explicit XlsxReader(const ZipLibrary& zip);
    ~XlsxReader() override;
    bool open(const QString& path, QString* error) override;
    // The same from bytes in memory (the fuzzer's entry).
    bool openBytes(const QByteArray& bytes, QString* error);
    QStringList sheetNames() const override { return m_names; }
    bool readSheet(int index, SheetData* out, QString* error) override;

    // Whether a number format code shows a date or time (exposed for tests).
    static bool IsDateFormat(const QString& code);

private:
    bool openDevice(std::unique_ptr<QIODevice> device, QString* error);
    bool readEntry(const QString& name, QByteArray* out, QString* error);
    QString sharedString(qsizetype i) const;
    SheetCell numberCell(const QString& value, int style) const;

    bool hasEntry(const QString& name) const;

    const ZipLibrary* m_lib;
    std::unique_ptr<QIODevice> m_device;
    VkZip* m_zip = nullptr; // on m_device
    QStringList m_names;
    QStringList m_paths;
    QStringList m_shared;
    QVector<int> m_xfFormat;       // cellXfs index -> numFmtId
    QHash<int, QString> m_formats; // custom numFmtId -> format code
    bool m_date1904 = false;
};
