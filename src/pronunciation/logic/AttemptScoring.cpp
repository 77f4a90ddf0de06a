#include "pronunciation/logic/AttemptScoring.h"

#include <QFutureSynchronizer>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

namespace pronunciation {

class AttemptScoring::Jobs {
public:
    QFutureSynchronizer<void> futures;
};

AttemptScoring::AttemptScoring(QObject* parent) : QObject(parent), m_jobs(new Jobs) {
    qRegisterMetaType<SimilarityScore>();
}

AttemptScoring::~AttemptScoring() {
    waitForDone();
    delete m_jobs;
}

void AttemptScoring::request(const QByteArray& model, const QVector<float>& stereo44k) {
    const quint64 token = ++m_token;
    ++m_pending;
    // The destructor waits for the jobs, so `this` outlives every one of them; a
    // queued answer to an object deleted meanwhile is dropped by Qt.
    m_jobs->futures.addFuture(QtConcurrent::run([this, token, model, stereo44k] {
        const SimilarityScore s = SimilarityScorer().scoreRecording(model, stereo44k);
        QMetaObject::invokeMethod(
            this,
            [this, token, s] {
                --m_pending;
                if (token == m_token)
                    emit scored(s);
            },
            Qt::QueuedConnection);
    }));
}

void AttemptScoring::cancel() {
    ++m_token;
}

void AttemptScoring::waitForDone() {
    m_jobs->futures.waitForFinished();
    m_jobs->futures.clearFutures();
}

} // namespace pronunciation
