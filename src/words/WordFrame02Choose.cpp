// Word review: listen and choose (four options, the remaining list).
#include "words/WordFrame02.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

#include "store/WorkTable.h"
#include "words/logic/WordText.h"

using namespace words;

QWidget* TWordFrame02::buildChoosePage()
{
    QVBoxLayout* v = nullptr;
    QWidget* page = newPage("ChoosePage", &v);
    auto* top = new QHBoxLayout;
    sRadioButton1 = new QRadioButton(QStringLiteral("选择词意"), page);
    sRadioButton1->setObjectName(QStringLiteral("sRadioButton1"));
    sRadioButton2 = new QRadioButton(QStringLiteral("选择单词"), page);
    sRadioButton2->setObjectName(QStringLiteral("sRadioButton2"));
    sCheckBox3 = new QCheckBox(QStringLiteral("提示内容"), page);
    sCheckBox3->setObjectName(QStringLiteral("sCheckBox3"));
    sCheckBox3->setChecked(true);
    sRadioButton1->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(sRadioButton1), static_cast<QWidget*>(sRadioButton2),
                       static_cast<QWidget*>(sCheckBox3)}) {
        w->setFont(ChineseFont(13));
        top->addWidget(w);
    }
    top->addStretch(1);
    auto addCounter = [&](const QString& cap, QLabel** l, const char* name) {
        auto* c = new QLabel(cap, page);
        c->setFont(ChineseFont(14));
        top->addWidget(c);
        *l = new QLabel(QStringLiteral("0"), page);
        (*l)->setObjectName(QString::fromLatin1(name));
        (*l)->setFont(ChineseFont(14, true));
        (*l)->setMinimumWidth(28);
        top->addWidget(*l);
    };
    addCounter(QStringLiteral("正确："), &sLabel_JS_ZQ, "sLabel_JS_ZQ");
    addCounter(QStringLiteral("错误："), &sLabel_JS_CW, "sLabel_JS_CW");
    TXuan_JSLabel = new QLabel(QStringLiteral("完成:"), page);
    TXuan_JSLabel->setObjectName(QStringLiteral("TXuan_JSLabel"));
    TXuan_RecCount_Label = new QLabel(QStringLiteral("总共:"), page);
    TXuan_RecCount_Label->setObjectName(QStringLiteral("TXuan_RecCount_Label"));
    for (QLabel* l : {TXuan_JSLabel, TXuan_RecCount_Label}) {
        l->setFont(ChineseFont(14, true));
        l->setMinimumWidth(80);
        top->addWidget(l);
    }
    v->addLayout(top);

    m_chooseArea = new QFrame(page);
    m_chooseArea->setObjectName(QStringLiteral("TXuan_Area"));
    m_chooseArea->setFrameShape(QFrame::StyledPanel);
    m_chooseArea->setStyleSheet(QStringLiteral("#TXuan_Area{background:white;}"));
    auto* g = new QGridLayout(m_chooseArea);
    sPanel_DispTS = new QLabel(QStringLiteral("单词:"), m_chooseArea);
    sPanel_DispTS->setObjectName(QStringLiteral("sPanel_DispTS"));
    sPanel_DispTS->setFont(ChineseFont(18, true));
    sLabel_TS = new QLabel(m_chooseArea);
    sLabel_TS->setObjectName(QStringLiteral("sLabel_TS"));
    sLabel_TS->setFont(GermanFont(30, true));
    g->addWidget(sPanel_DispTS, 0, 0);
    g->addWidget(sLabel_TS, 0, 1, 1, 2);
    g->setRowStretch(0, 1);
    const char* letters[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        sSpeedButton_X[i] = new QToolButton(m_chooseArea);
        sSpeedButton_X[i]->setObjectName(QStringLiteral("sSpeedButton_%1").arg(QLatin1String(letters[i])));
        sSpeedButton_X[i]->setText(QStringLiteral("%1.").arg(QLatin1String(letters[i])));
        sSpeedButton_X[i]->setFont(GermanFont(18, true));
        sSpeedButton_X[i]->setFixedSize(56, 40);
        sLabel_X[i] = new QLabel(m_chooseArea);
        sLabel_X[i]->setObjectName(QStringLiteral("sLabel_%1").arg(QLatin1String(letters[i])));
        sLabel_X[i]->setFont(ChineseFont(20));
        sLabel_X[i]->setWordWrap(true);
        Image_X[i] = new QLabel(m_chooseArea);
        Image_X[i]->setObjectName(QStringLiteral("Image_%1").arg(QLatin1String(letters[i])));
        Image_X[i]->setFixedSize(44, 44);
        g->addWidget(sSpeedButton_X[i], i + 1, 0, Qt::AlignVCenter);
        g->addWidget(sLabel_X[i], i + 1, 1);
        g->addWidget(Image_X[i], i + 1, 2, Qt::AlignVCenter);
        g->setRowStretch(i + 1, 1);
        connect(sSpeedButton_X[i], &QToolButton::clicked, this, [this, i] { onAnswer(i); });
    }
    g->setColumnStretch(1, 1);
    v->addWidget(m_chooseArea, 1);

    auto* bottom = new QHBoxLayout;
    m_choiceNote = new QLabel(page);
    m_choiceNote->setObjectName(QStringLiteral("ChoiceNoteLabel"));
    m_choiceNote->setFont(ChineseFont(14));
    m_choiceNote->setStyleSheet(QStringLiteral("color:#8a3a00;"));
    bottom->addWidget(m_choiceNote, 1);
    sSpeedButton4 = new QToolButton(page);
    sSpeedButton4->setObjectName(QStringLiteral("sSpeedButton4"));
    sSpeedButton4->setText(QStringLiteral("发 音"));
    sSpeedButton4->setFont(ChineseFont(15, true));
    sSpeedButton4->setMinimumSize(110, 36);
    bottom->addWidget(sSpeedButton4);
    v->addLayout(bottom);

    connect(sSpeedButton4, &QToolButton::clicked, this, &TWordFrame02::pressSpeak);
    connect(sCheckBox3, &QCheckBox::toggled, this, [this](bool on) { sLabel_TS->setVisible(on); });
    connect(sRadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onDirection(true);
    });
    connect(sRadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onDirection(false);
    });
    return page;
}

