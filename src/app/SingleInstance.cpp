#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kAnswerMs = 3000;
constexpr int kRetryMs = 1000;
constexpr qsizetype kMaxRequest = 64; // "show\n" and nothing much longer
const QByteArray kShow = "show\n";

// The folder's real path, also before it exists (the first start makes it later):
// the nearest existing folder resolved, the rest appended.
QString realFolder(const QString& folder) {
    QFileInfo fi(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    QStringList rest;
    while (!fi.exists() && !fi.isRoot()) {
        rest.prepend(fi.fileName());
        fi.setFile(fi.absolutePath());
    }
    const QString base = fi.canonicalFilePath().isEmpty() ? fi.absoluteFilePath() : fi.canonicalFilePath();
    return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

bool socketAddress(const QString& path, sockaddr_un* addr) {
    const QByteArray native = QFile::encodeName(path);
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    if (native.size() >= qsizetype(sizeof addr->sun_path))
        return false;
    std::memcpy(addr->sun_path, native.constData(), size_t(native.size()));
    return true;
}

// The runtime folder may be the shared temporary one: a peer of another user is not ours.
bool sameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Waits until `fd` is ready for `events` or `ms` have passed.
bool waitFor(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    int r;
    do
        r = ::poll(&p, 1, ms);
    while (r < 0 && errno == EINTR);
    return r > 0;
}

} // namespace

struct SingleInstance::Peer {
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    QByteArray request;
};

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent) {
    m_key = QString::fromLatin1(
        QCryptographicHash::hash(realFolder(folder).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    m_dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (m_dir.isEmpty())
        m_dir = QDir::tempPath();
}

SingleInstance::~SingleInstance() {
    while (!m_peers.empty())
        dropPeer(m_peers.back().get());
    if (m_listenFd >= 0) {
        delete m_listenNotifier;
        ::close(m_listenFd);
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd); // the file stays: removing it could race a start that just opened it
}

QString SingleInstance::lockPath() const {
    return m_dir + QStringLiteral("/vokabro-%1.lock").arg(m_key);
}

QString SingleInstance::socketPath() const {
    return m_dir + QStringLiteral("/vokabro-%1.socket").arg(m_key);
}

bool SingleInstance::acquire() {
    // flock(): the kernel lets go of it when the program dies, however it dies, so a
    // killed program's lock never needs to be recognised as stale.
    const QByteArray path = QFile::encodeName(lockPath());
    // Not through a link: the folder may be the shared temporary one.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return true; // no lock possible here: run unguarded rather than not at all
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (!held)
            return true;
        m_answer = askRunning();
        return false;
    }
    m_lockFd = fd;
    listen();
    return true;
}

// Without a socket the program still runs; a later start then only says it is running.
void SingleInstance::listen() {
    sockaddr_un addr;
    const QByteArray path = QFile::encodeName(socketPath());
    if (!socketAddress(socketPath(), &addr))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    ::unlink(path.constData()); // a socket file left by a killed owner is ours: we hold the lock
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return;
    }
    ::chmod(path.constData(), S_IRUSR | S_IWUSR);
    m_listenFd = fd;
    m_listenNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptPeers);
}

void SingleInstance::acceptPeers() {
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return; // EAGAIN: all taken
        if (!sameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->fd = fd;
        peer->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        Peer* p = peer.get();
        connect(p->notifier, &QSocketNotifier::activated, this, [this, p] { readPeer(p); });
        m_peers.push_back(std::move(peer));
    }
}

void SingleInstance::readPeer(Peer* peer) {
    char buf[kMaxRequest];
    const ssize_t n = ::recv(peer->fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) { // gone before it asked
        dropPeer(peer);
        return;
    }
    peer->request.append(buf, qsizetype(n));
    if (!peer->request.contains('\n')) {
        if (peer->request.size() >= kMaxRequest)
            dropPeer(peer);
        return;
    }
    if (peer->request == kShow) {
        emit activationRequested();
        const QString text = m_answerFn ? m_answerFn() : QString();
        const QByteArray answer = (QStringLiteral("shown ") + text).toUtf8().replace('\n', ' ') + '\n';
        // A line this short fits the socket's buffer; a peer that does not read loses it.
        qsizetype sent = 0;
        while (sent < answer.size() && waitFor(peer->fd, POLLOUT, 100)) {
            const ssize_t w =
                ::send(peer->fd, answer.constData() + sent, size_t(answer.size() - sent), MSG_NOSIGNAL);
            if (w < 0 && errno != EAGAIN && errno != EINTR)
                break;
            if (w > 0)
                sent += w;
        }
    }
    dropPeer(peer);
}

void SingleInstance::dropPeer(Peer* peer) {
    for (auto it = m_peers.begin(); it != m_peers.end(); ++it)
        if (it->get() == peer) {
            delete peer->notifier;
            ::close(peer->fd);
            m_peers.erase(it);
            return;
        }
}

QString SingleInstance::askRunning() {
    sockaddr_un addr;
    if (!socketAddress(socketPath(), &addr))
        return {};
    // A program started at the same moment holds the lock a little before it listens:
    // the handover is tried again for a second before this start gives up.
    QElapsedTimer tried;
    tried.start();
    for (;;) {
        Fd s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (s.get() < 0)
            return {};
        const timeval limit{kAnswerMs / 1000, 0}; // a running program that is stuck must not hold this start
        ::setsockopt(s.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (::connect(s.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            if (!sameUser(s.get()) || ::send(s.get(), kShow.constData(), size_t(kShow.size()),
                                             MSG_NOSIGNAL) != ssize_t(kShow.size()))
                return {};
            QByteArray line;
            char buf[512];
            while (!line.endsWith('\n') && line.size() < 4096 && waitFor(s.get(), POLLIN, kAnswerMs)) {
                const ssize_t n = ::recv(s.get(), buf, sizeof buf, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                line.append(buf, qsizetype(n));
            }
            return QString::fromUtf8(line).trimmed();
        }
        if (tried.elapsed() >= kRetryMs)
            return {};
        QThread::msleep(50);
    }
}
