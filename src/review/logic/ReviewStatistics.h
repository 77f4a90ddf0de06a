#pragma once
#include <QDateTime>
#include <QList>
#include <QStringList>

#include "review/logic/ReviewStore.h"

namespace review {

// What the statistics page shows, computed from the store (no widgets).
struct ReviewStats {
    QDate today;
    QList<int> reviewsPerDay; // answers per day, oldest first; the last is today
    QList<int> duePerDay;     // cards due per day from today on (today includes overdue ones)
    struct Week {
        QDate start;      // Monday
        int answered = 0; // answers on long-term cards
        int recalled = 0; // of them not "again"
        double retention() const { return answered ? double(recalled) / answered : 0; }
    };
    QList<Week> weeks; // oldest first; the last is this week
    QStringList stabilityLabels;
    QList<int> stabilityCounts; // cards past their first answer, by stability range
    double targetRetention = 0.9;
    // Today: long-term and step cards due now, answers given, new cards begun, lapses.
    int dueNow = 0, doneToday = 0, newToday = 0, lapsesToday = 0;
    int cards = 0;
};

ReviewStats ComputeStats(ReviewStore& store, const QDateTime& now, double targetRetention,
                         int historyDays = 90, int aheadDays = 30, int weeks = 12);

// The whole log as CSV (UTF-8 with a byte-order mark, one row per answer, comma-separated,
// the header row first). False with *error for the learner when the file cannot be written.
bool ExportLogCsv(ReviewStore& store, const QString& path, QString* error = nullptr);
// The header row's column names.
QStringList CsvColumns();

} // namespace review
