// First memorisation: the word-by-word and spelling drills.
#include "words/WordFrame01.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/core/Settings.h"
#include "audio/Voicing.h"
#include "store/WorkTable.h"
#include "words/logic/AnswerCheck.h"
#include "words/logic/Countdown.h"
#include "words/logic/WordText.h"

using namespace words;

namespace {
const QString kReadAloud = QStringLiteral(" 请大声朗读三遍，并认真记忆！");

QToolButton* judgeButton(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setFont(ChineseFont(15, true));
    b->setMinimumSize(110, 36);
    return b;
}

// word, transcription and meaning rows of a drill (35 % / 30 % / 35 %)
QFrame* drillDisplay(QWidget* parent, const char* name, QLabel** disp, QLabel** roman, QLabel** chinese,
                     const char* dispName, const char* romanName, const char* chineseName)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setStyleSheet(QStringLiteral("#%1{background:white;}").arg(QString::fromLatin1(name)));
    auto* v = new QVBoxLayout(f);
    *disp = new QLabel(f);
    (*disp)->setObjectName(QString::fromLatin1(dispName));
    (*disp)->setFont(GermanFont(40, true));
    *roman = new QLabel(f);
    (*roman)->setObjectName(QString::fromLatin1(romanName));
    (*roman)->setFont(GermanFont(20));
    (*roman)->setStyleSheet(QStringLiteral("color:#2f5f8f;"));
    *chinese = new QLabel(f);
    (*chinese)->setObjectName(QString::fromLatin1(chineseName));
    (*chinese)->setFont(ChineseFont(26));
    for (QLabel* l : {*disp, *roman, *chinese}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    v->addWidget(*disp, 35);
    v->addWidget(*roman, 30);
    v->addWidget(*chinese, 35);
    return f;
}
} // namespace

QWidget* TWordFrame01::buildWordPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("WordPage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* radios = new QHBoxLayout;
    const char* captions[] = {"单词认知", "词义认知", "听力认知"};
    for (int i = 0; i < 3; ++i) {
        ZC_sRadioButton[i] = new QRadioButton(QString::fromUtf8(captions[i]), page);
        ZC_sRadioButton[i]->setObjectName(QStringLiteral("ZC_sRadioButton%1").arg(i + 1));
        ZC_sRadioButton[i]->setFont(ChineseFont(13));
        radios->addWidget(ZC_sRadioButton[i]);
        connect(ZC_sRadioButton[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                onDrillRadio(WordPage, i + 1);
        });
    }
    radios->addStretch(1);
    ZC_JSLabel = new QLabel(QStringLiteral("完成:"), page);
    ZC_JSLabel->setObjectName(QStringLiteral("ZC_JSLabel"));
    ZC_RecCount_Label = new QLabel(QStringLiteral("总共:"), page);
    ZC_RecCount_Label->setObjectName(QStringLiteral("ZC_RecCount_Label"));
    for (QLabel* l : {ZC_JSLabel, ZC_RecCount_Label}) {
        l->setFont(ChineseFont(14, true));
        l->setMinimumWidth(80);
        radios->addWidget(l);
    }
    v->addLayout(radios);
    v->addWidget(drillDisplay(page, "ZC_DisplayPanel", &ZC_DispLabel, &ZC_RomanLabel, &ZC_ChineseLabel, "ZC_DispLabel",
                              "ZC_RomanLabel", "ZC_ChineseLabel"),
                 1);
    sLabel7 = new QLabel(page);
    sLabel7->setObjectName(QStringLiteral("sLabel7"));
    sLabel7->setFont(ChineseFont(15));
    sLabel7->setStyleSheet(QStringLiteral("color:#8a3a00;"));
    v->addWidget(sLabel7);

    auto* bar = new QHBoxLayout;
    sPageControl2 = new QStackedWidget(page);
    sPageControl2->setObjectName(QStringLiteral("sPageControl2"));
    auto* p0 = new QWidget(sPageControl2);
    auto* p1 = new QWidget(sPageControl2);
    auto* p2 = new QWidget(sPageControl2);
    sSpeedButton6 = judgeButton("sSpeedButton6", QStringLiteral("记 得"), p0);
    sSpeedButton7 = judgeButton("sSpeedButton7", QStringLiteral("不记得"), p0);
    sSpeedButton8 = judgeButton("sSpeedButton8", QStringLiteral("正 确"), p1);
    sSpeedButton9 = judgeButton("sSpeedButton9", QStringLiteral("错 误"), p1);
    sSpeedButton10 = judgeButton("sSpeedButton10", QStringLiteral("下一个"), p2);
    auto row = [](QWidget* p, std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        h->addStretch(1);
        for (QWidget* w : ws)
            h->addWidget(w);
        h->addStretch(1);
    };
    row(p0, {sSpeedButton6, sSpeedButton7});
    row(p1, {sSpeedButton8, sSpeedButton9});
    row(p2, {sSpeedButton10});
    sPageControl2->addWidget(p0);
    sPageControl2->addWidget(p1);
    sPageControl2->addWidget(p2);
    sPageControl2->setFixedHeight(44);
    bar->addWidget(sPageControl2, 1);
    sSpeedButton11 = judgeButton("sSpeedButton11", QStringLiteral("发 音"), page);
    bar->addWidget(sSpeedButton11);
    v->addLayout(bar);

    connect(sSpeedButton6, &QToolButton::clicked, this, &TWordFrame01::onRemember);
    connect(sSpeedButton7, &QToolButton::clicked, this, &TWordFrame01::onForgot);
    connect(sSpeedButton8, &QToolButton::clicked, this, &TWordFrame01::onConfirmRight);
    connect(sSpeedButton9, &QToolButton::clicked, this, &TWordFrame01::onConfirmWrong);
    connect(sSpeedButton10, &QToolButton::clicked, this, &TWordFrame01::onWordNext);
    connect(sSpeedButton11, &QToolButton::clicked, this, [this] { speak(0); });
    return page;
}

