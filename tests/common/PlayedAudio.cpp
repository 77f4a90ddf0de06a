/*
 * Reads the disk driver's raw output back and cuts its left channel into audible stretches, so
 * that tests can check the pitch of what was played and the pauses between.
 */
#include "PlayedAudio.h"

#include <QFile>
#include <cmath>
#include <cstring>

namespace wordtest {

std::vector<float> ReadPlayed(const QString& path, qint64 fromByte) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 frame = qint64(2 * sizeof(float)); // start on a whole stereo frame
    // The offset is rounded down to a whole 8-byte frame and capped at the file's end: 4100 starts
    // at 4096.
    if (!f.seek(qMin(f.size(), fromByte / frame * frame)))
        return {};
    const QByteArray b = f.readAll();
    std::vector<float> v(size_t(b.size()) / sizeof(float));
    if (!v.empty()) // memcpy from an empty buffer's null pointer is undefined
        std::memcpy(v.data(), b.constData(), v.size() * sizeof(float));
    return v;
}

std::vector<Segment> Segments(const std::vector<float>& stereo) {
    const long frames = long(stereo.size() / 2);
    const long join = 44100 / 200;
    std::vector<Segment> out;
    long start = -1, last = -1;
    // Ends the open stretch at `last`, the latest loud frame, and derives its pitch: 220 rising
    // crossings in 0.5 s give 440 Hz.
    auto close = [&] {
        if (start < 0)
            return;
        int rising = 0;
        for (long i = start + 1; i <= last; ++i)
            if (stereo[2 * (i - 1)] < 0.f && stereo[2 * i] >= 0.f)
                ++rising;
        const double secs = double(last - start + 1) / 44100.0;
        if (secs > 0.03) // a real word, not a click
            out.push_back({start, last, rising / secs});
        start = -1;
    };
    for (long i = 0; i < frames; ++i) {
        if (std::fabs(stereo[2 * i]) > 0.05f) {
            if (start >= 0 && i - last > join)
                close();
            if (start < 0)
                start = i;
            last = i;
        }
    }
    // A sound that lasts to the end of the data is still open here.
    close();
    return out;
}

double GapMs(const Segment& before, const Segment& after) {
    return double(after.start - before.end) * 1000.0 / 44100.0;
}

} // namespace wordtest
