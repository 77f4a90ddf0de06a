#include "translate/logic/TranslateClient.h"

#include "translate/logic/TranslateService.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace translate {

TranslateClient::TranslateClient(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_timer(new QTimer(this)) {
    m_timer->setObjectName(QStringLiteral("RequestTimer"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TranslateClient::onTimeout);
}

TranslateClient::~TranslateClient() {
    // No signal from a reply of a client that is gone.
    for (QNetworkReply* r : {m_reply.data(), m_check.data()})
        if (r) {
            r->disconnect(this);
            r->abort();
            r->deleteLater();
        }
}

void TranslateClient::translate(const QUrl& url) {
    cancel();
    m_url = url;
    m_answer.clear();
    QNetworkRequest request(url);
    // Redirects are followed only within the same host (onRedirected decides).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(0); // our own timer covers the whole request
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &TranslateClient::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &TranslateClient::onFinished);
    connect(m_reply, &QNetworkReply::redirected, this, &TranslateClient::onRedirected);
    m_timer->start(m_timeoutMs);
    emit busyChanged(true);
}

void TranslateClient::cancel() {
    if (m_reply)
        end({Outcome::Cancelled, {}, QStringLiteral("翻译已取消。")});
}

void TranslateClient::checkConnection(const QUrl& url) {
    if (m_check)
        return;
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    m_check = m_network->head(request);
    connect(m_check, &QNetworkReply::finished, this, [this] {
        QNetworkReply* r = m_check;
        m_check = nullptr;
        if (!r)
            return;
        // Any HTTP answer means the server is reachable.
        const bool reachable = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        r->deleteLater();
        emit checked(reachable);
    });
}

void TranslateClient::onReadyRead() {
    if (!m_reply)
        return;
    const qint64 declared = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (declared > MaxAnswerBytes || m_answer.size() + m_reply->bytesAvailable() > MaxAnswerBytes) {
        end({Outcome::TooLarge, {}, QStringLiteral("翻译服务的回答太大（超过1 MB），已停止接收。")});
        return;
    }
    m_answer += m_reply->readAll();
}

void TranslateClient::onRedirected(const QUrl& target) {
    if (!m_reply)
        return;
    const QUrl absolute = m_url.resolved(target);
    if (absolute.scheme() == m_url.scheme() &&
        absolute.host().compare(m_url.host(), Qt::CaseInsensitive) == 0 && absolute.port() == m_url.port()) {
        emit m_reply->redirectAllowed();
        return;
    }
    end({Outcome::Redirected,
         {},
         QStringLiteral("翻译服务把请求转到了另一个网站（%1），已拒绝。").arg(absolute.host())});
}

void TranslateClient::onTimeout() {
    if (m_reply)
        end({Outcome::TimedOut,
             {},
             QStringLiteral("翻译服务在 %1 秒内没有回答，请稍后再试。").arg((m_timeoutMs + 999) / 1000)});
}

void TranslateClient::onFinished() {
    QNetworkReply* r = m_reply;
    if (!r)
        return;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (r->error() == QNetworkReply::NoError || status >= 400)
        onReadyRead();
    if (!m_reply) // ended by the cap
        return;
    if (status >= 300) {
        Result res{Outcome::HttpError, {}, QStringLiteral("翻译服务返回错误（HTTP %1）。").arg(status)};
        res.httpStatus = status;
        end(res);
        return;
    }
    if (r->error() != QNetworkReply::NoError) {
        end({Outcome::NetworkError, {}, QStringLiteral("无法连接翻译服务：%1").arg(r->errorString())});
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
    if (QNetworkReply* r = m_reply) {
        m_reply = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    m_answer.clear();
    emit busyChanged(false);
    emit finished(result);
}

} // namespace translate
