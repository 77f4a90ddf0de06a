#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

// One running program per folder of learner's files. The first start takes a lock
// file and listens on a local socket, both in the user's runtime folder and named
// from a hash of the folder. A later start on the same folder finds the lock taken,
// asks the running program over the socket to show its window, and ends. The lock
// goes with its program, however that ends.
//
// The socket is a plain Unix stream socket (what QLocalServer speaks on Linux), so
// the start maps no network library. Either side talks only to a peer of the same user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True: this process is the one for the folder (also when no lock can be made at
    // all, so a read-only runtime folder never stops the program). False: another
    // process holds it; it has been asked to show its window (see peerAnswer()).
    bool acquire();

    // After a refused acquire: the running program's answer ("" when it did not answer).
    QString peerAnswer() const { return m_answer; }
    QString lockPath() const;
    QString socketPath() const;

    // Run when a later start asks to be shown the window; its result is the answer
    // (the title of the window shown).
    void setAnswer(std::function<QString()> answer) { m_answerFn = std::move(answer); }

signals:
    // A later start asked to see this program's window.
    void activationRequested();

private:
    struct Peer;
    void listen();
    void acceptPeers();
    void readPeer(Peer* peer);
    void dropPeer(Peer* peer);
    QString askRunning();

    QString m_key;
    QString m_dir;
    int m_lockFd = -1;
    int m_listenFd = -1;
    QSocketNotifier* m_listenNotifier = nullptr;
    std::vector<std::unique_ptr<Peer>> m_peers;
    QString m_answer;
    std::function<QString()> m_answerFn;
};
