#pragma once
#include <QFrame>
#include <QMessageBox>
#include <QPointer>
#include <functional>

class QBoxLayout;
class QComboBox;
class QSlider;
class QToolButton;
class SoundPlay;
class SoundRecorder;
#include "audio/ui/SpectrumWidget.h"

namespace lesson {

class WaveComparison;

// The object names of a bar's two buttons and how they sit: stacked beside the level
// (the listening tools) or side by side (first memorisation's follow-reading page).
struct RecordingBarLook {
    const char* recordName = "sSpeedButton1";
    const char* listenName = "sSpeedButton2";
    bool buttonsInRow = false;
};

// The recording bar: input device, source, level, "录 音" / "停 止", "试 听", wired to
// the run's recorder. The record button's caption is the only recording state it keeps.
// Made with the recorder alone it shows the live spectrum (first memorisation, the
// repeater). Made with the player too it is the comparison panel of the pronunciation
// lessons instead: a recording stops by itself after WaveComparison::ProgressMaximum
// ms, the progress bar shows how far it got, and the model (slot 1) and the finished
// recording (slot 2) are drawn one above the other; recordingReady() then asks the
// module for the score.
class RecordingBar : public QFrame {
    Q_OBJECT
public:
    // `report` shows a message to the learner (a device that cannot be selected, a
    // recording that cannot start).
    RecordingBar(SoundRecorder& recorder, std::function<void(QMessageBox::Icon, const QString&)> report,
                 QWidget* parent = nullptr, RecordingBarLook look = {});
    RecordingBar(SoundRecorder& recorder, SoundPlay& player,
                 std::function<void(QMessageBox::Icon, const QString&)> report, QWidget* parent = nullptr,
                 RecordingBarLook look = {});

    // The message when a device cannot be selected.
    static QString deviceRefusedText();

    // Open: devices and sources, the level, the spectrum attached and shown, RecorderReset.
    void open();
    // A move to another record: the recording is released and the button offers a new one.
    void discard();
    void setSpectrumColours(const QColor& background, const QColor& border, const QColor& shadow);
    void showSpectrum(bool shown);
    SpectrumWidget* spectrum() const { return m_spectrum; }
    QToolButton* recordButton() const { return m_record; }
    bool recording() const;

    // The comparison panel (null for a spectrum bar).
    WaveComparison* comparison() const { return m_compare; }
    // The recorder's and player's events are acted on only while this says so (the
    // module is the one shown).
    void setActive(std::function<bool()> active) { m_active = std::move(active); }
    // A button of the module placed first in the bar's button column ("朗 读").
    void addLeadingButton(QToolButton* button);
    // The model on slot 1: played from the file image and its waveform analysed into
    // the upper panel. An empty image plays nothing.
    void playModel(const QByteArray& fileImage);
    void stopModel();

signals:
    // A recording finished and went to slot 2 (comparison panel only).
    void recordingReady();
    // A new recording was started: any score of the previous one is stale.
    void recordingStarted();

private:
    void build(RecordingBarLook look);
    bool active() const { return !m_active || m_active(); }
    void onDuration(int ms);
    void onFinalised(int result);
    void fillSources();
    void onDevice(int index);
    void onSource(int index);
    void onLevel(int position);
    void onRecord();
    void onListen();
    void stopRecording();

    SoundRecorder& m_recorder;
    SoundPlay* m_player = nullptr; // set: the comparison panel
    std::function<void(QMessageBox::Icon, const QString&)> m_report;
    std::function<bool()> m_active;
    QBoxLayout* m_buttons = nullptr;
    QComboBox* m_devices;      // ComboInputDevices
    QComboBox* m_sources;      // ComboInputChannels
    QSlider* m_level;          // SliderVolume1 (position = 100 - level)
    QToolButton* m_record;     // sSpeedButton1
    QToolButton* m_listen;     // sSpeedButton2
    QFrame* m_panel = nullptr; // sPanel_SpectrumDisp
    QPointer<SpectrumWidget> m_spectrum;
    WaveComparison* m_compare = nullptr;
    int m_lastGoodDevice = 0;
};

} // namespace lesson
