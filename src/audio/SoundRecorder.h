#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <memory>
#include <vector>

#include "audio/Sound.h"

// The one recorder of the run, on SDL capture devices. Device 0 is the system's
// default input, then every capture device SDL lists. Each device has one
// source, "默认"; the level (0..100) is a software gain: 50 records as
// captured, below it quieter down to silence at 0, above it louder up to ten
// times (+20 dB) at 100, clipped at full scale.
// Recordings go to memory at 44 100 Hz, two channels, at most five minutes, into
// a buffer made before the input opens: the audio callback only copies and
// publishes how far it wrote; the UI thread reads the duration and computes the
// spectrum from that buffer, without a lock.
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
    static constexpr int UnityLevel = 50;

    // RecorderStart's results.
    enum StartResult { StartOk = 0, StartNoDevice = 1, StartOpenFailed = 2 };
    // Why a recording ended without a halt (recordingStoppedByItself).
    enum StopReason { StoppedDeviceLost = 1, StoppedLengthCap = 2 };

    explicit SoundRecorder(QObject* parent = nullptr);
    ~SoundRecorder() override;

    bool RecorderInit();
    int RecorderDeviceCount() const;
    QString RecorderDeviceName(int device) const;
    int RecorderSelectDevice(int device); // 0 ok, non-zero: not accessible
    int RecorderSelectedDevice() const { return m_selected; }
    int RecorderChannelCount(int device) const;
    QString RecorderChannelName(int device, int channel) const;
    int RecorderCurrentChannel(int device) const;
    int RecorderLevelUnavailable(int device, int channel) const; // 0: the level can be read
    int RecorderLevel(int device, int channel) const;
    void RecorderSetLevel(int device, int channel, int level);
    static float LevelGain(int level); // the factor a level applies

    void RecorderHalt();    // stops recording (finalises it) and the playback of the recording
    void RecorderReset();   // stops a playback; a running recording goes on
    void RecorderDiscard(); // stops a playback and releases the last recording
    // A StartResult: StartNoDevice when the system lists no capture device at
    // all, StartOpenFailed when the device would not open. Discards the previous
    // recording.
    int RecorderStart(int device, int channel);
    // What to tell the learner about a failed RecorderStart.
    static QString StartFailureText(int result);
    void RecorderPlayback(); // plays the last recording (through the player's mixer)

    bool isRecording() const { return m_recording; }
    bool isPlayingBack() const { return m_playing; }
    int recordedMs() const;
    QVector<float> lastRecording() const; // interleaved stereo float, 44 100 Hz
    Sound recordingSound() const;         // the same, shared without a copy
    // SpectrumBands values 0..1 of the live input, or of the recording while it plays back.
    QVector<float> spectrum() const;

    // The longest recording, at most (and by default) MaxSeconds; from the next start.
    void setLengthCapMs(int ms);
    int lengthCapMs() const { return m_capMs; }
    // Test seam: the open input behaves as if it had been unplugged.
    void simulateDeviceLoss();

signals:
    void recordingDuration(int ms);
    void recordingFinalizationDone(int result);
    void playbackDone();
    // The recording ended without a halt (a StopReason): its input went away or
    // it reached the length cap. Emitted after the recorder has stopped, before
    // the recording's recordingFinalizationDone, so a frame can put its record
    // button back.
    void recordingStoppedByItself(int reason);

private:
    struct Capture;
    void refreshDevices();
    void tickDuration();
    void stopCapture(bool finalise);
    void stopPlayback();
    int levelIndex(int device, int channel) const;

    QStringList m_devices;     // display names; entry 0 is the default input
    QStringList m_sdlNames;    // SDL names; entry 0 empty (default)
    int m_sdlCaptureCount = 0; // capture devices SDL listed
    std::vector<int> m_levels; // per device (one source each)
    int m_selected = 0;
    int m_capMs = MaxSeconds * 1000;
    bool m_recording = false;
    bool m_playing = false;
    quint64 m_playToken = 0;
    std::unique_ptr<Capture> m_capture;
    Sound m_last; // the finished recording
    QTimer m_durationTimer;
    QElapsedTimer m_playClock;
};
