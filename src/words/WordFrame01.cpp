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
#include "app/core/Settings.h"
#include "audio/AutoPlayChain.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "audio/ui/SpectrumWidget.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/LessonFill.h"
#include "store/WorkTable.h"
#include "words/WordGridModel.h"
#include "words/WordHost.h"
#include "words/logic/Countdown.h"
#include "words/logic/ProgressStore.h"
#include "words/logic/WordText.h"

using namespace words;

ModuleFrame* CreateWordFrame01(AppContext& ctx, QWidget* parent)
{
    return new TWordFrame01(ctx, parent);
}

namespace {
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(ChineseFont(13));
    return l;
}

template <class T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

TWordFrame01::TWordFrame01(AppContext& c, QWidget* parent) : ModuleFrame(c, parent)
{
    setObjectName(QStringLiteral("WordFrame01"));
    m_ask = &DefaultAsk;
    m_temp = std::make_unique<WorkTable>(ctx().databases ? ctx().databases->memory() : Database::memory(),
                                         QStringLiteral("WordTemp"));
    if (ctx().settings && ctx().databases)
        m_progress = std::make_unique<ProgressStore>(*ctx().settings, ctx().databases->memory(),
                                                     ctx().databases->get(DbName::UnFinishedDB),
                                                     WordModule::FirstMemory,
                                                     ctx().paths.dataFile(QStringLiteral("WZStrList.dat")));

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
    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("ModeBar"));
    bottom->setFrameShape(QFrame::StyledPanel);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(6, 4, 6, 4);
    sSpeedButton1 = named(new ModeButton(QStringLiteral("浏览记忆"), bottom), "sSpeedButton1");
    sSpeedButton2 = named(new ModeButton(QStringLiteral("跟读记忆"), bottom), "sSpeedButton2");
    sSpeedButton3 = named(new ModeButton(QStringLiteral("逐词记忆"), bottom), "sSpeedButton3");
    sSpeedButton4 = named(new ModeButton(QStringLiteral("拼写记忆"), bottom), "sSpeedButton4");
    ModeButton* modes[] = {sSpeedButton1, sSpeedButton2, sSpeedButton3, sSpeedButton4};
    for (int i = 0; i < 4; ++i) {
        bl->addWidget(modes[i]);
        connect(modes[i], &QToolButton::clicked, this, [this, i] { modeClicked(i + 1); });
    }
    bl->addSpacing(12);
    bl->addWidget(caption(QStringLiteral("学习课程:"), bottom));
    SelLessonLabel = named(new ClickLabel(bottom), "SelLessonLabel");
    SelLessonLabel->setFont(ChineseFont(13, true));
    SelLessonLabel->setStyleSheet(QStringLiteral("color:#1d4f86;text-decoration:underline;"));
    SelLessonLabel->setCursor(Qt::PointingHandCursor);
    SelLessonLabel->setMinimumWidth(120);
    bl->addWidget(SelLessonLabel, 1);
    bl->addWidget(caption(QStringLiteral("当前位置:"), bottom));
    LearnPositionLabel = named(new QLabel(bottom), "LearnPositionLabel");
    LearnPositionLabel->setFont(ChineseFont(13, true));
    LearnPositionLabel->setMinimumWidth(70);
    bl->addWidget(LearnPositionLabel);
    root->addWidget(bottom);

    connect(SelLessonLabel, &ClickLabel::clicked, this, [this] {
        HideLessonHint(ctx());
        PopupMenu(HostWordLessonMenu(ctx()), QCursor::pos());
    });

    Timer1 = makeTimer("Timer1", 1);
    connect(Timer1, &QTimer::timeout, this, &TWordFrame01::buildRun);
    Speak_Timer = makeTimer("Speak_Timer", 100);
    connect(Speak_Timer, &QTimer::timeout, this, [this] { speak(0); });
    Timer_Hint = makeTimer("Timer_Hint", 2000);
    connect(Timer_Hint, &QTimer::timeout, this, &TWordFrame01::showHint);
    ZC_JSTimer = makeTimer("ZC_JSTimer", 100);
    ZC_JSTimer->setSingleShot(false); // the countdown steps until it is stopped
    connect(ZC_JSTimer, &QTimer::timeout, this, &TWordFrame01::onCountdownTick);
    PX_Timer = makeTimer("PX_Timer", 2000);
    connect(PX_Timer, &QTimer::timeout, this, &TWordFrame01::onSpellTimer);

    if (ctx().settings) {
        AutoPlayChain::Callbacks cb;
        cb.speak = [this](int lang) { speak(lang); };
        cb.advance = [this] { return autoAdvance(); };
        cb.isActive = [this] { return currentPage() == BrowsePage; };
        cb.isRunning = [this] { return ctx().autoPlayRunning(); };
        cb.setRunning = [this](bool on) { ctx().setAutoPlayRunning(on); };
        cb.stopSound = [this] {
            if (ctx().player) {
                ctx().player->PlayerStop(3);
                ctx().player->PlayerClose(3);
            }
        };
        m_chain = new AutoPlayChain(*ctx().settings, section(), cb, QStringLiteral("VkSpeakCiShu"),
                                    QStringLiteral("ChiSpeakCiShu"), this);
        m_chain->setCountDefaults(1, 1);
        m_chain->setPauseDefault(2);
        m_chain->timer01()->setObjectName(QStringLiteral("AutoSpeakTimer01"));
        m_chain->timer02()->setObjectName(QStringLiteral("AutoSpeakTimer02"));
        m_chain->timer03()->setObjectName(QStringLiteral("AutoSpeakTimer03"));
    }
    applyFonts();
}

