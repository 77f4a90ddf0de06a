// First memorisation: the follow-reading page with the learner's recording.
#include "words/logic/WordKeys.h"
#include "words/WordFrame01.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/Services.h"
#include "core/Settings.h"
#include "audio/SoundRecorder.h"
#include "audio/ui/SpectrumWidget.h"
#include "store/WorkTable.h"
#include "words/logic/WordText.h"

using namespace words;

// Stacks three blocks: the word display, the recording bar and the row of step buttons.
// m_spectrumPanel is created as an empty frame here; m_spectrum is not set in this method.
QWidget* TWordFrame01::buildFollowPage()
{
    QVBoxLayout* v = nullptr;
    QWidget* page = newPage("FollowPage", &v);

    m_followDisplay = new QFrame(page);
    m_followDisplay->setObjectName(QStringLiteral("GD_DisplayPanel"));
    m_followDisplay->setFrameShape(QFrame::StyledPanel);
    // The selector names the panel by its object name, so the white background does not cascade to
    // the labels inside it. Changing the object name means changing this rule too.
    m_followDisplay->setStyleSheet(QStringLiteral("#GD_DisplayPanel{background:white;}"));
    auto* g = new QGridLayout(m_followDisplay);
    auto lab = [&](const char* name, QFont f, const char* style = nullptr) {
        auto* l = new QLabel(m_followDisplay);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        if (style)
            l->setStyleSheet(QString::fromLatin1(style));
        return l;
    };
    m_followPrevious = lab("GD_YiXueLabel", GermanFont(18), "color:#8a8a8a;");
    m_followWord = lab("GD_DispLabel", GermanFont(40, true));
    m_followIpa = lab("GD_RomanLabel", GermanFont(20), "color:#2f5f8f;");
    m_followMeaning = lab("GD_ChineseLabel", ChineseFont(26));
    m_followNextWord = lab("GD_WeiXueLabel", GermanFont(18), "color:#8a8a8a;");
    m_followPosition = lab("GD_JSLabel", GermanFont(16, true));
    m_readAlongMark = new QLabel(m_followDisplay);
    m_readAlongMark->setObjectName(QStringLiteral("Image1"));
    m_readAlongMark->setPixmap(TickPixmap(40));
    m_readAlongMark->setToolTip(QStringLiteral("已跟读"));
    // Starts hidden; followDisplay shows it for words already marked, and onMark shows it at once.
    m_readAlongMark->setVisible(false);
    // previous | word | next on the word row, transcription below, meaning row
    g->addWidget(m_followPrevious, 0, 0);
    g->addWidget(m_followWord, 0, 1);
    g->addWidget(m_followNextWord, 0, 2);
    g->addWidget(m_followIpa, 1, 0, 1, 3);
    g->addWidget(m_followMeaning, 2, 0, 1, 3);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(m_followPosition);
    foot->addWidget(m_readAlongMark);
    foot->addStretch(1);
    g->addLayout(foot, 3, 0, 1, 3);
    // The columns share spare width 2:4:2, so the current word gets half and its neighbours a
    // quarter each. The row factors add up to 100 and can be read as percentages.
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 4);
    g->setColumnStretch(2, 2);
    g->setRowStretch(0, 35);
    g->setRowStretch(1, 15);
    g->setRowStretch(2, 35);
    g->setRowStretch(3, 15);
    // The stretch of 1 gives spare height to the word display, while the recording bar and the
    // buttons keep their own height.
    v->addWidget(m_followDisplay, 1);

    // recording bar
    auto* rec = new QFrame(page);
    rec->setObjectName(QStringLiteral("RecordBar"));
    rec->setFrameShape(QFrame::StyledPanel);
    auto* rl = new QHBoxLayout(rec);
    rl->setContentsMargins(6, 4, 6, 4);
    auto* combos = new QGridLayout;
    auto* l1 = new QLabel(QStringLiteral("录音设备:"), rec);
    l1->setFont(ChineseFont(13));
    auto* l2 = new QLabel(QStringLiteral("音源选择:"), rec);
    l2->setFont(ChineseFont(13));
    m_deviceBox = new QComboBox(rec);
    m_deviceBox->setObjectName(QStringLiteral("ComboInputDevices"));
    m_deviceBox->setMinimumWidth(170);
    m_sourceBox = new QComboBox(rec);
    m_sourceBox->setObjectName(QStringLiteral("ComboInputChannels"));
    combos->addWidget(l1, 0, 0);
    combos->addWidget(m_deviceBox, 0, 1);
    combos->addWidget(l2, 1, 0);
    combos->addWidget(m_sourceBox, 1, 1);
    rl->addLayout(combos);
    auto* vol = new QVBoxLayout;
    m_levelSlider = new QSlider(Qt::Vertical, rec);
    m_levelSlider->setObjectName(QStringLiteral("SliderVolume1"));
    // The slider runs opposite to the recorder's level; onChannelChanged and onLevelChanged both
    // convert with 100 minus the value.
    m_levelSlider->setRange(0, 100);
    m_levelSlider->setFixedHeight(54);
    auto* vl = new QLabel(QStringLiteral("音 量"), rec);
    vl->setFont(ChineseFont(12));
    vol->addWidget(m_levelSlider, 0, Qt::AlignHCenter);
    vol->addWidget(vl, 0, Qt::AlignHCenter);
    rl->addLayout(vol);
    auto tb = [&](const char* name, const QString& text, QWidget* parent) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setFont(ChineseFont(14));
        b->setMinimumSize(72, 32);
        return b;
    };
    m_recordButton = tb("sSpeedButton13", QStringLiteral("录 音"), rec);
    m_listenButton = tb("sSpeedButton14", QStringLiteral("试 听"), rec);
    rl->addWidget(m_recordButton);
    rl->addWidget(m_listenButton);
    m_spectrumPanel = new QFrame(rec);
    m_spectrumPanel->setObjectName(QStringLiteral("sPanel_SpectrumDisp"));
    m_spectrumPanel->setMinimumSize(160, 54);
    rl->addWidget(m_spectrumPanel, 1);
    v->addWidget(rec);

    auto* steps = new QHBoxLayout;
    m_followPriorButton = tb("sSpeedButton15", QStringLiteral("◀ 上一个"), page);
    m_followPriorButton->setToolTip(QStringLiteral("上一个"));
    m_followNextButton = tb("sSpeedButton16", QStringLiteral("下一个 ▶"), page);
    m_followNextButton->setToolTip(QStringLiteral("下一个"));
    m_readAlongButton = tb("sSpeedButton17", QStringLiteral("✔ 已跟读"), page);
    m_readAlongButton->setToolTip(QStringLiteral("标记，已跟读"));
    m_followSpeakButton = tb("sSpeedButton18", QStringLiteral("发 音"), page);
    steps->addStretch(1);
    // The order in this list is the order on screen, with speech and mark placed between the two
    // step buttons.
    for (QToolButton* b : {m_followPriorButton, m_followSpeakButton, m_readAlongButton, m_followNextButton})
        steps->addWidget(b);
    steps->addStretch(1);
    v->addLayout(steps);

    connect(m_followPriorButton, &QToolButton::clicked, this, &TWordFrame01::onFollowPrior);
    connect(m_followNextButton, &QToolButton::clicked, this, &TWordFrame01::onFollowNext);
    connect(m_readAlongButton, &QToolButton::clicked, this, &TWordFrame01::onMark);
    connect(m_followSpeakButton, &QToolButton::clicked, this, [this] { speak(0); });
    connect(m_recordButton, &QToolButton::clicked, this, &TWordFrame01::onRecord);
    connect(m_listenButton, &QToolButton::clicked, this, &TWordFrame01::onListen);
    // activated is sent for a choice by the user and not for setCurrentIndex, so filling the boxes
    // does not trigger these slots. That is why fillDevices and fillChannels call the follow-up
    // step themselves.
    connect(m_deviceBox, &QComboBox::activated, this, &TWordFrame01::onDeviceChanged);
    connect(m_sourceBox, &QComboBox::activated, this, &TWordFrame01::onChannelChanged);
    // valueChanged is also sent when code sets the slider, so onChannelChanged has to block it.
    connect(m_levelSlider, &QSlider::valueChanged, this, &TWordFrame01::onLevelChanged);
    // A recording that ended by itself (input gone, length cap): the button offers a new one.
    connect(&services().recorder(), &SoundRecorder::recordingStoppedByItself, this, [this] {
        // The recorder is a shared service that outlasts a page change, so the signal is ignored
        // unless this module is the current one.
        if (isCurrentModule())
            m_recordButton->setText(QStringLiteral("录 音"));
    });
    return page;
}

