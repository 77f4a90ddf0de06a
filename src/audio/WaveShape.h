#pragma once
#include <QColor>
#include <QImage>
#include <vector>

// Waveform analysis: one column per `peakMs` milliseconds holding the column's
// peak (0..1, relative to the loudest column). Detail d gives 40/d ms per column
// (4 for a model: 10 ms, 2 for a recording: 20 ms); a sound longer than
// MaxColumns columns gets wider columns so that it fits a recording panel.
struct WavePeaks {
    std::vector<float> columns;
    int peakMs = 0;
};

constexpr int WaveMaxColumns = 320;

WavePeaks AnalysePeaks(const std::vector<float>& stereo, int rate, int detail);
// The columns drawn from x = 0 (scaled down to `width` when there are more),
// mirrored about the middle line, the shadow one pixel below and right;
// transparent elsewhere.
QImage DrawWave(const std::vector<float>& columns, int width, int height, const QColor& wave, const QColor& shadow);
