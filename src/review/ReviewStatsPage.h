#pragma once
#include <QWidget>

#include "review/logic/ReviewStatistics.h"
#include "review/logic/TodayQueue.h"

class QLabel;
class QSpinBox;
class QToolButton;
class SkinManager;

// The statistics of the daily review in four charts (answers per day over 30 or 90 days,
// cards due per day ahead, true retention per week against the target, the spread of
// stability) and today's counts, in the skin's colours.
class ReviewStatsPage : public QWidget {
    Q_OBJECT
public:
    ReviewStatsPage(SkinManager& skin, QWidget* parent = nullptr);
    void showStats(const review::ReviewStats& stats);
    // The settings row: target retention, maximum interval, the day's limits.
    void showSettings(const review::ReviewSettings& values);
    review::ReviewSettings settings() const;

signals:
    // The learner changed one of the settings.
    void settingsEdited();

public:
    int historyDays() const { return m_days; }

private:
    void rebuild();

    SkinManager& m_skin;
    review::ReviewStats m_stats;
    int m_days = 30;
    QLabel* m_todayLabel = nullptr;
    QToolButton* m_range30 = nullptr;
    QToolButton* m_range90 = nullptr;
    QWidget* m_reviews = nullptr; // a chart view of the charts library
    QWidget* m_due = nullptr;
    QWidget* m_retention = nullptr;
    QWidget* m_stability = nullptr;
    QSpinBox* m_retentionBox = nullptr;
    QSpinBox* m_maxIntervalBox = nullptr;
    QSpinBox* m_newBox = nullptr;
    QSpinBox* m_reviewsBox = nullptr;
    bool m_filling = false;
};
