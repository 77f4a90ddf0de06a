/*
 * Turns a BIFF workbook into a list of sheet names and rows of typed cells. open() comes first: it
 * obtains the FreeXL handle, refuses protected files and collects the names. readSheet() then uses
 * a position in that name list as FreeXL's sheet index. Failures return false with a Chinese
 * message in error, and a handle that was opened stays until the destructor.
 */
#include "userlib/import/freexl/FreexlWorkbook.h"

#include <QFile>
#include <freexl.h>

namespace {

QString freexlError(int rc) {
    switch (rc) {
    case FREEXL_INVALID_CFBF_HEADER:
        return QStringLiteral("文件不是Excel 97-2003工作簿。");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return QStringLiteral("工作簿不完整（文件被截断或已损坏）。");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足。");
    default:
        return QStringLiteral("工作簿已损坏或格式不受支持（代码 %1）。").arg(rc);
    }
}

} // namespace

FreexlWorkbook::~FreexlWorkbook() {
    if (m_handle)
        freexl_close(m_handle);
}

bool FreexlWorkbook::open(const QString& path, QString* error) {
    const QByteArray local = QFile::encodeName(path);
    const int rc = freexl_open(local.constData(), &m_handle);
    if (rc != FREEXL_OK) {
        // A failed freexl_open may still leave a handle. It is closed here and set to null so that
        // the destructor does not close it again.
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
        *error = freexlError(rc);
        return false;
    }
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        *error = QStringLiteral("工作簿的目录无法读取。");
        return false;
    }
    unsigned int password = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED) {
        *error = QStringLiteral("工作簿有密码保护，请在Excel中取消密码后再导入。");
        return false;
    }
    // The cap bounds a damaged count and keeps the unsigned short i from wrapping. Stopping at the
    // first unreadable name keeps position i in m_names equal to FreeXL's index i. A null name at
    // i = 2 becomes Sheet3.
    for (unsigned short i = 0; i < count && i < 4096; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(m_handle, i, &name) != FREEXL_OK)
            break;
        m_names << (name ? QString::fromUtf8(name) : QStringLiteral("Sheet%1").arg(i + 1));
    }
    if (m_names.isEmpty()) {
        *error = QStringLiteral("工作簿中没有工作表。");
        return false;
    }
    return true;
}

bool FreexlWorkbook::readSheet(int index, SheetData* out, QString* error) {
    if (!m_handle || index < 0 || index >= m_names.size()) {
        *error = QStringLiteral("没有这个工作表。");
        return false;
    }
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK) {
        *error = QStringLiteral("工作表『%1』无法读取。").arg(m_names[index]);
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK) {
        *error = QStringLiteral("工作表『%1』无法读取。").arg(m_names[index]);
        return false;
    }
    *out = SheetData();
    out->name = m_names[index];
    // BIFF8 holds at most 65536 rows of 256 columns; larger dimensions come from a damaged file.
    rows = qMin<unsigned int>(rows, 65536);
    columns = qMin<unsigned short>(columns, 256);
    // Reserving after the clamp limits what a damaged row count can request.
    out->rows.reserve(int(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        SheetRow row;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v{};
            // An unreadable cell still takes its place as an empty one, otherwise later cells
            // would shift one column left.
            if (freexl_get_cell_value(m_handle, r, c, &v) != FREEXL_OK) {
                row.append(SheetCell());
                continue;
            }
            switch (v.type) {
            case FREEXL_CELL_INT:
                row.append(SheetCell::ofNumber(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                row.append(SheetCell::ofNumber(v.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: {
                // Empty text becomes an empty cell, so the trimming below can drop it.
                const QString t = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
                row.append(t.isEmpty() ? SheetCell() : SheetCell::ofText(t));
                break;
            }
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                row.append(v.value.text_value ? SheetCell::ofDate(QString::fromUtf8(v.value.text_value))
                                              : SheetCell());
                break;
            default:
                row.append(SheetCell());
                break;
            }
        }
        // Only trailing empties go: of five cells with values in columns 0 and 2, three remain.
        // out->columns ends as the widest trimmed row.
        while (!row.isEmpty() && row.last().type == SheetCell::Type::Empty)
            row.removeLast();
        out->columns = qMax(out->columns, int(row.size()));
        out->rows.append(row);
    }
    // Blank rows between filled ones stay, so a row's index still matches its place in the sheet.
    while (!out->rows.isEmpty() && out->rows.last().isEmpty())
        out->rows.removeLast();
    return true;
}
