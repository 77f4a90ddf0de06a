#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class SoundCursor;

// A sound that is still being made: one producer thread appends mono 16-bit
// samples at its own rate while the mixer plays them (up-sampled to 44.1 kHz
// stereo), so a voice is heard before the whole of it exists. Storage grows in
// blocks the producer allocates; the reading side (the audio callback) only
// follows atomics and never locks or allocates. Everything appended stays until
// the feed is gone, so a feed can be played once; the blocks go with the last
// owner (the producer or the UI thread's cursor), never on the audio thread.
class PcmFeed {
public:
    static constexpr std::size_t BlockSamples = 16384;
    static constexpr std::size_t MaxBlocks = 8192; // at 22 050 Hz about 100 minutes

    // rate 0: set by the producer (setRate) before its first append.
    explicit PcmFeed(int rate = 0);
    ~PcmFeed();
    PcmFeed(const PcmFeed&) = delete;
    PcmFeed& operator=(const PcmFeed&) = delete;

    int rate() const { return m_rate.load(std::memory_order_relaxed); }
    void setRate(int rate) { m_rate.store(rate, std::memory_order_relaxed); } // producer, before append

    // Producer. False once the feed is full (the rest is dropped).
    bool append(const int16_t* samples, std::size_t count);
    // Producer: nothing more comes; a playing cursor ends after the last sample.
    void close();

    // Any thread: asks the producer to give up (it checks cancelled()).
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    std::size_t available() const { return m_written.load(std::memory_order_acquire); }
    bool closed() const { return m_closed.load(std::memory_order_acquire); }

    // UI thread: a cursor for the mixer, holding the feed.
    static std::unique_ptr<SoundCursor> cursor(std::shared_ptr<PcmFeed> feed);

private:
    friend class FeedCursor;
    int16_t at(std::size_t i) const { return m_blocks[i / BlockSamples][i % BlockSamples]; }

    std::atomic<int> m_rate;
    std::unique_ptr<int16_t*[]> m_blocks; // written before m_written passes them
    std::size_t m_blockCount = 0;         // producer only
    std::atomic<std::size_t> m_written{0};
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_cancelled{false};
};
