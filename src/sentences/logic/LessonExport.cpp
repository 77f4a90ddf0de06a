/*
 * Turns one lesson's recordings into an MP3 and, if wanted, a lyric file timed to it. Sounds are
 * decoded to the output format and fed to the encoder in small blocks, and the count of frames
 * written so far is the clock for the lyric lines. Both files grow under hidden temporary names
 * and replace the real ones together at the very end. A failure therefore removes only the
 * temporary files, while a stop normally still yields a shorter but complete pair.
 */
#include "sentences/logic/LessonExport.h"

#include "audio/AudioFile.h"
#include "core/AtomicFile.h"
#include "sentences/logic/PcmSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace sentences {

QString WriteFailureReason(int error) {
    return WriteErrorText(error);
}

// "Lektion 1.mp3" becomes ".Lektion 1.mp3.part" in the same folder, so the final rename stays
// within one directory.
QString LessonExport::partPath(const QString& finalPath) {
    const QFileInfo fi(finalPath);
    return fi.dir().filePath(QLatin1Char('.') + fi.fileName() + QStringLiteral(".part"));
}

void LessonExport::removeStaleParts(const LessonTarget& target) {
    RecoverReplacedFiles({target.mp3Path, target.lrcPath});
    // File names are compared without regard to case: ".lektion 1.MP3.part" is one too.
    for (const QString& finalPath : {target.mp3Path, target.lrcPath}) {
        const QFileInfo fi(partPath(finalPath));
        const QDir dir = fi.dir();
        if (!dir.exists())
            continue;
        // The hidden filter is needed because names that begin with a dot are otherwise left out
        // of the listing on Unix.
        const QStringList hidden = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : hidden)
            if (name.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
                QFile::remove(dir.filePath(name));
    }
}

// Rounds to the nearest millisecond by adding half the rate before dividing. At 44100 Hz, 4630
// frames give 105, where plain division would give 104.
qint64 LessonExport::framesToMs(qint64 frames, int rate) {
    return (frames * 1000 + rate / 2) / rate;
}

LessonExport::LessonExport(const ExportOptions& options, const PauseBank& pauses)
    : m_options(options), m_pauses(pauses) {
    // The member copy is clamped once here, so run() takes both its step list and its pause length
    // from values within range.
    m_options.steps = Clamped(m_options.steps);
}

namespace {

// The path named is the final one the learner knows, not that of the hidden part file.
QString failure(const QString& path, const char* what, int error) {
    return path + QString::fromUtf8(what) + QStringLiteral("（") + WriteFailureReason(error) +
           QStringLiteral("）");
}

// Feeds the encoder in blocks, counting frames and watching the stop flag.
class Feeder {
public:
    // Keeps references to the writer and the stop flag, so both must outlive the feeder.
    Feeder(AudioFile& writer, int channels, const std::atomic<bool>& stop)
        : m_writer(writer), m_channels(channels), m_stop(stop) {}

    enum Outcome { Ok, Stopped, Failed };
    Outcome write(const PcmBlock& pcm) {
        constexpr size_t BlockFrames = 4608; // four MP3 frames, about 0.1 s
        // Counted in samples with the channels interleaved. In stereo a step is 9216, so 20000
        // samples go out as 9216, 9216 and 1568, which add 4608, 4608 and 784 frames.
        const size_t step = BlockFrames * size_t(m_channels);
        for (size_t pos = 0; pos < pcm.size(); pos += step) {
            if (m_stop.load(std::memory_order_relaxed))
                return Stopped;
            const size_t n = std::min(step, pcm.size() - pos);
            m_block.resize(qsizetype(n));
            std::copy(pcm.begin() + qsizetype(pos), pcm.begin() + qsizetype(pos + n), m_block.begin());
            // Reset so that an error left by some earlier call is not reported as the reason for
            // this write.
            errno = 0;
            if (!m_writer.WriterWrite(m_block)) {
                m_errno = errno;
                return Failed;
            }
            // Only blocks the writer accepted are counted, so after a stop the total still matches
            // the sound in the file.
            m_frames += qint64(n) / m_channels;
        }
        // Checked once more so that a stop during the last block, or with an empty sound, is
        // noticed before the caller goes on.
        return m_stop.load(std::memory_order_relaxed) ? Stopped : Ok;
    }
    qint64 frames() const { return m_frames; }
    int error() const { return m_errno; }

private:
    AudioFile& m_writer;
    int m_channels;
    const std::atomic<bool>& m_stop;
    QVector<qint16> m_block;
    qint64 m_frames = 0;
    int m_errno = 0;
};

} // namespace

