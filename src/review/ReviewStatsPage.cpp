#include "review/ReviewStatsPage.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "app/Skin.h"
#include "lesson/ui/WordWidgets.h"

namespace {

QChartView* NewView(const char* name, QWidget* parent) {
    auto* v = new QChartView(parent);
    v->setObjectName(QString::fromLatin1(name));
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumSize(360, 200);
    return v;
}

// Every chart alike: the skin's page colours, a Chinese title, no legend unless asked.
QChart* NewChart(const QString& title, const SkinManager& skin, bool legend = false) {
    auto* c = new QChart;
    c->setTitle(title);
    c->setTitleFont(lesson::ChineseFont(15, true));
    c->setTitleBrush(skin.colour("title"));
    c->setBackgroundBrush(skin.colour("page"));
    c->setBackgroundPen(QPen(skin.colour("pageBorder")));
    c->setMargins(QMargins(4, 4, 4, 4));
    c->legend()->setVisible(legend);
    c->legend()->setFont(lesson::ChineseFont(12));
    c->legend()->setLabelColor(skin.colour("text"));
    c->setAnimationOptions(QChart::NoAnimation);
    return c;
}

void StyleAxis(QAbstractAxis* a, const SkinManager& skin, const QString& title) {
    a->setTitleText(title);
    a->setTitleFont(lesson::ChineseFont(12));
    a->setLabelsFont(lesson::ChineseFont(11));
    a->setTitleBrush(skin.colour("text"));
    a->setLabelsColor(skin.colour("text"));
    a->setGridLineColor(skin.colour("pageBorder").lighter(130));
}

// An x axis over positions 0..n-1 written only at every step-th position, so that labels
// never have to fit under one bar (90 days still read).
QCategoryAxis* SparseAxis(const QStringList& labels, int step, const SkinManager& skin,
                          const QString& title) {
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(-0.5, labels.size() - 0.5);
    for (int i = 0; i < labels.size(); i += step)
        x->append(labels[i], i);
    StyleAxis(x, skin, title);
    return x;
}

// The step between the ticks of a count axis up to `top`: 1, 2 or 5 times a power of ten,
// the smallest that needs at most five intervals with room above `top`.
int CountStep(int top) {
    for (int scale = 1;; scale *= 10)
        for (int m : {1, 2, 5})
            if (top / (m * scale) + 1 <= 5)
                return m * scale;
}

// A bar chart of counts, one bar per position; the y axis in whole numbers.
QChart* BarChart(const QString& title, QAbstractAxis* x, const QList<int>& counts, const SkinManager& skin,
                 const QString& yTitle, const QColor& colour) {
    QChart* c = NewChart(title, skin);
    auto* set = new QBarSet(yTitle);
    set->setColor(colour);
    set->setBorderColor(colour.darker(120));
    int top = 1;
    for (int n : counts) {
        *set << n;
        top = std::max(top, n);
    }
    auto* series = new QBarSeries;
    series->setBarWidth(0.8);
    series->append(set);
    c->addSeries(series);
    // Ticks on whole numbers: a "%d" label on a tick at 4.4 would say 4.
    const int step = CountStep(top);
    const int intervals = top / step + 1;
    auto* y = new QValueAxis;
    y->setRange(0, intervals * step);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTickCount(intervals + 1);
    StyleAxis(y, skin, yTitle);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return c;
}

// The view lets go of its chart without deleting it: every rebuild would keep the last
// four charts, their series and their glyphs for the rest of the run.
void ReplaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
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
    m_reviews = NewView("ReviewPerDayChart", this);
    m_due = NewView("ReviewDueChart", this);
    m_retention = NewView("ReviewRetentionChart", this);
    m_stability = NewView("ReviewStabilityChart", this);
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

    const int days = std::min<int>(m_days, int(s.reviewsPerDay.size()));
    const QList<int> recent = s.reviewsPerDay.mid(s.reviewsPerDay.size() - days);
    const QDate first = s.today.addDays(1 - days);
    ReplaceChart(m_reviews, BarChart(QStringLiteral("每天复习次数（近%1天）").arg(days),
                                     SparseAxis(DayLabels(first, days), days > 30 ? 15 : 5, m_skin,
                                                QStringLiteral("日期")),
                                     recent, m_skin, QStringLiteral("次数"), bar));

    ReplaceChart(m_due, BarChart(QStringLiteral("今后30天每天到期的卡片"),
                                 SparseAxis(DayLabels(s.today, int(s.duePerDay.size())), 5, m_skin,
                                            QStringLiteral("日期")),
                                 s.duePerDay, m_skin, QStringLiteral("张数"), second));

    QChart* r = NewChart(QStringLiteral("每周实际记住率与目标"), m_skin, true);
    auto* actual = new QLineSeries;
    actual->setName(QStringLiteral("实际记住率"));
    actual->setPen(QPen(bar, 2.5));
    actual->setPointsVisible(true);
    auto* target = new QLineSeries;
    target->setName(QStringLiteral("目标 %1%").arg(qRound(s.targetRetention * 100)));
    target->setPen(QPen(m_skin.colour("text"), 1.5, Qt::DashLine));
    QStringList weekLabels;
    for (int i = 0; i < s.weeks.size(); ++i) {
        weekLabels << s.weeks[i].start.toString(QStringLiteral("M/d"));
        if (s.weeks[i].answered > 0)
            actual->append(i, 100.0 * s.weeks[i].retention());
        target->append(i, 100.0 * s.targetRetention);
    }
    r->addSeries(actual);
    r->addSeries(target);
    QCategoryAxis* wx = SparseAxis(weekLabels, 2, m_skin, QStringLiteral("周（起始日）"));
    auto* wy = new QValueAxis;
    wy->setRange(50, 100);
    wy->setLabelFormat(QStringLiteral("%d%"));
    wy->setTickCount(6);
    StyleAxis(wy, m_skin, QStringLiteral("记住率"));
    r->addAxis(wx, Qt::AlignBottom);
    r->addAxis(wy, Qt::AlignLeft);
    for (QLineSeries* l : {actual, target}) {
        l->attachAxis(wx);
        l->attachAxis(wy);
    }
    ReplaceChart(m_retention, r);

    auto* sx = new QBarCategoryAxis;
    for (const QString& label : s.stabilityLabels)
        sx->append(label.toHtmlEscaped()); // the axis draws rich text: "<1" would start a tag
    StyleAxis(sx, m_skin, QStringLiteral("稳定性：记住率降到90%所需的天数"));
    sx->setLabelsFont(lesson::ChineseFont(10));
    ReplaceChart(m_stability, BarChart(QStringLiteral("记忆稳定性分布"), sx, s.stabilityCounts, m_skin,
                                       QStringLiteral("张数"), second));
}

void ReviewStatsPage::showSettings(const review::ReviewSettings& values) {
    m_filling = true;
    m_retentionBox->setValue(values.retentionPercent);
    m_maxIntervalBox->setValue(values.maximumInterval);
    m_newBox->setValue(values.newCardsPerDay);
    m_reviewsBox->setValue(values.reviewsPerDay);
    m_filling = false;
}

review::ReviewSettings ReviewStatsPage::settings() const {
    return {m_retentionBox->value(), m_maxIntervalBox->value(), m_newBox->value(), m_reviewsBox->value()};
}
