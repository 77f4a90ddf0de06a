// libvokabro-charts: the statistics page's four charts drawn by Qt Charts. A module of
// its own, opened at the page's first making (ReviewChartsLibrary), so that Qt Charts
// and the OpenGL libraries it brings are not mapped by the loader at every start.
#include "review/ReviewChartData.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

using namespace reviewcharts;

namespace {

// Every chart alike: the skin's page colours, a Chinese title, no legend unless asked.
QChart* NewChart(const QString& title, const Style& style, bool legend) {
    auto* c = new QChart;
    c->setTitle(title);
    c->setTitleFont(style.titleFont);
    c->setTitleBrush(style.title);
    c->setBackgroundBrush(style.page);
    c->setBackgroundPen(QPen(style.pageBorder));
    c->setMargins(QMargins(4, 4, 4, 4));
    c->legend()->setVisible(legend);
    c->legend()->setFont(style.legendFont);
    c->legend()->setLabelColor(style.text);
    c->setAnimationOptions(QChart::NoAnimation);
    return c;
}

void StyleAxis(QAbstractAxis* a, const Style& style, const QString& title) {
    a->setTitleText(title);
    a->setTitleFont(style.axisTitleFont);
    a->setLabelsFont(style.axisLabelFont);
    a->setTitleBrush(style.text);
    a->setLabelsColor(style.text);
    a->setGridLineColor(style.pageBorder.lighter(130));
}

QAbstractAxis* XAxis(const Axis& axis, const Style& style) {
    QAbstractAxis* result = nullptr;
    if (axis.categories) {
        auto* x = new QBarCategoryAxis;
        for (const QString& label : axis.labels)
            x->append(label.toHtmlEscaped()); // the axis draws rich text: "<1" would start a tag
        result = x;
    } else {
        // Positions 0..n-1 written only at every step-th one: labels never have to fit
        // under one bar.
        auto* x = new QCategoryAxis;
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        x->setRange(-0.5, axis.labels.size() - 0.5);
        for (int i = 0; i < axis.labels.size(); i += std::max(1, axis.step))
            x->append(axis.labels[i], i);
        result = x;
    }
    StyleAxis(result, style, axis.title);
    if (axis.ownLabelFont)
        result->setLabelsFont(axis.labelFont);
    return result;
}

QChartView* View(QWidget* w) {
    return qobject_cast<QChartView*>(w);
}

// The step between the ticks of a count axis up to `top`: 1, 2 or 5 times a power of ten,
// the smallest that needs at most five intervals with room above `top`.
int CountStep(int top) {
    for (int scale = 1;; scale *= 10)
        for (int m : {1, 2, 5})
            if (top / (m * scale) + 1 <= 5)
                return m * scale;
}

// The view lets go of its chart without deleting it: every rebuild would keep the last
// four charts, their series and their glyphs for the rest of the run.
void ReplaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

} // namespace

extern "C" Q_DECL_EXPORT QWidget* vk_review_chart_view(const char* objectName, QWidget* parent) {
    auto* v = new QChartView(parent);
    v->setObjectName(QString::fromLatin1(objectName));
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumSize(360, 200);
    return v;
}

extern "C" Q_DECL_EXPORT void vk_review_chart_bars(QWidget* view, const Bars& bars, const Style& style) {
    QChartView* v = View(view);
    if (!v)
        return;
    QChart* c = NewChart(bars.title, style, false);
    auto* set = new QBarSet(bars.yTitle);
    set->setColor(bars.colour);
    set->setBorderColor(bars.colour.darker(120));
    int top = 1;
    for (int n : bars.counts) {
        *set << n;
        top = std::max(top, n);
    }
    auto* series = new QBarSeries;
    series->setBarWidth(0.8);
    series->append(set);
    c->addSeries(series);
    QAbstractAxis* x = XAxis(bars.x, style);
    // Ticks on whole numbers: a "%d" label on a tick at 4.4 would say 4.
    const int step = CountStep(top);
    const int intervals = top / step + 1;
    auto* y = new QValueAxis;
    y->setRange(0, intervals * step);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTickCount(intervals + 1);
    StyleAxis(y, style, bars.yTitle);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    ReplaceChart(v, c);
}

extern "C" Q_DECL_EXPORT void vk_review_chart_lines(QWidget* view, const Lines& lines, const Style& style) {
    QChartView* v = View(view);
    if (!v)
        return;
    QChart* c = NewChart(lines.title, style, true);
    QAbstractAxis* x = XAxis(lines.x, style);
    auto* y = new QValueAxis;
    y->setRange(lines.yMin, lines.yMax);
    y->setLabelFormat(lines.yLabelFormat);
    y->setTickCount(lines.yTicks);
    StyleAxis(y, style, lines.yTitle);
    QList<QLineSeries*> series;
    for (const Line& l : lines.lines) {
        auto* s = new QLineSeries;
        s->setName(l.name);
        s->setPen(l.pen);
        s->setPointsVisible(l.pointsVisible);
        s->append(l.points);
        c->addSeries(s);
        series << s;
    }
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    for (QLineSeries* s : series) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    ReplaceChart(v, c);
}