QWidget* TWordFrame01::buildSpellPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("SpellPage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* radios = new QHBoxLayout;
    const char* captions[] = {"单词认知", "词义认知", "听力认知"};
    for (int i = 0; i < 3; ++i) {
        PX_sRadioButton[i] = new QRadioButton(QString::fromUtf8(captions[i]), page);
        PX_sRadioButton[i]->setObjectName(QStringLiteral("PX_sRadioButton%1").arg(i + 1));
        PX_sRadioButton[i]->setFont(ChineseFont(13));
        radios->addWidget(PX_sRadioButton[i]);
        connect(PX_sRadioButton[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                onDrillRadio(SpellPage, i + 1);
        });
    }
    radios->addStretch(1);
    PX_JSLabel = new QLabel(QStringLiteral("完成:"), page);
    PX_JSLabel->setObjectName(QStringLiteral("PX_JSLabel"));
    PX_RecCount_Label = new QLabel(QStringLiteral("总共:"), page);
    PX_RecCount_Label->setObjectName(QStringLiteral("PX_RecCount_Label"));
    for (QLabel* l : {PX_JSLabel, PX_RecCount_Label}) {
        l->setFont(ChineseFont(14, true));
        l->setMinimumWidth(80);
        radios->addWidget(l);
    }
    v->addLayout(radios);
    v->addWidget(drillDisplay(page, "PX_DisplayPanel", &PX_DispLabel, &PX_RomanLabel, &PX_ChineseLabel, "PX_DispLabel",
                              "PX_RomanLabel", "PX_ChineseLabel"),
                 1);
    auto* input = new QHBoxLayout;
    sEdit1 = new QLineEdit(page);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    sEdit1->setFont(GermanFont(22));
    sEdit1->setMinimumHeight(40);
    sEdit1->setPlaceholderText(QStringLiteral("输入听到的单词，按回车确认"));
    Image2 = new QLabel(page);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(44, 44);
    sSpeedButton12 = judgeButton("sSpeedButton12", QStringLiteral("发 音"), page);
    input->addWidget(sEdit1, 1);
    input->addWidget(Image2);
    input->addWidget(sSpeedButton12);
    v->addLayout(input);
    v->addWidget(new UmlautBar(sEdit1, page));

    connect(sEdit1, &QLineEdit::returnPressed, this, &TWordFrame01::onSpellEnter);
    connect(sSpeedButton12, &QToolButton::clicked, this, [this] {
        speak(0);
        if (currentPage() == SpellPage)
            sEdit1->setFocus();
    });
    return page;
}

// ---------------------------------------------------------------- shared

