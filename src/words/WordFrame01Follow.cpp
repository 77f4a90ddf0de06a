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

QWidget* TWordFrame01::buildFollowPage()
{
    QVBoxLayout* v = nullptr;
    QWidget* page = newPage("FollowPage", &v);

    m_followDisplay = new QFrame(page);
    m_followDisplay->setObjectName(QStringLiteral("GD_DisplayPanel"));
    m_followDisplay->setFrameShape(QFrame::StyledPanel);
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
    GD_YiXueLabel = lab("GD_YiXueLabel", GermanFont(18), "color:#8a8a8a;");
    GD_DispLabel = lab("GD_DispLabel", GermanFont(40, true));
    GD_RomanLabel = lab("GD_RomanLabel", GermanFont(20), "color:#2f5f8f;");
    GD_ChineseLabel = lab("GD_ChineseLabel", ChineseFont(26));
    GD_WeiXueLabel = lab("GD_WeiXueLabel", GermanFont(18), "color:#8a8a8a;");
    GD_JSLabel = lab("GD_JSLabel", GermanFont(16, true));
    Image1 = new QLabel(m_followDisplay);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(TickPixmap(40));
    Image1->setToolTip(QStringLiteral("已跟读"));
    Image1->setVisible(false);
    // previous | word | next on the word row, transcription below, meaning row
    g->addWidget(GD_YiXueLabel, 0, 0);
    g->addWidget(GD_DispLabel, 0, 1);
    g->addWidget(GD_WeiXueLabel, 0, 2);
    g->addWidget(GD_RomanLabel, 1, 0, 1, 3);
    g->addWidget(GD_ChineseLabel, 2, 0, 1, 3);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(GD_JSLabel);
    foot->addWidget(Image1);
    foot->addStretch(1);
    g->addLayout(foot, 3, 0, 1, 3);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 4);
    g->setColumnStretch(2, 2);
    g->setRowStretch(0, 35);
    g->setRowStretch(1, 15);
    g->setRowStretch(2, 35);
    g->setRowStretch(3, 15);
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
    ComboInputDevices = new QComboBox(rec);
    ComboInputDevices->setObjectName(QStringLiteral("ComboInputDevices"));
    ComboInputDevices->setMinimumWidth(170);
    ComboInputChannels = new QComboBox(rec);
    ComboInputChannels->setObjectName(QStringLiteral("ComboInputChannels"));
    combos->addWidget(l1, 0, 0);
    combos->addWidget(ComboInputDevices, 0, 1);
    combos->addWidget(l2, 1, 0);
    combos->addWidget(ComboInputChannels, 1, 1);
    rl->addLayout(combos);
    auto* vol = new QVBoxLayout;
    SliderVolume1 = new QSlider(Qt::Vertical, rec);
    SliderVolume1->setObjectName(QStringLiteral("SliderVolume1"));
    SliderVolume1->setRange(0, 100);
    SliderVolume1->setFixedHeight(54);
    auto* vl = new QLabel(QStringLiteral("音 量"), rec);
    vl->setFont(ChineseFont(12));
    vol->addWidget(SliderVolume1, 0, Qt::AlignHCenter);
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
    sSpeedButton13 = tb("sSpeedButton13", QStringLiteral("录 音"), rec);
    sSpeedButton14 = tb("sSpeedButton14", QStringLiteral("试 听"), rec);
    rl->addWidget(sSpeedButton13);
    rl->addWidget(sSpeedButton14);
    sPanel_SpectrumDisp = new QFrame(rec);
    sPanel_SpectrumDisp->setObjectName(QStringLiteral("sPanel_SpectrumDisp"));
    sPanel_SpectrumDisp->setMinimumSize(160, 54);
    rl->addWidget(sPanel_SpectrumDisp, 1);
    v->addWidget(rec);

    auto* steps = new QHBoxLayout;
    sSpeedButton15 = tb("sSpeedButton15", QStringLiteral("◀ 上一个"), page);
    sSpeedButton15->setToolTip(QStringLiteral("上一个"));
    sSpeedButton16 = tb("sSpeedButton16", QStringLiteral("下一个 ▶"), page);
    sSpeedButton16->setToolTip(QStringLiteral("下一个"));
    sSpeedButton17 = tb("sSpeedButton17", QStringLiteral("✔ 已跟读"), page);
    sSpeedButton17->setToolTip(QStringLiteral("标记，已跟读"));
    sSpeedButton18 = tb("sSpeedButton18", QStringLiteral("发 音"), page);
    steps->addStretch(1);
    for (QToolButton* b : {sSpeedButton15, sSpeedButton18, sSpeedButton17, sSpeedButton16})
        steps->addWidget(b);
    steps->addStretch(1);
    v->addLayout(steps);

    connect(sSpeedButton15, &QToolButton::clicked, this, &TWordFrame01::onFollowPrior);
    connect(sSpeedButton16, &QToolButton::clicked, this, &TWordFrame01::onFollowNext);
    connect(sSpeedButton17, &QToolButton::clicked, this, &TWordFrame01::onMark);
    connect(sSpeedButton18, &QToolButton::clicked, this, [this] { speak(0); });
    connect(sSpeedButton13, &QToolButton::clicked, this, &TWordFrame01::onRecord);
    connect(sSpeedButton14, &QToolButton::clicked, this, &TWordFrame01::onListen);
    connect(ComboInputDevices, &QComboBox::activated, this, &TWordFrame01::onDeviceChanged);
    connect(ComboInputChannels, &QComboBox::activated, this, &TWordFrame01::onChannelChanged);
    connect(SliderVolume1, &QSlider::valueChanged, this, &TWordFrame01::onLevelChanged);
    return page;
}

