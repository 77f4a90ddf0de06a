#include "review/ReviewChartsLibrary.h"

#include "core/RuntimeLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace reviewcharts {

ChartsLibrary::ChartsLibrary(const QStringList& candidates) {
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        const RuntimeLibrary so(QFile::encodeName(path).constData()); // stays open for the run
        if (so.resolve(m_view, kMakeView) && so.resolve(m_bars, kShowBars) && so.resolve(m_lines, kShowLines))
            return;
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
    const QString dir = QCoreApplication::applicationDirPath();
    const QString file = QLatin1String(kLibraryFile);
    return {dir + QLatin1Char('/') + file, dir + QStringLiteral("/../" VK_PRIVATE_LIB_DIR "/") + file,
            dir + QStringLiteral("/../bin/") + file};
}

QWidget* ChartsLibrary::makeView(const char* objectName, QWidget* parent) const {
    if (loaded())
        return m_view(objectName, parent);
    auto* missing =
        new QLabel(QStringLiteral("统计图表组件缺失（%1），无法显示图表。\n请重新安装『Vokabro』软件。")
                       .arg(QLatin1String(kLibraryFile)),
                   parent);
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