void TWordFrame01::applyDrillMode(int page)
{
    QRadioButton** radios = page == WordPage ? ZC_sRadioButton : PX_sRadioButton;
    QLabel* disp = page == WordPage ? ZC_DispLabel : PX_DispLabel;
    QLabel* roman = page == WordPage ? ZC_RomanLabel : PX_RomanLabel;
    QLabel* chinese = page == WordPage ? ZC_ChineseLabel : PX_ChineseLabel;
    int mode = 1;
    for (int i = 0; i < 3; ++i)
        if (radios[i]->isChecked())
            mode = i + 1;
    // hidden labels keep their place so the page does not jump
    auto show = [](QLabel* l, bool on) {
        QSizePolicy sp = l->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        l->setSizePolicy(sp);
        l->setVisible(on);
    };
    show(disp, mode == 1);
    show(roman, mode == 2);
    show(chinese, mode == 2);
}

void TWordFrame01::revealDrill(int page)
{
    const bool word = page == WordPage;
    (word ? ZC_DispLabel : PX_DispLabel)->setVisible(true);
    (word ? ZC_RomanLabel : PX_RomanLabel)->setVisible(true);
    (word ? ZC_ChineseLabel : PX_ChineseLabel)->setVisible(true);
}

void TWordFrame01::fillDrillLabels(int page)
{
    QLabel* disp = page == WordPage ? ZC_DispLabel : PX_DispLabel;
    QLabel* roman = page == WordPage ? ZC_RomanLabel : PX_RomanLabel;
    QLabel* chinese = page == WordPage ? ZC_ChineseLabel : PX_ChineseLabel;
    disp->clear();
    roman->clear();
    chinese->clear();
    if (m_temp->isEmpty())
        return;
    disp->setText(m_temp->text(QStringLiteral("DanCi")));
    roman->setText(m_temp->text(QStringLiteral("YinBiao")));
    chinese->setText(MeaningText(m_temp->text(QStringLiteral("CiXing")), m_temp->text(QStringLiteral("CiYi"))));
}

void TWordFrame01::drillCounters(int page, bool all)
{
    QLabel* js = page == WordPage ? ZC_JSLabel : PX_JSLabel;
    QLabel* total = page == WordPage ? ZC_RecCount_Label : PX_RecCount_Label;
    const int done = all ? m_n : m_n - m_temp->count();
    js->setText(QStringLiteral("完成:") + QString::number(qMax(0, done)));
    total->setText(QStringLiteral("总共:") + QString::number(m_n));
}

void TWordFrame01::showDrillWord(int page)
{
    if (m_moving)
        return;
    if (page == SpellPage) {
        Image2->clear();
        sEdit1->clear();
    }
    applyDrillMode(page);
    fillDrillLabels(page);
    drillCounters(page);
    if (m_temp->isEmpty()) {
        stopCountdown();
        if (page == WordPage)
            sLabel7->clear();
        return;
    }
    if (page == WordPage) {
        sPageControl2->setCurrentIndex(0);
        startCountdown();
    } else {
        sEdit1->setFocus();
    }
    Speak_Timer->setInterval(scaled(10));
    Speak_Timer->start();
}

void TWordFrame01::onDrillRadio(int page, int mode)
{
    applyDrillMode(page);
    if (!m_loading && ctx().settings)
        ctx().settings->WriteInteger(section(), page == WordPage ? QStringLiteral("ZC_Learn_Mode") : QStringLiteral("PX_Learn_Mode"),
                                     mode);
    if (page == SpellPage && currentPage() == SpellPage)
        sEdit1->setFocus();
}

void TWordFrame01::removeCurrentWord()
{
    m_moving = true;
    m_temp->deleteCurrent();
    m_temp->first();
    m_moving = false;
    showDrillWord(currentPage());
}

void TWordFrame01::moveCurrentToEnd()
{
    m_moving = true;
    m_temp->moveCurrentToEnd();
    m_temp->first();
    m_moving = false;
    showDrillWord(currentPage());
}

void TWordFrame01::playPrompt(bool right)
{
    const QString file = right ? QStringLiteral("ok.wav") : QStringLiteral("no.wav");
    const bool on = !ctx().settings || ctx().settings->ReadBool(QStringLiteral("SystemSet"), QStringLiteral("Sound_TS"), true);
    if (!on)
        return;
    emit promptPlayed(file);
    if (ctx().voicing)
        ctx().voicing->PlayPrompt(file, 2);
}

