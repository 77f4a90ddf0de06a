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
#include "app/core/Settings.h"
#include "audio/Voicing.h"
#include "audio/SoundRecorder.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/LessonFill.h"
#include "store/WorkTable.h"
#include "words/WordHost.h"
#include "words/logic/ProgressStore.h"
#include "words/logic/WordText.h"

using namespace words;

ModuleFrame* CreateWordFrame02(AppContext& ctx, QWidget* parent)
{
    return new TWordFrame02(ctx, parent);
}

namespace {
const QString kRecallPrompt = QStringLiteral(" 提示:听发音回想单词，点击单词位置查看。");

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(ChineseFont(13));
    return l;
}
} // namespace

TWordFrame02::TWordFrame02(AppContext& c, QWidget* parent)
    : ModuleFrame(c, parent), m_rng(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()))
{
    setObjectName(QStringLiteral("WordFrame02"));
    m_ask = &DefaultAsk;
    m_temp = std::make_unique<WorkTable>(ctx().databases ? ctx().databases->memory() : Database::memory(),
                                         QStringLiteral("WordTemp"));
    if (ctx().settings && ctx().databases)
        m_progress = std::make_unique<ProgressStore>(*ctx().settings, ctx().databases->memory(),
                                                     ctx().databases->get(DbName::UnFinishedDB), WordModule::Review,
                                                     ctx().paths.dataFile(QStringLiteral("WZStrList.dat")));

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

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("ModeBar"));
    bottom->setFrameShape(QFrame::StyledPanel);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(6, 4, 6, 4);
    sSpeedButton1 = new ModeButton(QStringLiteral("回想记忆"), bottom);
    sSpeedButton1->setObjectName(QStringLiteral("sSpeedButton1"));
    sSpeedButton2 = new ModeButton(QStringLiteral("听选记忆"), bottom);
    sSpeedButton2->setObjectName(QStringLiteral("sSpeedButton2"));
    sSpeedButton3 = new ModeButton(QStringLiteral("听写记忆"), bottom);
    sSpeedButton3->setObjectName(QStringLiteral("sSpeedButton3"));
    ModeButton* modes[] = {sSpeedButton1, sSpeedButton2, sSpeedButton3};
    for (int i = 0; i < 3; ++i) {
        bl->addWidget(modes[i]);
        connect(modes[i], &QToolButton::clicked, this, [this, i] { modeClicked(i + 1); });
    }
    bl->addSpacing(12);
    bl->addWidget(caption(QStringLiteral("学习课程:"), bottom));
    SelLessonLabel = new ClickLabel(bottom);
    SelLessonLabel->setObjectName(QStringLiteral("SelLessonLabel"));
    SelLessonLabel->setFont(ChineseFont(13, true));
    SelLessonLabel->setStyleSheet(QStringLiteral("color:#1d4f86;text-decoration:underline;"));
    SelLessonLabel->setCursor(Qt::PointingHandCursor);
    SelLessonLabel->setMinimumWidth(120);
    bl->addWidget(SelLessonLabel, 1);
    bl->addWidget(caption(QStringLiteral("当前位置:"), bottom));
    LearnPositionLabel = new QLabel(bottom);
    LearnPositionLabel->setObjectName(QStringLiteral("LearnPositionLabel"));
    LearnPositionLabel->setFont(ChineseFont(13, true));
    LearnPositionLabel->setMinimumWidth(70);
    bl->addWidget(LearnPositionLabel);
    root->addWidget(bottom);
    connect(SelLessonLabel, &ClickLabel::clicked, this, [this] {
        HideLessonHint(ctx());
        PopupMenu(HostWordLessonMenu(ctx()), QCursor::pos());
    });

    Image_OK = new QLabel(this);
    Image_OK->setObjectName(QStringLiteral("Image_OK"));
    Image_OK->setPixmap(TickPixmap(40));
    Image_OK->hide();
    Image_NO = new QLabel(this);
    Image_NO->setObjectName(QStringLiteral("Image_NO"));
    Image_NO->setPixmap(CrossPixmap(40));
    Image_NO->hide();

    Timer1 = makeTimer("Timer1", 1);
    connect(Timer1, &QTimer::timeout, this, &TWordFrame02::buildRun);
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
    Timer_Hint = makeTimer("Timer_Hint", 2000);
    connect(Timer_Hint, &QTimer::timeout, this, &TWordFrame02::showHint);
}

