#pragma once
#include "pronunciation/logic/SimilarityScorer.h"

#include <QByteArray>
#include <QObject>
#include <QVector>

namespace pronunciation {

// Scores each finished recording against the current model off the UI thread. Only
// the answer to the latest request is delivered (a new recording or another model
// makes an older answer stale), on the thread that owns this object.
class AttemptScoring : public QObject {
    Q_OBJECT
public:
    explicit AttemptScoring(QObject* parent = nullptr);
    ~AttemptScoring() override;

    // The recording as the recorder keeps it: interleaved stereo at 44 100 Hz.
    void request(const QByteArray& model, const QVector<float>& stereo44k);
    // Drops the pending request (the model changed, the module closes).
    void cancel();
    bool busy() const { return m_pending > 0; }
    // Waits for the running jobs (close-down).
    void waitForDone();

signals:
    void scored(const pronunciation::SimilarityScore& score);

private:
    quint64 m_token = 0;
    int m_pending = 0;
    class Jobs;
    Jobs* m_jobs;
};

// The recording panel's automatic stop: a recording is stopped once it is longer
// than this.
constexpr int kAutoStopMs = 3500;
inline bool RecordingShouldStop(int recordedMs) {
    return recordedMs > kAutoStopMs;
}

} // namespace pronunciation

Q_DECLARE_METATYPE(pronunciation::SimilarityScore)
