#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT as a Qt signal on the thread that made the object. The handler
// only writes the signal's number to a pipe (the one thing a handler may safely do);
// a QSocketNotifier reads it in the event loop. After the first signal the default
// action is back, so a second one ends a run whose close-down hangs.
// One object at a time; the previous handlers return when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool installed() const { return m_installed; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
};
