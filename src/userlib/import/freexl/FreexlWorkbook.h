#pragma once
#include "userlib/import/Sheet.h"

// Excel 97-2003 workbooks (.xls, BIFF) read in this process through FreeXL. FreeXL is not
// safe on damaged files, so only the helper program vokabro-xls (and the fuzz target)
// uses this class; the program itself reads .xls through XlsReader, which runs the helper.
// FreeXL gives a boolean cell as the number 0 or 1 and dates as text.
class FreexlWorkbook : public SheetReader {
public:
    FreexlWorkbook() = default;
    ~FreexlWorkbook() override;
    FreexlWorkbook(const FreexlWorkbook&) = delete;
    FreexlWorkbook& operator=(const FreexlWorkbook&) = delete;
    bool open(const QString& path, QString* error) override;
    QStringList sheetNames() const override { return m_names; }
    bool readSheet(int index, SheetData* out, QString* error) override;

private:
    const void* m_handle = nullptr;
    QStringList m_names;
};
