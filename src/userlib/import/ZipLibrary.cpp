/*
 * Fills the table of zip functions from the first candidate library that resolves all four names,
 * and shares one such table across the process.
 */
#include "userlib/import/ZipLibrary.h"

#include "core/PrivateLibrary.h"

using namespace xlsxzip;

ZipLibrary::ZipLibrary(const QStringList& candidates) {
    const bool found = OpenPrivateLibrary(candidates, [this](const RuntimeLibrary& so) {
        return so.resolve(m_fn.open, kOpen) && so.resolve(m_fn.close, kClose) && so.resolve(m_fn.has, kHas) &&
               so.resolve(m_fn.read, kRead);
    });
    // A rejected candidate may have resolved some names already, so the table is emptied.
    if (!found)
        m_fn = {};
}

const ZipLibrary& ZipLibrary::instance() {
    static const ZipLibrary library(PrivateLibraryCandidates(kLibraryFile)); // once, thread-safely
    return library;
}

QString ZipLibrary::MissingMessage() {
    return QStringLiteral("读取.xlsx工作簿的组件缺失（%1）。请重新安装『Vokabro』软件。")
        .arg(QLatin1String(kLibraryFile));
}
