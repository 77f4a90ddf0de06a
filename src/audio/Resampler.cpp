/*
 * Computes each output frame as a weighted sum of 2 * HalfTaps input frames around its position in
 * the input. process() appends input to m_buf and produce() emits the outputs whose taps have all
 * arrived; finish() adds silence and emits the rest. Input and output positions are absolute
 * integers, so block sizes do not affect the result and no rounding error builds up.
 */
#include "audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
constexpr double Pi = 3.14159265358979323846;

double blackman(double x) { // x in [-1, 1]
    const double a = Pi * (x + 1.0);
    return 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2.0 * a);
}
} // namespace

// From 48000 to 44100 the gcd is 300, giving 147 phases, a step of 160 and a cutoff of 0.96 *
// 0.91875 = 0.882. When the rate goes up the cutoff is 0.96.
Resampler::Resampler(int channels, int inRate, int outRate)
    : m_channels(std::max(1, channels)), m_inRate(std::max(1, inRate)), m_outRate(std::max(1, outRate)) {
    const int64_t g = std::gcd<int64_t>(m_inRate, m_outRate);
    m_phases = m_outRate / g;
    m_step = m_inRate / g;
    m_cutoff = std::min(1.0, double(m_outRate) / m_inRate) * 0.96;
    // At most 4096 * 32 weights are stored. With more phases the table stays empty and produce()
    // works out the weights for each output frame.
    if (m_phases <= 4096) {
        const int taps = 2 * HalfTaps;
        m_table.resize(size_t(m_phases * taps));
        for (int64_t p = 0; p < m_phases; ++p) {
            double sum = 0;
            for (int t = 0; t < taps; ++t)
                sum += (m_table[size_t(p * taps + t)] = weight(p, t));
            // Dividing by the sum makes the weights of a phase add up to one, so a constant signal
            // keeps its level.
            for (int t = 0; t < taps; ++t)
                m_table[size_t(p * taps + t)] = float(m_table[size_t(p * taps + t)] / sum);
        }
    }
    // HalfTaps-1 frames of silence before the first input frame.
    m_bufStart = -(HalfTaps - 1);
    m_buf.assign(size_t((HalfTaps - 1) * m_channels), 0.f);
}

// Tap t (0..2H-1) covers input index i - H + 1 + t for the output at i + phase/phases.
float Resampler::weight(int64_t phase, int tap) const {
    const double frac = double(phase) / double(m_phases);
    // Distance from the output position in input frames. It stays within -16..16, which keeps the
    // window's argument in [-1, 1]; at 0 the sinc is taken as 1 to avoid 0 / 0.
    const double x = double(tap - HalfTaps + 1) - frac;
    const double w = blackman(x / HalfTaps);
    const double a = Pi * m_cutoff * x;
    const double s = std::abs(a) < 1e-9 ? 1.0 : std::sin(a) / a;
    return float(m_cutoff * s * w);
}

void Resampler::process(const float* in, std::size_t frames, std::vector<float>& out) {
    m_buf.insert(m_buf.end(), in, in + frames * size_t(m_channels));
    m_inTotal += int64_t(frames);
    produce(out, false);
}

void Resampler::finish(std::vector<float>& out) {
    // The last output can reach HalfTaps frames past the input. This silence is not added to
    // m_inTotal, so it does not lengthen the output.
    m_buf.insert(m_buf.end(), size_t(HalfTaps * m_channels), 0.f);
    produce(out, true);
}

void Resampler::produce(std::vector<float>& out, bool ending) {
    const int taps = 2 * HalfTaps;
    // Rounds up: 1000 frames from 48000 to 44100 are 918.75, so 919 come out.
    const int64_t outTotal = (m_inTotal * m_outRate + m_inRate - 1) / m_inRate;
    const int64_t bufFrames = int64_t(m_buf.size()) / m_channels;
    std::vector<float> w(static_cast<size_t>(taps));
    while (true) {
        if (ending && m_outIndex >= outTotal)
            break;
        // With step 160 and 147 phases, output 1 has num 160: input frame 1, phase 13.
        const int64_t num = m_outIndex * m_step;
        const int64_t i = num / m_phases;
        const int64_t phase = num % m_phases;
        const int64_t first = i - HalfTaps + 1;
        const int64_t last = i + HalfTaps;
        if (last >= m_bufStart + bufFrames) {
            if (!ending)
                break;
            // Zero padding at the very end covers the final taps.
        }
        const float* tw;
        if (!m_table.empty()) {
            tw = &m_table[size_t(phase * taps)];
        } else {
            double sum = 0;
            for (int t = 0; t < taps; ++t)
                sum += (w[size_t(t)] = weight(phase, t));
            for (int t = 0; t < taps; ++t)
                w[size_t(t)] = float(w[size_t(t)] / sum);
            tw = w.data();
        }
        for (int c = 0; c < m_channels; ++c) {
            float acc = 0.f;
            for (int t = 0; t < taps; ++t) {
                const int64_t idx = first + t - m_bufStart;
                if (idx >= 0 && idx < bufFrames)
                    acc += tw[t] * m_buf[size_t(idx * m_channels + c)];
            }
            out.push_back(acc);
        }
        ++m_outIndex;
    }
    if (ending)
        return;
    // Drop frames no later output needs.
    const int64_t nextFirst = (m_outIndex * m_step) / m_phases - HalfTaps + 1;
    // At a steep reduction the next output may start beyond the buffer, hence the upper bound.
    const int64_t drop = std::clamp<int64_t>(nextFirst - m_bufStart, 0, bufFrames);
    // Erasing moves the remaining samples, so it waits for a larger batch. m_bufStart must advance
    // by the same count to keep the absolute indexes right.
    if (drop > 4096) {
        m_buf.erase(m_buf.begin(), m_buf.begin() + drop * m_channels);
        m_bufStart += drop;
    }
}

std::vector<float> Resampler::Convert(const std::vector<float>& in, int channels, int inRate, int outRate) {
    if (inRate == outRate)
        return in;
    Resampler r(channels, inRate, outRate);
    std::vector<float> out;
    out.reserve(size_t(double(in.size()) * outRate / inRate) + 64);
    r.process(in.data(), in.size() / size_t(std::max(1, channels)), out);
    r.finish(out);
    return out;
}