ExportResult LessonExport::run(const LessonTarget& target, const QVector<ExportRecord>& records,
                               const std::atomic<bool>& stop, const std::function<void(int, int)>& progress,
                               const std::atomic<bool>* abandoned) {
    ExportResult result;
    const AudioParams& fmt = m_options.format;
    // Hidden part files of this target left by a killed export go first, whatever
    // this export then does (also when it fails at once).
    removeStaleParts(target);
    if (records.isEmpty()) {
        result.message = target.lesson + QStringLiteral(" 课程没有内容！");
        return result;
    }
    const QString folder = QFileInfo(target.mp3Path).path();
    // mkpath() also succeeds for a folder that already exists; the second test insists that the
    // path is a directory.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        result.message = QStringLiteral("文件夹 ") + folder + QStringLiteral(" 不能创建！");
        return result;
    }
    const QString mp3Part = partPath(target.mp3Path);
    const QString lrcPart = partPath(target.lrcPath);

    AudioFile writer;
    // Input and output share one format because DecodeToOutput() and the pause bank already
    // deliver sound in it.
    writer.WriterSetOutput(fmt.sampleRate, fmt.kbps, fmt.channels);
    writer.WriterSetInput(fmt.channels, fmt.sampleRate);
    errno = 0;
    if (!writer.WriterCreate(mp3Part, AudioFile::Mp3)) {
        result.message = failure(target.mp3Path, " 文件建立失败！", errno);
        return result;
    }
    // Closes the writer before removing the files, since some systems refuse to delete an open
    // file. Callers build the message first, so the error number is read before closing can change
    // it.
    auto abandon = [&](const QString& message) {
        writer.WriterClose();
        QFile::remove(mp3Part);
        QFile::remove(lrcPart);
        result.status = ExportResult::Failed;
        result.message = message;
        return result;
    };

    LrcDocument lrc;
    lrc.begin(target.lesson, target.book);
    Feeder feed(writer, fmt.channels, stop);
    const std::vector<Step> steps = RecordSteps(m_options.steps);
    const PcmBlock& pause = m_pauses.pause(m_options.steps.pauseSeconds);
    // -1 means no lyric line has been added yet; 0 would be a valid position.
    qint64 lastLineFrames = -1;

    // The opening pause goes through the feeder too, so its frames are counted and the first lyric
    // line is timed after it.
    Feeder::Outcome out = feed.write(m_pauses.pause(1));
    PcmBlock sound;
    for (int i = 0; i < records.size() && out == Feeder::Ok; ++i) {
        const ExportRecord& rec = records[i];
        if (progress)
            progress(i + 1, int(records.size()));
        // Set when a record is begun, so after a stop the number includes the one that was cut
        // off.
        result.records = i + 1;
        for (Step step : steps) {
            const bool german = step == Step::German;
            if (!DecodeToOutput(german ? rec.soundGerman : rec.soundChinese, fmt, &sound)) {
                const QString text = german ? rec.german : rec.chinese;
                // One unreadable recording ends the whole lesson, and nothing of it replaces
                // existing files.
                return abandon(text +
                               (german ? QStringLiteral("（德语录音）") : QStringLiteral("（汉语录音）")) +
                               QStringLiteral(" 文件读取失败！"));
            }
            if (german && m_options.writeLrc) {
                // Taken before the sound is written, so the line appears as the sound begins:
                // 44100 frames at 44100 Hz give 1000 ms. A German step that repeats gets a line
                // each time.
                lastLineFrames = feed.frames();
                lrc.addLine(framesToMs(lastLineFrames, fmt.sampleRate),
                            m_options.lrcEncoding == LrcEncoding::Ansi ? AnsiText(rec.german) : rec.german);
            }
            out = feed.write(sound);
            if (out == Feeder::Ok)
                out = feed.write(pause);
            if (out != Feeder::Ok)
                break;
        }
    }
    if (out == Feeder::Failed)
        return abandon(failure(target.mp3Path, " 文件写入失败！", feed.error()));

    errno = 0;
    // Closing is checked as well, because the encoder's remaining data may only be written at this
    // point.
    if (!writer.WriterClose())
        return abandon(failure(target.mp3Path, " 文件写入失败！", errno));
    result.frames = feed.frames();
    const qint64 lengthMs = framesToMs(result.frames, fmt.sampleRate);
    const bool stopped = out == Feeder::Stopped;
    // All three conditions are needed. After the learner's own stop, or when neither target exists
    // yet, the shorter files are still put in place.
    if (stopped && abandoned && abandoned->load() &&
        (QFileInfo::exists(target.mp3Path) || QFileInfo::exists(target.lrcPath))) {
        // Not the learner's stop: a shorter file never replaces a complete one.
        QFile::remove(mp3Part);
        QFile::remove(lrcPart);
        result.status = ExportResult::Stopped;
        return result;
    }

    if (m_options.writeLrc) {
        // A line whose sound got no sample before a stop has nothing to show.
        if (lastLineFrames >= 0 && lastLineFrames >= result.frames)
            lrc.dropLinesFrom(framesToMs(lastLineFrames, fmt.sampleRate));
        lrc.end(lengthMs);
        QFile f(lrcPart);
        const QByteArray bytes = lrc.bytes(m_options.lrcEncoding);
        errno = 0;
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() ||
            !f.flush()) {
            // Saved before close(), which could change errno.
            const int e = errno;
            f.close();
            return abandon(failure(target.lrcPath, " 文件写入失败！", e));
        }
        f.close();
    }
    // Both new or both old: an MP3 never sits beside the lyric file of another run.
    int error = 0;
    if (!ReplaceFilesTogether(
            {{mp3Part, target.mp3Path}, {m_options.writeLrc ? lrcPart : QString(), target.lrcPath}}, &error,
            m_rename))
        return abandon(failure(target.mp3Path, " 文件写入失败！", error));
    // Set only after the replacement succeeded, and for a stopped lesson too, so callers learn of
    // the shorter file from this flag and not from the status.
    result.written = true;
    result.status = stopped ? ExportResult::Stopped : ExportResult::Done;
    return result;
}

} // namespace sentences