TWordFrame01::~TWordFrame01() = default;

QWidget* TWordFrame01::buildBar()
{
    m_settingsBar = new QFrame(this);
    m_settingsBar->setObjectName(QStringLiteral("SettingsBar"));
    auto* l = new QHBoxLayout(m_settingsBar);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(3);
    sLabel2 = named(caption(QStringLiteral("外语发音次数:"), m_settingsBar), "sLabel2");
    l->addWidget(sLabel2);
    sSpinEdit1 = named(new QSpinBox(m_settingsBar), "sSpinEdit1");
    sSpinEdit1->setRange(1, 99);
    l->addWidget(sSpinEdit1);
    l->addWidget(caption(QStringLiteral("汉语发音次数:"), m_settingsBar));
    sSpinEdit2 = named(new QSpinBox(m_settingsBar), "sSpinEdit2");
    sSpinEdit2->setRange(1, 99);
    l->addWidget(sSpinEdit2);
    l->addWidget(caption(QStringLiteral("间隔秒:"), m_settingsBar));
    sSpinEdit3 = named(new QSpinBox(m_settingsBar), "sSpinEdit3");
    sSpinEdit3->setRange(1, 9);
    l->addWidget(sSpinEdit3);
    sCheckBox1 = named(new QCheckBox(QStringLiteral("汉语发音"), m_settingsBar), "sCheckBox1");
    sCheckBox2 = named(new QCheckBox(QStringLiteral("随机顺序"), m_settingsBar), "sCheckBox2");
    sCheckBox3 = named(new QCheckBox(QStringLiteral("关闭声音"), m_settingsBar), "sCheckBox3");
    for (QCheckBox* b : {sCheckBox1, sCheckBox2, sCheckBox3}) {
        b->setFont(ChineseFont(13));
        l->addWidget(b);
    }
    l->addStretch(1);
    l->addWidget(caption(QStringLiteral("朗读速度"), m_settingsBar));
    sTrackBar1 = named(new QSlider(Qt::Horizontal, m_settingsBar), "sTrackBar1");
    sTrackBar1->setRange(-50, 50);
    sTrackBar1->setFixedWidth(90);
    l->addWidget(sTrackBar1);

    connect(sSpinEdit1, &QSpinBox::valueChanged, this, [this] { onSpin(1); });
    connect(sSpinEdit2, &QSpinBox::valueChanged, this, [this] { onSpin(2); });
    connect(sSpinEdit3, &QSpinBox::valueChanged, this, [this] { onSpin(3); });
    connect(sCheckBox1, &QCheckBox::toggled, this, &TWordFrame01::onSpeakChinese);
    connect(sCheckBox2, &QCheckBox::toggled, this, &TWordFrame01::onRandomOrder);
    connect(sCheckBox3, &QCheckBox::toggled, this, &TWordFrame01::onMute);
    connect(sTrackBar1, &QSlider::valueChanged, this, &TWordFrame01::onSpeed);
    return m_settingsBar;
}