TWordFrame02::~TWordFrame02() = default;

QWidget* TWordFrame02::buildBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("SettingsBar"));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(3);
    sLabel2 = caption(QStringLiteral("外语发音次数:"), bar);
    sLabel2->setObjectName(QStringLiteral("sLabel2"));
    l->addWidget(sLabel2);
    sSpinEdit1 = new QSpinBox(bar);
    sSpinEdit1->setObjectName(QStringLiteral("sSpinEdit1"));
    sSpinEdit1->setRange(1, 99);
    l->addWidget(sSpinEdit1);
    l->addWidget(caption(QStringLiteral("汉语发音次数:"), bar));
    sSpinEdit2 = new QSpinBox(bar);
    sSpinEdit2->setObjectName(QStringLiteral("sSpinEdit2"));
    sSpinEdit2->setRange(1, 99);
    l->addWidget(sSpinEdit2);
    l->addWidget(caption(QStringLiteral("间隔秒:"), bar));
    sSpinEdit3 = new QSpinBox(bar);
    sSpinEdit3->setObjectName(QStringLiteral("sSpinEdit3"));
    sSpinEdit3->setRange(1, 9);
    l->addWidget(sSpinEdit3);
    sCheckBox1 = new QCheckBox(QStringLiteral("汉语发音"), bar);
    sCheckBox1->setObjectName(QStringLiteral("sCheckBox1"));
    sCheckBox2 = new QCheckBox(QStringLiteral("随机顺序"), bar);
    sCheckBox2->setObjectName(QStringLiteral("sCheckBox2"));
    sCheckBox4 = new QCheckBox(QStringLiteral("关闭声音"), bar);
    sCheckBox4->setObjectName(QStringLiteral("sCheckBox4"));
    for (QCheckBox* b : {sCheckBox1, sCheckBox2, sCheckBox4}) {
        b->setFont(ChineseFont(13));
        l->addWidget(b);
    }
    l->addStretch(1);
    l->addWidget(caption(QStringLiteral("朗读速度"), bar));
    sTrackBar1 = new QSlider(Qt::Horizontal, bar);
    sTrackBar1->setObjectName(QStringLiteral("sTrackBar1"));
    sTrackBar1->setRange(-50, 50);
    sTrackBar1->setFixedWidth(90);
    l->addWidget(sTrackBar1);
    connect(sCheckBox2, &QCheckBox::toggled, this, &TWordFrame02::onRandomOrder);
    connect(sTrackBar1, &QSlider::valueChanged, this, &TWordFrame02::onSpeed);
    return bar;
}

QTimer* TWordFrame02::makeTimer(const char* name, int ms)
{
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setSingleShot(true);
    t->setInterval(ms);
    return t;
}

int TWordFrame02::scaled(int ms) const
{
    return qMax(1, int(ms * m_timeScale + 0.5));
}

QMessageBox::StandardButton TWordFrame02::ask(QMessageBox::Icon icon, const QString& text,
                                               QMessageBox::StandardButtons b, const QString& title)
{
    return m_ask ? m_ask(this, icon, title, text, b) : QMessageBox::NoButton;
}

int TWordFrame02::currentPage() const
{
    return sPageControl1->currentIndex();
}

void TWordFrame02::speakNow()
{
    Speak_Timer->stop();
    if (!m_temp->exists() || m_temp->isEmpty())
        return;
    emit voiced(0, m_temp->text(QStringLiteral("DanCi")));
    if (ctx().voicing)
        ctx().voicing->SpeakRecord(m_temp->blob(QStringLiteral("Sound_Vk")), false, float(sTrackBar1->value()));
}

void TWordFrame02::pressSpeak()
{
    Speak_Timer->setInterval(scaled(200));
    Speak_Timer->start();
}

void TWordFrame02::playPrompt(bool right)
{
    const QString file = right ? QStringLiteral("ok.wav") : QStringLiteral("no.wav");
    const bool on = !ctx().settings || ctx().settings->ReadBool(QStringLiteral("System"), QStringLiteral("Sound_TS"), true);
    if (!on)
        return;
    emit promptPlayed(file);
    if (ctx().voicing)
        ctx().voicing->PlayPrompt(file, 2);
}

