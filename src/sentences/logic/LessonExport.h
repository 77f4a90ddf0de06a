#pragma once
#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>
#include <atomic>
#include <functional>

#include "core/AtomicFile.h"
#include "sentences/logic/LrcText.h"
#include "sentences/logic/Mp3Steps.h"

namespace sentences {

class PauseBank;

// One record of a lesson as the maker needs it.
struct ExportRecord {
    QString german;                       // DanCi or JuZi: the timed lyric line
    QString chinese;                      // CiYi or JuYi
    QByteArray soundGerman, soundChinese; // whole MP3 (or WAV) file images
};

struct ExportOptions {
    StepOptions steps;
    bool writeLrc = true;
    LrcEncoding lrcEncoding = LrcEncoding::Unicode;
    AudioParams format;
};

// Where one lesson goes.
struct LessonTarget {
    QString book, lesson;
    QString mp3Path, lrcPath;
};

struct ExportResult {
    enum Status { Done, Stopped, Failed };
    Status status = Failed;
    QString message;      // Failed: what the learner is told (names the path or the record)
    qint64 frames = 0;    // sample frames in the written MP3
    int records = 0;      // records begun
    bool written = false; // the new files are in place
};

// Makes one lesson's MP3 (and lyric file) on the calling thread: the opening pause,
// then per record its steps, each sound followed by the pause. Every part is decoded
// to the output format first, so the lyric stamps are exact sums of the samples before
// each German sound. Both files are written under hidden temporary names and put in
// place together at the end, replacing older ones (an older lyric file goes when none
// is made, it would not match); the learner's stop leaves a shorter but complete MP3
// and a lyric file that matches it; a failure, or a stop the learner did not ask for
// (`abandoned`), leaves older files untouched.
class LessonExport {
public:
    LessonExport(const ExportOptions& options, const PauseBank& pauses);

    // progress(record, count) before each record (1-based). stop is polled between
    // blocks of about a tenth of a second of audio; *abandoned, read after a stop, says
    // that the stop was not the learner's (the module closed): then the shorter files
    // only go where no older ones are.
    ExportResult run(const LessonTarget& target, const QVector<ExportRecord>& records,
                     const std::atomic<bool>& stop, const std::function<void(int, int)>& progress = {},
                     const std::atomic<bool>* abandoned = nullptr);

    // Tests put a failing rename here.
    void setRenameFunction(RenameFunction rename) { m_rename = rename; }

    // The hidden name a file is written under until it is complete.
    static QString partPath(const QString& finalPath);
    // Removes the hidden part files of the target's MP3 and LRC left by a killed export,
    // and settles a replacement of the pair that a crash cut short.
    static void removeStaleParts(const LessonTarget& target);
    // ms of a frame count at the output rate, rounded.
    static qint64 framesToMs(qint64 frames, int rate);

private:
    ExportOptions m_options;
    const PauseBank& m_pauses;
    RenameFunction m_rename = nullptr;
};

// Why a write failed, for the learner (from errno).
QString WriteFailureReason(int error);

} // namespace sentences

Q_DECLARE_METATYPE(sentences::ExportResult)
