#include "words/logic/WordKeys.h"
#include "words/WordFrame02.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

#include "app/AppContext.h"
#include "app/Services.h"
#include "core/Settings.h"
#include "audio/Voicing.h"
#include "audio/SoundRecorder.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/LessonFill.h"
#include "store/WorkTable.h"
#include "words/logic/ProgressStore.h"
#include "words/logic/WordText.h"

using namespace words;

namespace {
const QString kRecallPrompt = QStringLiteral(" 提示:听发音回想单词，点击单词位置查看。");
} // namespace

TWordFrame02::TWordFrame02(AppContext& c, ModuleHost& h, QWidget* parent)
    : WordFrameBase(c, h, parent, QStringLiteral("WordFrame02"), QStringLiteral("WordReview"), WordModule::Review,
                    WorkTableKind::WordTempReview),
      m_rng(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()))
{

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    root->addWidget(buildBar());
    sPageControl1 = new QStackedWidget(this);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->addWidget(buildRecallPage());
    sPageControl1->addWidget(buildChoosePage());
    sPageControl1->addWidget(buildDictationPage());
    auto* start = new QWidget(this);
    start->setObjectName(QStringLiteral("StartPage"));
    sPageControl1->addWidget(start);
    sPageControl1->setCurrentIndex(StartPage);
    root->addWidget(sPageControl1, 1);

    root->addWidget(
        buildModeBar({QStringLiteral("回想记忆"), QStringLiteral("听选记忆"), QStringLiteral("听写记忆")}));
    sSpeedButton1 = m_modeButtons[0];
    sSpeedButton2 = m_modeButtons[1];
    sSpeedButton3 = m_modeButtons[2];

    Image_OK = new QLabel(this);
    Image_OK->setObjectName(QStringLiteral("Image_OK"));
    Image_OK->setPixmap(TickPixmap(40));
    Image_OK->hide();
    Image_NO = new QLabel(this);
    Image_NO->setObjectName(QStringLiteral("Image_NO"));
    Image_NO->setPixmap(CrossPixmap(40));
    Image_NO->hide();

    Speak_Timer = makeTimer("Speak_Timer", 200);
    connect(Speak_Timer, &QTimer::timeout, this, &TWordFrame02::speakNow);
    Timer_ABCD = makeTimer("Timer_ABCD", 1);
    connect(Timer_ABCD, &QTimer::timeout, this, &TWordFrame02::askQuestion);
    Timer2 = makeTimer("Timer2", 1500);
    connect(Timer2, &QTimer::timeout, this, &TWordFrame02::onTimer2);
    Timer3 = makeTimer("Timer3", 500);
    connect(Timer3, &QTimer::timeout, this, &TWordFrame02::onTimer3);
    Timer4 = makeTimer("Timer4", 1000);
    connect(Timer4, &QTimer::timeout, this, &TWordFrame02::onTimer4);
    TXie_Timer = makeTimer("TXie_Timer", 2000);
    connect(TXie_Timer, &QTimer::timeout, this, &TWordFrame02::onDictationTimer);
}

TWordFrame02::~TWordFrame02() = default;

QWidget* TWordFrame02::buildBar()
{
    QFrame* bar = buildSettingsBar("sCheckBox4");
    sCheckBox4 = m_muteBox;
    connect(sCheckBox2, &QCheckBox::toggled, this, &TWordFrame02::onRandomOrder);
    return bar;
}

void TWordFrame02::speakNow()
{
    Speak_Timer->stop();
    if (!m_run->exists() || m_run->isEmpty())
        return;
    const WordRow w = m_run->current();
    emit voiced(0, w.danCi);
    services().voicing().SpeakRecord(w.soundVk, false, float(sTrackBar1->value()));
}

void TWordFrame02::pressSpeak()
{
    restart(Speak_Timer, 200);
}

void TWordFrame02::playPrompt(bool right)
{
    WordFrameBase::playPrompt(right, key::System);
}

// ---------------------------------------------------------------- start

void TWordFrame02::startModule()
{
    m_loading = true;
    sLabel2->setText(QStringLiteral("德语发音次数:"));
    m_choice.clear();
    readBarSettings(3, 0, 1);
    sCheckBox1->setChecked(false);
    sCheckBox1->setEnabled(false);
    switchBook();
    openStartMode(QStringLiteral(" 在单词复习中已学习完！可选择新内容进行学习。"));
    m_loading = false;
    m_started = true;
    startHintTimer();
}

void TWordFrame02::onRandomOrder()
{
    if (m_loading)
        return;
    m_randomOrder = sCheckBox2->isChecked();
    writeBool(key::RandomOrder, m_randomOrder);
    restart(Timer1, 200);
}

// ---------------------------------------------------------------- modes

