#pragma once
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace translatetest {

// A stand-in for the translation web service on 127.0.0.1 (a free port): it answers
// every GET as `mode` says and records the request lines it saw.
class FakeService : public QTcpServer {
    Q_OBJECT
public:
    enum class Mode { Xml, Status500, NotXml, Stall, Trickle, RedirectAway, RedirectHere, Huge };

    FakeService();
    ~FakeService() override;

    Mode mode = Mode::Xml;
    QString answer = QStringLiteral("你好"); // the translation the Xml mode sends
    QList<QByteArray> requests;              // "GET /path?query HTTP/1.1" (the connection check sends HEAD)

    QString baseUrl() const;       // "http://127.0.0.1:<port>"
    QByteArray lastTarget() const; // the path and query of the last GET

signals:
    void requestSeen();      // a GET
    void connectionClosed(); // a client went away

private:
    void onConnection();
    void serve(QTcpSocket* socket, const QByteArray& requestLine);
    QList<QPointer<QTcpSocket>> m_sockets;
};

// A reply: status line, headers and body as the service would send them.
QByteArray HttpAnswer(int status, const QByteArray& reason, const QByteArray& contentType,
                      const QByteArray& body, const QByteArray& extraHeaders = {});
// The service's answer document: <string xmlns="...">text</string>.
QByteArray XmlAnswer(const QString& text);

} // namespace translatetest