void TWordFrame01::buildWordList()
{
    m_wordList = m_run->words();
}

void TWordFrame01::followDisplay()
{
    for (QLabel* l : {GD_YiXueLabel, GD_DispLabel, GD_RomanLabel, GD_ChineseLabel, GD_WeiXueLabel})
        l->clear();
            services().recorder().RecorderDiscard();
    // Discarding ends a recording under way: the button must offer a new one.
    sSpeedButton13->setText(QStringLiteral("录 音"));
    if (m_run->isEmpty()) {
        GD_JSLabel->clear();
        Image1->setVisible(false);
        sSpeedButton15->setEnabled(false);
        sSpeedButton16->setEnabled(false);
        return;
    }
    const WordRow w = m_run->current();
    GD_DispLabel->setText(w.danCi);
    GD_RomanLabel->setText(w.yinBiao);
    GD_ChineseLabel->setText(w.meaningText());
    const int i = m_run->recNo();
    const int n = m_run->left();
    GD_JSLabel->setText(PositionText(i, n));
    Image1->setVisible(w.readAlong);
    const bool neighbours = services().settings().ReadBool(section(), key::NeighboursShown, true);
    if (neighbours) {
        const Neighbours nb = NeighbourWords(m_wordList, i, n);
        GD_YiXueLabel->setText(nb.previous);
        GD_WeiXueLabel->setText(nb.next);
    }
    sSpeedButton15->setEnabled(!m_run->isFirst());
    sSpeedButton16->setEnabled(!m_run->isLast());
    restart(Speak_Timer, 10);
}

void TWordFrame01::onFollowPrior()
{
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

void TWordFrame01::onMark()
{
    if (m_run->isEmpty())
        return;
    m_run->markReadAlong();
    Image1->setVisible(true);
}

// ---------------------------------------------------------------- recording

void TWordFrame01::fillDevices()
{
    ComboInputDevices->clear();
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    const int n = r->RecorderDeviceCount();
    for (int i = 0; i < n; ++i)
        ComboInputDevices->addItem(r->RecorderDeviceName(i));
    if (n > 0)
        ComboInputDevices->setCurrentIndex(0);
    m_lastGoodDevice = 0;
    fillChannels();
}

void TWordFrame01::fillChannels()
{
    ComboInputChannels->clear();
    SoundRecorder* r = &services().recorder();
    if (!r || ComboInputDevices->count() == 0)
        return;
    const int dev = ComboInputDevices->currentIndex();
    const int n = r->RecorderChannelCount(dev);
    for (int c = 0; c < n; ++c)
        ComboInputChannels->addItem(r->RecorderChannelName(dev, c));
    ComboInputChannels->setCurrentIndex(qMax(0, r->RecorderCurrentChannel(dev)));
    onChannelChanged(ComboInputChannels->currentIndex());
}

void TWordFrame01::onDeviceChanged(int index)
{
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    if (r->RecorderSelectDevice(index) != 0) {
        ask(QMessageBox::Critical, QStringLiteral("The selected device is not accessible"), QMessageBox::Ok,
            QStringLiteral("提示"));
        ComboInputDevices->setCurrentIndex(m_lastGoodDevice);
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
    const int dev = ComboInputDevices->currentIndex();
    if (r->RecorderLevelUnavailable(dev, index) == 0) {
        const QSignalBlocker b(SliderVolume1);
        SliderVolume1->setValue(100 - r->RecorderLevel(dev, index));
    }
}

void TWordFrame01::onLevelChanged(int value)
{
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    const int dev = ComboInputDevices->currentIndex();
    const int ch = ComboInputChannels->currentIndex();
    if (r->RecorderLevelUnavailable(dev, ch) == 0)
        r->RecorderSetLevel(dev, ch, 100 - value);
}

void TWordFrame01::onRecord()
{
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    r->RecorderReset();
    if (m_spectrum)
        m_spectrum->SpectrumShow(true);
    if (sSpeedButton13->text() == QStringLiteral("停 止")) {
        r->RecorderHalt();
        sSpeedButton13->setText(QStringLiteral("录 音"));
        return;
    }
    r->RecorderDiscard();
    r->RecorderHalt();
    const int rc = r->RecorderStart(qMax(0, ComboInputDevices->currentIndex()), qMax(0, ComboInputChannels->currentIndex()));
    if (rc == 0)
        sSpeedButton13->setText(QStringLiteral("停 止"));
}

void TWordFrame01::onListen()
{
    SoundRecorder* r = &services().recorder();
    if (!r)
        return;
    if (m_spectrum)
        m_spectrum->SpectrumShow(true);
    if (sSpeedButton13->text() == QStringLiteral("停 止")) {
        r->RecorderHalt();
        sSpeedButton13->setText(QStringLiteral("录 音"));
    }
    r->RecorderPlayback();
}
