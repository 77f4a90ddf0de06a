/*
 * Runs a four-option drill on two lists of row numbers held as text: the full list supplies the
 * wrong options, the remaining list is the queue of questions. start() or restore() fills both,
 * draw() builds a question for the front of the queue without changing it, and answer() moves the
 * queue on. answer() compares slots only, so it must get the question drawn for the current front.
 */
#include "words/logic/ListenChoose.h"

#include "core/AtomicFile.h"

#include <QFile>

namespace words {

int ChoiceQuestion::optionCount() const {
    int n = 0;
    for (int r : slotRows)
        if (r > 0)
            ++n;
    return n;
}

void ListenChoose::start(const QStringList& order) {
    m_full = order;
    m_remaining = order;
    m_right = m_wrong = 0;
}

// The total then counts just the words that were left, and done() starts again at 0.
void ListenChoose::restore(const QStringList& remaining) {
    start(remaining);
}

void ListenChoose::clear() {
    m_full.clear();
    m_remaining.clear();
    m_right = m_wrong = 0;
}

int ListenChoose::currentRow() const {
    return m_remaining.isEmpty() ? 0 : m_remaining.first().toInt();
}

ChoiceQuestion ListenChoose::draw(std::mt19937& rng) const {
    ChoiceQuestion q;
    q.row = currentRow();
    if (q.row <= 0)
        return q;
    QVector<int> candidates;
    for (const QString& s : m_full) {
        const int r = s.toInt();
        if (r > 0 && r != q.row && !candidates.contains(r))
            candidates.append(r);
    }
    QVector<int> distractors;
    // takeAt() removes what it picks, so no distractor comes twice. A lesson of two words ends the
    // loop after one.
    while (distractors.size() < 3 && !candidates.isEmpty()) {
        std::uniform_int_distribution<int> pick(0, int(candidates.size()) - 1);
        distractors.append(candidates.takeAt(pick(rng)));
    }
    const int used = 1 + int(distractors.size());
    std::uniform_int_distribution<int> slot(0, used - 1);
    q.rightSlot = slot(rng);
    int d = 0;
    // Used slots are filled from 0 without a gap: used = 3 and rightSlot = 1 give {first
    // distractor, row, second distractor, -1}.
    for (int s = 0; s < used; ++s)
        q.slotRows[s] = (s == q.rightSlot) ? q.row : distractors.at(d++);
    return q;
}

bool ListenChoose::answer(const ChoiceQuestion& q, int slot) {
    if (m_remaining.isEmpty())
        return false;
    const bool right = slot == q.rightSlot;
    if (right) {
        ++m_right;
        m_remaining.removeFirst();
    } else {
        ++m_wrong;
        // The queue 4, 7, 9 becomes 7, 9, 4; a single entry stays in front and is asked again.
        m_remaining.append(m_remaining.takeFirst());
    }
    return right;
}

bool ListenChoose::writeList(const QString& path, const QStringList& list, QString* error) {
    QByteArray bytes;
    for (const QString& e : list)
        bytes += e.toLatin1() + '\n';
    return WriteFileAtomically(path, bytes, error);
}

bool ListenChoose::readListStrictly(const QString& path, QStringList* out) {
    out->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Refuses a sign, which toInt() would accept; zero and overflow are caught below.
        for (const char c : line)
            if (c < '0' || c > '9')
                return false;
        bool ok = false;
        const int v = line.toInt(&ok);
        if (!ok || v <= 0)
            return false;
        out->append(QString::number(v));
    }
    return true;
}

QStringList ListenChoose::readList(const QString& path) {
    QStringList out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!f.atEnd()) {
        const QString line = QString::fromLatin1(f.readLine()).trimmed();
        bool ok = false;
        const int v = line.toInt(&ok);
        if (ok && v > 0)
            out.append(QString::number(v));
    }
    return out;
}

} // namespace words
