#pragma once
#include <QObject>
#include <QStringList>

#include "app/SingleInstance.h"
#include "core/AppPaths.h"

class TerminationSignals;

// What the entry sets up around the shell so that it behaves as a desktop program:
// one running program per folder of learner's files (a later start shows the running
// window instead), the learner's folders made on the first installed start, and
// SIGTERM/SIGINT ending the run quietly: the open module is closed down as on exit
// (its unfinished run stored), no question asked, exit code 0.
class DesktopSession : public QObject {
    Q_OBJECT
public:
    DesktopSession(const QStringList& args, const QString& executableDir, QObject* parent = nullptr);
    ~DesktopSession() override;

    // False: the folder's program runs already and was asked to show its window;
    // the entry returns exitCode() (0 when it answered, 1 when it did not). Also
    // false, with exit code 2 and the reason on stderr, for a refused --home.
    bool begin();
    int exitCode() const { return m_exitCode; }
    const AppPaths& paths() const { return m_paths; }

private:
    QString m_argumentError; // a refused --home
    AppPaths m_paths;
    SingleInstance m_instance;
    TerminationSignals* m_signals = nullptr;
    int m_exitCode = 0;
};

// Raises the window the learner works in (a modal dialog, the main window, or the
// window shown instead of it); returns its title, empty when none is shown.
QString ShowRunningWindow();
// The run's end on SIGTERM/SIGINT (see DesktopSession).
void EndRunOnSignal(int signalNumber);
