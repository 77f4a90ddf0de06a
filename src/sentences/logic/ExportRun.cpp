/*
 * Spreads the lessons of an export over a thread pool and gathers their results on the object's
 * own thread. Workers touch only their job and the Shared block; progress and results go back as
 * queued calls to onRecord() and onLessonDone(), so the counters and the summary need no lock.
 * Each run has a new Shared block and a generation number, which keeps late events of an earlier
 * run out of the current one. finished is emitted once the last job has reported.
 */
#include "sentences/logic/ExportRun.h"

#include "sentences/logic/PcmSource.h"

#include <QThread>
#include <algorithm>
#include <mutex>
#include <numeric>

namespace sentences {

// Owned jointly by the run object and its workers. The options and folder are set before the first
// worker starts and are only read afterwards; the atomics carry stop requests across threads.
struct ExportRun::Shared {
    ExportOptions options;
    QString muteDir;
    std::atomic<bool> stop{false};
    std::atomic<bool> abandoned{false};
    std::once_flag pausesOnce;
    PauseBank pauses;
    bool pausesOk = false;
    QString pausesError;

    // The first worker to arrive loads the pauses and the others wait in call_once. The outcome is
    // kept, so after a failed load every later lesson gets the same error without another try.
    bool loadPauses(QString* error) {
        std::call_once(pausesOnce, [this] { pausesOk = pauses.load(muteDir, options.format, &pausesError); });
        if (!pausesOk)
            *error = pausesError;
        return pausesOk;
    }
};

ExportRun::ExportRun(QObject* parent) : QObject(parent) {
    qRegisterMetaType<sentences::ExportResult>();
    qRegisterMetaType<sentences::RunSummary>();
}

// The workers hold a plain this pointer and post calls to it, so they have to be finished before
// the object goes.
ExportRun::~ExportRun() {
    abandon(); // nobody asked for the shorter files: older ones stay
    m_pool.waitForDone();
}

void ExportRun::stop() {
    if (m_shared)
        m_shared->stop = true;
}

void ExportRun::abandon() {
    if (m_shared) {
        // Raised before stop, because a lesson looks at this flag only after it has been stopped.
        m_shared->abandoned = true;
        m_shared->stop = true;
    }
}

QString FailureMessage(const RunSummary& s, int maxListed) {
    if (s.failures.size() == 1 && s.lessons == 1)
        return s.failures.first().reason;
    // With 7 lessons written, 3 failed and maxListed 2, the heading gives 7 and 3, two lessons are
    // named and the last line says 1 more. Skipped empty lessons appear in neither number.
    QString text =
        s.failures.size() == s.lessons
            ? QStringLiteral("%1 课都没有导出：").arg(s.failures.size())
            : QStringLiteral("已导出 %1 课，%2 课没有导出：").arg(s.written.size()).arg(s.failures.size());
    const int listed = maxListed < 0 ? int(s.failures.size()) : std::min(maxListed, int(s.failures.size()));
    for (int i = 0; i < listed; ++i)
        text += QStringLiteral("\n%1：%2").arg(s.failures[i].lesson, s.failures[i].reason);
    if (listed < s.failures.size())
        text += QStringLiteral("\n……另有 %1 课没有导出").arg(s.failures.size() - listed);
    return text;
}

void ExportRun::waitForWorkers() {
    m_pool.waitForDone();
}

void ExportRun::start(const ExportOptions& options, const QString& muteDir, QVector<ExportJob> jobs,
                      int threads) {
    m_pool.waitForDone(); // a previous run's workers are gone before the next one starts
    m_shared = std::make_shared<Shared>();
    m_shared->options = options;
    m_shared->muteDir = muteDir;
    m_running = true;
    // Calls already queued by the previous run carry the old number and are ignored when they
    // arrive.
    const int gen = ++m_generation;
    m_mp3Paths.clear();
    m_lessons.clear();
    for (const ExportJob& j : jobs) {
        m_mp3Paths << j.target.mp3Path;
        m_lessons << j.target.lesson;
    }
    m_jobCount = int(jobs.size());
    m_jobsDone = 0;
    m_permille = QVector<int>(m_jobCount, 0);
    m_summary = RunSummary{};
    m_summary.lessons = m_jobCount;
    const int cores = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
    // No more threads than lessons: 8 cores and 3 lessons give 3. The outer max keeps the limit at
    // 1 for an empty list.
    m_pool.setMaxThreadCount(std::max(1, std::min(cores, m_jobCount)));
    if (jobs.isEmpty()) {
        // Queued so that finished arrives after start() has returned, as it does for a run with
        // jobs.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_running = false;
                emit finished(m_summary);
            },
            Qt::QueuedConnection);
        return;
    }
    for (int j = 0; j < jobs.size(); ++j) {
        std::shared_ptr<Shared> shared = m_shared;
        // The job is moved out of this function's own copy of the list. The lambda is mutable
        // because the loader fills job.records in place.
        m_pool.start([this, shared, gen, j, job = std::move(jobs[j])]() mutable {
            ExportResult result;
            // This stands when stop was raised before the worker got its turn; the branches below
            // replace it.
            result.status = ExportResult::Stopped;
            QString error;
            if (shared->stop) {
                // never begun
            } else if (!shared->loadPauses(&error)) {
                result.status = ExportResult::Failed;
                result.message = error;
            } else if (job.load && !job.load(&job.records, &error)) {
                result.status = ExportResult::Failed;
                result.message = error;
            } else if (job.records.isEmpty() && job.skipWhenEmpty) {
                // Counts as done without setting written, so the lesson adds no path to the
                // summary.
                result.status = ExportResult::Done;
            } else {
                LessonExport exporter(shared->options, shared->pauses);
                result = exporter.run(
                    job.target, job.records, shared->stop,
                    [this, gen, j](int record, int count) {
                        // The callback runs on the worker, so it only posts the numbers to the
                        // object's thread.
                        QMetaObject::invokeMethod(
                            this, [this, gen, j, record, count] { onRecord(gen, j, record, count); },
                            Qt::QueuedConnection);
                    },
                    &shared->abandoned);
            }
            // A failed lesson ends only itself: the others go on, and the end message
            // names every lesson that failed.
            QMetaObject::invokeMethod(
                this, [this, gen, j, result] { onLessonDone(gen, j, result); }, Qt::QueuedConnection);
        });
    }
}

