#pragma once
#include "review/ReviewChartData.h"

#include <QStringList>

// The charts library (libvokabro-charts), opened when first asked for and kept for the
// run. Without it each chart is a label that says so, in Chinese, and the rest of the
// statistics page works as before.
namespace reviewcharts {

class ChartsLibrary {
public:
    // Tries each path in turn; the first that has the three functions is used.
    explicit ChartsLibrary(const QStringList& candidates);
    // The one of the run, from StandardCandidates().
    static const ChartsLibrary& instance();
    // Beside the program (the build folder), in ../lib/<triplet>/vokabro (installed), and beside
    // bin/ for the build's tests and benchmarks.
    static QStringList StandardCandidates();

    bool loaded() const { return m_view && m_bars && m_lines; }
    QWidget* makeView(const char* objectName, QWidget* parent) const;
    void showBars(QWidget* view, const Bars& bars, const Style& style) const;
    void showLines(QWidget* view, const Lines& lines, const Style& style) const;

private:
    MakeViewFn m_view = nullptr;
    ShowBarsFn m_bars = nullptr;
    ShowLinesFn m_lines = nullptr;
};

} // namespace reviewcharts
