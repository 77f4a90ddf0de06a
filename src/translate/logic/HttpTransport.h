#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>

// The HTTP transport of the translation client, made by the network module
// (libvokabro-net, Qt Network), which is opened at the first request rather than mapped by
// the loader at every start. Abstract classes with inline destructors and Qt Core values
// only, so the module needs nothing of the program.
//
// Threading: a transport and its replies are made, used and destroyed on one thread,
// the thread with the event loop that made the transport (the UI thread). The listener
// is called from that loop, never from inside get(), head() or followRedirect(). A
// reply may be destroyed from inside any of its listener's calls; once destroyed
// (which ends its request) it calls nothing more.
namespace translate {

class HttpReply {
public:
    virtual ~HttpReply() = default;
    // The Content-Length the server gave, -1 when it gave none.
    virtual qint64 declaredLength() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // The status of the answer's header, 0 while (or when) there is none.
    virtual int httpStatus() const = 0;
    // The request failed below HTTP (no connection, reset, a status the transport
    // treats as an error), with the transport's own words for it.
    virtual bool failed() const = 0;
    virtual QString errorString() const = 0;
    // After HttpListener::replyRedirected: go on to the target. Without it, nothing follows.
    virtual void followRedirect() = 0;
};

class HttpListener {
public:
    virtual ~HttpListener() = default;
    virtual void replyReadyRead(HttpReply* reply) = 0;
    // The server redirects to `target` (possibly relative); the reply waits for followRedirect().
    virtual void replyRedirected(HttpReply* reply, const QUrl& target) = 0;
    // The request is over: read the rest, the status and the error.
    virtual void replyFinished(HttpReply* reply) = 0;
};

class HttpTransport {
public:
    // Its replies are destroyed first.
    virtual ~HttpTransport() = default;
    // A GET with no time-out of its own (the caller times the whole request).
    virtual std::unique_ptr<HttpReply> get(const QUrl& url, HttpListener* listener) = 0;
    // A HEAD given up after `timeoutMs` without progress.
    virtual std::unique_ptr<HttpReply> head(const QUrl& url, int timeoutMs, HttpListener* listener) = 0;
};

// The module's one function, looked up by this name: a new transport, owned by the caller.
using MakeTransportFn = HttpTransport* (*)();
inline constexpr const char* kMakeTransport = "vk_net_make_transport";
inline constexpr const char* kNetLibraryFile = "libvokabro-net.so";

} // namespace translate
