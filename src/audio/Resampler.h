#pragma once
#include <cstdint>
#include <vector>

// Streaming windowed-sinc sample-rate converter for interleaved float frames.
// The output of n input frames has exactly ceil(n * outRate / inRate) frames.
class Resampler {
public:
    Resampler(int channels, int inRate, int outRate);

    void process(const float* in, std::size_t frames, std::vector<float>& out);
    void finish(std::vector<float>& out); // flushes the tail; the object is then spent

    // One whole buffer.
    static std::vector<float> Convert(const std::vector<float>& in, int channels, int inRate, int outRate);

private:
    void produce(std::vector<float>& out, bool ending);
    float weight(int64_t phase, int tap) const;

    int m_channels, m_inRate, m_outRate;
    int64_t m_phases = 0; // outRate / gcd
    int64_t m_step = 0;   // inRate / gcd
    double m_cutoff = 1.0;
    std::vector<float> m_table; // m_phases x (2*HalfTaps), empty when computed on the fly
    std::vector<float> m_buf;   // input frames from absolute index m_bufStart
    int64_t m_bufStart = 0;
    int64_t m_inTotal = 0;
    int64_t m_outIndex = 0;
    static constexpr int HalfTaps = 16;
};
