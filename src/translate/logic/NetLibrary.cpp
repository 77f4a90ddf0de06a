#include "translate/logic/NetLibrary.h"

#include "core/PrivateLibrary.h"

#include <QTimer>

namespace translate {

namespace {

// Stands in for the missing module: the request ends at the next turn of the event loop,
// as a request that could not connect does.
class MissingReply final : public HttpReply {
public:
    explicit MissingReply(HttpListener* listener) {
        // Not on an object of the reply's: the listener may destroy the reply in the call.
        QTimer::singleShot(0, [alive = std::weak_ptr<bool>(m_alive), this, listener] {
            if (alive.lock())
                listener->replyFinished(this);
        });
    }
    qint64 declaredLength() const override { return -1; }
    qint64 bytesAvailable() const override { return 0; }
    QByteArray readAll() override { return {}; }
    int httpStatus() const override { return 0; }
    bool failed() const override { return true; }
    QString errorString() const override { return NetLibrary::MissingMessage(); }
    void followRedirect() override {}

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // the pending call sees it go
};

class MissingTransport final : public HttpTransport {
public:
    std::unique_ptr<HttpReply> get(const QUrl&, HttpListener* listener) override {
        return std::make_unique<MissingReply>(listener);
    }
    std::unique_ptr<HttpReply> head(const QUrl&, int, HttpListener* listener) override {
        return std::make_unique<MissingReply>(listener);
    }
};

} // namespace

NetLibrary::NetLibrary(const QStringList& candidates) {
    if (!OpenPrivateLibrary(candidates,
                            [this](const RuntimeLibrary& so) { return so.resolve(m_make, kMakeTransport); }))
        m_make = nullptr;
}

const NetLibrary& NetLibrary::instance() {
    static const NetLibrary library(PrivateLibraryCandidates(kNetLibraryFile)); // once, thread-safely
    return library;
}

std::unique_ptr<HttpTransport> NetLibrary::makeTransport() const {
    if (m_make)
        if (HttpTransport* t = m_make())
            return std::unique_ptr<HttpTransport>(t);
    return std::make_unique<MissingTransport>();
}

QString NetLibrary::MissingMessage() {
    return QStringLiteral("网络组件缺失（%1）。请重新安装『Vokabro』软件。")
        .arg(QLatin1String(kNetLibraryFile));
}

} // namespace translate
