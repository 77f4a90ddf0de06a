/*
 * Reduces the stored answers and cards to the numbers behind the charts, and writes the answer log
 * as CSV. ComputeStats() makes two passes: the answers fill the daily, weekly and today's counts,
 * then the cards' present memories fill the due days and stability ranges. Both passes find a day
 * by its index in a list of local midnights. ExportLogCsv() joins each log entry to its card and
 * writes in blocks to a file that takes the target's place only on commit.
 */
#include "review/logic/ReviewStatistics.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <algorithm>

namespace review {

namespace {

// Upper ends (days) of the stability ranges; the last range is open.
constexpr double kStabilityEdges[] = {1, 3, 7, 14, 30, 90, 180, 365};
// One label more than there are edges, since the bucket number found in ComputeStats() follows
// this order; a new edge needs its label at the same place.
const char* const kStabilityLabels[] = {"<1", "<3", "<7", "<14", "<30", "<90", "<180", "<365", "≥365"};

QString Quoted(const QString& field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    // Inner quotes are doubled and the field is wrapped, so that a, "b" becomes "a, ""b""".
    QString q = field;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

const char* StateName(CardState s) {
    switch (s) {
    case CardState::New:
        return "new";
    case CardState::Learning:
        return "learning";
    case CardState::Review:
        return "review";
    case CardState::Relearning:
        return "relearning";
    }
    return "new";
}

} // namespace

namespace {
// Local midnights from first on, count + 1 of them, in ms: a row's day by binary search
// stays right across clock changes.
std::vector<qint64> Midnights(const QDate& first, int count) {
    std::vector<qint64> out;
    out.reserve(size_t(count) + 1);
    for (int i = 0; i <= count; ++i)
        out.push_back(QDateTime(first.addDays(i), QTime(0, 0)).toMSecsSinceEpoch());
    return out;
}
// Index of the day holding t, -1 before the first, count at or after the last.
int DayOf(const std::vector<qint64>& midnights, qint64 t) {
    // A time exactly at midnight belongs to the day it opens, as upper_bound looks for the first
    // midnight after t.
    return int(std::upper_bound(midnights.begin(), midnights.end(), t) - midnights.begin()) - 1;
}
} // namespace

ReviewStats ComputeStats(ReviewStore& store, const QDateTime& now, double targetRetention, int historyDays,
                         int aheadDays, int weekCount) {
    ReviewStats st;
    st.targetRetention = targetRetention;
    const QDate today = now.toLocalTime().date();
    st.today = today;
    const QDate firstDay = today.addDays(1 - historyDays);
    const QDate thisMonday = today.addDays(1 - today.dayOfWeek());
    const QDate firstMonday = thisMonday.addDays(-7 * (weekCount - 1));
    // One query and one list of midnights serve both ranges. On a Wednesday with 30 days and 12
    // weeks the first Monday is 79 days back, so span is 80, historyOffset 50 and weekOffset 0;
    // today is then index 79, bar 29 and week 11.
    const QDate from = std::min(firstDay, firstMonday);
    const int span = int(from.daysTo(today)) + 1;
    const std::vector<qint64> past = Midnights(from, span);
    const int historyOffset = int(from.daysTo(firstDay));
    const int weekOffset = int(from.daysTo(firstMonday));

    st.reviewsPerDay = QList<int>(historyDays, 0);
    st.weeks = QList<ReviewStats::Week>(weekCount);
    for (int w = 0; w < weekCount; ++w)
        st.weeks[w].start = firstMonday.addDays(7 * w);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const int review = int(CardState::Review);
    for (const ReviewStore::AnswerRow& a : store.answersSince(QDateTime(from, QTime(0, 0)))) {
        // Answers stamped later than now can exist after the clock was set back; those of this
        // evening would otherwise count for today.
        if (a.time > nowMs)
            continue;
        const int d = DayOf(past, a.time);
        if (d < 0 || d >= span)
            continue;
        if (d >= historyOffset)
            ++st.reviewsPerDay[d - historyOffset];
        // Retention looks at cards that were in long-term review, so same-day steps do not move
        // it. Hard, Good and Easy count as recalled.
        if (d >= weekOffset && a.stateBefore == review) {
            ReviewStats::Week& w = st.weeks[(d - weekOffset) / 7];
            ++w.answered;
            if (a.grade != int(Grade::Again))
                ++w.recalled;
        }
        if (d == span - 1) {
            ++st.doneToday;
            if (a.stateBefore == int(CardState::New))
                ++st.newToday;
            if (a.stateBefore == review && a.grade == int(Grade::Again))
                ++st.lapsesToday;
        }
    }

    st.duePerDay = QList<int>(aheadDays, 0);
    for (const char* l : kStabilityLabels)
        st.stabilityLabels << QString::fromUtf8(l);
    st.stabilityCounts = QList<int>(st.stabilityLabels.size(), 0);
    const std::vector<qint64> ahead = Midnights(today, aheadDays);
    for (const ReviewStore::MemoryRow& m : store.memories()) {
        ++st.cards;
        // New cards add to the total but are kept out of the due and stability counts.
        if (m.state == int(CardState::New))
            continue;
        if (m.due <= nowMs)
            ++st.dueNow;
        // Overdue cards give -1 and join today; a due time at or past the last midnight gives
        // aheadDays and is left out. Today's bar also holds cards due later today, which dueNow
        // does not.
        const int day = std::max(0, DayOf(ahead, m.due));
        if (day < aheadDays)
            ++st.duePerDay[day];
        int bucket = 0;
        // A stability equal to an edge goes to the next range: 7 passes the edges 1, 3 and 7 and
        // lands in "<14", while 400 passes them all and lands in the open last range.
        while (bucket < int(std::size(kStabilityEdges)) && m.stability >= kStabilityEdges[bucket])
            ++bucket;
        ++st.stabilityCounts[bucket];
    }
    return st;
}

// The order must match the row built in ExportLogCsv(), which has no other link to these names.
QStringList CsvColumns() {
    return {QStringLiteral("review_time"),
            QStringLiteral("book"),
            QStringLiteral("word"),
            QStringLiteral("meaning"),
            QStringLiteral("direction"),
            QStringLiteral("grade"),
            QStringLiteral("elapsed_days"),
            QStringLiteral("state_before"),
            QStringLiteral("state_after"),
            QStringLiteral("stability_before"),
            QStringLiteral("stability_after"),
            QStringLiteral("difficulty_before"),
            QStringLiteral("difficulty_after"),
            QStringLiteral("scheduled_days"),
            QStringLiteral("module")};
}

bool ExportLogCsv(ReviewStore& store, const QString& path, QString* error) {
    QSaveFile f(path);
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1（%2）").arg(QDir::toNativeSeparators(path), why);
        f.cancelWriting();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return fail(f.errorString());
    QHash<qint64, StoredCard> cards;
    for (const StoredCard& c : store.allCards())
        cards.insert(c.id, c);
    // The UTF-8 byte order mark helps spreadsheet programs recognise the encoding of the Chinese
    // and German text.
    QByteArray out("\xEF\xBB\xBF");
    out += CsvColumns().join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (const LogEntry& e : store.log()) {
        // An entry whose card is not found still gets its row, with the word columns taken from a
        // default card.
        const StoredCard c = cards.value(e.card);
        QStringList row{e.time.toLocalTime().toString(Qt::ISODate),
                        c.word.book,
                        c.word.word,
                        c.word.meaning,
                        c.word.direction == lesson::ReviewDirection::GermanToMeaning
                            ? QStringLiteral("de-zh")
                            : QStringLiteral("zh-de"),
                        QString::number(int(e.grade)),
                        QString::number(e.elapsedDays),
                        QString::fromLatin1(StateName(e.stateBefore)),
                        QString::fromLatin1(StateName(e.stateAfter)),
                        QString::number(e.stabilityBefore, 'f', 4),
                        QString::number(e.stabilityAfter, 'f', 4),
                        QString::number(e.difficultyBefore, 'f', 4),
                        QString::number(e.difficultyAfter, 'f', 4),
                        QString::number(e.scheduledDays),
                        e.module};
        for (QString& field : row)
            field = Quoted(field);
        out += row.join(QLatin1Char(',')).toUtf8() + "\r\n";
        // Written out past 1 MiB so that a long log does not pile up in memory; the remainder
        // follows after the loop.
        if (out.size() > (1 << 20)) {
            if (f.write(out) != out.size())
                return fail(f.errorString());
            out.clear();
        }
    }
    if (f.write(out) != out.size())
        return fail(f.errorString());
    if (!f.commit())
        return fail(f.errorString());
    return true;
}

} // namespace review
