#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class AudioFile;
class Settings;
class SoundPlay;
class SpeechSynth;

namespace translate {

// The output folder of reading aloud, shared with MP3 making: VoiceOut/OutPath, by
// default "VokabroMP3" in the user's music folder. Nothing is created here.
QString DefaultOutputFolder();
QString OutputFolderFrom(const Settings& settings);

// The pieces a text is read in: sentences (long ones cut at commas or blanks), the
// first piece kept short so that the voice starts at once.
QStringList SplitForReading(const QString& text);
// "<first words>.mp3": the text's first words (Chinese: its first characters),
// without characters a file name cannot hold; "朗读.mp3" when nothing is left.
QString Mp3FileName(const QString& text);
// folder/name, or "name (2).mp3" ... when a file of that name exists.
QString FreeFilePath(const QString& folder, const QString& name);

// Reads a German or Chinese text aloud with the speech synthesiser on the voice slot
// of the player (slot 3) at a tempo, piece by piece: the next piece is made while the
// one before plays. Optionally the reading is also written as an MP3 file into a
// folder (created on the first write; the file is complete when `finished` comes,
// also after stop(), holding what was made so far).
class ReadAloud : public QObject {
    Q_OBJECT
public:
    static constexpr int Slot = 3;
    // Numbered pinyin for a Chinese text ("" when it has nothing readable).
    using PinyinOf = std::function<QString(const QString&)>;

    ReadAloud(SoundPlay& player, QString scratchFolder, QObject* parent = nullptr);
    ~ReadAloud() override;

    void setPinyin(PinyinOf pinyinOf) { m_pinyinOf = std::move(pinyinOf); }

    // False (nothing started) when the text has nothing to read. mp3Folder empty: no file.
    bool start(const QString& text, bool chinese, float tempo, const QString& mp3Folder = {});
    // Silences the voice at once; a file being written is closed with what it holds.
    void stop();
    bool running() const { return m_running; }
    QString mp3Path() const { return m_mp3Path; }

signals:
    void soundStarted(); // the first piece is playing
    // completed: read to the end (not stopped). mp3: the file written ("" none);
    // mp3Error: why the file could not be written ("" when fine or not asked for).
    void finished(bool completed, const QString& mp3, const QString& mp3Error);

private:
    void requestMore();
    void onSynthesized(quint64 token, const QByteArray& mp3, const QString& error);
    void onPlaybackDone(int slot);
    void playNext();
    void writePiece(const QByteArray& mp3);
    void finish(bool completed);
    SpeechSynth& synth();

    SoundPlay& m_player;
    QString m_scratch;
    PinyinOf m_pinyinOf;
    std::unique_ptr<SpeechSynth> m_synth;
    std::unique_ptr<AudioFile> m_writer;

    bool m_running = false;
    bool m_chinese = false;
    float m_tempo = 0;
    QStringList m_pieces;
    int m_requested = 0;            // pieces asked of the synthesiser
    int m_played = 0;               // pieces handed to the player
    QHash<quint64, int> m_tokens;   // token -> piece
    QHash<int, QByteArray> m_ready; // piece -> sound
    bool m_playing = false;         // a piece of this reading is on the slot
    int m_staleDones = 0;           // playback-done signals owed to stopped readings
    bool m_soundStarted = false;
    QString m_mp3Folder, m_mp3Path, m_partPath, m_mp3Error;
    int m_written = 0; // pieces in the file
    bool m_fileOpen = false;
};

} // namespace translate
