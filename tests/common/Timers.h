#pragma once
// Driving a module's timers by hand: a negative check needs no sleep when the step
// that could go wrong is made to happen now.
#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

namespace timertest {

// A running timer fires now, as if its time had come (a one-shot one stops first);
// false when it was not running.
inline bool FireNow(QTimer* t) {
    if (!t || !t->isActive())
        return false;
    if (t->isSingleShot())
        t->stop();
    return QMetaObject::invokeMethod(t, "timeout");
}

// Fires, one after another and the soonest first, every running one-shot timer under
// `root`, as their times would come, until none runs: what the object still does when
// left alone. Repeating timers (polls) are left to run. False when it never settles.
inline bool RunOutTimers(QObject* root, int maxSteps = 500) {
    for (int step = 0; step < maxSteps; ++step) {
        QCoreApplication::sendPostedEvents();
        QTimer* next = nullptr;
        for (QTimer* t : root->findChildren<QTimer*>())
            if (t->isActive() && t->isSingleShot() && (!next || t->remainingTime() < next->remainingTime()))
                next = t;
        if (!next)
            return true;
        FireNow(next);
    }
    return false;
}

} // namespace timertest
