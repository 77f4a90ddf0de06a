/*
 * Judges typed sentences against the current row of a run and decides what becomes of that row.
 * enter() only notes the step in m_pending and tick() carries it out, so the judged sentence stays
 * current during the wait.
 */
#include "sentences/logic/TypingPractice.h"

#include <QtGlobal>

#include "lesson/AnswerCheck.h"

namespace sentences {

void TypingPractice::begin(int n) {
    m_total = qMax(0, n);
    m_pending = Pending::None;
    m_lastRight = false;
}

TypingPractice::Judgement TypingPractice::enter(const QString& input) {
    Judgement j;
    if (lesson::AnswerIsBlank(input) || m_run.count() == 0)
        return j;
    m_lastRight = lesson::AnswerIsRight(input, m_run.currentSentence());
    j.verdict = m_lastRight ? Verdict::Right : Verdict::Wrong;
    j.prompt = m_lastRight ? QStringLiteral("ok.wav") : QStringLiteral("no.wav");
    // The last row ends the run whether the answer was right or wrong. It is not removed, so
    // done() stays one short of the total.
    if (m_run.count() < 2) {
        j.finished = true;
        m_pending = Pending::None;
        return j;
    }
    m_pending = m_lastRight ? Pending::Remove : Pending::MoveToEnd;
    j.waitMs = m_lastRight ? RightWaitMs : WrongWaitMs;
    return j;
}

bool TypingPractice::tick() {
    const Pending p = m_pending;
    // Cleared before acting, so a second tick() without a new enter() moves nothing.
    m_pending = Pending::None;
    if (p == Pending::None || m_run.count() == 0)
        return false;
    if (p == Pending::Remove)
        m_run.removeCurrent();
    else
        m_run.moveCurrentToEnd();
    return true;
}

int TypingPractice::done() const {
    return qMax(0, m_total - m_run.count());
}

QString TypingPractice::doneText(bool all) const {
    return QStringLiteral("完成:") + QString::number(all ? m_total : done());
}

QString TypingPractice::totalText() const {
    return QStringLiteral("总共:") + QString::number(m_total);
}

} // namespace sentences
