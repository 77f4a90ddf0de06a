/*
 * Checks each key and writes back only the ones whose value changes.
 */
#include "lesson/CountKeys.h"

#include <QtGlobal>
#include <climits>

#include "core/Settings.h"

namespace lesson {

void SettleCountKeys(Settings& settings, const QString& section, std::initializer_list<CountKey> keys) {
    for (const CountKey& c : keys) {
        const int raw = settings.ReadInteger(section, c.key, INT_MIN); // INT_MIN: missing or unreadable
        // With max 99, a stored 0 becomes 1 and 150 becomes 99; c.def itself is not clamped.
        const int settled = raw == INT_MIN ? c.def : qBound(1, raw, c.max);
        if (raw != settled)
            settings.WriteInteger(section, c.key, settled);
    }
}

} // namespace lesson
