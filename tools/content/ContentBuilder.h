#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "content/ContentModel.h"
#include "content/VocabularyReport.h"

struct BuildOptions {
    QString contentDir;      // the sources (content/)
    QString outDir;          // the app folder to fill (build/bin)
    QString cacheDir;        // empty: <outDir>/../content-cache
    int jobs = 2;            // encoder threads
    bool force = false;      // rewrite every output
    bool checkOnly = false;  // read and check the sources only: no recordings, nothing written
    QByteArray toolIdentity; // changes with the builder binary (part of the no-change check)
    QString unihanPath;      // the characters' readings; empty: DefaultUnihanReadings()
};

struct BuildResult {
    bool ok = false;
    bool upToDate = false;          // nothing changed: nothing was read beyond the hash
    QVector<ContentIssue> issues;   // why the content was refused
    QVector<ContentIssue> warnings; // built anyway
    QStringList notes;              // stand-ins, files kept on purpose
    QVector<UntaughtWord> untaught; // sentence words no word book teaches (a report, not a refusal)
    WordCount wordCount;            // distinct words, and those in more than one book (a report)
    QString error;                  // a failure that is not the content's fault
    QStringList written, kept;      // output files relative to outDir
    int words = 0, sentences = 0, recordings = 0, synthesised = 0;
};

// Builds data/ (with the reading table of HanziPinyin), MuteData/, the prompt sounds, Help/ and the voice
// samples from the content folder. Files whose inputs did not change are kept; a second run with nothing
// changed only hashes the sources and returns upToDate. Content that breaks a rule is refused before anything
// is written. With checkOnly the run stops after the checks (and the report of untaught words).
class ContentBuilder {
public:
    explicit ContentBuilder(BuildOptions options);
    // stage text, done, total (total 0: no count); may be called from worker threads.
    using Progress = std::function<void(const QString& stage, int done, int total)>;
    void setProgress(Progress p) { m_progress = std::move(p); }
    BuildResult run();

    // The folder the cache and the state file live in.
    QString cacheDir() const;

private:
    BuildOptions m_opt;
    Progress m_progress;
};

// Bumped when a written file's layout changes, so every output is rewritten.
inline constexpr int kContentBuilderVersion = 2;
