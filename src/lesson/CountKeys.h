#pragma once
#include <QString>
#include <initializer_list>

class Settings;

namespace lesson {

// A count or interval key of a reading module, with the default its control
// shows and the top of the control's range (the bottom is 1).
struct CountKey {
    QString key;
    int def;
    int max;
};

// The auto-play chain reads these keys itself: a missing or unreadable key gets
// its default written, a value outside 1..max the nearest one in range, so the
// chain plays what the module shows.
void SettleCountKeys(Settings& settings, const QString& section, std::initializer_list<CountKey> keys);

} // namespace lesson
