#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <array>
#include <memory>
#include <vector>

class SoundRecorder;

// The one player of the run: four independent slots mixed to one output device.
// Slot 0 settings try-out, 1 pronunciation models and game sounds, 2 prompt
// sounds and the learner's recording, 3 the voice of words and sentences.
// Sounds are decoded fully on load to 44 100 Hz stereo float; volume and tempo
// are slot settings that survive loads and apply from the next PlayerPlay.
// Every PlayerPlay yields exactly one soundPlaybackDone(slot), queued to the
// UI thread: at the sound's end, on stop, close or reload, and at once for an
// empty or undecodable sound or when there is no output device.
class SoundPlay : public QObject {
    Q_OBJECT
public:
    static constexpr int SlotCount = 4;
    static constexpr int SampleRate = 44100;

    explicit SoundPlay(QObject* parent = nullptr);
    ~SoundPlay() override;

    // Opens the output device. False when there is none; the player stays usable.
    bool PlayerInit(int first = 3);
    bool hasDevice() const;

    // False when the sound cannot be read or decoded (the slot is then empty).
    bool PlayerLoadFile(int slot, const QString& path);
    bool PlayerLoadMemory(int slot, const QByteArray& bytes);
    bool PlayerLoadRecording(int slot, const SoundRecorder& recorder);
    // Interleaved stereo float at 44 100 Hz (recordings, generated sounds).
    bool PlayerLoadSamples(int slot, const QVector<float>& stereo);

    void PlayerPlay(int slot);
    void PlayerStop(int slot);
    void PlayerClose(int slot);
    int PlayerState(int slot) const;                 // 0 idle, 1 playing
    void PlayerSetVolume(int slot, int volume);      // 0..100; 0 plays silently with unchanged timing
    void PlayerSetTempo(int slot, float percent);    // -50..+50, pitch kept
    int PlayerVolume(int slot) const;
    float PlayerTempo(int slot) const;
    int PlayerDurationMs(int slot) const;            // of the loaded sound at tempo 0
    bool PlayerLoaded(int slot) const;               // a non-empty sound is loaded

    // Waveform of the loaded sound: colours, analysis (ends with waveAnalysisStop), picture.
    void WaveSetColours(int slot, const QColor& wave, const QColor& shadow);
    void WaveAnalyse(int slot, int detail);
    // The whole sound at width x height; the waveform fills the first `peaks`
    // columns (scaled down to the width when it has more), the rest is transparent.
    QImage WaveBitmap(int slot, int width, int height) const;

signals:
    void soundPlaybackDone(int slot);
    void waveAnalysisStop(int slot, int peaks, int peakMs);

private:
    bool valid(int slot) const { return slot >= 0 && slot < SlotCount; }
    bool install(int slot, std::shared_ptr<const std::vector<float>> samples);
    void finishPlay(int slot, quint64 token);    // UI thread: owed done -> emitted once
    void postDone(int slot);
    void onVoiceEnded(int slot, quint64 token);  // audio thread

    struct SlotState {
        std::shared_ptr<const std::vector<float>> samples; // stereo 44.1 kHz, never null
        int volume = 100;
        float tempo = 0.f;
        quint64 token = 0;     // of the last PlayerPlay
        bool owed = false;     // its done is still to be emitted
        bool playing = false;
        QColor wave = QColor(0, 120, 215);
        QColor shadow = QColor(0, 60, 110);
        std::vector<float> peaks; // 0..1 per column of the last analysis
        int peakMs = 0;
    };
    std::array<SlotState, SlotCount> m_slots;
    quint64 m_nextToken = 0;
    QTimer m_watch; // while playing: notices a device that went away
};
