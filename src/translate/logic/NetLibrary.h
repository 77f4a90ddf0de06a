#pragma once
#include "translate/logic/HttpTransport.h"

#include <QStringList>
#include <memory>

namespace translate {

// The network module (libvokabro-net), opened the first time a request is sent and kept
// for the run. Without it every request fails as a network error that says so in Chinese.
class NetLibrary {
public:
    // Tries each path in turn; the first that has the module's function is used.
    explicit NetLibrary(const QStringList& candidates);
    // The one of the run, looked for where the program's modules are.
    static const NetLibrary& instance();

    bool loaded() const { return m_make != nullptr; }
    // A transport of the module, or one whose every request fails with MissingMessage().
    std::unique_ptr<HttpTransport> makeTransport() const;
    static QString MissingMessage();

private:
    MakeTransportFn m_make = nullptr;
};

} // namespace translate
