#pragma once
#include <QObject>
#include <functional>

class QTimer;

namespace games {

// The countdown of a board: the game time in seconds, started by the first click
// on a board, one second per tick of its timer "Timer4" (tests fire it by hand).
// "不限时间" holds the time; the end of the time stops the timer and says expired().
class GameCountdown : public QObject {
    Q_OBJECT
public:
    explicit GameCountdown(QObject* parent = nullptr);

    QTimer* timer() const { return m_timer; }
    // Ticks only while this holds (the game is the module shown); otherwise the timer stops.
    void setActiveCheck(std::function<bool()> active) { m_active = std::move(active); }

    // A new board: stopped, the whole time left, not started.
    void reset(int gameTime);
    void stop();
    // A click on the board: the first one starts the countdown.
    void boardClicked();
    void setUnlimited(bool on) { m_unlimited = on; }

    int gameTime() const { return m_gameTime; }
    int remaining() const { return m_remaining; }
    bool started() const { return m_started; }
    bool running() const;
    bool unlimited() const { return m_unlimited; }

    void tick();

signals:
    void remainingChanged(int seconds);
    void expired();

private:
    QTimer* m_timer;
    std::function<bool()> m_active;
    int m_gameTime = 60;
    int m_remaining = 60;
    bool m_started = false;
    bool m_unlimited = false;
};

} // namespace games
