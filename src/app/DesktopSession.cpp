#include "app/DesktopSession.h"

#include "app/MainWindow.h"
#include "app/TerminationSignals.h"
#include "app/UserFolders.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

MainWindow* findMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w))
            return m;
    return nullptr;
}

void say(const QString& text) {
    std::fprintf(stderr, "vokabro: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Everything the run keeps is on disk once its close-down has run (settings are
// written at once, the databases commit every write).
[[noreturn]] void endNow() {
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace

DesktopSession::DesktopSession(const QStringList& args, const QString& executableDir, QObject* parent)
    : QObject(parent), m_paths(AppPaths::fromArguments(args, executableDir, &m_argumentError)),
      m_instance(m_paths.userDir()) {}

DesktopSession::~DesktopSession() = default;

bool DesktopSession::begin() {
    if (!m_argumentError.isEmpty()) {
        say(m_argumentError);
        m_exitCode = 2;
        return false;
    }
    if (!m_instance.acquire()) {
        const QString answer = m_instance.peerAnswer();
        if (answer.startsWith(QLatin1String("shown"))) {
            say(QStringLiteral("『Vokabro』已在运行（%1），已切换到它的窗口：%2")
                    .arg(m_paths.userDir(), answer.mid(6)));
            m_exitCode = 0;
        } else {
            say(QStringLiteral("『Vokabro』已在运行（%1）。").arg(m_paths.userDir()));
            QMessageBox box(QMessageBox::Information, QStringLiteral("提示"),
                            QStringLiteral("『Vokabro』已在运行，请切换到它的窗口。"), QMessageBox::Ok);
            box.exec();
            m_exitCode = 1;
        }
        return false;
    }
    QString why;
    if (!PrepareUserFolders(m_paths, &why))
        say(why);
    m_signals = new TerminationSignals(this);
    connect(m_signals, &TerminationSignals::received, this, &EndRunOnSignal);
    m_instance.setAnswer(&ShowRunningWindow); // a later start: show the window, tell it which one
    return true;
}

QString ShowRunningWindow() {
    MainWindow* m = findMainWindow();
    if (m && m->isVisible() && m->isMinimized()) // also when a dialog of it is what comes forward
        m->setWindowState(m->windowState() & ~Qt::WindowMinimized);
    QWidget* w = QApplication::activeModalWidget();
    if (!w && m && m->isVisible())
        w = m;
    if (!w)
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && !(t->windowFlags() & Qt::Popup) && !(t->windowFlags() & Qt::ToolTip)) {
                w = t;
                break;
            }
    if (!w)
        return {};
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
    return w->windowTitle();
}

void EndRunOnSignal(int signalNumber) {
    say(QStringLiteral("signal %1: closing down").arg(signalNumber));
    MainWindow* w = findMainWindow();
    if (!w)
        endNow(); // still starting: nothing is open that would keep anything
    w->closeWithoutQuestion();
    // A dialog or menu has its own loop running: the code that waits on it must not go
    // on with the module that was just closed down.
    if (QThread::currentThread()->loopLevel() > 1)
        endNow();
}
