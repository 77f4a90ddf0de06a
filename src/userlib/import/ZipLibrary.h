#pragma once
#include "userlib/import/ZipArchive.h"

#include <QStringList>

// The .xlsx reader's zip module (libvokabro-zip), opened at the first workbook and kept for
// the run. Without it an .xlsx cannot be read, and the reader says so in Chinese.
class ZipLibrary {
public:
    // Tries each path in turn; the first that has all the functions is used.
    explicit ZipLibrary(const QStringList& candidates);
    // The zip code linked into the program itself (the fuzzer).
    explicit ZipLibrary(const xlsxzip::Functions& linked) : m_fn(linked) {}
    // The one of the run, looked for where the program's modules are.
    static const ZipLibrary& instance();

    bool loaded() const { return m_fn.open && m_fn.close && m_fn.has && m_fn.read; }
    const xlsxzip::Functions& functions() const { return m_fn; }
    static QString MissingMessage();

private:
    xlsxzip::Functions m_fn;
};
