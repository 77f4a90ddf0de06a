#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr int kAnswerMs = 3000;
constexpr int kRetryMs = 1000;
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

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent) {
    m_key = QString::fromLatin1(
        QCryptographicHash::hash(realFolder(folder).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    m_dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (m_dir.isEmpty())
        m_dir = QDir::tempPath();
}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();
}

QString SingleInstance::lockPath() const {
    return m_dir + QStringLiteral("/vokabro-%1.lock").arg(m_key);
}

QString SingleInstance::socketPath() const {
    return m_dir + QStringLiteral("/vokabro-%1.socket").arg(m_key);
}

bool SingleInstance::acquire() {
    m_lock = std::make_unique<QLockFile>(lockPath());
    m_lock->setStaleLockTime(0); // held for the whole run: only a dead owner makes it stale
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            m_answer = askRunning();
            return false;
        }
        return true; // no lock possible here: run unguarded rather than not at all
    }
    // A socket file left by a killed owner is ours to replace: we hold the lock.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::serveOne);
    m_server->listen(socketPath());
    return true;
}

void SingleInstance::serveOne() {
    while (QLocalSocket* s = m_server->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, s, [this, s] {
            if (!s->canReadLine())
                return;
            if (s->readLine() != kShow) {
                s->disconnectFromServer();
                return;
            }
            emit activationRequested();
            const QString text = m_answerFn ? m_answerFn() : QString();
            s->write((QStringLiteral("shown ") + text).toUtf8().replace('\n', ' ') + '\n');
            s->flush();
            s->disconnectFromServer();
        });
    }
}

QString SingleInstance::askRunning() {
    // A program started at the same moment holds the lock a little before it listens:
    // the handover is tried again for a second before this start gives up.
    QLocalSocket s;
    QElapsedTimer tried;
    tried.start();
    for (;;) {
        s.connectToServer(socketPath());
        if (s.waitForConnected(kAnswerMs))
            break;
        s.abort();
        if (tried.elapsed() >= kRetryMs)
            return {};
        QThread::msleep(50);
    }
    s.write(kShow);
    s.flush();
    QByteArray line;
    while (!line.endsWith('\n') && s.waitForReadyRead(kAnswerMs))
        line += s.readAll();
    return QString::fromUtf8(line).trimmed();
}
