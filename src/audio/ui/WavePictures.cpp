/*
 * Renders a slot's peak columns as a mirrored waveform image. WaveBitmap brings together the
 * player's columns and the slot's colours, and DrawWave does the drawing without any state of its
 * own. A bad slot or size gives a null image, while a lack of columns gives a fully transparent
 * one.
 */
#include "audio/ui/WavePictures.h"

#include "audio/SoundPlay.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

static_assert(SoundPlay::SlotCount == 4, "one set of colours per player slot");

WavePictures::WavePictures(const SoundPlay& player) : m_player(player) {}

void WavePictures::WaveSetColours(int slot, const QColor& wave, const QColor& shadow) {
    if (slot < 0 || slot >= int(m_colours.size()))
        return;
    m_colours[size_t(slot)] = {wave, shadow};
}

QImage WavePictures::WaveBitmap(int slot, int width, int height) const {
    if (slot < 0 || slot >= int(m_colours.size()))
        return {};
    const Colours& c = m_colours[size_t(slot)];
    return DrawWave(m_player.WavePeakColumns(slot), width, height, c.wave, c.shadow);
}

QImage DrawWave(const std::vector<float>& columns, int width, int height, const QColor& wave,
                const QColor& shadow) {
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
    // With 500 columns on 200 pixels, pixel 1 takes the loudest of columns 2 to 4. The product is
    // 64-bit so that x * n cannot overflow an int.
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
    // The whole shadow is drawn first, so no shadow pixel covers the wave.
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(pass == 0 ? shadow : wave);
        const int off = pass == 0 ? 1 : 0;
        for (int x = 0; x < drawn; ++x) {
            // The minimum of 0.5 keeps a short line visible where the sound is silent.
            const double h = std::max(0.5, amp(x) * mid);
            const int y0 = int(std::lround(mid - h)), y1 = int(std::lround(mid + h));
            if (x + off < width)
                p.drawLine(x + off, std::min(height - 1, y0 + off), x + off, std::min(height - 1, y1 + off));
        }
    }
    return img;
}
