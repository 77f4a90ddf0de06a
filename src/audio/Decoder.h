#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// Whole-sound decoding for the player: MP3 through libmpg123 (gapless, so the
// LAME tag's delay and padding are honoured), WAV and the other formats
// libsndfile knows through libsndfile.
struct DecodedAudio {
    std::vector<float> samples;   // interleaved, native rate and channels
    int rate = 0;
    int channels = 0;
    bool ok() const { return rate > 0 && channels > 0 && !samples.empty(); }
    std::size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

DecodedAudio DecodeAudio(const QByteArray& bytes);
// Stereo float at `rate` (mono doubled, more channels cut to the first two, resampled).
std::vector<float> ToStereo(const DecodedAudio& in, int rate);
void EnsureMpg123();
