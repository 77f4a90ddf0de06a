/*
 * Draws the statistics charts through three functions looked up by name in a library opened at run
 * time. The shared instance searches the standard candidates once, and makeView, showBars and
 * showLines forward to what was found. Without the library, makeView returns a label with a
 * message and the show calls do nothing.
 */
#include "review/ReviewChartsLibrary.h"

#include "core/PrivateLibrary.h"

#include <QLabel>

namespace reviewcharts {

ChartsLibrary::ChartsLibrary(const QStringList& candidates) {
    const bool found = OpenPrivateLibrary(candidates, [this](const RuntimeLibrary& so) {
        return so.resolve(m_view, kMakeView) && so.resolve(m_bars, kShowBars) &&
               so.resolve(m_lines, kShowLines);
    });
    // A candidate lacking a later function may already have filled the earlier pointers, so all
    // three are cleared together.
    if (!found) {
        m_view = nullptr;
        m_bars = nullptr;
        m_lines = nullptr;
    }
}

const ChartsLibrary& ChartsLibrary::instance() {
    static const ChartsLibrary library(StandardCandidates()); // looked for once, thread-safely
    return library;
}

QStringList ChartsLibrary::StandardCandidates() {
    return PrivateLibraryCandidates(kLibraryFile);
}

QWidget* ChartsLibrary::makeView(const char* objectName, QWidget* parent) const {
    if (loaded())
        return m_view(objectName, parent);
    auto* missing =
        new QLabel(QStringLiteral("统计图表组件缺失（%1），无法显示图表。\n请重新安装『Vokabro』软件。")
                       .arg(QLatin1String(kLibraryFile)),
                   parent);
    // The placeholder carries the requested object name, so lookups by name find it as well.
    missing->setObjectName(QString::fromLatin1(objectName));
    missing->setAlignment(Qt::AlignCenter);
    missing->setWordWrap(true);
    missing->setMinimumSize(360, 200);
    return missing;
}

void ChartsLibrary::showBars(QWidget* view, const Bars& bars, const Style& style) const {
    if (loaded())
        m_bars(view, bars, style);
}

void ChartsLibrary::showLines(QWidget* view, const Lines& lines, const Style& style) const {
    if (loaded())
        m_lines(view, lines, style);
}

} // namespace reviewcharts