void TWordFrame02::modeClicked(int mode)
{
    for (QTimer* t : {Speak_Timer, Timer_ABCD, Timer2, Timer3, Timer4, TXie_Timer})
        t->stop();
    for (QLabel* l : {static_cast<QLabel*>(HX_DispLabel), static_cast<QLabel*>(HX_RomanLabel),
                      static_cast<QLabel*>(HX_ChineseLabel), TXie_DispLabel, TXie_RomanLabel, TXie_ChineseLabel})
        l->clear();
    clearChoice();
    Image2->clear();
    sEdit1->clear();
    for (QLabel* l : {HX_JSLabel, TXuan_JSLabel, TXie_JSLabel})
        l->setText(QStringLiteral("完成:"));
    for (QLabel* l : {HX_RecCount_Label, TXuan_RecCount_Label, TXie_RecCount_Label})
        l->setText(QStringLiteral("总共:"));
    sLabel_JS_ZQ->setText(QStringLiteral("0"));
    sLabel_JS_CW->setText(QStringLiteral("0"));
    m_uncovered = 0;
    {
        const bool was = m_loading;
        m_loading = true; // selecting the direction is part of the mode's reset, not a new run
        sRadioButton1->setChecked(true);
        m_loading = was;
    }
    m_mode = mode;
    sPageControl1->setCurrentIndex(mode - 1);
    if (mode == 1) {
        for (QWidget* w : {static_cast<QWidget*>(sSpinEdit1), static_cast<QWidget*>(sSpinEdit2),
                           static_cast<QWidget*>(sSpinEdit3), static_cast<QWidget*>(sCheckBox1),
                           static_cast<QWidget*>(sCheckBox4)})
            w->setEnabled(false);
        sLabel7->setText(kRecallPrompt);
        sPageControl2->setCurrentIndex(0);
        writeInt(key::UnfinishedWZ, 1);
    } else {
        sSpinEdit1->setValue(1);
        sSpinEdit2->setValue(1);
        sSpinEdit1->setEnabled(false);
        sSpinEdit2->setEnabled(false);
        if (mode == 3) {
            TXie_sRadioButton[0]->setEnabled(false);
            const int m = qBound(1, readInt(key::DictationMode, 1), 3);
            const bool was = m_loading;
            m_loading = true;
            TXie_sRadioButton[m - 1]->setChecked(true);
            m_loading = was;
            applyDictationMode();
        }
    }
    setModeImages(mode);
    LearnPositionLabel->setText(mode == 1 ? QStringLiteral("回想记忆") : mode == 2 ? QStringLiteral("听选记忆") : QStringLiteral("听写记忆"));
    restart(Timer1, 200);
}

// ---------------------------------------------------------------- building a run

void TWordFrame02::buildRun()
{
    Timer1->stop();
    for (QTimer* t : {Speak_Timer, Timer_ABCD, Timer2, Timer3, Timer4, TXie_Timer})
        t->stop();
    m_loading = true;
    if (tryRestore()) {
        m_loading = false;
        emit runShown();
        return;
    }
    fillRun();
    QStringList order;
    for (int i = 1; i <= m_run->total(); ++i)
        order << QString::number(i);
    if (m_mode == 2)
        m_choice.start(order);
    showBuiltRun(false);
    m_loading = false;
    emit runShown();
}

void TWordFrame02::showBuiltRun(bool restored)
{
    Q_UNUSED(restored);
    switch (m_mode) {
    case 1:
        counters(HX_JSLabel, HX_RecCount_Label);
        m_uncovered = 0;
        recallShow();
        break;
    case 2: {
        clearChoice();
        sLabel_JS_ZQ->setText(QStringLiteral("0"));
        sLabel_JS_CW->setText(QStringLiteral("0"));
        const int n = m_choice.total();
        choiceCounters();
        if (n > 0 && n < 4)
            m_choiceNote->setText(QStringLiteral("本课只有 %1 个单词，只显示 %1 个选项。").arg(n));
        else if (n == 0)
            m_choiceNote->setText(QStringLiteral("本课没有单词。"));
        else
            m_choiceNote->clear();
        if (!m_choice.finished()) {
            Timer_ABCD->setInterval(1);
            Timer_ABCD->start();
        }
        break;
    }
    case 3:
        dictationShow();
        break;
    default:
        break;
    }
}

bool TWordFrame02::tryRestore()
{
    if (!restoreRun())
        return false;
    if (m_mode == 2) {
        QStringList remaining;
        for (const QString& e : m_progress->restoreChoices())
            if (e.toInt() >= 1 && e.toInt() <= m_run->left())
                remaining << e; // a row number the table no longer has is skipped
        m_choice.restore(remaining);
    }
    showBuiltRun(true);
    return true;
}

// ---------------------------------------------------------------- moves

void TWordFrame02::showWord()
{
    if (m_moving)
        return;
    if (currentPage() == RecallPage)
        recallShow();
    else if (currentPage() == DictationPage)
        dictationShow();
}

// ---------------------------------------------------------------- lesson, save-word, close

void TWordFrame02::closeDown()
{
    for (QTimer* t : {Timer1, Speak_Timer, Timer_ABCD, Timer2, Timer3, Timer4, TXie_Timer, Timer_Hint})
        t->stop();
    if (m_progress && m_started) {
        const int page = currentPage();
        if (page >= RecallPage && page <= DictationPage)
            m_progress->store(page + 1, &m_run->table(), m_choice.remaining());
    }
    m_choice.clear();
    m_run->close();
    m_started = false;
}

void TWordFrame02::resizeEvent(QResizeEvent* e)
{
    ModuleFrame::resizeEvent(e);
    host().hideBalloonHint();
}
