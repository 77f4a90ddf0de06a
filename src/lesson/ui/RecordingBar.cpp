/*
 * Lets the learner pick an input, record, and listen to the take, in one of two shapes. With a
 * player the bar holds a comparison panel: a finished take is loaded into the player's recording
 * slot, analysed, and its peaks are passed to the panel beside the model's. Without a player it
 * shows a live spectrum instead, created on the first open(). The caption of the record button
 * doubles as the recording state, so each path that ends a recording must put it back.
 */
#include "lesson/ui/RecordingBar.h"

#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/ui/SpectrumWidget.h"
#include "lesson/ui/DisplayPanel.h"
#include "lesson/ui/WaveComparison.h"
#include "lesson/ui/WordWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace lesson {

namespace {
// recording() compares the button's text with kRecord, so a caption set to anything else counts as
// recording.
const QString kRecord = QStringLiteral("录 音");
const QString kStop = QStringLiteral("停 止");
} // namespace

RecordingBar::RecordingBar(SoundRecorder& recorder,
                           std::function<void(QMessageBox::Icon, const QString&)> report, QWidget* parent,
                           RecordingBarLook look)
    : QFrame(parent), m_recorder(recorder), m_report(std::move(report)) {
    build(look);
}

// m_player has to be set before build() runs, since build() chooses the comparison panel or the
// spectrum by it. The recorder and player are held, not owned, and must outlive the bar.
RecordingBar::RecordingBar(SoundRecorder& recorder, SoundPlay& player,
                           std::function<void(QMessageBox::Icon, const QString&)> report, QWidget* parent,
                           RecordingBarLook look)
    : QFrame(parent), m_recorder(recorder), m_player(&player), m_report(std::move(report)) {
    build(look);
}

void RecordingBar::build(RecordingBarLook look) {
    setObjectName(QStringLiteral("RecordBar"));
    setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(8, 4, 8, 4);
    h->setSpacing(8);

    auto* combos = new QGridLayout;
    combos->setVerticalSpacing(4);
    m_devices = new QComboBox(this);
    m_devices->setObjectName(QStringLiteral("ComboInputDevices"));
    m_devices->setMinimumWidth(m_player ? 116 : 150); // the comparison panel needs the room
    m_devices->setMaximumWidth(190);
    m_sources = new QComboBox(this);
    m_sources->setObjectName(QStringLiteral("ComboInputChannels"));
    m_sources->setMaximumWidth(190);
    combos->addWidget(Caption(QStringLiteral("录音设备:"), this), 0, 0);
    combos->addWidget(m_devices, 0, 1);
    combos->addWidget(Caption(QStringLiteral("音源选择:"), this), 1, 0);
    combos->addWidget(m_sources, 1, 1);
    h->addLayout(combos);

    auto* vol = new QVBoxLayout;
    vol->setSpacing(0);
    m_level = new QSlider(Qt::Vertical, this);
    m_level->setObjectName(QStringLiteral("SliderVolume1"));
    m_level->setRange(0, 100);
    m_level->setTickInterval(10);
    m_level->setTickPosition(QSlider::TicksRight);
    m_level->setFixedHeight(48);
    vol->addWidget(m_level, 0, Qt::AlignHCenter);
    vol->addWidget(Caption(QStringLiteral("音 量"), this), 0, Qt::AlignHCenter);
    h->addLayout(vol);

    // The casts give both branches one type, as the two layout classes do not convert to each
    // other. The layout is kept in m_buttons for addLeadingButton().
    QBoxLayout* buttons = look.buttonsInRow ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                            : static_cast<QBoxLayout*>(new QVBoxLayout);
    buttons->setSpacing(4);
    m_record = BarButton(look.recordName, kRecord, this);
    m_listen = BarButton(look.listenName, QStringLiteral("试 听"), this);
    if (look.buttonsInRow) {
        for (QToolButton* b : {m_record, m_listen}) {
            b->setFont(ChineseFont(14));
            b->setMinimumSize(72, 32);
        }
    }
    buttons->addWidget(m_record);
    buttons->addWidget(m_listen);
    h->addLayout(buttons);
    m_buttons = buttons;

    if (m_player) {
        m_compare = new WaveComparison(*m_player, this);
        h->addWidget(m_compare);
        h->addStretch(1);
        connect(&m_recorder, &SoundRecorder::recordingDuration, this, &RecordingBar::onDuration);
        connect(&m_recorder, &SoundRecorder::recordingFinalizationDone, this, &RecordingBar::onFinalised);
        // Both slots report through this one signal; the slot number tells the panel which wave
        // the peaks belong to.
        connect(m_player, &SoundPlay::waveAnalysisStop, this, [this](int slot, int peaks, int) {
            if (active())
                m_compare->analysisFinished(slot, peaks);
        });
    } else {
        m_panel = new QFrame(this);
        m_panel->setObjectName(QStringLiteral("sPanel_SpectrumDisp"));
        m_panel->setFrameShape(QFrame::StyledPanel);
        m_panel->setMinimumSize(120, 56);
        h->addWidget(m_panel, 1);
    }

    // activated fires for the user's choice, not for setCurrentIndex(), so filling the lists does
    // not select a device. The slider's valueChanged fires in both cases, which is why onSource()
    // blocks it.
    connect(m_devices, &QComboBox::activated, this, &RecordingBar::onDevice);
    connect(m_sources, &QComboBox::activated, this, &RecordingBar::onSource);
    connect(m_level, &QSlider::valueChanged, this, &RecordingBar::onLevel);
    connect(m_record, &QToolButton::clicked, this, &RecordingBar::onRecord);
    connect(m_listen, &QToolButton::clicked, this, &RecordingBar::onListen);
    // A recording that ended by itself (input lost, length cap) frees the button.
    connect(&m_recorder, &SoundRecorder::recordingStoppedByItself, this, [this](int) {
        // Restoring the caption also makes recording() false, so the next click starts a new take
        // instead of stopping one.
        m_record->setText(kRecord);
        if (m_compare)
            m_compare->setProgress(0);
    });
}

