#pragma once
// With SDL's disk driver (SDL_DISKAUDIOFILE) the device writes one buffer after each
// callback: what a callback produced is in the file once later buffers have come.
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QTest>

namespace disktest {

constexpr qint64 DeviceBufferBytes = 512 * 2 * 4; // the player's 512 frames of stereo floats

// Waits until `buffers` more device buffers have reached `path` after the call, then
// delivers what the callbacks posted meanwhile. False when the device stalled.
inline bool WaitForDeviceBuffers(const QString& path, int buffers = 2, int timeoutMs = 10000) {
    const qint64 size = QFileInfo(path).size();
    const bool came = QTest::qWaitFor(
        [&] { return QFileInfo(path).size() >= size + buffers * DeviceBufferBytes; }, timeoutMs);
    QCoreApplication::sendPostedEvents();
    return came;
}

// Buffers the device takes for `ms` of sound.
inline int BuffersFor(int ms) {
    return int(qint64(ms) * 44100 / 1000 / 512) + 1;
}

} // namespace disktest
