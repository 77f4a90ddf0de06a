#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>
#include <vector>

class QTemporaryDir;

namespace audiotest {

// SDL and Qt environment for a headless test; call in initTestCase before any
// player or recorder exists. driver "disk" writes what is played to `outFile`
// and reads the microphone from `inFile`; `delayMs` per device buffer keeps the
// disk files from growing without bound while still running faster than real time.
void SetupEnvironment(const QString& driver, const QString& outFile = {}, const QString& inFile = {},
                      int delayMs = 1);

// Interleaved 16-bit sine, `channels` channels (all the same).
QVector<qint16> Tone(double hz, double seconds, int rate, int channels, double amplitude = 0.5);
// The same through our MP3 writer (bytes of the file).
QByteArray ToneMp3(double hz, double seconds, int rate, int channels, double amplitude = 0.5);
QByteArray EncodeMp3(const QVector<qint16>& pcm, int rate, int channels, int outRate, int outChannels);
// A 16-bit WAV of the samples through our writer (bytes of the file).
QByteArray EncodeWav(const QVector<qint16>& pcm, int rate, int channels);

std::vector<float> ReadFloats(const QString& path);
bool WriteFloats(const QString& path, const std::vector<float>& samples);
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);

// Offset (in frames, a multiple of `step`) at which `ref` appears exactly in
// `out`, or -1.
long FindExact(const std::vector<float>& out, const std::vector<float>& ref, int step = 1);
// Frequency estimate by counting rising zero crossings of the left channel.
double ZeroCrossingHz(const std::vector<float>& stereo, std::size_t from, std::size_t frames, int rate);
// Frames from the first to the last sample above `threshold` (left channel).
std::size_t AudibleFrames(const std::vector<float>& stereo, float threshold);

} // namespace audiotest
