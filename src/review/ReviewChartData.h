#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QStringList>

class QWidget;

// What the statistics page hands the charts library (libvokabro-charts, Qt Charts), which
// is opened the first time the page is made rather than by the loader at every start:
// plain values only, so the library needs nothing of the program but Qt.
namespace reviewcharts {

struct Style {
    QColor title, page, pageBorder, text;
    QFont titleFont, legendFont, axisTitleFont, axisLabelFont;
};

// An x axis: `labels` written at every `step`-th position (a sparse axis, so 90 days
// still read), or one category per label when `categories` is set.
struct Axis {
    QString title;
    QStringList labels;
    int step = 1;
    bool categories = false;
    QFont labelFont; // when set, instead of the style's
    bool ownLabelFont = false;
};

// A bar chart of counts, one bar per position; the y axis in whole numbers.
struct Bars {
    QString title;
    Axis x;
    QList<int> counts;
    QString yTitle;
    QColor colour;
};

struct Line {
    QString name;
    QPen pen;
    QList<QPointF> points;
    bool pointsVisible = false;
};

// Lines over the positions of `x`, with a legend; the y axis from yMin to yMax.
struct Lines {
    QString title;
    Axis x;
    QList<Line> lines;
    QString yTitle;
    double yMin = 0, yMax = 100;
    QString yLabelFormat;
    int yTicks = 6;
};

// The library's functions, looked up by these names.
using MakeViewFn = QWidget* (*)(const char* objectName, QWidget* parent);
using ShowBarsFn = void (*)(QWidget* view, const Bars& bars, const Style& style);
using ShowLinesFn = void (*)(QWidget* view, const Lines& lines, const Style& style);
inline constexpr const char* kMakeView = "vk_review_chart_view";
inline constexpr const char* kShowBars = "vk_review_chart_bars";
inline constexpr const char* kShowLines = "vk_review_chart_lines";
inline constexpr const char* kLibraryFile = "libvokabro-charts.so";

} // namespace reviewcharts
