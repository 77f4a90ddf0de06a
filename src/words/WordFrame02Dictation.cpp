// Word review: dictation.
#include "words/logic/WordKeys.h"
#include "words/WordFrame02.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "core/Settings.h"
#include "store/WorkTable.h"
#include "words/logic/AnswerCheck.h"
#include "words/logic/WordText.h"

using namespace words;

QWidget* TWordFrame02::buildDictationPage()
{
    QVBoxLayout* v = nullptr;
    const char* const captions[3] = {"音标词意", "纯 词 意", "纯 听 力"};
    QWidget* page = newDrillPage("DictationPage", QStringLiteral("TXie_"), captions, TXie_sRadioButton,
                                 [this](int mode) { onDictationRadio(mode); }, &TXie_JSLabel, &TXie_RecCount_Label,
                                 &TXie_DispLabel, &TXie_RomanLabel, &TXie_ChineseLabel, &v);
    for (QLabel* l : {TXie_DispLabel, TXie_RomanLabel, TXie_ChineseLabel}) {
        QSizePolicy sp = l->sizePolicy();
        sp.setRetainSizeWhenHidden(true); // hidden rows keep their place
        l->setSizePolicy(sp);
    }
    buildTypingRow(page, v);

    connect(sEdit1, &QLineEdit::returnPressed, this, &TWordFrame02::onDictationEnter);
    connect(sSpeedButton12, &QToolButton::clicked, this, [this] {
        pressSpeak();
        sEdit1->setFocus();
    });
    return page;
}

void TWordFrame02::applyDictationMode()
{
    int mode = 1;
    for (int i = 0; i < 3; ++i)
        if (TXie_sRadioButton[i]->isChecked())
            mode = i + 1;
    TXie_DispLabel->setVisible(false);
    TXie_RomanLabel->setVisible(mode == 1);
    TXie_ChineseLabel->setVisible(mode == 1 || mode == 2);
}

void TWordFrame02::dictationShow()
{
    TXie_DispLabel->clear();
    TXie_RomanLabel->clear();
    TXie_ChineseLabel->clear();
    Image2->clear();
    Image2->setProperty("mark", QString());
    sEdit1->clear();
    applyDictationMode();
    counters(TXie_JSLabel, TXie_RecCount_Label);
    if (m_run->isEmpty())
        return;
    const WordRow w = m_run->current();
    TXie_DispLabel->setText(w.danCi);
    TXie_RomanLabel->setText(w.yinBiao);
    TXie_ChineseLabel->setText(w.meaningText());
    sEdit1->setFocus();
    pressSpeak();
}

void TWordFrame02::onDictationRadio(int mode)
{
    applyDictationMode();
    if (!m_loading)
        writeInt(key::DictationMode, mode);
    if (currentPage() == DictationPage)
        sEdit1->setFocus();
}

void TWordFrame02::onDictationEnter()
{
    if (m_run->isEmpty() || TXie_Timer->isActive() || currentPage() != DictationPage)
        return; // judged already: the next word comes with the timer
    judgeTyped(sEdit1->text(), {TXie_DispLabel, TXie_RomanLabel, TXie_ChineseLabel}, TXie_JSLabel, TXie_RecCount_Label,
               TXie_Timer,
               QStringLiteral("在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，点击“取消”则重新开始逐词记忆学习。"),
               key::System);
}

void TWordFrame02::onDictationTimer()
{
    onTypedTimer(TXie_Timer);
}
