#include "translate/logic/ReadAloud.h"

#include "audio/AudioFile.h"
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
constexpr int AheadPieces = 2; // made in advance of the one playing
constexpr int LongPiece = 240; // characters; longer sentences are cut
constexpr int FirstPiece = 60; // the first piece is cut earlier: the voice starts sooner

bool HasHan(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

// Cuts `s` near `limit` at the last comma, else the last blank, before it.
QStringList Cut(QString s, int limit) {
    QStringList out;
    while (s.size() > limit) {
        int at = -1;
        for (const QChar c : {QChar(u','), QChar(0xFF0C), QChar(0x3001)})
            at = std::max(at, int(s.lastIndexOf(c, limit)));
        if (at < limit / 3)
            at = int(s.lastIndexOf(QLatin1Char(' '), limit));
        if (at < limit / 3)
            at = limit - 1;
        out << s.left(at + 1).trimmed();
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
    static const QRegularExpression end(QStringLiteral("(?<=[.!?;。！？；…])\\s*|\\n+"));
    QStringList out;
    for (const QString& sentence : text.split(end, Qt::SkipEmptyParts)) {
        const QString s = sentence.simplified();
        if (s.isEmpty() || !std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            continue;
        out << Cut(s, out.isEmpty() ? FirstPiece : LongPiece);
    }
    // Only the very first piece is short; what follows a cut first sentence stays whole.
    return out;
}

QString Mp3FileName(const QString& text) {
    QString t = text.simplified();
    QString name;
    if (HasHan(t.left(8))) {
        name = t.left(12);
    } else {
        name = t.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 5).join(QLatin1Char(' '));
    }
    static const QRegularExpression bad(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    name.remove(bad);
    name = name.left(40).trimmed();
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
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral(".part")); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix));
    return path;
}

ReadAloud::ReadAloud(SoundPlay& player, QString scratchFolder, QObject* parent)
    : QObject(parent), m_player(player), m_scratch(std::move(scratchFolder)) {
    connect(&m_player, &SoundPlay::soundPlaybackDone, this, &ReadAloud::onPlaybackDone);
}

ReadAloud::~ReadAloud() {
    if (m_running) {
        m_running = false;
        m_player.PlayerStop(Slot);
        if (m_writer)
            m_writer->WriterClose();
    }
}

SpeechSynth& ReadAloud::synth() {
    if (!m_synth) {
        m_synth = std::make_unique<SpeechSynth>();
        connect(m_synth.get(), &SpeechSynth::synthesized, this, &ReadAloud::onSynthesized);
    }
    return *m_synth;
}

bool ReadAloud::start(const QString& text, bool chinese, float tempo, const QString& mp3Folder) {
    stop();
    m_pieces = SplitForReading(text);
    if (m_pieces.isEmpty())
        return false;
    m_running = true;
    m_chinese = chinese;
    m_tempo = tempo;
    m_requested = m_played = m_written = 0;
    m_tokens.clear();
    m_ready.clear();
    m_soundStarted = false;
    m_mp3Folder = mp3Folder;
    m_mp3Path.clear();
    m_partPath.clear();
    m_mp3Error.clear();
    m_fileOpen = false;
    if (!mp3Folder.isEmpty())
        m_mp3Path = FreeFilePath(mp3Folder, Mp3FileName(text));
    playNext();
    return true;
}

void ReadAloud::requestMore() {
    while (m_running && m_requested < m_pieces.size() && m_requested < m_played + AheadPieces) {
        const int piece = m_requested++;
        QString say = m_pieces[piece];
        if (m_chinese)
            say = m_pinyinOf ? m_pinyinOf(say) : QString();
        if (say.trimmed().isEmpty()) {
            m_ready.insert(piece, {});
            continue;
        }
        m_tokens.insert(synth().synthesize(m_chinese ? SpeechSynth::Chinese : SpeechSynth::German, say),
                        piece);
    }
}

void ReadAloud::onSynthesized(quint64 token, const QByteArray& mp3, const QString&) {
    const auto it = m_tokens.constFind(token);
    if (it == m_tokens.constEnd())
        return; // a stopped reading's piece
    const int piece = *it;
    m_tokens.erase(it);
    m_ready.insert(piece, mp3);
    if (!m_playing)
        playNext();
}