QTimer* TWordFrame01::makeTimer(const char* name, int ms)
{
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setSingleShot(true);
    t->setInterval(ms);
    return t;
}

void TWordFrame01::setTimeScale(double scale)
{
    m_timeScale = scale > 0 ? scale : 1.0;
    if (m_chain)
        m_chain->setPauseUnitMs(qMax(1, int(1000 * m_timeScale)));
}

int TWordFrame01::scaled(int ms) const
{
    return qMax(1, int(ms * m_timeScale + 0.5));
}

QMessageBox::StandardButton TWordFrame01::ask(QMessageBox::Icon icon, const QString& text,
                                               QMessageBox::StandardButtons b, const QString& title)
{
    return m_ask ? m_ask(this, icon, title, text, b) : QMessageBox::NoButton;
}

int TWordFrame01::currentPage() const
{
    return sPageControl1->currentIndex();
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
    if (!m_temp->exists() || m_temp->isEmpty())
        return;
    const QByteArray sound = m_temp->blob(language == 0 ? QStringLiteral("Sound_Vk") : QStringLiteral("Sound_Chi"));
    emit voiced(language, m_temp->text(QStringLiteral("DanCi")));
    if (ctx().voicing)
        ctx().voicing->SpeakRecord(sound, silent(), tempo());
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
    if (ctx().recorder) {
        m_spectrum = new SpectrumWidget(*ctx().recorder, sPanel_SpectrumDisp);
        m_spectrum->SpectrumAttach(sPanel_SpectrumDisp);
        m_spectrum->SpectrumColours(palette().color(QPalette::Window), palette().color(QPalette::Mid),
                                    palette().color(QPalette::Shadow));
        m_spectrum->SpectrumShow(true);
        if (ctx().voicing) {
            QPointer<SpectrumWidget> sp = m_spectrum;
            ctx().voicing->setHideSpectrum([sp] {
                if (sp)
                    sp->SpectrumShow(false);
            });
        }
        ctx().recorder->RecorderReset();
    }
    readSettings();
    if (ctx().catalogue) {
        const SwitchResult r = ctx().catalogue->SwitchBookDatabase(CatalogueKind::Word, m_pos.book);
        if (!r.ok && !r.message.isEmpty())
            ask(QMessageBox::Question, r.message, QMessageBox::Ok);
    }
    Settings* s = ctx().settings;
    const int finish = s ? s->ReadInteger(section(), QStringLiteral("FinishProgress"), 0) : 0;
    if (finish == 1) {
        const int wz = qBound(1, s->ReadInteger(section(), QStringLiteral("UnfinishedWZ"), 1), 4);
        modeClicked(wz);
    } else {
        modeClicked(1);
        if (finish == 2) {
            for (ModeButton* b : {sSpeedButton1, sSpeedButton2, sSpeedButton3, sSpeedButton4})
                b->setImageIndex(2);
            sSpeedButton5->setProperty("imageIndex", 2);
            sSpeedButton5->setStyleSheet(QStringLiteral("QToolButton{background:#dff2df;}"));
            LearnPositionLabel->setText(QStringLiteral("浏览记忆"));
            const QString mainCaption = window() ? window()->windowTitle() : QString();
            ask(QMessageBox::Warning, m_pos.lesson + QStringLiteral(" 在智能记忆中已学习完！可选择新内容进行学习。"),
                QMessageBox::Ok, mainCaption + QStringLiteral("提示"));
        }
    }
    applyFonts();
    m_loading = false;
    m_started = true;
    if (ctx().hintCountdown > 0) {
        Timer_Hint->setInterval(scaled(2000));
        Timer_Hint->start();
    }
}

