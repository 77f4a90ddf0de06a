#pragma once
#include <QByteArray>
#include <QVector>

// 16-bit interleaved samples with their format.
struct Pcm {
    int rate = 44100;
    int channels = 1;
    QVector<qint16> samples;
    qint64 frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Speech clean-up: cuts the silence espeak leaves at both ends (keeping a short
// lead-in and tail), scales the peak to peakDb below full scale, adds fixed pads.
// Pure arithmetic on integers and doubles: the same input gives the same output.
Pcm TrimAndNormalise(const Pcm& in, double peakDb = -1.0, int leadMs = 40, int tailMs = 120);

// A RIFF/WAVE file image, 16-bit PCM.
QByteArray WavBytes(const Pcm& pcm);

// Reads a 16-bit PCM WAV file image (for tests and checks); false when it is not one.
bool ParseWav(const QByteArray& bytes, Pcm* out);

// MP3 file image made by LAME in memory, with the audio engine's writer settings: CBR at
// kbps, out at outRate (LAME resamples) and outChannels, no ID3 tag, with the LAME tag
// frame so decoders know the exact length. Deterministic. Empty on failure.
QByteArray EncodeMp3(const Pcm& pcm, int outRate, int kbps, int outChannels);