void ReadAloud::playNext() {
    while (m_running) {
        requestMore();
        if (!m_ready.contains(m_played)) {
            if (m_played >= m_pieces.size())
                finish(true);
            return; // the synthesiser's answer comes back here
        }
        const QByteArray sound = m_ready.take(m_played++);
        if (!m_mp3Path.isEmpty())
            writePiece(sound);
        if (sound.isEmpty() || !m_player.PlayerLoadMemory(Slot, sound))
            continue;
        m_player.PlayerSetTempo(Slot, m_tempo);
        m_player.PlayerPlay(Slot);
        m_playing = true;
        if (!m_soundStarted) {
            m_soundStarted = true;
            emit soundStarted();
        }
        requestMore();
        return;
    }
}

void ReadAloud::onPlaybackDone(int slot) {
    if (slot != Slot)
        return;
    if (m_staleDones > 0) {
        --m_staleDones;
        return;
    }
    if (!m_playing)
        return;
    m_playing = false;
    playNext();
}

void ReadAloud::writePiece(const QByteArray& mp3) {
    if (mp3.isEmpty() || !m_mp3Error.isEmpty())
        return;
    if (!m_fileOpen) {
        m_writer = std::make_unique<AudioFile>();
        if (!QDir().mkpath(m_mp3Folder)) {
            m_mp3Error = QStringLiteral("无法建立文件夹 %1").arg(m_mp3Folder);
            return;
        }
        m_mp3Path = FreeFilePath(m_mp3Folder, QFileInfo(m_mp3Path).fileName());
        m_partPath = m_mp3Path + QStringLiteral(".part");
        m_writer->WriterSetOutput(44100, 64, 1);
        if (!m_writer->WriterCreate(m_partPath, AudioFile::Mp3)) {
            m_mp3Error = QStringLiteral("%1 文件建立失败！").arg(QFileInfo(m_mp3Path).fileName());
            return;
        }
        m_fileOpen = true;
    }
    const QString scratch = QDir(m_scratch).filePath(QStringLiteral("ReadAloud.mp3"));
    bool saved = false;
    {
        QFile f(scratch);
        saved = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(mp3) == mp3.size();
    }
    AudioFile reader;
    if (!saved || !reader.ReaderOpen(scratch, AudioFile::Mp3)) {
        m_mp3Error = QStringLiteral("朗读的声音无法写入 %1").arg(QFileInfo(m_mp3Path).fileName());
        return;
    }
    m_writer->WriterSetInput(reader.ReaderChannels(), reader.ReaderSampleRate());
    const int block = reader.ReaderSampleRate() * reader.ReaderChannels();
    for (QVector<qint16> b = reader.ReaderRead(block); !b.isEmpty(); b = reader.ReaderRead(block))
        if (!m_writer->WriterWrite(b)) {
            m_mp3Error = QStringLiteral("%1 写入失败（磁盘已满？）").arg(QFileInfo(m_mp3Path).fileName());
            break;
        }
    reader.ReaderClose();
    QFile::remove(scratch);
    ++m_written;
}

void ReadAloud::stop() {
    if (!m_running)
        return;
    if (m_playing) {
        m_playing = false;
        ++m_staleDones;
        m_player.PlayerStop(Slot);
    }
    finish(false);
}

void ReadAloud::finish(bool completed) {
    m_running = false;
    m_tokens.clear();
    m_ready.clear();
    QString written;
    if (m_fileOpen) {
        m_fileOpen = false;
        const bool closed = m_writer->WriterClose();
        if (closed && m_written > 0 && QFile::rename(m_partPath, m_mp3Path))
            written = m_mp3Path;
        else {
            QFile::remove(m_partPath);
            if (m_mp3Error.isEmpty())
                m_mp3Error = QStringLiteral("%1 文件建立失败！").arg(QFileInfo(m_mp3Path).fileName());
        }
    }
    m_writer.reset();
    emit finished(completed, written, m_mp3Error);
}

} // namespace translate
