#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/Sound.h"

// The one recorder of the run, on SDL capture devices. Device 0 is the system's
// default input, then every capture device SDL lists. Each device has one
// source, "默认"; the level is a software gain (0..100, 100 = as captured).
// Recordings go to memory at 44 100 Hz, two channels (at most five minutes).
// Events are queued to the UI thread: recordingDuration(ms) about ten times a
// second while recording, recordingFinalizationDone(0) after a halt with
// something recorded (non-zero when nothing could be recorded), playbackDone()
// once per RecorderPlayback.
class SoundRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;
    static constexpr int MaxSeconds = 300;
    static constexpr int SpectrumBands = 32;

    explicit SoundRecorder(QObject* parent = nullptr);
    ~SoundRecorder() override;

    bool RecorderInit();
    int RecorderDeviceCount() const;
    QString RecorderDeviceName(int device) const;
    int RecorderSelectDevice(int device);                 // 0 ok, non-zero: not accessible
    int RecorderSelectedDevice() const { return m_selected; }
    int RecorderChannelCount(int device) const;
    QString RecorderChannelName(int device, int channel) const;
    int RecorderCurrentChannel(int device) const;
    int RecorderLevelUnavailable(int device, int channel) const; // 0: the level can be read
    int RecorderLevel(int device, int channel) const;
    void RecorderSetLevel(int device, int channel, int level);

    void RecorderHalt();      // stops recording (finalises it) and the playback of the recording
    void RecorderReset();     // stops a playback; a running recording goes on
    void RecorderDiscard();   // stops a playback and releases the last recording
    int RecorderStart(int device, int channel); // 0 ok; discards the previous recording
    void RecorderPlayback();  // plays the last recording (through the player's mixer)

    bool isRecording() const { return m_recording; }
    bool isPlayingBack() const { return m_playing; }
    int recordedMs() const;
    QVector<float> lastRecording() const;  // interleaved stereo float, 44 100 Hz
    Sound recordingSound() const;          // the same, shared without a copy
    // SpectrumBands values 0..1 of the live input, or of the recording while it plays back.
    QVector<float> spectrum() const;

signals:
    void recordingDuration(int ms);
    void recordingFinalizationDone(int result);
    void playbackDone();

private:
    struct Capture;
    void refreshDevices();
    void tickDuration();
    void stopCapture(bool finalise);
    void stopPlayback();
    int levelIndex(int device, int channel) const;

    QStringList m_devices;            // display names; entry 0 is the default input
    QStringList m_sdlNames;           // SDL names; entry 0 empty (default)
    std::vector<int> m_levels;        // per device (one source each)
    int m_selected = 0;
    bool m_recording = false;
    bool m_playing = false;
    quint64 m_playToken = 0;
    std::unique_ptr<Capture> m_capture;
    std::shared_ptr<const std::vector<float>> m_last; // finished recording
    QTimer m_durationTimer;
    QElapsedTimer m_playClock;
};
