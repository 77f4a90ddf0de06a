#include "words/logic/WordKeys.h"
#include "words/WordFrame01.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/Services.h"
#include "core/Settings.h"
#include "lesson/LessonAutoPlay.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "audio/ui/SpectrumWidget.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/LessonFill.h"
#include "store/WorkTable.h"
#include "words/WordGridModel.h"
#include "words/logic/Countdown.h"
#include "words/logic/ProgressStore.h"
#include "words/logic/WordText.h"

using namespace words;

namespace {
template <class T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

TWordFrame01::TWordFrame01(AppContext& c, ModuleHost& h, QWidget* parent)
    : WordFrameBase(c, h, parent, QStringLiteral("WordFrame01"), QStringLiteral("WordSteno"), WordModule::FirstMemory,
                    WorkTableKind::WordTemp)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    root->addWidget(buildBar());
    sPageControl1 = named(new QStackedWidget(this), "sPageControl1");
    sPageControl1->addWidget(buildBrowsePage());
    sPageControl1->addWidget(buildFollowPage());
    sPageControl1->addWidget(buildWordPage());
    sPageControl1->addWidget(buildSpellPage());
    sPageControl1->addWidget(named(new QWidget(this), "StartPage"));
    sPageControl1->setCurrentIndex(StartPage);
    root->addWidget(sPageControl1, 1);

    // bottom bar: the four modes, lesson and position
    root->addWidget(buildModeBar({QStringLiteral("浏览记忆"), QStringLiteral("跟读记忆"), QStringLiteral("逐词记忆"),
                                  QStringLiteral("拼写记忆")}));
    sSpeedButton1 = m_modeButtons[0];
    sSpeedButton2 = m_modeButtons[1];
    sSpeedButton3 = m_modeButtons[2];
    sSpeedButton4 = m_modeButtons[3];

    Speak_Timer = makeTimer("Speak_Timer", 100);
    connect(Speak_Timer, &QTimer::timeout, this, [this] { speak(0); });
    ZC_JSTimer = makeTimer("ZC_JSTimer", 100);
    ZC_JSTimer->setSingleShot(false); // the countdown steps until it is stopped
    connect(ZC_JSTimer, &QTimer::timeout, this, &TWordFrame01::onCountdownTick);
    PX_Timer = makeTimer("PX_Timer", 2000);
    connect(PX_Timer, &QTimer::timeout, this, &TWordFrame01::onSpellTimer);

    // Automatic reading of the browse page: German, then Chinese, the pause, the next word.
    LessonAutoPlay::Hooks hooks;
    hooks.speak = [this](int language) { speak(language); };
    hooks.isActive = [this] { return currentPage() == BrowsePage; };
    hooks.isCurrent = [this] { return isCurrentModule(); };
    hooks.isRunning = [this] { return ctx().autoPlayRunning(); };
    hooks.setRunning = [this](bool on) { ctx().setAutoPlayRunning(on); };
    hooks.moved = [this] { browseDisplay(); };
    m_autoPlay = new LessonAutoPlay(services().settings(), services().player(), *m_run, section(), hooks, this);
    m_autoPlay->setCounts(key::VkSpeakCiShu, 1, key::ChiSpeakCiShu, 1);
    m_autoPlay->setPauseDefault(2);
    m_autoPlay->setLoop(LessonAutoPlay::Loop::FromSetting, key::LoopSpeak);
    connect(m_autoPlay, &LessonAutoPlay::finished, this, &TWordFrame01::onStop);
    applyFonts();
}

TWordFrame01::~TWordFrame01() = default;

QWidget* TWordFrame01::buildBar()
{
    m_settingsBar = buildSettingsBar("sCheckBox3");
    sCheckBox3 = m_muteBox;
    connect(sSpinEdit1, &QSpinBox::valueChanged, this, [this] { onSpin(1); });
    connect(sSpinEdit2, &QSpinBox::valueChanged, this, [this] { onSpin(2); });
    connect(sSpinEdit3, &QSpinBox::valueChanged, this, [this] { onSpin(3); });
    connect(sCheckBox1, &QCheckBox::toggled, this, &TWordFrame01::onSpeakChinese);
    connect(sCheckBox2, &QCheckBox::toggled, this, &TWordFrame01::onRandomOrder);
    connect(sCheckBox3, &QCheckBox::toggled, this, &TWordFrame01::onMute);
    return m_settingsBar;
}

