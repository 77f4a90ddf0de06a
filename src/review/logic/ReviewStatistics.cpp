#include "review/logic/ReviewStatistics.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>

namespace review {

namespace {

// Upper ends (days) of the stability ranges; the last range is open.
constexpr double kStabilityEdges[] = {1, 3, 7, 14, 30, 90, 180, 365};
const char* const kStabilityLabels[] = {"＜1", "＜3", "＜7", "＜14", "＜30", "＜90", "＜180", "＜365", "≥365"};

QString Quoted(const QString& field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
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

ReviewStats ComputeStats(ReviewStore& store, const QDateTime& now, double targetRetention, int historyDays,
                         int aheadDays, int weekCount) {
    ReviewStats st;
    st.targetRetention = targetRetention;
    const QDate today = now.toLocalTime().date();
    st.today = today;
    const QDate firstDay = today.addDays(1 - historyDays);
    const QDate thisMonday = today.addDays(1 - today.dayOfWeek());
    const QDate firstMonday = thisMonday.addDays(-7 * (weekCount - 1));
    const QDate from = std::min(firstDay, firstMonday);

    st.reviewsPerDay = QList<int>(historyDays, 0);
    st.weeks = QList<ReviewStats::Week>(weekCount);
    for (int w = 0; w < weekCount; ++w)
        st.weeks[w].start = firstMonday.addDays(7 * w);
    const QDateTime dayStart(today, QTime(0, 0));
    for (const LogEntry& e : store.log(QDateTime(from, QTime(0, 0)), now.addSecs(1))) {
        const QDate d = e.time.toLocalTime().date();
        const qint64 day = firstDay.daysTo(d);
        if (day >= 0 && day < historyDays)
            ++st.reviewsPerDay[day];
        const qint64 week = firstMonday.daysTo(d) / 7;
        if (firstMonday.daysTo(d) >= 0 && week < weekCount && e.stateBefore == CardState::Review) {
            ++st.weeks[week].answered;
            if (e.grade != Grade::Again)
                ++st.weeks[week].recalled;
        }
        if (e.time >= dayStart) {
            ++st.doneToday;
            if (e.stateBefore == CardState::New)
                ++st.newToday;
            if (e.stateBefore == CardState::Review && e.grade == Grade::Again)
                ++st.lapsesToday;
        }
    }

    st.duePerDay = QList<int>(aheadDays, 0);
    for (const char* l : kStabilityLabels)
        st.stabilityLabels << QString::fromUtf8(l);
    st.stabilityCounts = QList<int>(st.stabilityLabels.size(), 0);
    for (const StoredCard& c : store.allCards()) {
        ++st.cards;
        if (c.memory.state == CardState::New)
            continue;
        if (c.memory.due <= now)
            ++st.dueNow;
        const qint64 day = std::max<qint64>(0, today.daysTo(c.memory.due.toLocalTime().date()));
        if (day < aheadDays)
            ++st.duePerDay[day];
        int bucket = 0;
        while (bucket < int(std::size(kStabilityEdges)) && c.memory.stability >= kStabilityEdges[bucket])
            ++bucket;
        ++st.stabilityCounts[bucket];
    }
    return st;
}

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
    QByteArray out("\xEF\xBB\xBF");
    out += CsvColumns().join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (const LogEntry& e : store.log()) {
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