void TWordFrame02::counters(QLabel* js, QLabel* total, bool all)
{
    const int done = all ? m_n : m_n - m_temp->count();
    js->setText(QStringLiteral("完成:") + QString::number(qMax(0, done)));
    total->setText(QStringLiteral("总共:") + QString::number(m_n));
}

// ---------------------------------------------------------------- start

void TWordFrame02::startModule()
{
    m_loading = true;
    sLabel2->setText(QStringLiteral("德语发音次数:"));
    m_choice.clear();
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
    sSpinEdit1->setValue(ri("VkSpeakCiShu", 3));
    sSpinEdit2->setValue(ri("ChiSpeakCiShu", 0));
    sSpinEdit3->setValue(ri("JGTime", 1));
    sCheckBox1->setChecked(false);
    sCheckBox1->setEnabled(false);
    m_randomOrder = rb("RandomOrder", true);
    sCheckBox2->setChecked(m_randomOrder);
    sCheckBox4->setChecked(rb("Mute", true));
    SelLessonLabel->setText(m_pos.lesson);
    if (ctx().catalogue) {
        const SwitchResult r = ctx().catalogue->SwitchBookDatabase(CatalogueKind::Word, m_pos.book);
        if (!r.ok && !r.message.isEmpty())
            ask(QMessageBox::Question, r.message, QMessageBox::Ok);
    }
    const int finish = ri("FinishProgress", 0);
    if (finish == 1) {
        modeClicked(qBound(1, ri("UnfinishedWZ", 1), 3));
    } else {
        modeClicked(1);
        if (finish == 2) {
            for (ModeButton* b : {sSpeedButton1, sSpeedButton2, sSpeedButton3})
                b->setImageIndex(2);
            const QString mainCaption = window() ? window()->windowTitle() : QString();
            ask(QMessageBox::Warning, m_pos.lesson + QStringLiteral(" 在单词复习中已学习完！可选择新内容进行学习。"),
                QMessageBox::Ok, mainCaption + QStringLiteral("提示"));
        }
    }
    m_loading = false;
    m_started = true;
    if (ctx().hintCountdown > 0) {
        Timer_Hint->setInterval(scaled(2000));
        Timer_Hint->start();
    }
}

void TWordFrame02::onRandomOrder()
{
    if (m_loading)
        return;
    m_randomOrder = sCheckBox2->isChecked();
    if (ctx().settings)
        ctx().settings->WriteBool(section(), QStringLiteral("RandomOrder"), m_randomOrder);
    Timer1->setInterval(scaled(200));
    Timer1->start();
}

void TWordFrame02::onSpeed(int value)
{
    if (m_loading)
        return;
    ctx().readingSpeed = value;
    if (ctx().settings)
        ctx().settings->WriteInteger(QStringLiteral("SystemSet"), QStringLiteral("VkTTSSpeed_A"), value);
}

void TWordFrame02::showHint()
{
    Timer_Hint->stop();
    if (!SelLessonLabel->isVisible())
        return;
    ShowLessonHint(ctx(), SelLessonLabel);
}

// ---------------------------------------------------------------- modes