void TWordFrame02::clearChoice()
{
    m_answering = false;
    sLabel_TS->clear();
    for (int i = 0; i < 4; ++i) {
        sLabel_X[i]->clear();
        Image_X[i]->clear();
        Image_X[i]->setProperty("mark", QString());
    }
}

void TWordFrame02::choiceCounters()
{
    TXuan_JSLabel->setText(QStringLiteral("完成:") + QString::number(m_choice.done()));
    TXuan_RecCount_Label->setText(QStringLiteral("总共:") + QString::number(m_choice.total()));
}

QString TWordFrame02::optionText(int row) const
{
    const WordRow w = m_run->at(row);
    return sRadioButton1->isChecked() ? w.meaningText(true) : w.danCi;
}

void TWordFrame02::askQuestion()
{
    Timer_ABCD->stop();
    if (currentPage() != ChoosePage || m_choice.finished())
        return;
    const int r = m_choice.currentRow();
    if (r < 1 || r > m_run->left())
        return;
    m_run->moveTo(r);
    m_rng.seed(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
    m_question = m_choice.draw(m_rng);
    const bool meaning = sRadioButton1->isChecked();
    // the question is the other side of what the options show
    if (meaning)
        sLabel_TS->setText(m_run->current().danCi);
    else
        sLabel_TS->setText(m_run->current().meaningText(true));
    for (int s = 0; s < 4; ++s) {
        const int row = m_question.slotRows.at(s);
        sLabel_X[s]->setText(row > 0 ? optionText(row) : QString());
        sSpeedButton_X[s]->setEnabled(row > 0);
        Image_X[s]->clear();
    }
    m_answering = true;
    sLabel_TS->setVisible(sCheckBox3->isChecked());
    m_run->moveTo(r);
    emit questionAsked(r);
    pressSpeak();
}

void TWordFrame02::onAnswer(int slot)
{
    if (!m_answering || slot < 0 || slot > 3 || m_question.slotRows.at(slot) <= 0)
        return;
    for (QLabel* img : Image_X) {
        img->clear();
        img->setProperty("mark", QString());
    }
    const bool right = slot == m_question.rightSlot;
    if (right) {
        Image_X[slot]->setPixmap(Image_OK->pixmap());
        Image_X[slot]->setProperty("mark", QStringLiteral("ok"));
    } else {
        Image_X[slot]->setPixmap(Image_NO->pixmap());
        Image_X[slot]->setProperty("mark", QStringLiteral("no"));
    }
    m_answering = false;
    m_choice.answer(m_question, slot);
    sLabel_JS_ZQ->setText(QString::number(m_choice.rightCount()));
    sLabel_JS_CW->setText(QString::number(m_choice.wrongCount()));
    playPrompt(right);
    choiceCounters();
    if (m_choice.finished()) {
        for (QLabel* img : Image_X) {
            img->clear();
            img->setProperty("mark", QString());
        }
        restart(Timer4, 1000);
    } else {
        Timer2->setInterval(scaled(right ? 1500 : 2500));
        Timer2->start();
    }
    restart(Timer3, 500);
}

void TWordFrame02::onTimer3()
{
    Timer3->stop();
    const int s = m_question.rightSlot;
    if (s < 0 || s > 3 || currentPage() != ChoosePage)
        return;
    Image_X[s]->setPixmap(Image_OK->pixmap());
    Image_X[s]->setProperty("mark", QStringLiteral("ok"));
}

void TWordFrame02::onTimer2()
{
    Timer2->stop();
    Timer3->stop();
    clearChoice();
    Timer_ABCD->setInterval(1);
    Timer_ABCD->start();
}

void TWordFrame02::onTimer4()
{
    Timer4->stop();
    Timer3->stop();
    const QString lesson = QStringLiteral("「") + SelLessonLabel->text() + QStringLiteral("」");
    const QString text = sRadioButton1->isChecked()
        ? lesson + QStringLiteral(" 在听选练习中已学习完，可以继续选择新的内容进行听选练习。")
        : lesson + QStringLiteral(" 在听写练习中已学习完，可以继续选择新的内容进行听选练习。");
    ask(QMessageBox::Information, text, QMessageBox::Ok);
    restart(Timer1, 200);
}

void TWordFrame02::onDirection(bool meaning)
{
    if (m_loading)
        return;
    for (QTimer* t : {Timer_ABCD, Timer2, Timer3, Timer4})
        t->stop();
    clearChoice();
    TXuan_JSLabel->setText(QStringLiteral("完成:"));
    TXuan_RecCount_Label->setText(QStringLiteral("总共:"));
    sLabel_JS_ZQ->setText(QStringLiteral("0"));
    sLabel_JS_CW->setText(QStringLiteral("0"));
    sPanel_DispTS->setText(meaning ? QStringLiteral("单词:") : QStringLiteral("词意:"));
    sLabel_TS->setFont(meaning ? GermanFont(30, true) : ChineseFont(26, true));
    for (QLabel* l : sLabel_X)
        l->setFont(meaning ? ChineseFont(20) : GermanFont(20));
    restart(Timer1, 200);
}