void TWordFrame01::readSettings()
{
    Settings* s = ctx().settings;
    const QString sec = section();
    auto rs = [&](const char* key, const char* def) {
        return s ? s->ReadString(sec, QString::fromLatin1(key), QString::fromUtf8(def)) : QString::fromUtf8(def);
    };
    auto ri = [&](const char* key, int def) { return s ? s->ReadInteger(sec, QString::fromLatin1(key), def) : def; };
    auto rb = [&](const char* key, bool def) { return s ? s->ReadBool(sec, QString::fromLatin1(key), def) : def; };
    m_pos.book = rs("BookName", "德语基础词汇");
    m_pos.unit = rs("UnitName", "德语基础词汇一");
    m_pos.lesson = rs("LessonName", "德语基础词汇一第1组");
    m_pos.bookIdx = ri("BookIdx", -1);
    m_pos.unitIdx = ri("UnitIdx", -1);
    m_pos.lessonIdx = ri("LessonIdx", -1);
    sTrackBar1->setValue(qBound(-50, ctx().readingSpeed, 50));
    sSpinEdit1->setValue(ri("VkSpeakCiShu", 1));
    sSpinEdit2->setValue(ri("ChiSpeakCiShu", 1));
    sSpinEdit3->setValue(ri("JGTime", 2));
    sCheckBox1->setEnabled(true);
    sCheckBox1->setChecked(rb("SpeakChinese", true));
    m_randomOrder = rb("RandomOrder", true);
    sCheckBox2->setChecked(m_randomOrder);
    sCheckBox3->setChecked(rb("Mute", true));
    SelLessonLabel->setText(m_pos.lesson);
}

// ---------------------------------------------------------------- settings handlers

void TWordFrame01::onSpin(int which)
{
    if (m_loading || !ctx().settings)
        return;
    static const char* keys[] = {"VkSpeakCiShu", "ChiSpeakCiShu", "JGTime"};
    QSpinBox* spin = which == 1 ? sSpinEdit1 : which == 2 ? sSpinEdit2 : sSpinEdit3;
    ctx().settings->WriteString(section(), QString::fromLatin1(keys[which - 1]), spin->text());
}

void TWordFrame01::onSpeakChinese()
{
    if (m_loading || !ctx().settings)
        return;
    ctx().settings->WriteBool(section(), QStringLiteral("SpeakChinese"), sCheckBox1->isChecked());
}

void TWordFrame01::onRandomOrder()
{
    if (m_loading || !ctx().settings)
        return;
    ctx().settings->WriteBool(section(), QStringLiteral("RandomOrder"), sCheckBox2->isChecked());
    m_randomOrder = sCheckBox2->isChecked();
    if (currentPage() == BrowsePage && ctx().autoPlayRunning())
        onStop();
    Timer1->setInterval(scaled(200));
    Timer1->start();
}

void TWordFrame01::onMute()
{
    if (m_loading || !ctx().settings)
        return;
    ctx().settings->WriteBool(section(), QStringLiteral("Mute"), sCheckBox3->isChecked());
}

void TWordFrame01::onSpeed(int value)
{
    if (m_loading)
        return;
    ctx().readingSpeed = value;
    if (ctx().settings)
        ctx().settings->WriteInteger(QStringLiteral("SystemSet"), QStringLiteral("VkTTSSpeed_A"), value);
}

void TWordFrame01::showHint()
{
    Timer_Hint->stop();
    if (ctx().fullScreen && ctx().fullScreen->isShowing())
        return;
    if (!SelLessonLabel->isVisible())
        return;
    ShowLessonHint(ctx(), SelLessonLabel);
}

// ---------------------------------------------------------------- modes

