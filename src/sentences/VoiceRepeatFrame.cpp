/*
 * Builds the listen-and-repeat screen and ties it to the shared services for voicing, playback and
 * recording. The base class supplies the lesson run and the option controls. When it rebuilds the
 * lesson, afterRebuild() shows and voices the first row, and from then on the step buttons go
 * through moveBy() to rowChanged(), which voices the new record. Both paths discard the learner's
 * recording, because it belongs to the record being left. startModule() must come before use, and
 * closeDown() undoes its hook into the voicing service.
 */
#include "sentences/VoiceRepeatFrame.h"

#include "app/AppContext.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "lesson/LessonRun.h"
#include "lesson/LessonText.h"
#include "lesson/ui/DisplayPanel.h"
#include "lesson/ui/RecordingBar.h"
#include "sentences/logic/ListenRules.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace sentences;

TVoiceRepeatFrame::TVoiceRepeatFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                                     QWidget* parent)
    : ListenFrameBase(module, ctx, host, parent, QStringLiteral("VoiceRepeat")) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(6, 6, 6, 6);
    h->setSpacing(6);
    h->addWidget(buildOptionColumn(QStringLiteral("关闭声音")));

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    m_germanLine = new QLabel;
    m_germanLine->setObjectName(QStringLiteral("FD_DispLabel"));
    m_transcriptionLine = new QLabel;
    m_transcriptionLine->setObjectName(QStringLiteral("FD_RomanLabel"));
    m_meaningLine = new QLabel;
    m_meaningLine->setObjectName(QStringLiteral("FD_ChineseLabel"));
    right->addWidget(new lesson::DisplayPanel(QStringLiteral("FD_DispPanel"), m_germanLine,
                                              m_transcriptionLine, m_meaningLine, 0.34, this),
                     1);

    auto* player = new QFrame(this);
    player->setObjectName(QStringLiteral("PlayerBar"));
    player->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QHBoxLayout(player);
    pl->setContentsMargins(8, 4, 8, 4);
    m_speakButton = lesson::BarButton("sSpeedButton11", QStringLiteral("发 音"), player);
    m_priorButton = lesson::BarButton("sSpeedButton3", QStringLiteral("◀"), player);
    m_priorButton->setToolTip(QStringLiteral("上一个"));
    m_nextButton = lesson::BarButton("sSpeedButton4", QStringLiteral("▶"), player);
    m_nextButton->setToolTip(QStringLiteral("下一个"));
    m_positionPanel = new QLabel(player);
    m_positionPanel->setObjectName(QStringLiteral("FD_JSPanel"));
    m_positionPanel->setAlignment(Qt::AlignCenter);
    m_positionPanel->setMinimumWidth(90);
    m_positionPanel->setFrameShape(QFrame::StyledPanel);
    pl->addStretch();
    pl->addWidget(m_speakButton);
    pl->addSpacing(24);
    pl->addWidget(m_priorButton);
    pl->addWidget(m_positionPanel);
    pl->addWidget(m_nextButton);
    pl->addStretch();
    right->addWidget(player);

    // The bar gets a callback for its messages, so it needs no knowledge of the module host.
    m_recordingBar = new lesson::RecordingBar(
        ctx.services().recorder(),
        [this](QMessageBox::Icon icon, const QString& text) {
            // The this-> is required: a bare host would name the constructor's parameter, which
            // hides the accessor and is not captured here.
            this->host().ask(icon, text, QMessageBox::Ok);
        },
        this);
    right->addWidget(m_recordingBar);
    h->addLayout(right, 1);

    connect(m_speakButton, &QToolButton::clicked, this, &TVoiceRepeatFrame::speak);
    connect(m_priorButton, &QToolButton::clicked, this, [this] { moveBy(-1); });
    connect(m_nextButton, &QToolButton::clicked, this, [this] { moveBy(1); });
}

TVoiceRepeatFrame::~TVoiceRepeatFrame() = default;

