#pragma once
#include "store/KeyFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace prontest {

StoreKeys TestKeys();
// A mono 16-bit WAV image of `samples` (-1..1) at `rate`.
QByteArray WavImage(const std::vector<float>& samples, int rate);
// A vowel-like buzz: a 140 Hz pulse train through two resonances.
std::vector<float> Vowel(double f1, double f2, int ms, int rate);
// `x` at a tempo changed by `percent` (pitch kept), through SoundTouch.
std::vector<float> Stretched(const std::vector<float>& x, int rate, double percent);
// White noise of the given RMS.
std::vector<float> Noise(int ms, int rate, float rms, unsigned seed = 7);

// The built content's data folder and keys (build/bin/data), when it exists.
struct BuiltContent {
    bool ok = false;
    QString dataDir;
    StoreKeys keys;
};
BuiltContent FindBuiltContent();

} // namespace prontest
