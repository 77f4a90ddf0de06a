#include "audio/WaveShape.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

PeakAnalyser::PeakAnalyser(size_t totalFrames, int rate, int detail) {
    if (rate <= 0)
        return;
    detail = std::clamp(detail, 1, 40);
    int ms = 40 / detail;
    const double totalMs = double(totalFrames) * 1000.0 / rate;
    m_per = std::max<size_t>(1, size_t(rate) * size_t(ms) / 1000);
    if (totalMs / ms > WaveMaxColumns) {
        ms = int(std::ceil(totalMs / WaveMaxColumns));
        // Rounding the column down would leave a 321st column.
        m_per = std::max<size_t>(size_t(rate) * size_t(ms) / 1000, (totalFrames + WaveMaxColumns - 1) / WaveMaxColumns);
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

QImage DrawWave(const std::vector<float>& columns, int width, int height, const QColor& wave, const QColor& shadow) {
    if (width <= 0 || height <= 0)
        return {};
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (columns.empty())
        return img;
    const int n = int(columns.size());
    const int drawn = std::min(n, width);
    QPainter p(&img);
    const double mid = (height - 1) / 2.0;
    auto amp = [&](int x) {
        if (n <= width)
            return columns[size_t(x)];
        // More columns than pixels: the loudest of those falling on the pixel.
        const size_t a = size_t(qint64(x) * n / width), b = size_t(qint64(x + 1) * n / width);
        float m = 0.f;
        for (size_t i = a; i < std::max(b, a + 1) && i < columns.size(); ++i)
            m = std::max(m, columns[i]);
        return m;
    };
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(pass == 0 ? shadow : wave);
        const int off = pass == 0 ? 1 : 0;
        for (int x = 0; x < drawn; ++x) {
            const double h = std::max(0.5, amp(x) * mid);
            const int y0 = int(std::lround(mid - h)), y1 = int(std::lround(mid + h));
            if (x + off < width)
                p.drawLine(x + off, std::min(height - 1, y0 + off), x + off, std::min(height - 1, y1 + off));
        }
    }
    return img;
}