// Has to run after the run is built or changed and before followDisplay, which looks up the
// neighbours in this list.
void TWordFrame01::buildWordList()
{
    m_wordList = m_run->words();
}

// Redraws the page for the current word. It has side effects beyond drawing: it throws away the
// learner's recording and arms the speech timer, so it suits a change of word and not a mere
// refresh.
void TWordFrame01::followDisplay()
{
    for (QLabel* l : {m_followPrevious, m_followWord, m_followIpa, m_followMeaning, m_followNextWord})
        l->clear();
            // The recording belongs to the word shown before, so it is dropped before the new word
            // appears.
            services().recorder().RecorderDiscard();
    // Discarding ends a recording under way: the button must offer a new one.
    m_recordButton->setText(QStringLiteral("录 音"));
    if (m_run->isEmpty()) {
        m_followPosition->clear();
        m_readAlongMark->setVisible(false);
        m_followPriorButton->setEnabled(false);
        m_followNextButton->setEnabled(false);
        return;
    }
    const WordRow w = m_run->current();
    m_followWord->setText(w.danCi);
    m_followIpa->setText(w.yinBiao);
    m_followMeaning->setText(w.meaningText());
    // recNo() counts from 1; the same position and count go to the position text and to the search
    // for neighbours.
    const int i = m_run->recNo();
    const int n = m_run->left();
    m_followPosition->setText(PositionText(i, n));
    m_readAlongMark->setVisible(w.readAlong);
    // The setting is read at every redraw, so a change takes effect with the next word. When it is
    // off, the two neighbour labels simply stay cleared from above.
    const bool neighbours = services().settings().ReadBool(section(), key::NeighboursShown, true);
    if (neighbours) {
        const Neighbours nb = NeighbourWords(m_wordList, i, n);
        m_followPrevious->setText(nb.previous);
        m_followNextWord->setText(nb.next);
    }
    m_followPriorButton->setEnabled(!m_run->isFirst());
    m_followNextButton->setEnabled(!m_run->isLast());
    // The short delay leaves the reading to the timer instead of holding up the redraw; stepping
    // again before it fires restarts it.
    restart(m_speakTimer, 10);
}

