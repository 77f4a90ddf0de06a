// Word review: dictation.
#include "words/WordFrame02.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/core/Settings.h"
#include "store/WorkTable.h"
#include "words/logic/AnswerCheck.h"
#include "words/logic/WordText.h"

using namespace words;

QWidget* TWordFrame02::buildDictationPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("DictationPage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    const char* captions[] = {"音标词意", "纯 词 意", "纯 听 力"};
    for (int i = 0; i < 3; ++i) {
        TXie_sRadioButton[i] = new QRadioButton(QString::fromUtf8(captions[i]), page);
        TXie_sRadioButton[i]->setObjectName(QStringLiteral("TXie_sRadioButton%1").arg(i + 1));
        TXie_sRadioButton[i]->setFont(ChineseFont(13));
        top->addWidget(TXie_sRadioButton[i]);
        connect(TXie_sRadioButton[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                onDictationRadio(i + 1);
        });
    }
    top->addStretch(1);
    TXie_JSLabel = new QLabel(QStringLiteral("完成:"), page);
    TXie_JSLabel->setObjectName(QStringLiteral("TXie_JSLabel"));
    TXie_RecCount_Label = new QLabel(QStringLiteral("总共:"), page);
    TXie_RecCount_Label->setObjectName(QStringLiteral("TXie_RecCount_Label"));
    for (QLabel* l : {TXie_JSLabel, TXie_RecCount_Label}) {
        l->setFont(ChineseFont(14, true));
        l->setMinimumWidth(80);
        top->addWidget(l);
    }
    v->addLayout(top);

    auto* area = new QFrame(page);
    area->setObjectName(QStringLiteral("TXie_DisplayPanel"));
    area->setFrameShape(QFrame::StyledPanel);
    area->setStyleSheet(QStringLiteral("#TXie_DisplayPanel{background:white;}"));
    auto* av = new QVBoxLayout(area);
    TXie_DispLabel = new QLabel(area);
    TXie_DispLabel->setObjectName(QStringLiteral("TXie_DispLabel"));
    TXie_DispLabel->setFont(GermanFont(40, true));
    TXie_RomanLabel = new QLabel(area);
    TXie_RomanLabel->setObjectName(QStringLiteral("TXie_RomanLabel"));
    TXie_RomanLabel->setFont(GermanFont(20));
    TXie_RomanLabel->setStyleSheet(QStringLiteral("color:#2f5f8f;"));
    TXie_ChineseLabel = new QLabel(area);
    TXie_ChineseLabel->setObjectName(QStringLiteral("TXie_ChineseLabel"));
    TXie_ChineseLabel->setFont(ChineseFont(26));
    for (QLabel* l : {TXie_DispLabel, TXie_RomanLabel, TXie_ChineseLabel}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        QSizePolicy sp(QSizePolicy::Ignored, QSizePolicy::Ignored);
        sp.setRetainSizeWhenHidden(true);
        l->setSizePolicy(sp);
    }
    av->addWidget(TXie_DispLabel, 35);
    av->addWidget(TXie_RomanLabel, 30);
    av->addWidget(TXie_ChineseLabel, 35);
    v->addWidget(area, 1);

    auto* input = new QHBoxLayout;
    sEdit1 = new QLineEdit(page);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    sEdit1->setFont(GermanFont(22));
    sEdit1->setMinimumHeight(40);
    sEdit1->setPlaceholderText(QStringLiteral("输入听到的单词，按回车确认"));
    Image2 = new QLabel(page);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(44, 44);
    sSpeedButton12 = new QToolButton(page);
    sSpeedButton12->setObjectName(QStringLiteral("sSpeedButton12"));
    sSpeedButton12->setText(QStringLiteral("发 音"));
    sSpeedButton12->setFont(ChineseFont(15, true));
    sSpeedButton12->setMinimumSize(110, 36);
    input->addWidget(sEdit1, 1);
    input->addWidget(Image2);
    input->addWidget(sSpeedButton12);
    v->addLayout(input);
    v->addWidget(new UmlautBar(sEdit1, page));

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
    if (m_temp->isEmpty())
        return;
    TXie_DispLabel->setText(m_temp->text(QStringLiteral("DanCi")));
    TXie_RomanLabel->setText(m_temp->text(QStringLiteral("YinBiao")));
    TXie_ChineseLabel->setText(MeaningText(m_temp->text(QStringLiteral("CiXing")), m_temp->text(QStringLiteral("CiYi"))));
    sEdit1->setFocus();
    pressSpeak();
}

void TWordFrame02::onDictationRadio(int mode)
{
    applyDictationMode();
    if (!m_loading && ctx().settings)
        ctx().settings->WriteInteger(section(), QStringLiteral("TXie_Learn_Mode"), mode);
    if (currentPage() == DictationPage)
        sEdit1->setFocus();
}

void TWordFrame02::onDictationEnter()
{
    if (m_temp->isEmpty() || TXie_Timer->isActive() || currentPage() != DictationPage)
        return; // judged already: the next word comes with the timer
    m_lastRight = AnswerIsRight(sEdit1->text(), m_temp->text(QStringLiteral("DanCi")));
    Image2->setPixmap(m_lastRight ? TickPixmap(40) : CrossPixmap(40));
    Image2->setProperty("mark", m_lastRight ? QStringLiteral("ok") : QStringLiteral("no"));
    playPrompt(m_lastRight);
    TXie_DispLabel->setVisible(true);
    TXie_RomanLabel->setVisible(true);
    TXie_ChineseLabel->setVisible(true);
    if (m_temp->count() < 2) {
        counters(TXie_JSLabel, TXie_RecCount_Label, true);
        const QString text = m_pos.lesson + QLatin1Char('\n')
            + QStringLiteral("在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，点击“取消”则重新开始逐词记忆学习。");
        if (ask(QMessageBox::Information, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
            Timer_Hint->setInterval(scaled(500));
            Timer_Hint->start();
        } else {
            Timer1->setInterval(scaled(200));
            Timer1->start();
        }
        return;
    }
    TXie_Timer->setInterval(scaled(m_lastRight ? 1500 : 3500));
    TXie_Timer->start();
}

void TWordFrame02::onDictationTimer()
{
    TXie_Timer->stop();
    if (m_temp->isEmpty())
        return;
    if (m_lastRight)
        removeCurrentWord();
    else
        moveCurrentToEnd();
}