QString RecordingBar::deviceRefusedText() {
    return QStringLiteral("所选录音设备无法使用");
}

// Refills the device list from the recorder and goes back to the first device, or to no selection
// when there is none. Can be called again: the spectrum is made once and reused.
void RecordingBar::open() {
    {
        const QSignalBlocker block(m_devices);
        m_devices->clear();
        for (int i = 0; i < m_recorder.RecorderDeviceCount(); ++i)
            m_devices->addItem(m_recorder.RecorderDeviceName(i));
        m_devices->setCurrentIndex(m_devices->count() > 0 ? 0 : -1);
    }
    m_lastGoodDevice = 0;
    fillSources();
    if (m_compare) {
        m_recorder.RecorderReset();
        return;
    }
    if (!m_spectrum) {
        m_spectrum = new SpectrumWidget(m_recorder, m_panel);
        m_spectrum->SpectrumAttach(m_panel);
    }
    // Comes after the creation above, because setSpectrumColours() does nothing while there is no
    // spectrum.
    setSpectrumColours(palette().color(QPalette::Window), palette().color(QPalette::Mid),
                       palette().color(QPalette::Shadow));
    m_spectrum->SpectrumShow(true);
    m_recorder.RecorderReset();
}

void RecordingBar::fillSources() {
    const QSignalBlocker block(m_sources);
    m_sources->clear();
    const int dev = std::max(0, m_devices->currentIndex());
    for (int c = 0; c < m_recorder.RecorderChannelCount(dev); ++c)
        m_sources->addItem(m_recorder.RecorderChannelName(dev, c));
    // A negative current channel falls back to the first. With no channels the list stays at -1,
    // and onSource() then returns without touching the slider.
    m_sources->setCurrentIndex(std::max(0, m_recorder.RecorderCurrentChannel(dev)));
    // Called by hand because selecting an entry from code does not emit activated; without it the
    // slider would keep the previous source's level.
    onSource(m_sources->currentIndex());
}

void RecordingBar::onDevice(int index) {
    // Any result but 0 is a refusal: the list jumps back to the last device that was accepted, and
    // the sources stay as they were because they still belong to it.
    if (m_recorder.RecorderSelectDevice(index) != 0) {
        if (m_report)
            m_report(QMessageBox::Critical, deviceRefusedText());
        const QSignalBlocker block(m_devices);
        m_devices->setCurrentIndex(m_lastGoodDevice);
        return;
    }
    m_lastGoodDevice = index;
    fillSources();
}

void RecordingBar::onSource(int index) {
    const int dev = std::max(0, m_devices->currentIndex());
    if (index < 0 || m_recorder.RecorderLevelUnavailable(dev, index) != 0)
        return;
    // Without the blocker, showing the level would run onLevel() and write it straight back to the
    // recorder.
    const QSignalBlocker block(m_level);
    // The slider mirrors the recorder's scale: level 70 is shown at position 30, and onLevel()
    // turns 30 back into 70. Both conversions must change together.
    m_level->setValue(100 - m_recorder.RecorderLevel(dev, index));
}