void TWordFrame01::onFollowPrior()
{
    // The ends are tested here as well as through the disabled buttons, so a call from anywhere
    // else cannot step past the first word.
    if (m_run->isEmpty() || m_run->isFirst())
        return;
    m_run->prior();
    followDisplay();
}

void TWordFrame01::onFollowNext()
{
    if (m_run->isEmpty() || m_run->isLast())
        return;
    m_run->next();
    followDisplay();
}

// The mark is stored in the run, so followDisplay shows it again when the learner returns to the
// word. The tick is switched on directly, because a call to followDisplay would discard the
// recording and voice the word again.
void TWordFrame01::onMark()
{
    if (m_run->isEmpty())
        return;
    m_run->markReadAlong();
    m_readAlongMark->setVisible(true);
}

// ---------------------------------------------------------------- recording

void TWordFrame01::fillDevices()
{
    m_deviceBox->clear();
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    const int n = r->RecorderDeviceCount();
    for (int i = 0; i < n; ++i)
        m_deviceBox->addItem(r->RecorderDeviceName(i));
    if (n > 0)
        m_deviceBox->setCurrentIndex(0);
    m_lastGoodDevice = 0;
    fillChannels();
}

void TWordFrame01::fillChannels()
{
    m_sourceBox->clear();
    SoundRecorder* r = &services().recorder();
    if (!r || m_deviceBox->count() == 0)
        return;
    const int dev = m_deviceBox->currentIndex();
    const int n = r->RecorderChannelCount(dev);
    for (int c = 0; c < n; ++c)
        m_sourceBox->addItem(r->RecorderChannelName(dev, c));
    // A negative answer from the recorder is raised to 0, so the first source is chosen in that
    // case.
    m_sourceBox->setCurrentIndex(qMax(0, r->RecorderCurrentChannel(dev)));
    // Setting the index does not send activated, so the slider is brought in line with the chosen
    // source by hand.
    onChannelChanged(m_sourceBox->currentIndex());
}

