/*
 * A signal handler receives no object pointer, so the pipe and the saved handlers are file-wide.
 * The constructor opens the pipe before installing the handler, and the destructor restores the
 * old handlers before closing it, so the handler has an open end to write to.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int s_pipe[2] = {-1, -1};
struct sigaction s_oldTerm, s_oldInt;

void onSignal(int sig) {
    // write() may change errno while the interrupted code is about to read it.
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[1], &b, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // An open pipe means another object is active; this one then stays uninstalled and its
    // destructor does nothing. Non-blocking ends keep a full pipe from stalling the handler and
    // let the read loop stop when empty.
    if (s_pipe[0] >= 0 || ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction sa {};
    sa.sa_handler = &onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, &s_oldTerm);
    ::sigaction(SIGINT, &sa, &s_oldInt);
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    m_installed = true;
}

TerminationSignals::~TerminationSignals() {
    if (!m_installed)
        return;
    ::sigaction(SIGTERM, &s_oldTerm, nullptr);
    ::sigaction(SIGINT, &s_oldInt, nullptr);
    delete m_notifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void TerminationSignals::readPipe() {
    unsigned char b = 0;
    int last = 0;
    // Signals that arrived together are merged, and the last number is reported.
    while (::read(s_pipe[0], &b, 1) == 1)
        last = b;
    if (last == 0)
        return;
    // The next SIGTERM or SIGINT acts at once, as without us.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTERM, &dfl, nullptr);
    ::sigaction(SIGINT, &dfl, nullptr);
    emit received(last);
}
