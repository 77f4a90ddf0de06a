#pragma once
// Acting on a real modal dialog from inside its own event loop, once it shows.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace dialogtest {

// Calls `act` once with the next modal dialog of type D, as soon as it shows. It watches
// only while this object lives, so a dialog of a later test is never touched.
template <class D> class OnNextModal {
public:
    explicit OnNextModal(std::function<void(D*)> act) : m_act(std::move(act)) {
        m_watch.setInterval(5);
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            m_watch.stop();
            m_seen = true;
            m_act(d);
        });
        m_watch.start();
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(D*)> m_act;
    QTimer m_watch;
    bool m_seen = false;
};

} // namespace dialogtest
