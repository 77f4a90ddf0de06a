#include "audio/Sound.h"

#include "audio/Decoder.h"
#include "audio/PcmFeed.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

class MemoryCursor : public SoundCursor {
public:
    MemoryCursor(std::shared_ptr<const float> pcm, size_t frames) : m_pcm(std::move(pcm)), m_frames(frames) {}
    size_t read(float* dst, size_t frames, bool* ended) override {
        const size_t n = std::min(frames, m_frames - m_pos);
        if (n)
            std::memcpy(dst, m_pcm.get() + m_pos * 2, n * 2 * sizeof(float));
        m_pos += n;
        *ended = m_pos >= m_frames;
        return n;
    }

private:
    std::shared_ptr<const float> m_pcm;
    size_t m_frames;
    size_t m_pos = 0;
};

std::atomic<int> g_decodersRunning{0};

// A long sound while it plays: a decoder thread keeps a ring of a few seconds
// filled ahead of the audio callback (single producer, single consumer). The
// cursor is released on the UI thread (never in the callback): it cancels the
// decoder and joins it, which takes at most one decoded block, so no decoder
// outlives its sound or runs on into the program's exit.
class StreamCursor : public SoundCursor {
public:
    explicit StreamCursor(const QByteArray& bytes) : m_s(std::make_unique<Shared>()) {
        ++g_decodersRunning;
        m_decoder = std::thread([s = m_s.get(), bytes] {
            decode(*s, bytes);
            --g_decodersRunning;
        });
    }
    ~StreamCursor() override {
        {
            std::lock_guard<std::mutex> lock(m_s->mutex);
            m_s->cancel = true;
        }
        m_s->wake.notify_all();
        m_decoder.join();
    }

    size_t read(float* dst, size_t frames, bool* ended) override {
        Shared& s = *m_s;
        const bool finished = s.finished.load(std::memory_order_acquire);
        const size_t tail = s.tail.load(std::memory_order_relaxed);
        const size_t avail = s.head.load(std::memory_order_acquire) - tail;
        // The play starts once half a second is ready, so a decoder that got
        // off to a slow start does not leave gaps early in the sound.
        if (!m_started && avail < StartFloats && !finished)
            return 0;
        m_started = true;
        const size_t n = std::min(frames, avail / 2);
        for (size_t i = 0; i < n * 2; ++i)
            dst[i] = s.ring[(tail + i) & (RingFloats - 1)];
        s.tail.store(tail + n * 2, std::memory_order_release);
        *ended = finished && avail == n * 2;
        return n;
    }

private:
    static constexpr size_t RingFloats = size_t(1) << 19;      // 2^18 frames, about 5.9 s
    static constexpr size_t StartFloats = size_t(Sound::Rate); // half a second of stereo

    struct Shared {
        std::unique_ptr<float[]> ring{new float[RingFloats]}; // left untouched until the decoder writes
        std::atomic<size_t> head{0};                          // floats written
        std::atomic<size_t> tail{0};                          // floats read
        std::atomic<bool> finished{false};
        std::mutex mutex; // the decoder's sleep only; the audio thread never takes it
        std::condition_variable wake;
        bool cancel = false;
    };

    static size_t push(Shared& s, const float* src, size_t count) {
        const size_t head = s.head.load(std::memory_order_relaxed);
        const size_t room = RingFloats - (head - s.tail.load(std::memory_order_acquire));
        const size_t n = std::min(count, room) / 2 * 2;
        for (size_t i = 0; i < n; ++i)
            s.ring[(head + i) & (RingFloats - 1)] = src[i];
        s.head.store(head + n, std::memory_order_release);
        return n;
    }

    static void decode(Shared& s, const QByteArray& bytes) {
        // Seconds ahead of the callback: on a busy machine the UI thread may come
        // first, and a play still needs only a sliver of a core.
        YieldToTheUiThread(5);
        DecodeStereoBlocks(bytes, [&s](const float* block, size_t frames) {
            size_t at = 0;
            while (true) {
                at += push(s, block + at, frames * 2 - at);
                std::unique_lock<std::mutex> lock(s.mutex);
                if (s.cancel)
                    return false;
                if (at == frames * 2)
                    return true;
                // Full: the callback takes a device buffer about every 12 ms.
                s.wake.wait_for(lock, std::chrono::milliseconds(20), [&s] { return s.cancel; });
            }
        });
        s.finished.store(true, std::memory_order_release);
    }

    std::unique_ptr<Shared> m_s;
    std::thread m_decoder;
    bool m_started = false; // audio thread only
};

} // namespace

int StreamDecodersRunning() {
    return g_decodersRunning.load();
}

void YieldToTheUiThread(int nice) {
#ifdef __linux__
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), nice);
#endif
}

std::unique_ptr<SoundCursor> Sound::play() const {
    if (live)
        return PcmFeed::cursor(live);
    if (streamed())
        return std::make_unique<StreamCursor>(encoded);
    return std::make_unique<MemoryCursor>(pcm, pcm ? frames : 0);
}

Sound Sound::fromStereo(std::vector<float> stereo) {
    Sound s;
    stereo.resize(stereo.size() / 2 * 2);
    if (stereo.empty())
        return s;
    auto owner = std::make_shared<const std::vector<float>>(std::move(stereo));
    s.frames = owner->size() / 2;
    s.pcm = std::shared_ptr<const float>(owner, owner->data());
    return s;
}

Sound Sound::fromFileImage(const QByteArray& bytes, int streamFromMs) {
    {
        DecoderStream probe(bytes);
        if (probe.ok() && probe.frames() >= 0 && probe.frames() * 1000 / probe.rate() >= streamFromMs) {
            // Long: the exact length from the headers; the samples come while it plays.
            probe.scan();
            const qint64 native = probe.frames();
            if (native > 0) {
                Sound s;
                s.encoded = bytes;
                s.frames = size_t((native * Rate + probe.rate() - 1) / probe.rate());
                return s;
            }
        }
    }
    return fromStereo(ToStereo(DecodeAudio(bytes), Rate));
}

bool DecodeStereoBlocks(const QByteArray& bytes, const std::function<bool(const float*, size_t)>& block) {
    DecoderStream in(bytes);
    if (!in.ok())
        return false;
    StereoStream conv(in.channels(), in.rate(), Sound::Rate);
    std::vector<float> native, out;
    bool any = false;
    while (true) {
        native.clear();
        out.clear();
        const bool more = in.read(native, 4096);
        if (more)
            conv.push(native.data(), native.size() / size_t(in.channels()), out);
        else
            conv.finish(out);
        if (!out.empty()) {
            any = true;
            if (!block(out.data(), out.size() / 2))
                return true;
        }
        if (!more)
            return any;
    }
}