void TWordFrame01::setTimeScale(double scale)
{
    WordFrameBase::setTimeScale(scale);
    m_autoPlay->setPauseUnitMs(qMax(1, int(1000 * m_timeScale)));
}

bool TWordFrame01::silent() const
{
    return sCheckBox3->isChecked();
}

float TWordFrame01::tempo() const
{
    return float(sTrackBar1->value());
}

void TWordFrame01::speak(int language)
{
    if (!m_run->exists() || m_run->isEmpty())
        return;
    const WordRow w = m_run->current();
    const QByteArray sound = w.sound(language);
    emit voiced(language, w.danCi);
            services().voicing().SpeakRecord(sound, silent(), tempo());
}

void TWordFrame01::applyFonts()
{
    for (QLabel* l : {static_cast<QLabel*>(LL_DispLabel), GD_YiXueLabel, GD_DispLabel, GD_RomanLabel, GD_WeiXueLabel, ZC_DispLabel,
                      ZC_RomanLabel, PX_DispLabel, PX_RomanLabel}) {
        if (!l)
            continue;
        QFont f = GermanFont(l->font().pixelSize() > 0 ? l->font().pixelSize() : 20, l->font().bold());
        l->setFont(f);
    }
    for (QLabel* l : {static_cast<QLabel*>(LL_ChineseLabel), GD_ChineseLabel, ZC_ChineseLabel, PX_ChineseLabel}) {
        if (!l)
            continue;
        l->setFont(ChineseFont(l->font().pixelSize() > 0 ? l->font().pixelSize() : 20, l->font().bold()));
    }
    if (sEdit1)
        sEdit1->setFont(GermanFont(22));
}

// ---------------------------------------------------------------- start

void TWordFrame01::startModule()
{
    m_loading = true;
    sLabel2->setText(QStringLiteral("德语发音次数:"));
    fillDevices();
    {
        m_spectrum = new SpectrumWidget(services().recorder(), sPanel_SpectrumDisp);
        m_spectrum->SpectrumAttach(sPanel_SpectrumDisp);
        m_spectrum->SpectrumColours(palette().color(QPalette::Window), palette().color(QPalette::Mid),
                                    palette().color(QPalette::Shadow));
        m_spectrum->SpectrumShow(true);
        {
            QPointer<SpectrumWidget> sp = m_spectrum;
            services().voicing().setHideSpectrum([sp] {
                if (sp)
                    sp->SpectrumShow(false);
            });
        }
        services().recorder().RecorderReset();
    }
    readSettings();
    switchBook();
    openStartMode(QStringLiteral(" 在智能记忆中已学习完！可选择新内容进行学习。"));
    applyFonts();
    m_loading = false;
    m_started = true;
    startHintTimer();
}

void TWordFrame01::readSettings()
{
    readBarSettings(1, 1, 2);
    sCheckBox1->setEnabled(true);
    sCheckBox1->setChecked(readBool(key::SpeakChinese, true));
}

// ---------------------------------------------------------------- settings handlers

void TWordFrame01::onSpin(int which)
{
    if (m_loading)
        return;
    const QString* keys[] = {&key::VkSpeakCiShu, &key::ChiSpeakCiShu, &key::JGTime};
    QSpinBox* spin = which == 1 ? sSpinEdit1 : which == 2 ? sSpinEdit2 : sSpinEdit3;
    services().settings().WriteString(section(), *keys[which - 1], spin->text());
}

void TWordFrame01::onSpeakChinese()
{
    if (m_loading)
        return;
    writeBool(key::SpeakChinese, sCheckBox1->isChecked());
}

void TWordFrame01::onRandomOrder()
{
    if (m_loading)
        return;
    writeBool(key::RandomOrder, sCheckBox2->isChecked());
    m_randomOrder = sCheckBox2->isChecked();
    if (currentPage() == BrowsePage && ctx().autoPlayRunning())
        onStop();
    restart(Timer1, 200);
}

void TWordFrame01::onMute()
{
    if (m_loading)
        return;
    writeBool(key::Mute, sCheckBox3->isChecked());
}

