#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "audio/Sound.h"

class PcmFeed;
class SoundRecorder;

// The one player of the run: four independent slots mixed to one output device.
// Slot 0 settings try-out, 1 pronunciation models and game sounds, 2 prompt
// sounds and the learner's recording, 3 the voice of words and sentences.
// A sound shorter than streamingFromMs() is decoded fully on load to 44 100 Hz
// stereo float; a longer one is decoded on a thread of its own while it plays,
// so a sound of many minutes neither stalls the UI thread nor fills the memory.
// Volume and tempo are slot settings that survive loads and apply from the
// next PlayerPlay.
// Every PlayerPlay yields exactly one soundPlaybackDone(slot), queued to the
// UI thread: at the sound's end, on stop, close or reload, and at once for an
// empty or undecodable sound or when there is no output device.
class SoundPlay : public QObject {
    Q_OBJECT
public:
    static constexpr int SlotCount = 4;
    static constexpr int SampleRate = 44100;
    static constexpr int DefaultStreamingFromMs = 10000;

    explicit SoundPlay(QObject* parent = nullptr);
    ~SoundPlay() override;

    // Opens the output device. False when there is none; the player stays usable
    // and every later PlayerPlay tries to open it again.
    bool PlayerInit(int first = 3);
    bool hasDevice() const;

    // False when the sound cannot be read or decoded (the slot is then empty).
    bool PlayerLoadFile(int slot, const QString& path);
    bool PlayerLoadMemory(int slot, const QByteArray& bytes);
    bool PlayerLoadRecording(int slot, const SoundRecorder& recorder);
    // Interleaved stereo float at 44 100 Hz (recordings, generated sounds).
    bool PlayerLoadSamples(int slot, const QVector<float>& stereo);
    // A sound still being made (speech as it is synthesised): it plays as the feed
    // fills and ends once the feed is closed and played out. Its duration reads 0.
    bool PlayerLoadFeed(int slot, std::shared_ptr<PcmFeed> feed);

    void PlayerPlay(int slot);
    void PlayerStop(int slot);
    void PlayerClose(int slot);
    int PlayerState(int slot) const;              // 0 idle, 1 playing
    void PlayerSetVolume(int slot, int volume);   // 0..100; 0 plays silently with unchanged timing
    void PlayerSetTempo(int slot, float percent); // -50..+50, pitch kept
    // The same, and a sound playing on the slot follows at once (a reading's speed bar).
    void PlayerSetTempoNow(int slot, float percent);
    int PlayerVolume(int slot) const;
    float PlayerTempo(int slot) const;
    int PlayerDurationMs(int slot) const; // of the loaded sound at tempo 0
    bool PlayerLoaded(int slot) const;    // a non-empty sound is loaded
    bool PlayerStreamed(int slot) const;  // the loaded sound is decoded while it plays

    // Sounds at least this long stream (tests lower it to stream short sounds).
    void setStreamingFromMs(int ms) { m_streamingFromMs = ms; }
    int streamingFromMs() const { return m_streamingFromMs; }

    // Waveform of the loaded sound: the analysis (ends with waveAnalysisStop) and
    // its columns. Colours and picture (WaveSetColours, WaveBitmap) are drawn by
    // WavePictures in vkaudioui, so that the engine links no Qt Gui.
    // A streamed sound is analysed on a thread of its own; the result arrives
    // as waveAnalysisStop like any other. An analysis overtaken by a new load
    // or a new analysis of the slot ends without a waveAnalysisStop.
    void WaveAnalyse(int slot, int detail);
    std::vector<float> WavePeakColumns(int slot) const; // of the last analysis, 0..1

signals:
    void soundPlaybackDone(int slot);
    // Queued, once per outage: the output device could not be opened (at start,
    // or after it went away). After a play finds it again, a later outage is
    // reported again.
    void outputUnavailable();
    void waveAnalysisStop(int slot, int peaks, int peakMs);

private:
    bool valid(int slot) const { return slot >= 0 && slot < SlotCount; }
    bool install(int slot, Sound sound);
    void finishPlay(int slot, quint64 token); // UI thread: owed done -> emitted once
    void postDone(int slot);
    void onVoiceEnded(int slot, quint64 token); // audio thread
    void cancelAnalysis(int slot);
    void noteDevice(bool available);

    struct Analysis {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    struct SlotState {
        Sound sound;
        quint64 generation = 0; // changes with every load
        int volume = 100;
        float tempo = 0.f;
        quint64 token = 0; // of the last PlayerPlay
        bool owed = false; // its done is still to be emitted
        bool playing = false;
        std::vector<float> peaks; // 0..1 per column of the last analysis
        int peakMs = 0;
        Analysis analysis;
    };
    std::array<SlotState, SlotCount> m_slots;
    std::vector<Analysis> m_retired; // cancelled analyses, joined once they have ended
    quint64 m_nextToken = 0;
    quint64 m_nextGeneration = 0;
    int m_streamingFromMs = DefaultStreamingFromMs;
    bool m_outage = false;
    QTimer m_watch; // while playing: notices a device that went away
};
