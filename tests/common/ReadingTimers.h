#pragma once
// The timers of a reading module that can still make it speak: the chain's
// AutoSpeakTimer01..03 and the voicing delay Speak_Timer. After a stop none may run.
#include <QObject>
#include <QStringList>
#include <QTimer>

inline QStringList ActiveReadingTimers(const QObject* module) {
    QStringList active;
    for (const QTimer* t : module->findChildren<QTimer*>())
        if ((t->objectName().startsWith(QLatin1String("AutoSpeakTimer")) ||
             t->objectName() == QLatin1String("Speak_Timer")) &&
            t->isActive())
            active << t->objectName();
    return active;
}