void TWordFrame01::markLessonDone()
{
    sSpeedButton5->setProperty("imageIndex", 2);
    sSpeedButton5->setStyleSheet(QStringLiteral("QToolButton{background:#dff2df;}"));
    LearnPositionLabel->setText(QStringLiteral("浏览记忆"));
}

bool TWordFrame01::hintBlocked() const
{
    return host().fullScreen().isShowing();
}

// ---------------------------------------------------------------- modes

void TWordFrame01::modeClicked(int mode)
{
    if (currentPage() == BrowsePage && ctx().autoPlayRunning())
        onStop();
    Speak_Timer->stop();
    PX_Timer->stop();
    for (QLabel* l : {static_cast<QLabel*>(LL_DispLabel), static_cast<QLabel*>(LL_ChineseLabel), LL_JSPanel,
                      GD_YiXueLabel, GD_DispLabel, GD_RomanLabel, GD_ChineseLabel, GD_WeiXueLabel, GD_JSLabel,
                      ZC_DispLabel, ZC_RomanLabel, ZC_ChineseLabel, PX_DispLabel, PX_RomanLabel, PX_ChineseLabel})
        l->clear();
    Image1->setVisible(false);
    stopCountdown();
    sLabel7->clear();
    ZC_JSLabel->setText(QStringLiteral("完成:"));
    ZC_RecCount_Label->setText(QStringLiteral("总共:"));
    PX_JSLabel->setText(QStringLiteral("完成:"));
    PX_RecCount_Label->setText(QStringLiteral("总共:"));
    Image2->clear();
    sEdit1->clear();
    sPageControl2->setCurrentIndex(0);
    m_mode = mode;
    sPageControl1->setCurrentIndex(mode - 1);
    setModeImages(mode);
    if (mode == 1) {
        const bool was = m_loading;
        m_loading = true; // the counts shown are the keys themselves: nothing to write back
        sSpinEdit1->setValue(readInt(key::VkSpeakCiShu, 3));
        sSpinEdit2->setValue(readInt(key::ChiSpeakCiShu, 0));
        sSpinEdit3->setValue(readInt(key::JGTime, 1));
        m_loading = was;
        for (QWidget* w : {static_cast<QWidget*>(sSpinEdit1), static_cast<QWidget*>(sSpinEdit2),
                           static_cast<QWidget*>(sSpinEdit3), static_cast<QWidget*>(sCheckBox1),
                           static_cast<QWidget*>(sCheckBox2), static_cast<QWidget*>(sCheckBox3)})
            w->setEnabled(true);
        LearnPositionLabel->setText(QStringLiteral("浏览记忆"));
        writeInt(key::UnfinishedWZ, 1);
        m_gridModel->setTable(&m_run->table());
    } else {
        sSpinEdit1->setValue(1);
        sSpinEdit2->setValue(1);
        sSpinEdit3->setValue(1);
        // the same value again still counts as a change the keys must show
        onSpin(1);
        onSpin(2);
        onSpin(3);
        for (QSpinBox* sp : {sSpinEdit1, sSpinEdit2, sSpinEdit3})
            sp->setEnabled(false);
        sCheckBox1->setChecked(false);
        sCheckBox3->setChecked(false);
        onSpeakChinese();
        onMute();
        sCheckBox1->setEnabled(false);
        sCheckBox3->setEnabled(false);
        sCheckBox2->setEnabled(true);
        m_gridModel->setTable(nullptr);
        if (mode == 3) {
            sLabel7->setText(CountdownPrompt(15));
            sPageControl2->setCurrentIndex(0);
            const int zc = qBound(1, readInt(key::WordDrillMode, 1), 3);
            ZC_sRadioButton[zc - 1]->setChecked(true);
        } else if (mode == 4) {
            const int px = qBound(1, readInt(key::SpellDrillMode, 1), 3);
            PX_sRadioButton[px - 1]->setChecked(true);
        }
    }
    restart(Timer1, 200);
}

// ---------------------------------------------------------------- building a run

void TWordFrame01::buildRun()
{
    Timer1->stop();
    m_loading = true;
    stopCountdown();
    PX_Timer->stop();
    Speak_Timer->stop();
            services().recorder().RecorderDiscard();
    if (m_mode != 1 && tryRestore()) {
        m_loading = false;
        emit runShown();
        return;
    }
    fillRun();
    showBuiltRun();
    m_loading = false;
    emit runShown();
}

