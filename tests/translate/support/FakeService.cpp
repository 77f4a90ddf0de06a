/*
 * Runs a small HTTP server on the event loop, so a client can be tested against good, broken, slow
 * and redirected answers. Each connection gathers bytes until the blank line that ends the
 * headers, records the request line, signals a GET and passes it to serve, which replies according
 * to the mode set at that moment. Tests set mode and answer beforehand and read requests
 * afterwards.
 */
#include "FakeService.h"

#include <QTimer>

namespace translatetest {

QByteArray HttpAnswer(int status, const QByteArray& reason, const QByteArray& contentType,
                      const QByteArray& body, const QByteArray& extraHeaders) {
    // The length counts bytes, not characters. Each extra header must bring its own line end,
    // because the blank line that closes the headers follows directly.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n" + body;
}

QByteArray XmlAnswer(const QString& text) {
    // Escaping keeps the document well formed: "a<b" is sent as "a&lt;b".
    QString escaped = text.toHtmlEscaped();
    return "<string xmlns=\"http://schemas.microsoft.com/2003/10/Serialization/\">" + escaped.toUtf8() +
           "</string>";
}

FakeService::FakeService() {
    // Port 0 lets the system choose; baseUrl reads the choice back.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, &FakeService::onConnection);
}

FakeService::~FakeService() {
    // Sockets already deleted have become null in the list and are skipped.
    for (const auto& s : m_sockets)
        if (s)
            s->abort();
}

QString FakeService::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

QByteArray FakeService::lastTarget() const {
    // Searches from the newest request back, passing over HEAD lines; "GET /a?b HTTP/1.1" gives
    // "/a?b".
    for (auto it = requests.crbegin(); it != requests.crend(); ++it)
        if (it->startsWith("GET ")) {
            const QList<QByteArray> parts = it->split(' ');
            return parts.size() >= 2 ? parts[1] : QByteArray();
        }
    return {};
}

void FakeService::onConnection() {
    while (QTcpSocket* socket = nextPendingConnection()) {
        m_sockets << socket;
        // A request may arrive in pieces, so the buffer is shared with the lambda and lives as
        // long as the connection does.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            if (buffer->size() > 64 * 1024) { // bounded: a test service, not a server
                socket->abort();
                return;
            }
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray requestLine = buffer->left(buffer->indexOf("\r\n"));
            buffer->clear();
            // Recorded before the signal, so a directly connected slot can already use lastTarget.
            requests << requestLine;
            if (requestLine.startsWith("GET "))
                emit requestSeen();
            serve(socket, requestLine);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            emit connectionClosed();
        });
    }
}

void FakeService::serve(QTcpSocket* socket, const QByteArray& requestLine) {
    auto send = [socket](const QByteArray& bytes) {
        socket->write(bytes);
        // Closes only after the pending bytes are written, so the reply is not cut short.
        socket->disconnectFromHost();
    };
    switch (mode) {
    case Mode::Xml:
        send(HttpAnswer(200, "OK", "application/xml; charset=utf-8", XmlAnswer(answer)));
        break;
    case Mode::Status500:
        send(HttpAnswer(500, "Internal Server Error", "text/html", "<html><body>error</body></html>"));
        break;
    case Mode::NotXml:
        send(HttpAnswer(200, "OK", "text/plain", "this is not xml at all"));
        break;
    case Mode::Stall:
        break; // accepted and never answered
    case Mode::Trickle: {
        // Headers, then a byte every 50 ms: never complete within the timeout.
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: 100000\r\n\r\n<string>");
        // Owned by the socket, so the timer ends with it. At 20 bytes a second the promised 100000
        // would take over 80 minutes.
        auto* t = new QTimer(socket);
        connect(t, &QTimer::timeout, socket, [socket] { socket->write("a"); });
        t->start(50);
        break;
    }
    case Mode::RedirectAway:
        send(HttpAnswer(302, "Found", "text/html", {},
                        "Location: http://translator.example.invalid/V2/x\r\n"));
        break;
    case Mode::RedirectHere:
        // The followed redirect arrives as a second request for /moved, which gets the real answer
        // instead of another redirect.
        if (requestLine.contains("/moved"))
            send(HttpAnswer(200, "OK", "application/xml", XmlAnswer(answer)));
        else
            send(HttpAnswer(302, "Found", "text/html", {}, "Location: /moved\r\n"));
        break;
    case Mode::Huge: {
        // Well-formed and just over 2 MiB, so size is what sets this reply apart.
        QByteArray body = "<string>" + QByteArray(2 * 1024 * 1024, 'a') + "</string>";
        send(HttpAnswer(200, "OK", "application/xml", body));
        break;
    }
    }
}

} // namespace translatetest