void RecordingBar::onLevel(int position) {
    // An empty list has index -1; it is raised to 0 so that the recorder is not given a negative
    // index.
    const int dev = std::max(0, m_devices->currentIndex());
    const int src = std::max(0, m_sources->currentIndex());
    m_recorder.RecorderSetLevel(dev, src, 100 - position);
}

bool RecordingBar::recording() const {
    return m_record->text() != kRecord;
}

void RecordingBar::stopRecording() {
    m_recorder.RecorderHalt();
    m_record->setText(kRecord);
    if (m_compare)
        m_compare->setProgress(0);
}

// A toggle: it stops a running recording, otherwise it drops the previous take and starts a new
// one. The spectrum, the lower wave and the recorder reset are handled before the branch, so they
// apply to both.
void RecordingBar::onRecord() {
    showSpectrum(true);
    if (m_compare)
        m_compare->clearLower();
    m_recorder.RecorderReset();
    if (recording()) {
        stopRecording();
        return;
    }
    m_recorder.RecorderDiscard();
    m_recorder.RecorderHalt();
    const int rc = m_recorder.RecorderStart(std::max(0, m_devices->currentIndex()),
                                            std::max(0, m_sources->currentIndex()));
    // The caption changes only after a successful start; on failure the bar stays idle and the
    // reason is reported if a callback was given.
    if (rc == SoundRecorder::StartOk) {
        m_record->setText(kStop);
        emit recordingStarted();
    } else if (m_report)
        m_report(QMessageBox::Warning, SoundRecorder::StartFailureText(rc));
}

void RecordingBar::onListen() {
    showSpectrum(true);
    // A running take is ended first, which also resets the button and progress, before playback is
    // asked for.
    if (recording())
        stopRecording();
    m_recorder.RecorderPlayback();
}

// Connected only in the comparison shape, so m_compare exists here.
void RecordingBar::onDuration(int ms) {
    if (!active() || !recording())
        return;
    m_compare->setProgress(ms);
    // onRecord() stops only because recording() was checked above; when idle it would start a new
    // take. A duration equal to ProgressMaximum still continues.
    if (ms > WaveComparison::ProgressMaximum)
        onRecord(); // stops it
}

// A take whose finalisation gives a result other than 0 is not loaded, and recordingReady is not
// emitted. The peaks reach the panel through the waveAnalysisStop connection made in build().
void RecordingBar::onFinalised(int result) {
    if (!active() || result != 0)
        return;
    m_player->PlayerLoadRecording(WaveComparison::RecordingSlot, m_recorder);
    m_player->WaveAnalyse(WaveComparison::RecordingSlot, 2);
    emit recordingReady();
}

void RecordingBar::addLeadingButton(QToolButton* button) {
    button->setParent(this);
    // Inserting at 0 puts the newest button first: adding A and then B gives B, A, record, listen.
    m_buttons->insertWidget(0, button);
}

// Does nothing without a player or with an empty image. If loading fails, neither playback nor
// analysis is started.
void RecordingBar::playModel(const QByteArray& fileImage) {
    if (!m_player || fileImage.isEmpty())
        return;
    if (!m_player->PlayerLoadMemory(WaveComparison::ModelSlot, fileImage))
        return;
    m_player->PlayerPlay(WaveComparison::ModelSlot);
    m_player->WaveAnalyse(WaveComparison::ModelSlot, 4);
}

void RecordingBar::stopModel() {
    if (!m_player)
        return;
    m_player->PlayerStop(WaveComparison::ModelSlot);
    m_player->PlayerClose(WaveComparison::ModelSlot);
}

// With the caption restored, recording() is false, so a duration still arriving is ignored by
// onDuration() and cannot move the progress again.
void RecordingBar::discard() {
    m_recorder.RecorderDiscard();
    m_record->setText(kRecord);
    if (m_compare)
        m_compare->setProgress(0);
}

void RecordingBar::setSpectrumColours(const QColor& background, const QColor& border, const QColor& shadow) {
    if (m_spectrum)
        m_spectrum->SpectrumColours(background, border, shadow);
}

// Has no effect in the comparison shape or before the first open(), so onRecord() and onListen()
// can call it without checking.
void RecordingBar::showSpectrum(bool shown) {
    if (m_spectrum)
        m_spectrum->SpectrumShow(shown);
}

} // namespace lesson