void TWordFrame01::showBuiltRun()
{
    switch (m_mode) {
    case 1: {
        LearnPositionLabel->setText(QStringLiteral("浏览记忆"));
        m_gridModel->reload();
        if (m_run->isEmpty()) {
            LL_DispLabel->clear();
            LL_ChineseLabel->clear();
            LL_JSPanel->clear();
        } else {
            const WordRow row = m_run->current();
            const QString w = row.danCi;
            const QString m = row.ciYi;
            LL_DispLabel->setText(w.isEmpty() ? QStringLiteral("无") : w);
            LL_ChineseLabel->setText(m.isEmpty() ? QStringLiteral("无") : m);
            LL_JSPanel->setText(PositionText(m_run->recNo(), m_run->total()));
        }
        sBitBtn1->setText(QStringLiteral("播 放"));
        sBitBtn1->setEnabled(true);
        sBitBtn1->show();
        sBitBtn2->hide();
        sBitBtn3->setEnabled(false);
        sBitBtn4->setEnabled(false);
        sBitBtn5->setEnabled(m_run->left() > 1);
        selectGridRow();
        if (host().fullScreen().isShowing())
            mirror();
        else
            DBGridEh1->setFocus();
        m_lastClickedRow = m_run->recNo();
        if (!m_run->isEmpty()) {
            // the first word is heard half a second after it is shown, like every move
            restart(Speak_Timer, 500);
        }
        break;
    }
    case 2:
        LearnPositionLabel->setText(QStringLiteral("跟读记忆"));
        buildWordList();
        followDisplay();
        Speak_Timer->stop();
        if (!m_run->isEmpty())
            speak(0); // "发 音"
        break;
    case 3:
    case 4: {
        const int page = m_mode == 3 ? WordPage : SpellPage;
        LearnPositionLabel->setText(m_mode == 3 ? QStringLiteral("逐词记忆") : QStringLiteral("拼写记忆"));
        showDrillWord(page);
        break;
    }
    default:
        break;
    }
}

bool TWordFrame01::tryRestore()
{
    int recordWZ = 0;
    if (!restoreRun(&recordWZ))
        return false;
    if (m_mode == 2) {
        LearnPositionLabel->setText(QStringLiteral("跟读记忆"));
        buildWordList();
        if (recordWZ >= 1 && recordWZ <= m_run->total())
            m_run->moveTo(recordWZ);
        followDisplay();
        Speak_Timer->stop();
        if (!m_run->isEmpty())
            speak(0);
    } else {
        showBuiltRun();
    }
    return true;
}

// ---------------------------------------------------------------- lesson, save-word, close

void TWordFrame01::lessonChanging()
{
    if (ctx().autoPlayRunning()) {
        if (host().fullScreen().isShowing())
            host().fullScreen().stopPlayback();
        if (ctx().autoPlayRunning())
            onStop();
    }
}

void TWordFrame01::closeDown()
{
    for (QTimer* t : {Timer1, Speak_Timer, Timer_Hint, PX_Timer})
        t->stop();
    stopCountdown();
    m_autoPlay->stop();
    if (m_progress && m_started) {
        const int page = currentPage();
        if (page >= BrowsePage && page <= SpellPage)
            m_progress->store(page + 1, &m_run->table());
    }
    m_run->close();
    m_wordList.clear();
            services().recorder().RecorderDiscard();
            services().voicing().setHideSpectrum({});
    m_started = false;
}

// ---------------------------------------------------------------- keys, layout

bool TWordFrame01::handleMainWindowKey(QKeyEvent* e)
{
    if (currentPage() != FollowPage)
        return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (ctx().autoPlayRunning())
            return false;
        sSpeedButton18->click();
        return true;
    case Qt::Key_Left:
        if (!sSpeedButton15->isEnabled())
            return false;
        sSpeedButton15->click();
        return true;
    case Qt::Key_Right:
        if (!sSpeedButton16->isEnabled())
            return false;
        sSpeedButton16->click();
        return true;
    default:
        return false;
    }
}

void TWordFrame01::resizeEvent(QResizeEvent* e)
{
    ModuleFrame::resizeEvent(e);
    host().hideBalloonHint();
    layoutGrid();
}
