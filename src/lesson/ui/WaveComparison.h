#pragma once
#include <QFrame>
#include <QImage>

#include "audio/ui/WavePictures.h"

class QLabel;
class QProgressBar;
class SoundPlay;
class WaveformView;

namespace lesson {

// The comparison display of the recording bar: the model's waveform (slot 1) in the
// upper panel, the recording's (slot 2) in the lower one, the recorded milliseconds
// between them and the score of the attempt beside them. Each slot's finished
// analysis is drawn into its own panel, centred by its number of peaks.
class WaveComparison : public QFrame {
    Q_OBJECT
public:
    static constexpr int ModelSlot = 1;
    static constexpr int RecordingSlot = 2;
    static constexpr int ProgressMaximum = 3500;

    WaveComparison(SoundPlay& player, QWidget* parent = nullptr);

    // The waveform and its shadow colour of both slots; redraws what is shown.
    void setColours(const QColor& wave, const QColor& shadow, const QColor& background);
    void clearUpper();
    void clearLower(); // and the score that belonged to it
    // Draws the model's last picture into the upper panel at once (a replay).
    void redrawModel();
    // A finished analysis of `slot` with `peaks` columns (other slots are ignored).
    void analysisFinished(int slot, int peaks);

    void setProgress(int ms);
    void showScore(int score, const QString& verdict);
    void showScoreNote(const QString& note); // no number: waiting, or nothing to compare

    WaveformView* upper() const { return m_upper; }
    WaveformView* lower() const { return m_lower; }

private:
    struct Picture {
        QImage image;
        int peaks = 0;
    };
    void draw(WaveformView* panel, const Picture& p);

    WavePictures m_pictures;
    WaveformView* m_upper;    // DrawPanel1
    WaveformView* m_lower;    // DrawPanel2
    QProgressBar* m_progress; // sGauge1
    QLabel* m_score;          // ScoreLabel
    QLabel* m_verdict;        // VerdictLabel
    Picture m_model;          // the model's last picture, for a replay
    Picture m_recording;
};

} // namespace lesson
