/*
 * Runs one translation request at a time, plus an independent connection check, on a transport
 * made at first use. Reply callbacks gather the answer in m_answer, and the timer limits the whole
 * request. Success, failure and cancelling all go through end(), which clears the request and then
 * sends the signals. Since end() destroys the reply, a callback must not touch it afterwards.
 */
#include "translate/logic/TranslateClient.h"

#include "translate/logic/NetLibrary.h"
#include "translate/logic/TranslateService.h"

#include <QTimer>

namespace translate {

TranslateClient::TranslateClient(QObject* parent) : TranslateClient(NetLibrary::instance(), parent) {}

TranslateClient::TranslateClient(const NetLibrary& net, QObject* parent)
    : QObject(parent), m_net(&net), m_timer(new QTimer(this)) {
    m_timer->setObjectName(QStringLiteral("RequestTimer"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TranslateClient::onTimeout);
}

// The replies end their requests, without a call back, before the transport goes.
TranslateClient::~TranslateClient() {
    m_reply.reset();
    m_check.reset();
}

HttpTransport& TranslateClient::transport() {
    if (!m_transport)
        m_transport = m_net->makeTransport();
    return *m_transport;
}

void TranslateClient::translate(const QUrl& url) {
    // Listeners get the old request's `finished` before the new one is sent.
    cancel();
    m_url = url;
    m_answer.clear();
    // Redirects are followed only within the same host (replyRedirected decides); the
    // timer covers the whole request.
    m_reply = transport().get(url, this);
    m_timer->start(m_timeoutMs);
    emit busyChanged(true);
}

void TranslateClient::cancel() {
    if (m_reply)
        end({Outcome::Cancelled, {}, QStringLiteral("翻译已取消。")});
}

void TranslateClient::checkConnection(const QUrl& url) {
    // A second check during a running one is dropped; the one `checked` answers both.
    if (m_check)
        return;
    m_check = transport().head(url, m_timeoutMs, this);
}

void TranslateClient::replyReadyRead(HttpReply* reply) {
    if (!m_reply || reply != m_reply.get())
        return;
    // The declared length is -1 when the server gives none, so the bytes are counted as well:
    // 1,000,000 held and 60,000 waiting exceed 1,048,576 and are not read.
    if (m_reply->declaredLength() > MaxAnswerBytes ||
        m_answer.size() + m_reply->bytesAvailable() > MaxAnswerBytes) {
        end({Outcome::TooLarge, {}, QStringLiteral("翻译服务的回答太大（超过1 MB），已停止接收。")});
        return;
    }
    m_answer += m_reply->readAll();
}

void TranslateClient::replyRedirected(HttpReply* reply, const QUrl& target) {
    if (!m_reply || reply != m_reply.get())
        return;
    // The target may be relative. m_url stays the address first asked for, so a chain of redirects
    // is measured against that one each time.
    const QUrl absolute = m_url.resolved(target);
    if (absolute.scheme() == m_url.scheme() &&
        absolute.host().compare(m_url.host(), Qt::CaseInsensitive) == 0 && absolute.port() == m_url.port()) {
        m_reply->followRedirect();
        return;
    }
    end({Outcome::Redirected,
         {},
         QStringLiteral("翻译服务把请求转到了另一个网站（%1），已拒绝。").arg(absolute.host())});
}

void TranslateClient::onTimeout() {
    // Rounded up to whole seconds: 1500 ms is told as 2, 10000 ms as 10.
    if (m_reply)
        end({Outcome::TimedOut,
             {},
             QStringLiteral("翻译服务在 %1 秒内没有回答，请稍后再试。").arg((m_timeoutMs + 999) / 1000)});
}

void TranslateClient::replyFinished(HttpReply* reply) {
    if (m_check && reply == m_check.get()) {
        // Any HTTP answer means the server is reachable.
        const bool reachable = m_check->httpStatus() > 0;
        // Released before the signal, so a listener can begin another check.
        m_check.reset();
        emit checked(reachable);
        return;
    }
    if (!m_reply || reply != m_reply.get())
        return;
    // Fetched first, because replyReadyRead below can end the request and destroy `reply`.
    const int status = reply->httpStatus();
    if (!reply->failed() || status >= 400)
        replyReadyRead(reply);
    if (!m_reply) // ended by the cap
        return;
    // Tested before failed(): Qt reports a 404 as a reply error too, and it would otherwise be
    // told as a lost connection.
    if (status >= 300) {
        Result res{Outcome::HttpError, {}, QStringLiteral("翻译服务返回错误（HTTP %1）。").arg(status)};
        res.httpStatus = status;
        end(res);
        return;
    }
    if (reply->failed()) {
        end({Outcome::NetworkError, {}, QStringLiteral("无法连接翻译服务：%1").arg(reply->errorString())});
        return;
    }
    Result res;
    QString error;
    if (ParseAnswer(m_answer, &res.text, &error)) {
        res.outcome = Outcome::Ok;
        res.httpStatus = status;
    } else {
        res = {Outcome::NotXml, {}, error, status};
    }
    end(res);
}

void TranslateClient::end(const Result& result) {
    m_timer->stop();
    // Gone before the signals, so busy() is already false for their listeners.
    m_reply.reset(); // aborts a request still running, without a call back
    m_answer.clear();
    emit busyChanged(false);
    emit finished(result);
}

} // namespace translate
