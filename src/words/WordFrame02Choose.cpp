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

QWidget* TWordFrame02::buildChoosePage() {
    QVBoxLayout* v = nullptr;
    QWidget* page = newPage("ChoosePage", &v);
    auto* top = new QHBoxLayout;
    m_chooseMeaningRadio = new QRadioButton(QStringLiteral("选择词意"), page);
    m_chooseMeaningRadio->setObjectName(QStringLiteral("sRadioButton1"));
    m_chooseWordRadio = new QRadioButton(QStringLiteral("选择单词"), page);
    m_chooseWordRadio->setObjectName(QStringLiteral("sRadioButton2"));
    m_questionShownBox = new QCheckBox(QStringLiteral("提示内容"), page);
    m_questionShownBox->setObjectName(QStringLiteral("sCheckBox3"));
    m_questionShownBox->setChecked(true);
    m_chooseMeaningRadio->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(m_chooseMeaningRadio), static_cast<QWidget*>(m_chooseWordRadio),
                       static_cast<QWidget*>(m_questionShownBox)}) {
        w->setFont(lesson::ChineseFont(13));
        top->addWidget(w);
    }
    top->addStretch(1);
    auto addCounter = [&](const QString& cap, QLabel** l, const char* name) {
        auto* c = new QLabel(cap, page);
        c->setFont(lesson::ChineseFont(14));
        top->addWidget(c);
        *l = new QLabel(QStringLiteral("0"), page);
        (*l)->setObjectName(QString::fromLatin1(name));
        (*l)->setFont(lesson::ChineseFont(14, true));
        (*l)->setMinimumWidth(28);
        top->addWidget(*l);
    };
    addCounter(QStringLiteral("正确："), &m_rightCount, "sLabel_JS_ZQ");
    addCounter(QStringLiteral("错误："), &m_wrongCount, "sLabel_JS_CW");
    m_chooseDone = new QLabel(QStringLiteral("完成:"), page);
    m_chooseDone->setObjectName(QStringLiteral("TXuan_JSLabel"));
    m_chooseTotal = new QLabel(QStringLiteral("总共:"), page);
    m_chooseTotal->setObjectName(QStringLiteral("TXuan_RecCount_Label"));
    for (QLabel* l : {m_chooseDone, m_chooseTotal}) {
        l->setFont(lesson::ChineseFont(14, true));
        l->setMinimumWidth(80);
        top->addWidget(l);
    }
    v->addLayout(top);

    m_chooseArea = new QFrame(page);
    m_chooseArea->setObjectName(QStringLiteral("TXuan_Area"));
    m_chooseArea->setFrameShape(QFrame::StyledPanel);
    m_chooseArea->setStyleSheet(QStringLiteral("#TXuan_Area{background:white;}"));
    auto* g = new QGridLayout(m_chooseArea);
    m_questionCaption = new QLabel(QStringLiteral("单词:"), m_chooseArea);
    m_questionCaption->setObjectName(QStringLiteral("sPanel_DispTS"));
    m_questionCaption->setFont(lesson::ChineseFont(18, true));
    m_questionLabel = new QLabel(m_chooseArea);
    m_questionLabel->setObjectName(QStringLiteral("sLabel_TS"));
    m_questionLabel->setFont(lesson::GermanFont(30, true));
    g->addWidget(m_questionCaption, 0, 0);
    g->addWidget(m_questionLabel, 0, 1, 1, 2);
    g->setRowStretch(0, 1);
    const char* letters[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        m_optionButtons[i] = new QToolButton(m_chooseArea);
        m_optionButtons[i]->setObjectName(QStringLiteral("sSpeedButton_%1").arg(QLatin1String(letters[i])));
        m_optionButtons[i]->setText(QStringLiteral("%1.").arg(QLatin1String(letters[i])));
        m_optionButtons[i]->setFont(lesson::GermanFont(18, true));
        m_optionButtons[i]->setFixedSize(56, 40);
        m_optionLabels[i] = new QLabel(m_chooseArea);
        m_optionLabels[i]->setObjectName(QStringLiteral("sLabel_%1").arg(QLatin1String(letters[i])));
        m_optionLabels[i]->setFont(lesson::ChineseFont(20));
        m_optionLabels[i]->setWordWrap(true);
        m_optionMarks[i] = new QLabel(m_chooseArea);
        m_optionMarks[i]->setObjectName(QStringLiteral("Image_%1").arg(QLatin1String(letters[i])));
        m_optionMarks[i]->setFixedSize(44, 44);
        g->addWidget(m_optionButtons[i], i + 1, 0, Qt::AlignVCenter);
        g->addWidget(m_optionLabels[i], i + 1, 1);
        g->addWidget(m_optionMarks[i], i + 1, 2, Qt::AlignVCenter);
        g->setRowStretch(i + 1, 1);
        connect(m_optionButtons[i], &QToolButton::clicked, this, [this, i] { onAnswer(i); });
    }
    g->setColumnStretch(1, 1);
    v->addWidget(m_chooseArea, 1);

    auto* bottom = new QHBoxLayout;
    m_choiceNote = new QLabel(page);
    m_choiceNote->setObjectName(QStringLiteral("ChoiceNoteLabel"));
    m_choiceNote->setFont(lesson::ChineseFont(14));
    m_choiceNote->setStyleSheet(QStringLiteral("color:#8a3a00;"));
    bottom->addWidget(m_choiceNote, 1);
    m_chooseSpeakButton = new QToolButton(page);
    m_chooseSpeakButton->setObjectName(QStringLiteral("sSpeedButton4"));
    m_chooseSpeakButton->setText(QStringLiteral("发 音"));
    m_chooseSpeakButton->setFont(lesson::ChineseFont(15, true));
    m_chooseSpeakButton->setMinimumSize(110, 36);
    bottom->addWidget(m_chooseSpeakButton);
    v->addLayout(bottom);

    connect(m_chooseSpeakButton, &QToolButton::clicked, this, &TWordFrame02::pressSpeak);
    connect(m_questionShownBox, &QCheckBox::toggled, this,
            [this](bool on) { m_questionLabel->setVisible(on); });
    connect(m_chooseMeaningRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onDirection(true);
    });
    connect(m_chooseWordRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onDirection(false);
    });
    return page;
}

