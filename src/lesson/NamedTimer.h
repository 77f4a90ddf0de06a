#pragma once

class QObject;
class QTimer;

namespace lesson {

// A frame's timer: a child of parent named as tests and the settings dialog find it,
// single-shot unless told otherwise, at ms milliseconds.
QTimer* NamedTimer(QObject* parent, const char* name, int ms, bool singleShot = true);

// ms as a frame's time scale makes it (tests shorten every interval); never below 1.
int ScaledMs(int ms, double scale);

} // namespace lesson