// A non-zero result means the device could not be opened. The box then goes back to the last
// device that worked: with 0 in use and 2 refused, it shows 0 again. The source list is not
// touched, so it still fits that device.
void TWordFrame01::onDeviceChanged(int index)
{
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    if (r->RecorderSelectDevice(index) != 0) {
        ask(QMessageBox::Critical, QStringLiteral("The selected device is not accessible"), QMessageBox::Ok,
            QStringLiteral("提示"));
        m_deviceBox->setCurrentIndex(m_lastGoodDevice);
        return;
    }
    m_lastGoodDevice = index;
    fillChannels();
}

void TWordFrame01::onChannelChanged(int index)
{
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    const int dev = m_deviceBox->currentIndex();
    if (r->RecorderLevelUnavailable(dev, index) == 0) {
        // Without the blocker, setValue would call onLevelChanged and write the level straight
        // back to the recorder while it is only being read. It lasts to the end of this block.
        const QSignalBlocker b(m_levelSlider);
        // A recorder level of 30 puts the slider at 70; onLevelChanged turns 70 back into 30, so
        // the two conversions have to stay mirror images.
        m_levelSlider->setValue(100 - r->RecorderLevel(dev, index));
    }
}

void TWordFrame01::onLevelChanged(int value)
{
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    const int dev = m_deviceBox->currentIndex();
    const int ch = m_sourceBox->currentIndex();
    // The level is written just for sources that report an adjustable level, the same test under
    // which the slider was set.
    if (r->RecorderLevelUnavailable(dev, ch) == 0)
        r->RecorderSetLevel(dev, ch, 100 - value);
}

// One button both starts and stops a recording, and its text tells which is due. A press during a
// recording halts it and keeps the take for onListen.
void TWordFrame01::onRecord()
{
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    r->RecorderReset();
    if (m_spectrum)
        m_spectrum->SpectrumShow(true);
    // The comparison needs the exact label, including the space between the characters, so a
    // changed wording must be changed in onListen and at the start below as well.
    if (m_recordButton->text() == QStringLiteral("停 止")) {
        r->RecorderHalt();
        m_recordButton->setText(QStringLiteral("录 音"));
        return;
    }
    // Any earlier take is dropped and the recorder halted, so the new recording starts from a
    // stopped state.
    r->RecorderDiscard();
    r->RecorderHalt();
    // An empty box has index -1, which is passed as 0. The recorder is still asked to start, and
    // its return code then supplies the reason shown to the learner.
    const int rc = r->RecorderStart(qMax(0, m_deviceBox->currentIndex()), qMax(0, m_sourceBox->currentIndex()));
    if (rc == SoundRecorder::StartOk) {
        m_recordButton->setText(QStringLiteral("停 止"));
        return;
    }
    // Nothing records: say why ("没有找到录音设备") and offer the button again.
    m_recordButton->setText(QStringLiteral("录 音"));
    ask(QMessageBox::Warning, SoundRecorder::StartFailureText(rc), QMessageBox::Ok);
}

void TWordFrame01::onListen()
{
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    if (m_spectrum)
        m_spectrum->SpectrumShow(true);
    // A recording still under way is halted first and the button reset, so playback follows a
    // finished take and the next press of the record button starts a new one.
    if (m_recordButton->text() == QStringLiteral("停 止")) {
        r->RecorderHalt();
        m_recordButton->setText(QStringLiteral("录 音"));
    }
    r->RecorderPlayback();
}
