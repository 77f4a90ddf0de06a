/*
 * Draws the learning statistics as four charts under a line of today's figures, and offers the
 * settings that shape the review. showStats() keeps the figures and rebuild() redraws from them,
 * so the 30 and 90 day buttons need no new computation. The settings travel the other way:
 * showSettings() fills the boxes without a signal, a learner's change emits settingsEdited(), and
 * the owner then reads settings(). The charts are drawn by the charts library into views made once
 * in the constructor.
 */
#include "review/ReviewStatsPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Skin.h"
#include "lesson/ui/WordWidgets.h"
#include "review/ReviewChartsLibrary.h"

using reviewcharts::ChartsLibrary;

namespace {

// Every chart alike: the skin's page colours, Chinese titles and labels.
reviewcharts::Style ChartStyle(const SkinManager& skin) {
    reviewcharts::Style st;
    st.title = skin.colour("title");
    st.page = skin.colour("page");
    st.pageBorder = skin.colour("pageBorder");
    st.text = skin.colour("text");
    st.titleFont = lesson::ChineseFont(15, true);
    st.legendFont = lesson::ChineseFont(12);
    st.axisTitleFont = lesson::ChineseFont(12);
    st.axisLabelFont = lesson::ChineseFont(11);
    return st;
}

// The full list of labels is handed over together with step; nothing is thinned out here, so the
// labels still line up with the values by index.
reviewcharts::Axis SparseAxis(const QStringList& labels, int step, const QString& title) {
    reviewcharts::Axis a;
    a.title = title;
    a.labels = labels;
    a.step = step;
    return a;
}

reviewcharts::Bars BarChart(const QString& title, const reviewcharts::Axis& x, const QList<int>& counts,
                            const QString& yTitle, const QColor& colour) {
    return {title, x, counts, yTitle, colour};
}

QStringList DayLabels(const QDate& first, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << first.addDays(i).toString(QStringLiteral("M/d"));
    return out;
}

} // namespace