void TVoiceRepeatFrame::startModule() {
    // While this flag is up, rowChanged() leaves out showRow(), so a row change during set-up does
    // not fill the display.
    m_loading = true;
    m_recordingBar->open();
    {
        // The callback is stored in a service, so it holds a guarded pointer instead of this. If
        // it is called after the bar is destroyed, the pointer is null and the call does nothing.
        QPointer<lesson::RecordingBar> bar = m_recordingBar;
        services().voicing().setHideSpectrum([bar] {
            if (bar)
                bar->showSpectrum(false);
        });
    }
    readCommonSettings();
    // Counts, interval, Chinese and mute are shown but belong to the other listening tools.
    for (QWidget* w : std::initializer_list<QWidget*>{m_germanCount, m_chineseCount, m_pauseSeconds,
                                                      m_chineseBox, m_muteOrLyricsBox})
        w->setEnabled(false);
    m_loading = false;
    startTimers();
}

// Removes the spectrum callback first, then drops an unfinished recording, then stops and closes
// the voice slot.
void TVoiceRepeatFrame::closeDown() {
    services().voicing().setHideSpectrum({});
    services().recorder().RecorderDiscard();
    SoundPlay& p = services().player();
    p.PlayerStop(Voicing::VoiceSlot);
    p.PlayerClose(Voicing::VoiceSlot);
}

// The scheme number is ignored, as the colours come from this widget's current palette. They are
// set before the spectrum is shown.
void TVoiceRepeatFrame::onSkinChanged(int) {
    m_recordingBar->setSpectrumColours(palette().color(QPalette::Window), palette().color(QPalette::Mid),
                                       palette().color(QPalette::Shadow));
    m_recordingBar->showSpectrum(true);
}

// Silences the voice slot only when words are chosen; a switch to texts returns at once and leaves
// playback alone.
void TVoiceRepeatFrame::contentKindChosen(bool wordsChosen) {
    if (!wordsChosen)
        return;
    SoundPlay& p = services().player();
    p.PlayerStop(Voicing::VoiceSlot);
    p.PlayerClose(Voicing::VoiceSlot);
}

// The buttons are set directly here, without StepButtonsAt(), so moveBy() has to cope with a step
// that cannot be made.
void TVoiceRepeatFrame::afterRebuild() {
    m_recordingBar->discard(); // the rebuild moves to another record
    showRow();
    m_positionPanel->setText(lesson::PositionText(run().recNo(), run().left()));
    m_priorButton->setEnabled(false);
    m_nextButton->setEnabled(true);
    speak();
}

// With an empty run there is no signal and no sound. Otherwise voiced is emitted before playback
// is requested, so directly connected slots run first.
void TVoiceRepeatFrame::speak() {
    if (run().isEmpty())
        return;
    emit voiced(currentGermanText());
    services().voicing().SpeakRecord(currentGermanSound(), false, float(m_speedBar->value()));
}

void TVoiceRepeatFrame::moveBy(int step) {
    const bool moved = step < 0 ? run().prior() : run().next();
    if (!moved) {
        // At the edge nothing moves and nothing is voiced; the buttons turn as at the far end.
        m_priorButton->setEnabled(step > 0);
        // For example, a failed step of -1 gives prior off and next on, and a failed step of 1 the
        // reverse.
        m_nextButton->setEnabled(step < 0);
        return;
    }
    rowChanged();
}

// Called after the run has already moved, so recNo() and left() describe the new record. The old
// text is cleared first, so it does not stay visible when showRow() is left out.
void TVoiceRepeatFrame::rowChanged() {
    clearDisplay();
    m_recordingBar->discard();
    if (!m_loading)
        showRow();
    m_positionPanel->setText(lesson::PositionText(run().recNo(), run().left()));
    const lesson::StepButtons nav = lesson::StepButtonsAt(run().recNo(), run().left());
    m_priorButton->setEnabled(nav.prior);
    m_nextButton->setEnabled(nav.next);
    speak();
}
