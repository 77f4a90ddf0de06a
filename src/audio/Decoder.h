#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class Resampler;

// Decoding for the player: MP3 through libmpg123 (gapless, so the LAME tag's
// delay and padding are honoured), WAV and the other formats libsndfile knows
// through libsndfile.
struct DecodedAudio {
    std::vector<float> samples; // interleaved, native rate and channels
    int rate = 0;
    int channels = 0;
    bool ok() const { return rate > 0 && channels > 0 && !samples.empty(); }
    std::size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

// A whole file image in memory, decoded block by block. The stream keeps its
// own (shared) copy of the bytes, so it may run on another thread.
class DecoderStream {
public:
    // Auto picks the decoder by the content: containers (RIFF, FORM, Ogg, ...)
    // go to libsndfile, everything else to mpg123 first.
    enum class Backend { Auto, Sndfile, Mpg123 };

    explicit DecoderStream(const QByteArray& bytes, Backend backend = Backend::Auto);
    ~DecoderStream();
    DecoderStream(const DecoderStream&) = delete;
    DecoderStream& operator=(const DecoderStream&) = delete;

    bool ok() const;
    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    // Native frames of the whole sound: exact for WAV and for an MP3 with an
    // Info/LAME tag or after scan(); an estimate from the bit rate otherwise;
    // -1 when unknown.
    qint64 frames() const;
    // MP3 without an Info/LAME tag: walks every frame header for the exact length
    // (no decoding).
    void scan();
    // Appends up to `maxFrames` decoded frames (interleaved, native format) to
    // `out`. False at the end or on an error, with nothing appended.
    bool read(std::vector<float>& out, std::size_t maxFrames);

private:
    struct Mpg;
    struct Snd;
    bool openSndfile();
    bool openMpg123();

    QByteArray m_bytes;
    std::unique_ptr<Mpg> m_mpg;
    std::unique_ptr<Snd> m_snd;
    int m_rate = 0;
    int m_channels = 0;
};

// Any channel count and rate to interleaved stereo at `outRate` (mono doubled,
// more channels cut to the first two, resampled), block by block.
class StereoStream {
public:
    StereoStream(int channels, int inRate, int outRate);
    ~StereoStream();
    void push(const float* in, std::size_t frames, std::vector<float>& out); // appends
    void finish(std::vector<float>& out);                                    // the resampler's tail

private:
    int m_channels;
    std::unique_ptr<Resampler> m_resampler;
    std::vector<float> m_stereo;
};

DecodedAudio DecodeAudio(const QByteArray& bytes);
// Stereo float at `rate` (mono doubled, more channels cut to the first two, resampled).
std::vector<float> ToStereo(const DecodedAudio& in, int rate);
void EnsureMpg123();
