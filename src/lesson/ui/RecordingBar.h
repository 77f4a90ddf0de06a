#pragma once
#include <QFrame>
#include <QMessageBox>
#include <QPointer>
#include <functional>

class QComboBox;
class QSlider;
class QToolButton;
class SoundRecorder;
#include "audio/ui/SpectrumWidget.h"

namespace lesson {

// The object names of a bar's two buttons and how they sit: stacked beside the level
// (the listening tools) or side by side (first memorisation's follow-reading page).
struct RecordingBarLook {
    const char* recordName = "sSpeedButton1";
    const char* listenName = "sSpeedButton2";
    bool buttonsInRow = false;
};

// The recording bar with the live spectrum: input device, source, level, "录 音" /
// "停 止", "试 听" and the spectrum panel, wired to the run's recorder. The record
// button's caption is the only recording state it keeps.
class RecordingBar : public QFrame {
    Q_OBJECT
public:
    // `report` shows a message to the learner (a device that cannot be selected, a
    // recording that cannot start).
    RecordingBar(SoundRecorder& recorder, std::function<void(QMessageBox::Icon, const QString&)> report,
                 QWidget* parent = nullptr, RecordingBarLook look = {});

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

private:
    void fillSources();
    void onDevice(int index);
    void onSource(int index);
    void onLevel(int position);
    void onRecord();
    void onListen();
    void stopRecording();

    SoundRecorder& m_recorder;
    std::function<void(QMessageBox::Icon, const QString&)> m_report;
    QComboBox* m_devices;  // ComboInputDevices
    QComboBox* m_sources;  // ComboInputChannels
    QSlider* m_level;      // SliderVolume1 (position = 100 - level)
    QToolButton* m_record; // sSpeedButton1
    QToolButton* m_listen; // sSpeedButton2
    QFrame* m_panel;       // sPanel_SpectrumDisp
    QPointer<SpectrumWidget> m_spectrum;
    int m_lastGoodDevice = 0;
};

} // namespace lesson