void ExportRun::onRecord(int gen, int job, int record, int count) {
    if (gen != m_generation || job < 0 || job >= m_permille.size() || !m_running)
        return;
    emit recordStarted(job, record, count);
    // Counts the records completed before this one: starting record 3 of 8 gives 250. With four
    // lessons and the others at 0, the total is 250 / 4 = 62.
    m_permille[job] = count > 0 ? (record - 1) * 1000 / count : 0;
    emit progressChanged(std::accumulate(m_permille.begin(), m_permille.end(), 0) / std::max(1, m_jobCount));
}

void ExportRun::onLessonDone(int gen, int job, const ExportResult& result) {
    if (gen != m_generation || job < 0 || job >= m_permille.size() || !m_running)
        return;
    ++m_jobsDone;
    if (result.status == ExportResult::Done) {
        m_permille[job] = 1000;
        ++m_summary.lessonsDone;
    }
    // Tested apart from the status, because a stopped lesson may still have put a shorter file in
    // place.
    if (result.written)
        m_summary.written << m_mp3Paths.value(job);
    if (result.status == ExportResult::Failed)
        m_summary.failures.append({m_lessons.value(job), result.message});
    emit lessonFinished(job, result);
    emit progressChanged(std::accumulate(m_permille.begin(), m_permille.end(), 0) / std::max(1, m_jobCount));
    if (result.status == ExportResult::Failed) {
        // Failed overwrites either other status, while Stopped replaces only Done, so the order in
        // which lessons finish does not change the outcome.
        m_summary.status = ExportResult::Failed;
    } else if (result.status == ExportResult::Stopped && m_summary.status == ExportResult::Done) {
        m_summary.status = ExportResult::Stopped;
    }
    if (m_jobsDone == m_jobCount) {
        // Cleared before the signal, so isRunning() is already false in slots connected to
        // finished.
        m_running = false;
        // The jobs finish in any order; the message follows the book's.
        std::stable_sort(m_summary.failures.begin(), m_summary.failures.end(),
                         [this](const LessonFailure& a, const LessonFailure& b) {
                             return m_lessons.indexOf(a.lesson) < m_lessons.indexOf(b.lesson);
                         });
        if (!m_summary.failures.isEmpty())
            m_summary.message = FailureMessage(m_summary);
        emit finished(m_summary);
    }
}

} // namespace sentences
