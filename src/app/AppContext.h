#pragma once
#include <QObject>

class AppPaths;
class Services;

// The run-wide values every window and module shares, and the services of the
// run. Owned by the entry; modules get a reference when they are created.
class AppContext : public QObject {
    Q_OBJECT
public:
    explicit AppContext(Services& services, QObject* parent = nullptr)
        : QObject(parent), m_services(services) {}

    Services& services() const { return m_services; }
    const AppPaths& paths() const;

    // Run-wide values (hint countdown, reading speed, module code, auto-play running).
    int hintCountdown = 0; // SystemSet/Hint_TS as read at start
    int readingSpeed = 0;  // tempo change in percent, -50..50
    int moduleCode = 0;    // code of the module opened last (a separate window's while it shows)

    bool autoPlayRunning() const { return m_autoPlay; }
    void setAutoPlayRunning(bool on) {
        if (m_autoPlay == on)
            return;
        m_autoPlay = on;
        emit autoPlayRunningChanged(on);
    }

signals:
    void autoPlayRunningChanged(bool running);

private:
    Services& m_services;
    bool m_autoPlay = false;
};
