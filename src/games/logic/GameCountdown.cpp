/*
 * Counts a board's time down in seconds: reset prepares it, the first boardClicked starts the
 * timer, and tick does the counting.
 */
#include "games/logic/GameCountdown.h"

#include <QTimer>

namespace games {

GameCountdown::GameCountdown(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    m_timer->setObjectName(QStringLiteral("Timer4"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &GameCountdown::tick);
}

void GameCountdown::reset(int gameTime) {
    m_timer->stop();
    m_gameTime = qMax(1, gameTime);
    m_remaining = m_gameTime;
    m_started = false;
    emit remainingChanged(m_remaining);
}

void GameCountdown::stop() {
    m_timer->stop();
}

bool GameCountdown::running() const {
    return m_timer->isActive();
}

void GameCountdown::boardClicked() {
    // stop() leaves m_started set, so later clicks do not restart the timer; only reset allows
    // that.
    if (m_started)
        return;
    m_started = true;
    m_timer->start();
}

void GameCountdown::tick() {
    if (m_active && !m_active()) {
        m_timer->stop();
        return;
    }
    if (m_unlimited)
        return;
    // Zero is shown for a full second: from 60, the 60th tick reaches 0 and the 61st expires.
    if (m_remaining > 0) {
        --m_remaining;
        emit remainingChanged(m_remaining);
        return;
    }
    m_timer->stop();
    emit expired();
}

} // namespace games
