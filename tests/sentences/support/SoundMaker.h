#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>
#include <vector>

#include "audio/Decoder.h"

namespace listentest {

// Headless Qt and SDL (dummy driver unless a test sets another first), XDG runtime folder.
void SetupEnvironment();

// A sine of `ms` milliseconds as a whole MP3 file image (our LAME writer, with its tag),
// mono 44.1 kHz 64 kbit/s as the built recordings are.
QByteArray ToneMp3(double hz, int ms, double amplitude = 0.5, int rate = 44100, int channels = 1,
                   int kbps = 64);
// The same as a 16-bit WAV file image (exact length, no encoder).
QByteArray ToneWav(double hz, int ms, double amplitude = 0.5, int rate = 44100, int channels = 1);
// Silence of `ms` as MP3 in the given format.
QByteArray SilenceMp3(int ms, int rate = 44100, int channels = 2, int kbps = 128);

// MuteData/1.MP3 … 5.MP3 in `dir` holding silence of msOfPause(n) each (default n seconds).
bool WriteMuteData(const QString& dir, const std::vector<int>& msOfPause = {1000, 2000, 3000, 4000, 5000},
                   int rate = 44100, int channels = 2, int kbps = 128);

QByteArray ReadAll(const QString& path);
DecodedAudio DecodeFile(const QString& path);

// Frame offsets at which the left channel turns loud: |x| over `threshold` after at
// least `quietMs` without such a sample.
std::vector<long> Onsets(const DecodedAudio& audio, float threshold, int quietMs = 200);

} // namespace listentest
