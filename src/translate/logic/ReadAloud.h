#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class AudioFile;
class PcmFeed;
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
// of the player (slot 3) at a tempo. The voice is heard while it is made: the
// synthesiser fills a feed that the slot plays as it grows, so the first sound comes
// as soon as the first few milliseconds exist. Optionally the reading is also written
// as an MP3 file into a folder (created at the start), encoded alongside on the
// synthesiser's thread; the file is complete when `finished` comes, also after stop(),
// holding what was made so far.
class ReadAloud : public QObject {
    Q_OBJECT
public:
    static constexpr int Slot = 3;
    // Numbered pinyin for a Chinese text ("" when it has nothing readable).
    using PinyinOf = std::function<QString(const QString&)>;

    explicit ReadAloud(SoundPlay& player, QObject* parent = nullptr);
    ~ReadAloud() override;

    void setPinyin(PinyinOf pinyinOf) { m_pinyinOf = std::move(pinyinOf); }

    // False (nothing started) when the text has nothing to read. mp3Folder empty: no file.
    bool start(const QString& text, bool chinese, float tempo, const QString& mp3Folder = {});
    // Silences the voice at once. Without a file `finished` comes before this returns;
    // a file being written is closed with what it holds and `finished` follows then.
    void stop();
    bool running() const { return m_running; }
    QString mp3Path() const { return m_mp3Path; }
    // The feed of the reading in progress (benchmarks: when its first sound was made).
    const PcmFeed* feed() const { return m_feed.get(); }

signals:
    void soundStarted(); // the first sound of the reading is in the player
    // completed: read to the end (not stopped). mp3: the file written ("" none);
    // mp3Error: why the file could not be written ("" when fine or not asked for).
    void finished(bool completed, const QString& mp3, const QString& mp3Error);

private:
    struct FileJob {
        QString path, part, error;
        std::shared_ptr<PcmFeed> feed; // tells whether any sound went in
    };
    void onStreamStarted(quint64 token);
    void onStreamFinished(quint64 token, bool completed, bool writerFailed);
    void onPlaybackDone(int slot);
    void closeFile(FileJob job, bool writerFailed, QString* written, QString* error);
    void finishIfDone();
    SpeechSynth& synth();

    SoundPlay& m_player;
    PinyinOf m_pinyinOf;
    std::unique_ptr<SpeechSynth> m_synth;

    bool m_running = false;
    quint64 m_token = 0; // of the reading's stream
    std::shared_ptr<PcmFeed> m_feed;
    bool m_playing = false;    // the reading's feed is on the slot
    bool m_streamDone = false; // the synthesiser has finished the reading
    bool m_completed = false;  // ... and spoke all of it
    int m_staleDones = 0;      // playback-done signals owed to stopped readings
    bool m_soundStarted = false;
    QString m_mp3Path, m_written, m_mp3Error;
    QHash<quint64, FileJob> m_files; // stream token -> file being written
    QHash<quint64, bool> m_owed;     // stopped readings whose `finished` waits for the file
};

} // namespace translate
