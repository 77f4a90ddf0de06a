/*
 * Splits a text into pieces and streams them through the synthesiser into a feed that the player
 * slot plays while it still fills; the same stream can go to an MP3 under a ".part" name. A
 * reading that is not stopped ends when both the synthesiser and the player have reported their
 * end, in either order, and finishIfDone waits for the two. Stream tokens tell the running reading
 * from stopped ones, whose files may still be open. Playback signals carry just a slot number, so
 * those owed to stopped readings are counted instead.
 */
#include "translate/logic/ReadAloud.h"

#include "audio/AudioFile.h"
#include "audio/PcmFeed.h"
#include "audio/SoundPlay.h"
#include "audio/SpeechSynth.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace translate {

namespace {
constexpr int LongPiece = 240; // characters; longer sentences are cut
constexpr int FirstPiece = 60; // the first piece is cut earlier: the voice starts sooner

// A threshold on the code unit, not a test for one script: 0x2E80 and everything above it counts,
// full-width punctuation included.
bool HasHan(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

// Cuts `s` near `limit` at the last comma, else the last blank, before it.
QStringList Cut(QString s, int limit) {
    QStringList out;
    while (s.size() > limit) {
        int at = -1;
        // The search starts at index `limit` itself, so a piece can hold limit + 1 characters.
        for (const QChar c : {QChar(u','), QChar(0xFF0C), QChar(0x3001)})
            at = std::max(at, int(s.lastIndexOf(c, limit)));
        // A comma in the first third would leave a tiny piece. With limit 60, one at index 12 is
        // passed over for the last blank; if that also lies below 20, the cut is hard, at 60
        // characters.
        if (at < limit / 3)
            at = int(s.lastIndexOf(QLatin1Char(' '), limit));
        if (at < limit / 3)
            at = limit - 1;
        out << s.left(at + 1).trimmed();
        // Each round takes at least one character off `s`, so the loop ends.
        s = s.mid(at + 1).trimmed();
    }
    if (!s.isEmpty())
        out << s;
    return out;
}
} // namespace

QString DefaultOutputFolder() {
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty())
        music = QDir::homePath() + QStringLiteral("/Music");
    return music + QStringLiteral("/VokabroMP3");
}

QString OutputFolderFrom(const Settings& settings) {
    const QString p =
        settings.ReadString(QStringLiteral("VoiceOut"), QStringLiteral("OutPath"), QString()).trimmed();
    return p.isEmpty() ? DefaultOutputFolder() : p;
}

QStringList SplitForReading(const QString& text) {
    // The lookbehind keeps the mark with its sentence: "Ja. Nein." gives "Ja." and "Nein.". The
    // blanks after a mark are optional because Chinese text has none there.
    static const QRegularExpression end(QStringLiteral("(?<=[.!?;。！？；…])\\s*|\\n+"));
    QStringList out;
    for (const QString& sentence : text.split(end, Qt::SkipEmptyParts)) {
        const QString s = sentence.simplified();
        // "Ja..." splits into "Ja.", "." and "."; the pieces without a letter or digit are dropped
        // here.
        if (s.isEmpty() || !std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            continue;
        // The short limit holds for the whole first sentence kept: 150 characters without comma or
        // blank give pieces of 60, 60 and 30.
        out << Cut(s, out.isEmpty() ? FirstPiece : LongPiece);
    }
    // Only the very first piece is short; what follows a cut first sentence stays whole.
    return out;
}

QString Mp3FileName(const QString& text) {
    QString t = text.simplified();
    QString name;
    // Chinese has no blanks between words, so a word count would take in the whole text;
    // characters are counted instead.
    if (HasHan(t.left(8))) {
        name = t.left(12);
    } else {
        name = t.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 5).join(QLatin1Char(' '));
    }
    static const QRegularExpression bad(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    name.remove(bad);
    name = name.left(40).trimmed();
    // A leading dot would hide the file on Unix; a trailing one would double the dot before "mp3".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("朗读");
    return name.trimmed() + QStringLiteral(".mp3");
}

QString FreeFilePath(const QString& folder, const QString& name) {
    const QDir dir(folder);
    QString path = dir.filePath(name);
    const QString base = QFileInfo(name).completeBaseName(), suffix = QFileInfo(name).suffix();
    // The ".part" name counts as taken too: a stopped reading may still be writing it, and its
    // final name does not exist until the rename.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral(".part")); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix));
    return path;
}

ReadAloud::ReadAloud(SoundPlay& player, QObject* parent) : QObject(parent), m_player(player) {
    connect(&m_player, &SoundPlay::soundPlaybackDone, this, &ReadAloud::onPlaybackDone);
}

ReadAloud::~ReadAloud() {
    if (m_feed)
        m_feed->cancel();
    if (m_running && m_playing)
        m_player.PlayerStop(Slot);
    // The synthesiser must go before the loop below, which renames or removes the files it was
    // writing.
    m_synth.reset(); // gives up the reading and closes its file
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        // No `finished` is sent from here; path and error are dropped.
        QString written, error;
        closeFile(*it, false, &written, &error);
    }
}

SpeechSynth& ReadAloud::synth() {
    if (!m_synth) {
        m_synth = std::make_unique<SpeechSynth>();
        connect(m_synth.get(), &SpeechSynth::streamStarted, this, &ReadAloud::onStreamStarted);
        connect(m_synth.get(), &SpeechSynth::streamFinished, this,
                [this](quint64 token, bool completed, bool writerFailed, const QString&) {
                    onStreamFinished(token, completed, writerFailed);
                });
    }
    return *m_synth;
}