void TWordFrame02::clearChoice() {
    m_answering = false;
    m_questionLabel->clear();
    for (int i = 0; i < 4; ++i) {
        m_optionLabels[i]->clear();
        m_optionMarks[i]->clear();
        m_optionMarks[i]->setProperty("mark", QString());
    }
}

void TWordFrame02::choiceCounters() {
    m_chooseDone->setText(QStringLiteral("完成:") + QString::number(m_choice.done()));
    m_chooseTotal->setText(QStringLiteral("总共:") + QString::number(m_choice.total()));
}

QString TWordFrame02::optionText(int row) const {
    const WordRow w = m_run->at(row);
    return m_chooseMeaningRadio->isChecked() ? w.meaningText(true) : w.danCi;
}

void TWordFrame02::askQuestion() {
    m_questionTimer->stop();
    if (currentPage() != ChoosePage || m_choice.finished())
        return;
    const int r = m_choice.currentRow();
    if (r < 1 || r > m_run->left())
        return;
    m_run->moveTo(r);
    m_rng.seed(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
    m_question = m_choice.draw(m_rng);
    const bool meaning = m_chooseMeaningRadio->isChecked();
    // the question is the other side of what the options show
    if (meaning)
        m_questionLabel->setText(m_run->current().danCi);
    else
        m_questionLabel->setText(m_run->current().meaningText(true));
    for (int s = 0; s < 4; ++s) {
        const int row = m_question.slotRows.at(s);
        m_optionLabels[s]->setText(row > 0 ? optionText(row) : QString());
        m_optionButtons[s]->setEnabled(row > 0);
        m_optionMarks[s]->clear();
    }
    m_answering = true;
    m_questionLabel->setVisible(m_questionShownBox->isChecked());
    m_run->moveTo(r);
    emit questionAsked(r);
    pressSpeak();
}

void TWordFrame02::onAnswer(int slot) {
    if (!m_answering || slot < 0 || slot > 3 || m_question.slotRows.at(slot) <= 0)
        return;
    for (QLabel* img : m_optionMarks) {
        img->clear();
        img->setProperty("mark", QString());
    }
    const bool right = slot == m_question.rightSlot;
    // The options show meanings when the question is the German word.
    reportAnswer(right,
                 m_chooseMeaningRadio->isChecked() ? lesson::ReviewDirection::GermanToMeaning
                                                   : lesson::ReviewDirection::MeaningToGerman,
                 QStringLiteral("choose"));
    if (right) {
        m_optionMarks[slot]->setPixmap(m_tickImage->pixmap());
        m_optionMarks[slot]->setProperty("mark", QStringLiteral("ok"));
    } else {
        m_optionMarks[slot]->setPixmap(m_crossImage->pixmap());
        m_optionMarks[slot]->setProperty("mark", QStringLiteral("no"));
    }
    m_answering = false;
    m_choice.answer(m_question, slot);
    m_rightCount->setText(QString::number(m_choice.rightCount()));
    m_wrongCount->setText(QString::number(m_choice.wrongCount()));
    playPrompt(right);
    choiceCounters();
    if (m_choice.finished()) {
        m_runFinished = true;
        for (QLabel* img : m_optionMarks) {
            img->clear();
            img->setProperty("mark", QString());
        }
        restart(m_chooseEndTimer, 1000);
    } else {
        m_nextQuestionTimer->setInterval(scaled(right ? 1500 : 2500));
        m_nextQuestionTimer->start();
    }
    restart(m_showRightTimer, 500);
}

void TWordFrame02::onShowRightAnswer() {
    m_showRightTimer->stop();
    const int s = m_question.rightSlot;
    if (s < 0 || s > 3 || currentPage() != ChoosePage)
        return;
    m_optionMarks[s]->setPixmap(m_tickImage->pixmap());
    m_optionMarks[s]->setProperty("mark", QStringLiteral("ok"));
}

void TWordFrame02::onNextQuestion() {
    m_nextQuestionTimer->stop();
    m_showRightTimer->stop();
    clearChoice();
    m_questionTimer->setInterval(1);
    m_questionTimer->start();
}

void TWordFrame02::onChooseFinished() {
    m_chooseEndTimer->stop();
    m_showRightTimer->stop();
    const QString lesson = QStringLiteral("「") + m_lessonLabel->text() + QStringLiteral("」");
    const QString text =
        m_chooseMeaningRadio->isChecked()
            ? lesson + QStringLiteral(" 在听选练习中已学习完，可以继续选择新的内容进行听选练习。")
            : lesson + QStringLiteral(" 在听写练习中已学习完，可以继续选择新的内容进行听选练习。");
    ask(QMessageBox::Information, text, QMessageBox::Ok);
    restart(m_loadTimer, 200);
}

void TWordFrame02::onDirection(bool meaning) {
    // The caption and the fonts follow the radio always, also when a mode button
    // selects "选择词意" while it resets; only the new run is left to that mode.
    applyDirection(meaning);
    if (m_loading)
        return;
    for (QTimer* t : {m_questionTimer, m_nextQuestionTimer, m_showRightTimer, m_chooseEndTimer})
        t->stop();
    clearChoice();
    m_chooseDone->setText(QStringLiteral("完成:"));
    m_chooseTotal->setText(QStringLiteral("总共:"));
    m_rightCount->setText(QStringLiteral("0"));
    m_wrongCount->setText(QStringLiteral("0"));
    restart(m_loadTimer, 200);
}

void TWordFrame02::applyDirection(bool meaning) {
    m_questionCaption->setText(meaning ? QStringLiteral("单词:") : QStringLiteral("词意:"));
    m_questionLabel->setFont(meaning ? lesson::GermanFont(30, true) : lesson::ChineseFont(26, true));
    for (QLabel* l : m_optionLabels)
        l->setFont(meaning ? lesson::ChineseFont(20) : lesson::GermanFont(20));
}
