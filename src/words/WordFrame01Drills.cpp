// First memorisation: the word-by-word and spelling drills.
#include "words/logic/WordKeys.h"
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
#include "core/Settings.h"
#include "audio/Voicing.h"
#include "store/WorkTable.h"
#include "words/logic/AnswerCheck.h"
#include "words/logic/Countdown.h"
#include "words/logic/WordText.h"

using namespace words;

namespace {
const QString kReadAloud = QStringLiteral(" 请大声朗读三遍，并认真记忆！");
const char* const kDrillModes[3] = {"单词认知", "词义认知", "听力认知"};
} // namespace

QWidget* TWordFrame01::buildWordPage()
{
    QVBoxLayout* v = nullptr;
    QWidget* page = newDrillPage("WordPage", QStringLiteral("ZC_"), kDrillModes, ZC_sRadioButton,
                                 [this](int mode) { onDrillRadio(WordPage, mode); }, &ZC_JSLabel, &ZC_RecCount_Label,
                                 &ZC_DispLabel, &ZC_RomanLabel, &ZC_ChineseLabel, &v);
    buildJudgeBar(page, v, [this](QWidget* first) {
        sSpeedButton6 = BigButton("sSpeedButton6", QStringLiteral("记 得"), first);
        sSpeedButton7 = BigButton("sSpeedButton7", QStringLiteral("不记得"), first);
        centredRow(first, {sSpeedButton6, sSpeedButton7});
    });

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
    QVBoxLayout* v = nullptr;
    QWidget* page = newDrillPage("SpellPage", QStringLiteral("PX_"), kDrillModes, PX_sRadioButton,
                                 [this](int mode) { onDrillRadio(SpellPage, mode); }, &PX_JSLabel, &PX_RecCount_Label,
                                 &PX_DispLabel, &PX_RomanLabel, &PX_ChineseLabel, &v);
    buildTypingRow(page, v);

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
    if (m_run->isEmpty())
        return;
    const WordRow w = m_run->current();
    disp->setText(w.danCi);
    roman->setText(w.yinBiao);
    chinese->setText(w.meaningText());
}

void TWordFrame01::drillCounters(int page, bool all)
{
    if (page == WordPage)
        counters(ZC_JSLabel, ZC_RecCount_Label, all);
    else
        counters(PX_JSLabel, PX_RecCount_Label, all);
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
    if (m_run->isEmpty()) {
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
    restart(Speak_Timer, 10);
}

void TWordFrame01::showWord()
{
    showDrillWord(currentPage());
}

void TWordFrame01::onDrillRadio(int page, int mode)
{
    applyDrillMode(page);
    if (!m_loading)
        writeInt(page == WordPage ? key::WordDrillMode : key::SpellDrillMode, mode);
    if (page == SpellPage && currentPage() == SpellPage)
        sEdit1->setFocus();
}

// ---------------------------------------------------------------- word by word

void TWordFrame01::startCountdown()
{
    m_countdown.start();
    sLabel7->setText(CountdownPrompt(15));
    restart(ZC_JSTimer, 100);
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

void TWordFrame01::answerWord(int judgePage, const QString& prompt)
{
    if (m_run->isEmpty())
        return;
    sPageControl2->setCurrentIndex(judgePage);
    sLabel7->setText(prompt);
    stopCountdown();
    revealDrill(WordPage);
    speak(0);
}

void TWordFrame01::onRemember()
{
    answerWord(1, QStringLiteral(" 您确认正确记住了吗？"));
}

void TWordFrame01::onForgot()
{
    answerWord(2, kReadAloud);
}

void TWordFrame01::onConfirmRight()
{
    if (m_run->isEmpty())
        return;
    if (endOfRun(ZC_JSLabel, ZC_RecCount_Label,
                 QStringLiteral("在逐词记忆中已经学习完，点击“确定”进入拼写记忆功能学习，点击“取消”则重新开始逐词记忆学习。"),
                 [this] { sSpeedButton4->click(); }))
        return;
    sPageControl2->setCurrentIndex(0);
    sLabel7->setText(CountdownPrompt(15));
    removeCurrentWord();
}

void TWordFrame01::onConfirmWrong()
{
    if (m_run->isEmpty())
        return;
    sPageControl2->setCurrentIndex(2);
    sLabel7->setText(kReadAloud);
    speak(0);
}

void TWordFrame01::onWordNext()
{
    if (m_run->isEmpty())
        return;
    sPageControl2->setCurrentIndex(0);
    sLabel7->setText(CountdownPrompt(15));
    moveCurrentToEnd(); // shows the next word and starts its countdown
}

// ---------------------------------------------------------------- spelling

void TWordFrame01::onSpellEnter()
{
    if (m_run->isEmpty() || PX_Timer->isActive())
        return; // judged already: the next word comes with the timer
    const QString input = sEdit1->text();
    if (AnswerIsBlank(input))
        return;
    judgeTyped(input, {PX_DispLabel, PX_RomanLabel, PX_ChineseLabel}, PX_JSLabel, PX_RecCount_Label, PX_Timer,
               QStringLiteral("在拼写记忆中已经学习完，点击“确定”选择新的课程进行学习，点击“取消”则重新开始逐词记忆学习。"),
               key::SystemSet);
}

void TWordFrame01::onSpellTimer()
{
    onTypedTimer(PX_Timer);
}