ReviewStatsPage::ReviewStatsPage(SkinManager& skin, QWidget* parent) : QWidget(parent), m_skin(skin) {
    setObjectName(QStringLiteral("ReviewStatsPage"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_todayLabel = new QLabel(this);
    m_todayLabel->setObjectName(QStringLiteral("ReviewTodayLabel"));
    m_todayLabel->setFont(lesson::ChineseFont(15));
    m_todayLabel->setToolTip(QStringLiteral("到期：现在已经到期的卡片（不含新卡片）\n"
                                            "共答题：今天在今日复习和各个单词练习里回答的次数"));
    top->addWidget(m_todayLabel, 1);
    m_range30 = lesson::BigButton("ReviewRange30Button", QStringLiteral("近30天"), this);
    m_range90 = lesson::BigButton("ReviewRange90Button", QStringLiteral("近90天"), this);
    for (QToolButton* b : {m_range30, m_range90}) {
        b->setCheckable(true);
        top->addWidget(b);
    }
    m_range30->setChecked(true);
    connect(m_range30, &QToolButton::clicked, this, [this] {
        m_days = 30;
        rebuild();
    });
    connect(m_range90, &QToolButton::clicked, this, [this] {
        m_days = 90;
        rebuild();
    });
    v->addLayout(top);
    auto* settingsRow = new QHBoxLayout;
    // Builds one labelled number box. The tooltip ends with the permitted range, made from the
    // same bounds as the box: 70, 97 and % give （70–97%）, and the space in front of 张 is trimmed
    // off.
    auto box = [&](const char* name, const QString& caption, int lo, int hi, const QString& suffix,
                   const QString& help) {
        QLabel* label = lesson::Caption(caption, this);
        settingsRow->addWidget(label);
        auto* b = new QSpinBox(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setRange(lo, hi);
        b->setSuffix(suffix);
        b->setFont(lesson::ChineseFont(13));
        // A typed number counts once it is confirmed (Enter, leaving the box), not at every
        // digit: "25" is not first a limit of 2.
        b->setKeyboardTracking(false);
        const QString tip = help + QStringLiteral("（%1–%2%3）").arg(lo).arg(hi).arg(suffix.trimmed());
        b->setToolTip(tip);
        label->setToolTip(tip);
        settingsRow->addWidget(b);
        settingsRow->addSpacing(14);
        connect(b, &QSpinBox::valueChanged, this, [this] {
            if (!m_filling)
                emit settingsEdited();
        });
        return b;
    };
    m_retentionBox = box("ReviewRetentionBox", QStringLiteral("目标记住率"), 70, 97, QStringLiteral("%"),
                         QStringLiteral("复习时希望还记得的比例：越高，复习得越勤，每天的卡片越多"));
    m_newBox = box("ReviewNewPerDayBox", QStringLiteral("每天新卡片"), 0, 9999, QStringLiteral(" 张"),
                   QStringLiteral("每天最多开始学习几张新卡片"));
    m_reviewsBox = box("ReviewPerDayBox", QStringLiteral("每天复习上限"), 0, 99999, QStringLiteral(" 张"),
                       QStringLiteral("每天最多复习几张学过的卡片；超出的留到明天，最容易忘的先复习"));
    m_maxIntervalBox = box("ReviewMaxIntervalBox", QStringLiteral("最长间隔"), 1, 36500,
                           QStringLiteral(" 天"), QStringLiteral("两次复习之间最多相隔几天"));
    settingsRow->addStretch(1);
    v->addLayout(settingsRow);
    auto* grid = new QGridLayout;
    // The views are made once and handed back to the library on each redraw. Where the library is
    // absent they are labels with a message, and the grid takes them just the same.
    const ChartsLibrary& charts = ChartsLibrary::instance();
    m_reviews = charts.makeView("ReviewPerDayChart", this);
    m_due = charts.makeView("ReviewDueChart", this);
    m_retention = charts.makeView("ReviewRetentionChart", this);
    m_stability = charts.makeView("ReviewStabilityChart", this);
    grid->addWidget(m_reviews, 0, 0);
    grid->addWidget(m_due, 0, 1);
    grid->addWidget(m_retention, 1, 0);
    grid->addWidget(m_stability, 1, 1);
    v->addLayout(grid, 1);
}

void ReviewStatsPage::showStats(const review::ReviewStats& stats) {
    m_stats = stats;
    rebuild();
}

void ReviewStatsPage::rebuild() {
    const review::ReviewStats& s = m_stats;
    // Both buttons are set from m_days here because they are checkable but not exclusive: a click
    // on the one already chosen would otherwise leave it switched off.
    m_range30->setChecked(m_days == 30);
    m_range90->setChecked(m_days == 90);
    m_todayLabel->setText(
        QStringLiteral("今天：到期 %1 张    共答题 %2 次    新学 %3 张    遗忘 %4 次    卡片共 %5 张")
            .arg(s.dueNow)
            .arg(s.doneToday)
            .arg(s.newToday)
            .arg(s.lapsesToday)
            .arg(s.cards));
    const QColor bar = m_skin.colour("highlight");
    const QColor second = m_skin.colour("bigBottom");

    // With 90 days asked for and 60 recorded, days becomes 60 and the title says so. The list is
    // read as ending with today, so its last entries are taken and the first label lies days - 1
    // back: for 30 days, 29 days before today.
    const int days = std::min<int>(m_days, int(s.reviewsPerDay.size()));
    const QList<int> recent = s.reviewsPerDay.mid(s.reviewsPerDay.size() - days);
    const QDate first = s.today.addDays(1 - days);
    const ChartsLibrary& charts = ChartsLibrary::instance();
    const reviewcharts::Style style = ChartStyle(m_skin);
    charts.showBars(m_reviews,
                    BarChart(QStringLiteral("每天复习次数（近%1天）").arg(days),
                             SparseAxis(DayLabels(first, days), days > 30 ? 15 : 5, QStringLiteral("日期")),
                             recent, QStringLiteral("次数"), bar),
                    style);

    charts.showBars(
        m_due,
        BarChart(QStringLiteral("今后30天每天到期的卡片"),
                 SparseAxis(DayLabels(s.today, int(s.duePerDay.size())), 5, QStringLiteral("日期")),
                 s.duePerDay, QStringLiteral("张数"), second),
        style);

    reviewcharts::Line actual;
    actual.name = QStringLiteral("实际记住率");
    actual.pen = QPen(bar, 2.5);
    actual.pointsVisible = true;
    reviewcharts::Line target;
    // The target is kept as a fraction, so 0.9 becomes 90 in the name and on the chart.
    target.name = QStringLiteral("目标 %1%").arg(qRound(s.targetRetention * 100));
    target.pen = QPen(m_skin.colour("text"), 1.5, Qt::DashLine);
    QStringList weekLabels;
    for (int i = 0; i < s.weeks.size(); ++i) {
        weekLabels << s.weeks[i].start.toString(QStringLiteral("M/d"));
        // A week without answers gets no point, while the target gets one for every week. x is the
        // index of the week's label, so with week 2 empty the points lie at 0, 1 and 3 and still
        // stand over their own dates.
        if (s.weeks[i].answered > 0)
            actual.points.append(QPointF(i, 100.0 * s.weeks[i].retention()));
        target.points.append(QPointF(i, 100.0 * s.targetRetention));
    }
    reviewcharts::Lines r;
    r.title = QStringLiteral("每周实际记住率与目标");
    r.x = SparseAxis(weekLabels, 2, QStringLiteral("周（起始日）"));
    r.lines = {actual, target};
    r.yTitle = QStringLiteral("记住率");
    // From 50 to 100 with 6 ticks, both ends counted, makes a tick every 10 percent.
    r.yMin = 50;
    r.yMax = 100;
    r.yLabelFormat = QStringLiteral("%d%");
    r.yTicks = 6;
    charts.showLines(m_retention, r, style);

    reviewcharts::Axis sx;
    sx.title = QStringLiteral("稳定性：记住率降到90%所需的天数");
    sx.labels = s.stabilityLabels;
    sx.categories = true;
    sx.labelFont = lesson::ChineseFont(10);
    sx.ownLabelFont = true;
    charts.showBars(
        m_stability,
        BarChart(QStringLiteral("记忆稳定性分布"), sx, s.stabilityCounts, QStringLiteral("张数"), second),
        style);
}

void ReviewStatsPage::showSettings(const review::ReviewSettings& values) {
    // setValue() emits valueChanged for a box whose number changes. Without the flag the first box
    // would report an edit while the others still held old values, and the frame would save that
    // mixture over the stored settings.
    m_filling = true;
    m_retentionBox->setValue(values.retentionPercent);
    m_maxIntervalBox->setValue(values.maximumInterval);
    m_newBox->setValue(values.newCardsPerDay);
    m_reviewsBox->setValue(values.reviewsPerDay);
    m_filling = false;
}

// The values are matched to the struct's fields by position, so their order is not that of the
// boxes: the longest interval comes second here and last on the screen.
review::ReviewSettings ReviewStatsPage::settings() const {
    return {m_retentionBox->value(), m_maxIntervalBox->value(), m_newBox->value(), m_reviewsBox->value()};
}
