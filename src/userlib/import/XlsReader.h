#pragma once
#include "userlib/import/Sheet.h"

// Excel 97-2003 workbooks (.xls, BIFF) through FreeXL. FreeXL gives a boolean cell as
// the number 0 or 1 and dates as text; a formula cell whose result it cannot give
// comes back empty and is counted in the sheet's warnings when it can be told apart.
class XlsReader : public SheetReader {
public:
    XlsReader() = default;
    ~XlsReader() override;
    XlsReader(const XlsReader&) = delete;
    XlsReader& operator=(const XlsReader&) = delete;
    bool open(const QString& path, QString* error) override;
    QStringList sheetNames() const override { return m_names; }
    bool readSheet(int index, SheetData* out, QString* error) override;

private:
    const void* m_handle = nullptr;
    QStringList m_names;
};
