/*
 * Reduces stereo float samples to a row of column peaks. The constructor fixes the frames per
 * column from the expected length, add takes blocks of any size because a half-filled column
 * carries over, and finish closes the last column, scales the row and moves it out, so an analyser
 * serves for one sound.
 */
#include "audio/WaveShape.h"

#include <algorithm>
#include <cmath>

PeakAnalyser::PeakAnalyser(size_t totalFrames, int rate, int detail) {
    if (rate <= 0)
        return;
    detail = std::clamp(detail, 1, 40);
    int ms = 40 / detail;
    const double totalMs = double(totalFrames) * 1000.0 / rate;
    m_per = std::max<size_t>(1, size_t(rate) * size_t(ms) / 1000);
    // For 10 s at 44100 Hz and detail 4, columns of 10 ms would number 1000; the width becomes 32
    // ms or 1411 frames, giving 313 columns.
    if (totalMs / ms > WaveMaxColumns) {
        ms = int(std::ceil(totalMs / WaveMaxColumns));
        // Rounding the column down would leave a 321st column.
        m_per = std::max<size_t>(size_t(rate) * size_t(ms) / 1000,
                                 (totalFrames + WaveMaxColumns - 1) / WaveMaxColumns);
    }
    m_peaks.peakMs = ms;
}

void PeakAnalyser::add(const float* stereo, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        m_current = std::max({m_current, std::abs(stereo[2 * i]), std::abs(stereo[2 * i + 1])});
        if (++m_inColumn == m_per) {
            m_peaks.columns.push_back(m_current);
            m_current = 0.f;
            m_inColumn = 0;
        }
    }
}

WavePeaks PeakAnalyser::finish() {
    if (m_inColumn > 0)
        m_peaks.columns.push_back(m_current);
    m_inColumn = 0;
    if (m_peaks.columns.empty())
        return {};
    // Scaled to the loudest column, but quiet noise stays small.
    const float loudest = *std::max_element(m_peaks.columns.begin(), m_peaks.columns.end());
    // A loudest column of 0.01 is divided by 0.05, so it becomes 0.2 and not 1.
    const float ref = std::max(loudest, 0.05f);
    for (float& v : m_peaks.columns)
        v = std::min(1.f, v / ref);
    return std::move(m_peaks);
}

WavePeaks AnalysePeaks(const float* stereo, size_t frames, int rate, int detail) {
    if (frames == 0 || rate <= 0)
        return {};
    PeakAnalyser a(frames, rate, detail);
    a.add(stereo, frames);
    return a.finish();
}

WavePeaks AnalysePeaks(const std::vector<float>& stereo, int rate, int detail) {
    return AnalysePeaks(stereo.data(), stereo.size() / 2, rate, detail);
}
