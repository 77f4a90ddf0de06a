#include "audio/WaveShape.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

WavePeaks AnalysePeaks(const std::vector<float>& stereo, int rate, int detail) {
    WavePeaks p;
    const size_t frames = stereo.size() / 2;
    if (frames == 0 || rate <= 0)
        return p;
    detail = std::clamp(detail, 1, 40);
    int ms = 40 / detail;
    const double totalMs = double(frames) * 1000.0 / rate;
    if (totalMs / ms > WaveMaxColumns)
        ms = int(std::ceil(totalMs / WaveMaxColumns));
    const size_t per = std::max<size_t>(1, size_t(rate) * size_t(ms) / 1000);
    const size_t cols = (frames + per - 1) / per;
    p.columns.assign(cols, 0.f);
    float loudest = 0.f;
    for (size_t c = 0; c < cols; ++c) {
        const size_t a = c * per, b = std::min(frames, a + per);
        float m = 0.f;
        for (size_t i = a; i < b; ++i)
            m = std::max({m, std::abs(stereo[2 * i]), std::abs(stereo[2 * i + 1])});
        p.columns[c] = m;
        loudest = std::max(loudest, m);
    }
    // Scaled to the loudest column, but quiet noise stays small.
    const float ref = std::max(loudest, 0.05f);
    for (float& v : p.columns)
        v = std::min(1.f, v / ref);
    p.peakMs = ms;
    return p;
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