void TWordFrame02::setModeImages(int active)
{
    ModeButton* b[] = {sSpeedButton1, sSpeedButton2, sSpeedButton3};
    for (int i = 0; i < 3; ++i) {
        int img = 0;
        if (i + 1 == active)
            img = 1;
        else if (ctx().settings && ctx().settings->ReadInteger(section(), QStringLiteral("Learn_%1").arg(i + 1), 0) != 0)
            img = 2;
        b[i]->setImageIndex(img);
    }
}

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
        if (ctx().settings)
            ctx().settings->WriteInteger(section(), QStringLiteral("UnfinishedWZ"), 1);
    } else {
        sSpinEdit1->setValue(1);
        sSpinEdit2->setValue(1);
        sSpinEdit1->setEnabled(false);
        sSpinEdit2->setEnabled(false);
        if (mode == 3) {
            TXie_sRadioButton[0]->setEnabled(false);
            const int m = qBound(1, ctx().settings ? ctx().settings->ReadInteger(section(), QStringLiteral("TXie_Learn_Mode"), 1) : 1, 3);
            const bool was = m_loading;
            m_loading = true;
            TXie_sRadioButton[m - 1]->setChecked(true);
            m_loading = was;
            applyDictationMode();
        }
    }
    setModeImages(mode);
    LearnPositionLabel->setText(mode == 1 ? QStringLiteral("回想记忆") : mode == 2 ? QStringLiteral("听选记忆") : QStringLiteral("听写记忆"));
    Timer1->setInterval(scaled(200));
    Timer1->start();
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
    int n = 0;
    if (ctx().databases && ctx().ciphers)
        n = FillLesson(ctx().databases->get(DbName::WordData), *m_temp, WorkTableKind::WordTempReview, m_pos.lesson,
                       m_randomOrder, *ctx().ciphers);
    else
        m_temp->create(WorkTableKind::WordTempReview);
    m_n = n;
    m_temp->first();
    QStringList order;
    for (int i = 1; i <= m_n; ++i)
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
    case 2:
        clearChoice();
        sLabel_JS_ZQ->setText(QStringLiteral("0"));
        sLabel_JS_CW->setText(QStringLiteral("0"));
        m_n = m_choice.total();
        choiceCounters();
        if (m_n > 0 && m_n < 4)
            m_choiceNote->setText(QStringLiteral("本课只有 %1 个单词，只显示 %1 个选项。").arg(m_n));
        else if (m_n == 0)
            m_choiceNote->setText(QStringLiteral("本课没有单词。"));
        else
            m_choiceNote->clear();
        if (!m_choice.finished()) {
            Timer_ABCD->setInterval(1);
            Timer_ABCD->start();
        }
        break;
    case 3:
        dictationShow();
        break;
    default:
        break;
    }
}

bool TWordFrame02::tryRestore()
{
    if (!m_progress)
        return false;
    const OfferDecision o = m_progress->offer(m_mode);
    if (!o.applies)
        return false;
    bool yes = false;
    if (o.ask)
        yes = ask(QMessageBox::Question, o.question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    m_progress->resetKeys(m_mode, yes);
    if (!yes)
        return false;
    if (!m_progress->restoreTable(*m_temp))
        m_temp->create(WorkTableKind::WordTempReview);
    m_temp->first();
    m_n = m_temp->count();
    if (m_mode == 2) {
        QStringList remaining;
        for (const QString& e : m_progress->restoreChoices())
            if (e.toInt() >= 1 && e.toInt() <= m_temp->count())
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

void TWordFrame02::removeCurrentWord()
{
    m_moving = true;
    m_temp->deleteCurrent();
    m_temp->first();
    m_moving = false;
    showWord();
}

void TWordFrame02::moveCurrentToEnd()
{
    m_moving = true;
    m_temp->moveCurrentToEnd();
    m_temp->first();
    m_moving = false;
    showWord();
}

// ---------------------------------------------------------------- lesson, save-word, close

void TWordFrame02::wordLessonPicked(const CataloguePick& pick)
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
    Timer1->setInterval(scaled(200));
    Timer1->start();
}

bool TWordFrame02::currentWordRow(WordRowText& row) const
{
    if (!m_temp->exists() || m_temp->isEmpty())
        return false;
    row.danCi = m_temp->text(QStringLiteral("DanCi"));
    row.yinBiao = m_temp->text(QStringLiteral("YinBiao"));
    row.ciXing = m_temp->text(QStringLiteral("CiXing"));
    row.ciYi = m_temp->text(QStringLiteral("CiYi"));
    return true;
}

void TWordFrame02::closeDown()
{
    for (QTimer* t : {Timer1, Speak_Timer, Timer_ABCD, Timer2, Timer3, Timer4, TXie_Timer, Timer_Hint})
        t->stop();
    if (m_progress && m_started) {
        const int page = currentPage();
        if (page >= RecallPage && page <= DictationPage)
            m_progress->store(page + 1, m_temp.get(), m_choice.remaining());
    }
    m_choice.clear();
    m_temp->close();
    m_started = false;
}

void TWordFrame02::resizeEvent(QResizeEvent* e)
{
    ModuleFrame::resizeEvent(e);
    HideLessonHint(ctx());
}
