#pragma once
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>

#include "sentences/logic/LessonExport.h"

namespace sentences {

// One lesson of a making run: its records, or a loader that reads them on the worker.
struct ExportJob {
    LessonTarget target;
    QVector<ExportRecord> records;
    std::function<bool(QVector<ExportRecord>* records, QString* error)> load;
    bool skipWhenEmpty = false; // whole-book runs pass over lessons without rows
};

struct LessonFailure {
    QString lesson;
    QString reason; // what the learner is told (names the path or the record)
};

struct RunSummary {
    ExportResult::Status status = ExportResult::Done; // Failed wins over Stopped over Done
    QString message;                                  // every failure, for the learner
    int lessons = 0;                                  // jobs in the run
    int lessonsDone = 0;                              // written completely
    QStringList written;             // MP3 paths in place (complete or, after a stop, shorter)
    QVector<LessonFailure> failures; // in the order of the jobs
};

// The end message of a run with failures: the one reason, or every failed lesson
// with its reason (and how many lessons were made beside them). With maxListed >= 0
// only that many lessons are named, then how many more failed (a message box stays
// on the screen).
QString FailureMessage(const RunSummary& summary, int maxListed = -1);

// Runs the lessons of a making run on worker threads (one lesson per thread, as many
// at once as there are cores) so the user-interface thread only sees progress.
// Lives on the thread that receives its signals; every signal arrives there.
class ExportRun : public QObject {
    Q_OBJECT
public:
    explicit ExportRun(QObject* parent = nullptr);
    ~ExportRun() override; // abandons and waits: files are closed before it goes

    // The pause files are read from muteDir by the first worker. threads 0: one per core.
    void start(const ExportOptions& options, const QString& muteDir, QVector<ExportJob> jobs,
               int threads = 0);
    // The learner's "停 止": lessons under way end shorter but complete.
    void stop();
    // Any other end (the module closes, another lesson is picked): lessons under way
    // end, and their shorter files never replace older ones.
    void abandon();
    bool isRunning() const { return m_running; }
    // Blocks until every worker has returned (close-down). finished still arrives
    // through the event loop afterwards.
    void waitForWorkers();
    int lessons() const { return m_jobCount; }

signals:
    void recordStarted(int job, int record, int count);
    void progressChanged(int permille); // over every lesson of the run
    void lessonFinished(int job, const sentences::ExportResult& result);
    void finished(const sentences::RunSummary& summary);

private:
    struct Shared;
    void onRecord(int gen, int job, int record, int count);
    void onLessonDone(int gen, int job, const ExportResult& result);

    QThreadPool m_pool;
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
    int m_jobCount = 0;
    int m_jobsDone = 0;
    int m_generation = 0; // events of an earlier run are dropped
    QStringList m_mp3Paths;
    QStringList m_lessons;
    QVector<int> m_permille; // per lesson
    RunSummary m_summary;
};

} // namespace sentences

Q_DECLARE_METATYPE(sentences::RunSummary)
