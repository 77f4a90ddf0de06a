#pragma once
#include "translate/logic/HttpTransport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QTimer;

namespace translate {

class NetLibrary;

// One translation request at a time, sent without blocking: the answer, or a
// clear reason in Chinese, arrives by `finished`. A request ends at the latest
// when its time is up (10 s by default, a slow trickle included); an answer
// larger than the cap, an HTTP error, a redirect to another host and an answer
// that is not XML all end it with a message. Destroying the client mid-request
// drops the request without a signal. The HTTP part comes from the network module,
// opened at the first request; without it each request ends as a network error.
// Made and used on the UI thread.
class TranslateClient : public QObject, private HttpListener {
    Q_OBJECT
public:
    enum class Outcome { Ok, Cancelled, TimedOut, HttpError, NotXml, Redirected, TooLarge, NetworkError };
    struct Result {
        Outcome outcome = Outcome::Ok;
        QString text;    // the translation (Ok)
        QString message; // for the learner (not Ok)
        int httpStatus = 0;
    };

    static constexpr int DefaultTimeoutMs = 10000;
    static constexpr qint64 MaxAnswerBytes = 1024 * 1024;

    explicit TranslateClient(QObject* parent = nullptr);
    // Through `net` (which outlives the client) instead of the run's module.
    explicit TranslateClient(const NetLibrary& net, QObject* parent = nullptr);
    ~TranslateClient() override;

    // Ends a request still running (as cancelled) and sends this one.
    void translate(const QUrl& url);
    // Ends the running request with Outcome::Cancelled; nothing when idle.
    void cancel();
    bool busy() const { return m_reply != nullptr; }

    // Tries `url` (any answer from the server counts as reachable); `checked` follows.
    void checkConnection(const QUrl& url);

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }

signals:
    void busyChanged(bool busy);
    void finished(const translate::TranslateClient::Result& result);
    void checked(bool reachable);

private:
    void replyReadyRead(HttpReply* reply) override;
    void replyRedirected(HttpReply* reply, const QUrl& target) override;
    void replyFinished(HttpReply* reply) override;
    void onTimeout();
    void end(const Result& result);
    HttpTransport& transport();

    const NetLibrary* m_net;
    std::unique_ptr<HttpTransport> m_transport; // made at the first request
    QTimer* m_timer;                            // RequestTimer
    std::unique_ptr<HttpReply> m_reply;
    std::unique_ptr<HttpReply> m_check;
    QUrl m_url;
    QByteArray m_answer;
    int m_timeoutMs = DefaultTimeoutMs;
};

} // namespace translate