// ---------------------------------------------------------------- word by word

void TWordFrame01::startCountdown()
{
    m_countdown.start();
    sLabel7->setText(CountdownPrompt(15));
    ZC_JSTimer->setInterval(scaled(100));
    ZC_JSTimer->start();
}

void TWordFrame01::stopCountdown()
{
    ZC_JSTimer->stop();
}

void TWordFrame01::onCountdownTick()
{
    const qint64 elapsed = qint64(m_countdown.elapsed() / m_timeScale);
    const CountdownStep step = CountdownAt(elapsed, 15);
    if (!step.timedOut) {
        sLabel7->setText(CountdownPrompt(step.shown));
        return;
    }
    stopCountdown();
    sPageControl2->setCurrentIndex(2);
    sLabel7->setText(kReadAloud);
    speak(0);
    revealDrill(WordPage);
}

void TWordFrame01::onRemember()
{
    if (m_temp->isEmpty())
        return;
    sPageControl2->setCurrentIndex(1);
    sLabel7->setText(QStringLiteral(" 您确认正确记住了吗？"));
    stopCountdown();
    revealDrill(WordPage);
    speak(0);
}

void TWordFrame01::onForgot()
{
    if (m_temp->isEmpty())
        return;
    sPageControl2->setCurrentIndex(2);
    sLabel7->setText(kReadAloud);
    stopCountdown();
    revealDrill(WordPage);
    speak(0);
}

void TWordFrame01::onConfirmRight()
{
    if (m_temp->isEmpty())
        return;
    if (m_temp->count() < 2) {
        drillCounters(WordPage, true);
        const QString text = m_pos.lesson + QLatin1Char('\n')
            + QStringLiteral("在逐词记忆中已经学习完，点击“确定”进入拼写记忆功能学习，点击“取消”则重新开始逐词记忆学习。");
        if (ask(QMessageBox::Information, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
            sSpeedButton4->click();
        } else {
            Timer1->setInterval(scaled(200));
            Timer1->start();
        }
        return;
    }
    sPageControl2->setCurrentIndex(0);
    sLabel7->setText(CountdownPrompt(15));
    removeCurrentWord();
}

void TWordFrame01::onConfirmWrong()
{
    if (m_temp->isEmpty())
        return;
    sPageControl2->setCurrentIndex(2);
    sLabel7->setText(kReadAloud);
    speak(0);
}

void TWordFrame01::onWordNext()
{
    if (m_temp->isEmpty())
        return;
    sPageControl2->setCurrentIndex(0);
    sLabel7->setText(CountdownPrompt(15));
    moveCurrentToEnd(); // shows the next word and starts its countdown
}

// ---------------------------------------------------------------- spelling

void TWordFrame01::onSpellEnter()
{
    if (m_temp->isEmpty() || PX_Timer->isActive())
        return; // judged already: the next word comes with the timer
    const QString input = sEdit1->text();
    if (AnswerIsBlank(input))
        return;
    m_spellRight = AnswerIsRight(input, m_temp->text(QStringLiteral("DanCi")));
    Image2->setPixmap(m_spellRight ? TickPixmap(40) : CrossPixmap(40));
    Image2->setProperty("mark", m_spellRight ? QStringLiteral("ok") : QStringLiteral("no"));
    playPrompt(m_spellRight);
    revealDrill(SpellPage);
    if (m_temp->count() < 2) {
        drillCounters(SpellPage, true);
        const QString text = m_pos.lesson + QLatin1Char('\n')
            + QStringLiteral("在拼写记忆中已经学习完，点击“确定”选择新的课程进行学习，点击“取消”则重新开始逐词记忆学习。");
        if (ask(QMessageBox::Information, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
            Timer_Hint->setInterval(scaled(500));
            Timer_Hint->start();
        } else {
            Timer1->setInterval(scaled(200));
            Timer1->start();
        }
        return;
    }
    PX_Timer->setInterval(scaled(m_spellRight ? 1500 : 3500));
    PX_Timer->start();
}

void TWordFrame01::onSpellTimer()
{
    PX_Timer->stop();
    if (m_temp->isEmpty())
        return;
    if (m_spellRight)
        removeCurrentWord();
    else
        moveCurrentToEnd();
}
