#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

class QSignalSpy;
struct UserLibFixture;

// Waits until `spy` (of a signal whose arguments are kind, id, ...) has caught entry `id`.
bool WaitForEntry(qint64 id, QSignalSpy& spy);

// A small reading table in the fixture's data folder (房子, 老鼠, 你好 and their characters).
bool WriteReadings(const UserLibFixture& fx);

// An MP3 file image decoded: rate, channels and interleaved samples (empty when it does not decode).
struct Decoded {
    int rate = 0;
    int channels = 0;
    QVector<qint16> samples;
    double seconds() const { return rate && channels ? double(samples.size()) / channels / rate : 0.0; }
    // Rising zero crossings per second of the first channel between two times.
    double crossingsPerSecond(double from, double to) const;
};
Decoded DecodeMp3(const QByteArray& mp3);