void TWordFrame01::setModeImages(int active)
{
    ModeButton* b[] = {sSpeedButton1, sSpeedButton2, sSpeedButton3, sSpeedButton4};
    for (int i = 0; i < 4; ++i) {
        int img = 0;
        if (i + 1 == active)
            img = 1;
        else if (ctx().settings && ctx().settings->ReadInteger(section(), QStringLiteral("Learn_%1").arg(i + 1), 0) != 0)
            img = 2;
        b[i]->setImageIndex(img);
    }
}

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
    Settings* s = ctx().settings;
    if (mode == 1) {
        const bool was = m_loading;
        m_loading = true; // the counts shown are the keys themselves: nothing to write back
        sSpinEdit1->setValue(s ? s->ReadInteger(section(), QStringLiteral("VkSpeakCiShu"), 3) : 3);
        sSpinEdit2->setValue(s ? s->ReadInteger(section(), QStringLiteral("ChiSpeakCiShu"), 0) : 0);
        sSpinEdit3->setValue(s ? s->ReadInteger(section(), QStringLiteral("JGTime"), 1) : 1);
        m_loading = was;
        for (QWidget* w : {static_cast<QWidget*>(sSpinEdit1), static_cast<QWidget*>(sSpinEdit2),
                           static_cast<QWidget*>(sSpinEdit3), static_cast<QWidget*>(sCheckBox1),
                           static_cast<QWidget*>(sCheckBox2), static_cast<QWidget*>(sCheckBox3)})
            w->setEnabled(true);
        LearnPositionLabel->setText(QStringLiteral("浏览记忆"));
        if (s)
            s->WriteInteger(section(), QStringLiteral("UnfinishedWZ"), 1);
        m_gridModel->setTable(m_temp.get());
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
            const int zc = qBound(1, s ? s->ReadInteger(section(), QStringLiteral("ZC_Learn_Mode"), 1) : 1, 3);
            ZC_sRadioButton[zc - 1]->setChecked(true);
        } else if (mode == 4) {
            const int px = qBound(1, s ? s->ReadInteger(section(), QStringLiteral("PX_Learn_Mode"), 1) : 1, 3);
            PX_sRadioButton[px - 1]->setChecked(true);
        }
    }
    Timer1->setInterval(scaled(200));
    Timer1->start();
}

// ---------------------------------------------------------------- building a run

