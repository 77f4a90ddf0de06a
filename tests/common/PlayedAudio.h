#pragma once
#include <QString>
#include <vector>

namespace wordtest {

// What SDL's disk driver wrote (SDL_DISKAUDIOFILE): interleaved stereo floats at
// 44.1 kHz, read from a byte offset (the file's size before the part of interest).
std::vector<float> ReadPlayed(const QString& path, qint64 fromByte = 0);

// An audible stretch of the left channel (gaps under 5 ms belong to the sound)
// with its pitch from the rising zero crossings.
struct Segment {
    long start, end; // frames
    double hz;
};
std::vector<Segment> Segments(const std::vector<float>& stereo);

// Milliseconds of silence between two segments.
double GapMs(const Segment& before, const Segment& after);

} // namespace wordtest
