#pragma once
#include <QByteArray>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// What a voice of the mixer reads on the audio thread: stereo float frames at
// 44 100 Hz. read() never blocks, locks or allocates.
class PcmFeed;

class SoundCursor {
public:
    virtual ~SoundCursor() = default;
    // Copies up to `frames` frames to `dst`; fewer while a stream is behind.
    // *ended becomes true once nothing more will come.
    virtual std::size_t read(float* dst, std::size_t frames, bool* ended) = 0;
};

// A loaded sound, shared by a player slot and its plays and never changed:
// either the whole sound in memory, or (a long sound) its file image, decoded
// on a thread of its own while it plays, or a feed that a producer still fills.
struct Sound {
    static constexpr int Rate = 44100;

    std::shared_ptr<const float> pcm; // interleaved stereo, `frames` long
    std::size_t frames = 0;           // of a streamed sound: as its header tells
    QByteArray encoded;               // the file image of a streamed sound
    std::shared_ptr<PcmFeed> live;    // a sound still being made (frames unknown, 0)

    bool streamed() const { return !encoded.isEmpty(); }
    bool empty() const { return frames == 0 && !streamed() && !live; }
    int durationMs() const { return int(qint64(frames) * 1000 / Rate); }
    // UI thread: a cursor for one play (a streamed sound starts its decoder).
    std::unique_ptr<SoundCursor> play() const;

    static Sound fromStereo(std::vector<float> stereo);
    // Decoded at once when shorter than `streamFromMs`, else streamed. An
    // undecodable image gives an empty sound.
    static Sound fromFileImage(const QByteArray& bytes, int streamFromMs);
};

// Decodes a file image to stereo 44.1 kHz and hands it over block by block;
// `block` returns false to stop early. False when nothing could be decoded.
bool DecodeStereoBlocks(const QByteArray& bytes, const std::function<bool(const float*, std::size_t)>& block);

// The decoder threads of streamed plays still running (each ends with its cursor).
int StreamDecodersRunning();

// Lowers the calling (decoding) thread's priority below the UI thread's (nice 1..19).
void YieldToTheUiThread(int nice);