bool ReadAloud::start(const QString& text, bool chinese, float tempo, const QString& mp3Folder) {
    // The former reading ends even if the new text turns out to have nothing to read.
    stop();
    QStringList pieces;
    for (const QString& piece : SplitForReading(text)) {
        // Without a pinyin function each Chinese piece becomes empty, and start() returns false.
        const QString say = chinese ? (m_pinyinOf ? m_pinyinOf(piece) : QString()) : piece;
        if (!say.trimmed().isEmpty())
            pieces << say;
    }
    if (pieces.isEmpty())
        return false;
    m_running = true;
    m_streamDone = m_completed = m_soundStarted = false;
    m_mp3Path.clear();
    m_written.clear();
    m_mp3Error.clear();
    m_feed = std::make_shared<PcmFeed>();

    std::shared_ptr<AudioFile> writer;
    FileJob job;
    if (!mp3Folder.isEmpty()) {
        m_mp3Path = FreeFilePath(mp3Folder, Mp3FileName(text));
        if (!QDir().mkpath(mp3Folder)) {
            // A file that cannot be made does not stop the reading: the voice goes on and
            // `finished` carries the reason.
            m_mp3Error = QStringLiteral("无法建立文件夹 %1").arg(mp3Folder);
        } else {
            writer = std::make_shared<AudioFile>();
            writer->WriterSetOutput(44100, 64, 1);
            // The job shares the feed because m_feed is reset before a stopped reading's file is
            // closed.
            job = {m_mp3Path, m_mp3Path + QStringLiteral(".part"), {}, m_feed};
            if (!writer->WriterCreate(job.part, AudioFile::Mp3)) {
                m_mp3Error = QStringLiteral("%1 文件建立失败！").arg(QFileInfo(m_mp3Path).fileName());
                writer.reset();
            }
        }
    }
    // The slot plays the feed while it fills: no wait for the first piece to be whole.
    m_player.PlayerLoadFeed(Slot, m_feed);
    m_player.PlayerSetTempo(Slot, tempo);
    m_player.PlayerPlay(Slot);
    m_playing = true;
    m_token = synth().stream(chinese ? SpeechSynth::Chinese : SpeechSynth::German, pieces, m_feed, writer);
    // Filed under the stream's token, by which onStreamFinished finds the job again even when a
    // newer reading runs.
    if (writer)
        m_files.insert(m_token, job);
    return true;
}

void ReadAloud::onStreamStarted(quint64 token) {
    if (!m_running || token != m_token || m_soundStarted)
        return;
    m_soundStarted = true;
    emit soundStarted();
}

void ReadAloud::onStreamFinished(quint64 token, bool completed, bool writerFailed) {
    QString written, error;
    // Done before the check for the running reading, since files of stopped readings must be
    // closed as well.
    if (m_files.contains(token))
        closeFile(m_files.take(token), writerFailed, &written, &error);
    if (m_owed.remove(token)) { // a stopped reading whose file is now complete
        emit finished(false, written, error);
        // Returns here so that a newer reading's state stays untouched.
        return;
    }
    if (!m_running || token != m_token)
        return;
    m_streamDone = true;
    m_completed = completed;
    m_written = written;
    // An error from start() is kept; this one fills in when there was none.
    if (m_mp3Error.isEmpty())
        m_mp3Error = error;
    finishIfDone();
}

void ReadAloud::onPlaybackDone(int slot) {
    if (slot != Slot)
        return;
    // The slot number cannot tell old from new: after a stop and a restart, the first signal is
    // taken as the stopped reading's and must not end the new one.
    if (m_staleDones > 0) {
        --m_staleDones;
        return;
    }
    if (!m_playing)
        return;
    m_playing = false;
    finishIfDone();
}

void ReadAloud::finishIfDone() {
    if (!m_running || m_playing || !m_streamDone)
        return;
    // Cleared before the signal, so listeners find running() false.
    m_running = false;
    m_feed.reset();
    emit finished(m_completed, m_written, m_mp3Error);
}

void ReadAloud::closeFile(FileJob job, bool writerFailed, QString* written, QString* error) {
    const bool anySound = job.feed && job.feed->available() > 0;
    // The final name appears by this rename alone, so a file under it is never half written by a
    // reading.
    if (!writerFailed && anySound && QFile::rename(job.part, job.path)) {
        *written = job.path;
        return;
    }
    // A reading without any sound leaves neither file nor error.
    QFile::remove(job.part);
    if (writerFailed)
        *error = QStringLiteral("%1 写入失败（磁盘已满？）").arg(QFileInfo(job.path).fileName());
    else if (anySound)
        *error = QStringLiteral("%1 文件建立失败！").arg(QFileInfo(job.path).fileName());
}

void ReadAloud::stop() {
    if (!m_running)
        return;
    m_running = false;
    m_feed->cancel();
    m_feed.reset();
    if (m_playing) {
        m_playing = false;
        // Counted before PlayerStop, so that a signal sent during that call is already expected.
        ++m_staleDones;
        m_player.PlayerStop(Slot);
    }
    if (m_files.contains(m_token)) {
        m_owed.insert(m_token, true); // `finished` comes with the closed file
        return;
    }
    // If the stream had already ended, its file is closed and m_written names it, although the
    // voice was cut off.
    emit finished(false, m_written, m_mp3Error);
}

} // namespace translate
