#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>
#include <vector>

namespace pronunciation {

// How close a learner's attempt is to a model sound: 0..100 and a one-line verdict.
struct SimilarityScore {
    bool ok = false;     // both sounds could be read
    int score = 0;       // 0..100
    QString verdict;     // Chinese, one line
    QString error;       // why not ok (Chinese)
    double distance = 0; // aligned feature distance per step (0 = identical)
    double modelMs = 0;  // voiced length after trimming silence
    double attemptMs = 0;
};

// Compares sounds by their spectral shape over time: silence is trimmed from both
// ends, each 10 ms frame gets mel-cepstral coefficients (aubio) and its loudness
// relative to the sound's loudest part, the two frame sequences are aligned by
// dynamic time warping, and the mean distance along the path is mapped onto
// 0..100. Loudness does not count, and neither does a moderate difference of
// tempo; a large one does. Thread-safe: run it off the UI thread.
class SimilarityScorer {
public:
    static constexpr int Rate = 16000;

    // Mono samples at `Rate`.
    SimilarityScore score(const std::vector<float>& model, const std::vector<float>& attempt) const;
    // File images (WAV, MP3, whatever the player reads).
    SimilarityScore scoreFiles(const QByteArray& model, const QByteArray& attempt) const;
    // A model file image against a recording (interleaved stereo at 44 100 Hz).
    SimilarityScore scoreRecording(const QByteArray& model, const QVector<float>& stereo44k) const;

    static QString Verdict(int score);
    // The score of an aligned distance (exposed for the tests of the mapping).
    static int ScoreForDistance(double distance, double lengthRatio);
};

// A file image decoded to mono at SimilarityScorer::Rate; empty when it cannot be read.
std::vector<float> MonoForScoring(const QByteArray& fileImage);
std::vector<float> MonoForScoring(const QVector<float>& stereo, int rate);

} // namespace pronunciation
