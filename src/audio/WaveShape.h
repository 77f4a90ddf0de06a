#pragma once
#include <cstddef>
#include <vector>

// Waveform analysis (no drawing here: the engine links no Qt Gui): one column per `peakMs` milliseconds
// holding the column's peak (0..1, relative to the loudest column). Detail d gives 40/d ms per column (4 for
// a model: 10 ms, 2 for a recording: 20 ms); a sound longer than MaxColumns columns gets wider columns so
// that it fits a recording panel.
struct WavePeaks {
    std::vector<float> columns;
    int peakMs = 0;
};

constexpr int WaveMaxColumns = 320;

// The same analysis over a sound that arrives block by block (stereo frames);
// `totalFrames` is the sound's length as known beforehand.
class PeakAnalyser {
public:
    PeakAnalyser(std::size_t totalFrames, int rate, int detail);
    void add(const float* stereo, std::size_t frames);
    WavePeaks finish();

private:
    WavePeaks m_peaks;
    std::size_t m_per = 1; // frames per column
    std::size_t m_inColumn = 0;
    float m_current = 0.f;
};

WavePeaks AnalysePeaks(const float* stereo, std::size_t frames, int rate, int detail);
WavePeaks AnalysePeaks(const std::vector<float>& stereo, int rate, int detail);
// The picture of the columns is drawn by vkaudioui (audio/ui/WavePictures.h).
