// libvokabro-net: the translation client's HTTP transport on Qt Network. A module of its
// own, opened at the first request (NetLibrary), so that Qt Network and the Kerberos
// libraries it brings are not mapped by the loader at every start.
#include "translate/logic/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

using namespace translate;

namespace {

class Reply final : public HttpReply {
public:
    Reply(QNetworkReply* reply, HttpListener* listener) : m_reply(reply) {
        // Connected through m_context: destroying this reply cuts them before the abort.
        QObject::connect(reply, &QNetworkReply::readyRead, &m_context,
                         [this, listener] { listener->replyReadyRead(this); });
        QObject::connect(reply, &QNetworkReply::redirected, &m_context,
                         [this, listener](const QUrl& target) { listener->replyRedirected(this, target); });
        QObject::connect(reply, &QNetworkReply::finished, &m_context,
                         [this, listener] { listener->replyFinished(this); });
    }
    ~Reply() override {
        if (QNetworkReply* r = m_reply) {
            QObject::disconnect(r, nullptr, &m_context, nullptr);
            r->abort();
            r->deleteLater();
        }
    }
    qint64 declaredLength() const override {
        const QVariant v = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        return v.isValid() ? v.toLongLong() : -1;
    }
    qint64 bytesAvailable() const override { return m_reply ? m_reply->bytesAvailable() : 0; }
    QByteArray readAll() override { return m_reply ? m_reply->readAll() : QByteArray(); }
    int httpStatus() const override {
        return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }
    bool failed() const override { return !m_reply || m_reply->error() != QNetworkReply::NoError; }
    QString errorString() const override { return m_reply ? m_reply->errorString() : QString(); }
    void followRedirect() override {
        if (m_reply)
            emit m_reply->redirectAllowed();
    }

private:
    QObject m_context;
    QPointer<QNetworkReply> m_reply; // the manager deletes it when the transport goes first
};

class Transport final : public HttpTransport {
public:
    std::unique_ptr<HttpReply> get(const QUrl& url, HttpListener* listener) override {
        QNetworkRequest request(url);
        // Redirects wait for followRedirect(): the client decides which it allows.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setTransferTimeout(0);
        return std::make_unique<Reply>(m_network.get(request), listener);
    }
    std::unique_ptr<HttpReply> head(const QUrl& url, int timeoutMs, HttpListener* listener) override {
        QNetworkRequest request(url);
        request.setTransferTimeout(timeoutMs);
        return std::make_unique<Reply>(m_network.head(request), listener);
    }

private:
    QNetworkAccessManager m_network;
};

} // namespace

extern "C" Q_DECL_EXPORT HttpTransport* vk_net_make_transport() {
    return new Transport;
}
