#pragma once
#include <QColor>
#include <QImage>
#include <array>
#include <vector>

class SoundPlay;

// Waveform pictures of the player's slots: the colours a slot draws with and
// the picture of its last analysis (SoundPlay::WaveAnalyse). The engine keeps
// the analysis; drawing lives here, with the widgets.
class WavePictures {
public:
    explicit WavePictures(const SoundPlay& player);

    void WaveSetColours(int slot, const QColor& wave, const QColor& shadow);
    // The whole sound at width x height; the waveform fills the first `peaks`
    // columns (scaled down to the width when it has more), the rest is transparent.
    QImage WaveBitmap(int slot, int width, int height) const;

private:
    struct Colours {
        QColor wave = QColor(0, 120, 215);
        QColor shadow = QColor(0, 60, 110);
    };
    const SoundPlay& m_player;
    std::array<Colours, 4> m_colours;
};

// The columns drawn from x = 0 (scaled down to `width` when there are more),
// mirrored about the middle line, the shadow one pixel below and right;
// transparent elsewhere.
QImage DrawWave(const std::vector<float>& columns, int width, int height, const QColor& wave,
                const QColor& shadow);
