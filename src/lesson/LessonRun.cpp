/*
 * Steps through the rows of a working table and takes rows out or puts them back as answers come
 * in. build(), clear() and adopt() set m_total; after that only the table changes, and done()
 * follows from the difference. The word and sentence runs read the same table as typed rows.
 */
#include "lesson/LessonRun.h"

#include "store/LessonFill.h"

LessonRun::LessonRun(Database& memory, WorkTableKind kind, const QString& table)
    : m_kind(kind),
      m_table(std::make_unique<WorkTable>(memory, table.isEmpty() ? WorkTableName(kind) : table)) {}

LessonRun::~LessonRun() = default;

int LessonRun::build(Database& book, const QString& lesson, Order order, const CipherSet& ciphers,
                     QString* error, std::mt19937* rng) {
    m_total = FillLesson(book, *m_table, m_kind, lesson, order == Order::Random, ciphers, error, rng);
    m_table->first();
    return m_total;
}

void LessonRun::clear() {
    m_table->create(m_kind);
    m_total = 0;
}

void LessonRun::adopt() {
    // Counts just the rows still there, so done() starts at 0 again for a stored run that was
    // partly learnt.
    m_total = m_table->count();
    m_table->first();
}

void LessonRun::close() {
    m_table->close();
}

bool LessonRun::next() {
    if (m_table->isEmpty() || m_table->isLast())
        return false;
    m_table->next();
    return true;
}

bool LessonRun::prior() {
    if (m_table->isEmpty() || m_table->isFirst())
        return false;
    m_table->prior();
    return true;
}

bool LessonRun::advance(bool loop) {
    if (m_table->isEmpty())
        return false;
    if (!m_table->isLast()) {
        m_table->next();
        return true;
    }
    if (!loop)
        return false;
    m_table->first();
    return true;
}

void LessonRun::right() {
    // m_total stays: after three right answers in a run of 20 rows, left() is 17 and done() is 3.
    m_table->deleteCurrent();
    m_table->first();
}

void LessonRun::wrong() {
    // The row count does not change, so done() stands still; a row that is alone in the run comes
    // straight back.
    m_table->moveCurrentToEnd();
    m_table->first();
}

WordRow WordRun::current() const {
    return WordRow::from(table().currentRow());
}

WordRow WordRun::at(int recNo) const {
    return WordRow::from(table().row(recNo));
}

QStringList WordRun::words() const {
    QStringList out;
    for (const QVariantMap& r : table().allRows({column::DanCi})) {
        const QVariant w = r.value(column::DanCi);
        if (!w.isNull()) // a row without a word has no neighbour to show
            out << w.toString();
    }
    return out;
}

bool WordRun::markReadAlong() {
    // An empty run returns false before anything is written.
    return !isEmpty() && table().setValue(column::GDFlag, QStringLiteral("1"));
}

SentenceRow SentenceRun::current() const {
    return SentenceRow::from(table().currentRow());
}

SentenceRow SentenceRun::at(int recNo) const {
    return SentenceRow::from(table().row(recNo));
}