void TWordFrame01::buildRun()
{
    Timer1->stop();
    m_loading = true;
    stopCountdown();
    PX_Timer->stop();
    Speak_Timer->stop();
    if (ctx().recorder)
        ctx().recorder->RecorderDiscard();
    if (m_mode != 1 && tryRestore()) {
        m_loading = false;
        emit runShown();
        return;
    }
    int n = 0;
    if (ctx().databases && ctx().ciphers) {
        n = FillLesson(ctx().databases->get(DbName::WordData), *m_temp, WorkTableKind::WordTemp, m_pos.lesson,
                       m_randomOrder, *ctx().ciphers);
    } else {
        m_temp->create(WorkTableKind::WordTemp);
    }
    m_n = n;
    m_temp->first();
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
        if (m_temp->isEmpty()) {
            LL_DispLabel->clear();
            LL_ChineseLabel->clear();
            LL_JSPanel->clear();
        } else {
            const QString w = m_temp->text(QStringLiteral("DanCi"));
            const QString m = m_temp->text(QStringLiteral("CiYi"));
            LL_DispLabel->setText(w.isEmpty() ? QStringLiteral("无") : w);
            LL_ChineseLabel->setText(m.isEmpty() ? QStringLiteral("无") : m);
            LL_JSPanel->setText(PositionText(m_temp->recNo(), m_n));
        }
        sBitBtn1->setText(QStringLiteral("播 放"));
        sBitBtn1->setEnabled(true);
        sBitBtn1->show();
        sBitBtn2->hide();
        sBitBtn3->setEnabled(false);
        sBitBtn4->setEnabled(false);
        sBitBtn5->setEnabled(m_temp->count() > 1);
        selectGridRow();
        if (ctx().fullScreen && ctx().fullScreen->isShowing())
            mirror();
        else
            DBGridEh1->setFocus();
        m_lastClickedRow = m_temp->recNo();
        if (!m_temp->isEmpty()) {
            // the first word is heard half a second after it is shown, like every move
            Speak_Timer->setInterval(scaled(500));
            Speak_Timer->start();
        }
        break;
    }
    case 2:
        LearnPositionLabel->setText(QStringLiteral("跟读记忆"));
        buildWordList();
        followDisplay();
        Speak_Timer->stop();
        if (!m_temp->isEmpty())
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
    if (!m_progress)
        return false;
    const OfferDecision o = m_progress->offer(m_mode);
    if (!o.applies)
        return false;
    bool yes = false;
    if (o.ask)
        yes = ask(QMessageBox::Question, o.question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    const int recordWZ = m_progress->recordWZ();
    m_progress->resetKeys(m_mode, yes);
    if (!yes)
        return false;
    if (!m_progress->restoreTable(*m_temp))
        m_temp->create(WorkTableKind::WordTemp); // nothing stored: an empty run
    m_n = m_temp->count();
    m_temp->first();
    if (m_mode == 2) {
        LearnPositionLabel->setText(QStringLiteral("跟读记忆"));
        buildWordList();
        if (recordWZ >= 1 && recordWZ <= m_n)
            m_temp->moveTo(recordWZ);
        followDisplay();
        Speak_Timer->stop();
        if (!m_temp->isEmpty())
            speak(0);
    } else {
        showBuiltRun();
    }
    return true;
}

// ---------------------------------------------------------------- lesson, save-word, close

void TWordFrame01::wordLessonPicked(const CataloguePick& pick)
{
    m_pos = pick;
    SelLessonLabel->setText(pick.lesson);
    if (Settings* s = ctx().settings) {
        s->WriteInteger(section(), QStringLiteral("BookIdx"), pick.bookIdx);
        s->WriteString(section(), QStringLiteral("BookName"), pick.book);
        s->WriteInteger(section(), QStringLiteral("UnitIdx"), pick.unitIdx);
        s->WriteString(section(), QStringLiteral("UnitName"), pick.unit);
        s->WriteInteger(section(), QStringLiteral("LessonIdx"), pick.lessonIdx);
        s->WriteString(section(), QStringLiteral("LessonName"), pick.lesson);
    }
    if (ctx().autoPlayRunning()) {
        if (ctx().fullScreen && ctx().fullScreen->isShowing())
            ctx().fullScreen->stopPlayback();
        if (ctx().autoPlayRunning())
            onStop();
    }
    Timer1->setInterval(scaled(200));
    Timer1->start();
}

bool TWordFrame01::currentWordRow(WordRowText& row) const
{
    if (!m_temp->exists() || m_temp->isEmpty())
        return false;
    row.danCi = m_temp->text(QStringLiteral("DanCi"));
    row.yinBiao = m_temp->text(QStringLiteral("YinBiao"));
    row.ciXing = m_temp->text(QStringLiteral("CiXing"));
    row.ciYi = m_temp->text(QStringLiteral("CiYi"));
    return true;
}

void TWordFrame01::closeDown()
{
    for (QTimer* t : {Timer1, Speak_Timer, Timer_Hint, PX_Timer})
        t->stop();
    stopCountdown();
    if (m_chain)
        m_chain->stop();
    ctx().setAutoPlayRunning(false);
    if (m_progress && m_started) {
        const int page = currentPage();
        if (page >= BrowsePage && page <= SpellPage)
            m_progress->store(page + 1, m_temp.get());
    }
    m_temp->close();
    m_wordList.clear();
    if (ctx().recorder)
        ctx().recorder->RecorderDiscard();
    if (ctx().voicing)
        ctx().voicing->setHideSpectrum({});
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
    HideLessonHint(ctx());
    layoutGrid();
}
