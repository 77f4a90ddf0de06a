#include "audio/PcmFeed.h"

#include "audio/Sound.h"

#include <algorithm>

PcmFeed::PcmFeed(int rate) : m_rate(rate), m_blocks(new int16_t*[MaxBlocks]()) {}

PcmFeed::~PcmFeed() {
    for (std::size_t i = 0; i < m_blockCount; ++i)
        delete[] m_blocks[i];
}

bool PcmFeed::append(const int16_t* samples, std::size_t count) {
    std::size_t written = m_written.load(std::memory_order_relaxed);
    while (count > 0) {
        const std::size_t block = written / BlockSamples;
        if (block >= MaxBlocks)
            return false;
        if (block >= m_blockCount)
            m_blocks[m_blockCount++] = new int16_t[BlockSamples];
        const std::size_t offset = written % BlockSamples;
        const std::size_t n = std::min(count, BlockSamples - offset);
        std::copy(samples, samples + n, m_blocks[block] + offset);
        samples += n;
        count -= n;
        written += n;
        m_written.store(written, std::memory_order_release);
    }
    return true;
}

void PcmFeed::close() {
    m_closed.store(true, std::memory_order_release);
}

// Reads a feed on the audio thread: mono at the feed's rate to stereo float at
// 44.1 kHz by linear interpolation. It waits (gives nothing) while the producer is
// behind and ends once the feed is closed and read out.
class FeedCursor : public SoundCursor {
public:
    explicit FeedCursor(std::shared_ptr<PcmFeed> feed) : m_feed(std::move(feed)) {}

    std::size_t read(float* dst, std::size_t frames, bool* ended) override {
        const PcmFeed& f = *m_feed;
        const bool closed = f.closed();          // before the count: nothing is missed at the end
        const std::size_t avail = f.available(); // the rate was set before the first sample
        const double step = avail > 0 ? double(std::max(f.rate(), 1)) / Sound::Rate : 1.0;
        std::size_t n = 0;
        while (n < frames) {
            const std::size_t i = std::size_t(m_pos);
            const double frac = m_pos - double(i);
            float v;
            if (i + 1 < avail) {
                v = float((f.at(i) * (1.0 - frac) + f.at(i + 1) * frac) / 32768.0);
            } else if (closed && i < avail) {
                v = float(f.at(i) / 32768.0); // the last sample: nothing to lean on
            } else {
                break;
            }
            dst[2 * n] = dst[2 * n + 1] = v;
            ++n;
            m_pos += step;
        }
        *ended = closed && std::size_t(m_pos) >= avail;
        return n;
    }

private:
    std::shared_ptr<PcmFeed> m_feed;
    double m_pos = 0; // in the feed's samples
};

std::unique_ptr<SoundCursor> PcmFeed::cursor(std::shared_ptr<PcmFeed> feed) {
    return std::make_unique<FeedCursor>(std::move(feed));
}
