#include "words/WordFrame02.h"
#include "words/logic/WordKeys.h"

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
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/LessonFill.h"
#include "store/WorkTable.h"
#include "words/logic/ProgressStore.h"
#include "words/logic/WordText.h"

using namespace words;

namespace {
// WordFrame02Recall.cpp holds its own copy of this text, so a change of wording has to be made in
// both places.
const QString kRecallPrompt = QStringLiteral(" 提示:听发音回想单词，点击单词位置查看。");
} // namespace

TWordFrame02::TWordFrame02(const ModuleDescriptor& module, AppContext& c, ModuleHost& h, QWidget* parent)
    : WordFrameBase(module, c, h, parent, QStringLiteral("WordReview"), WordModule::Review,
                    WorkTableKind::WordTempReview),
      m_rng(unsigned(std::chrono::steady_clock::now().time_since_epoch().count())) {

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    root->addWidget(buildBar());
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("sPageControl1"));
    m_pages->addWidget(buildRecallPage());
    m_pages->addWidget(buildChoosePage());
    m_pages->addWidget(buildDictationPage());
    auto* start = new QWidget(this);
    start->setObjectName(QStringLiteral("StartPage"));
    m_pages->addWidget(start);
    m_pages->setCurrentIndex(StartPage);
    root->addWidget(m_pages, 1);

    root->addWidget(
        buildModeBar({QStringLiteral("回想记忆"), QStringLiteral("听选记忆"), QStringLiteral("听写记忆")}));
    m_recallModeButton = m_modeButtons[0];
    m_chooseModeButton = m_modeButtons[1];
    m_dictationModeButton = m_modeButtons[2];

    m_tickImage = new QLabel(this);
    m_tickImage->setObjectName(QStringLiteral("Image_OK"));
    m_tickImage->setPixmap(lesson::TickPixmap(40));
    m_tickImage->hide();
    m_crossImage = new QLabel(this);
    m_crossImage->setObjectName(QStringLiteral("Image_NO"));
    m_crossImage->setPixmap(lesson::CrossPixmap(40));
    m_crossImage->hide();

    m_speakTimer = makeTimer("Speak_Timer", 200);
    connect(m_speakTimer, &QTimer::timeout, this, &TWordFrame02::speakNow);
    m_questionTimer = makeTimer("Timer_ABCD", 1);
    connect(m_questionTimer, &QTimer::timeout, this, &TWordFrame02::askQuestion);
    m_nextQuestionTimer = makeTimer("Timer2", 1500);
    connect(m_nextQuestionTimer, &QTimer::timeout, this, &TWordFrame02::onNextQuestion);
    m_showRightTimer = makeTimer("Timer3", 500);
    connect(m_showRightTimer, &QTimer::timeout, this, &TWordFrame02::onShowRightAnswer);
    m_chooseEndTimer = makeTimer("Timer4", 1000);
    connect(m_chooseEndTimer, &QTimer::timeout, this, &TWordFrame02::onChooseFinished);
    m_dictationTimer = makeTimer("TXie_Timer", 2000);
    connect(m_dictationTimer, &QTimer::timeout, this, &TWordFrame02::onDictationTimer);
}

TWordFrame02::~TWordFrame02() = default;

QWidget* TWordFrame02::buildBar() {
    QFrame* bar = buildSettingsBar("sCheckBox4");
    connect(m_randomOrderBox, &QCheckBox::toggled, this, &TWordFrame02::onRandomOrder);
    return bar;
}

void TWordFrame02::speakNow() {
    m_speakTimer->stop();
    if (!m_run->exists() || m_run->isEmpty())
        return;
    const WordRow w = m_run->current();
    emit voiced(0, w.danCi);
    services().voicing().SpeakRecord(w.soundVk, false, float(m_speedBar->value()));
}

void TWordFrame02::pressSpeak() {
    restart(m_speakTimer, 200);
}

void TWordFrame02::playPrompt(bool right) {
    WordFrameBase::playPrompt(right, key::System);
}

// ---------------------------------------------------------------- start

void TWordFrame02::startModule() {
    m_loading = true;
    m_germanCountCaption->setText(QStringLiteral("德语发音次数:"));
    m_choice.clear();
    readBarSettings(3, 0, 1);
    m_speakChineseBox->setChecked(false);
    m_speakChineseBox->setEnabled(false);
    switchBook();
    openStartMode(QStringLiteral(" 在单词复习中已学习完！可选择新内容进行学习。"));
    m_loading = false;
    m_started = true;
    startHintTimer();
}

void TWordFrame02::onRandomOrder() {
    if (m_loading)
        return;
    m_randomOrder = m_randomOrderBox->isChecked();
    writeBool(key::RandomOrder, m_randomOrder);
    restart(m_loadTimer, 200);
}

// ---------------------------------------------------------------- modes

void TWordFrame02::modeClicked(int mode) {
    for (QTimer* t : {m_speakTimer, m_questionTimer, m_nextQuestionTimer, m_showRightTimer, m_chooseEndTimer,
                      m_dictationTimer})
        t->stop();
    for (QLabel* l :
         {static_cast<QLabel*>(m_recallWord), static_cast<QLabel*>(m_recallIpa),
          static_cast<QLabel*>(m_recallMeaning), m_dictationWord, m_dictationIpa, m_dictationMeaning})
        l->clear();
    clearChoice();
    m_answerMark->clear();
    m_answerEdit->clear();
    for (QLabel* l : {m_recallDone, m_chooseDone, m_dictationDone})
        l->setText(QStringLiteral("完成:"));
    for (QLabel* l : {m_recallTotal, m_chooseTotal, m_dictationTotal})
        l->setText(QStringLiteral("总共:"));
    m_rightCount->setText(QStringLiteral("0"));
    m_wrongCount->setText(QStringLiteral("0"));
    m_uncovered = 0;
    {
        const bool was = m_loading;
        m_loading = true; // selecting the direction is part of the mode's reset, not a new run
        m_chooseMeaningRadio->setChecked(true);
        m_loading = was;
    }
    m_mode = mode;
    m_pages->setCurrentIndex(mode - 1);
    if (mode == 1) {
        for (QWidget* w : {static_cast<QWidget*>(m_germanCountBox), static_cast<QWidget*>(m_chineseCountBox),
                           static_cast<QWidget*>(m_pauseBox), static_cast<QWidget*>(m_speakChineseBox),
                           static_cast<QWidget*>(m_muteBox)})
            w->setEnabled(false);
        m_promptLabel->setText(kRecallPrompt);
        m_judgePages->setCurrentIndex(0);
        writeInt(key::UnfinishedWZ, 1);
    } else {
        m_germanCountBox->setValue(1);
        m_chineseCountBox->setValue(1);
        m_germanCountBox->setEnabled(false);
        m_chineseCountBox->setEnabled(false);
        if (mode == 3) {
            m_dictationRadios[0]->setEnabled(false);
            const int m = qBound(1, readInt(key::DictationMode, 1), 3);
            const bool was = m_loading;
            m_loading = true;
            m_dictationRadios[m - 1]->setChecked(true);
            m_loading = was;
            applyDictationMode();
        }
    }
    setModeImages(mode);
    m_modeLabel->setText(mode == 1   ? QStringLiteral("回想记忆")
                         : mode == 2 ? QStringLiteral("听选记忆")
                                     : QStringLiteral("听写记忆"));
    restart(m_loadTimer, 200);
}

// ---------------------------------------------------------------- building a run

void TWordFrame02::buildRun() {
    m_loadTimer->stop();
    for (QTimer* t : {m_speakTimer, m_questionTimer, m_nextQuestionTimer, m_showRightTimer, m_chooseEndTimer,
                      m_dictationTimer})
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

void TWordFrame02::showBuiltRun(bool restored) {
    Q_UNUSED(restored);
    switch (m_mode) {
    case 1:
        counters(m_recallDone, m_recallTotal);
        m_uncovered = 0;
        recallShow();
        break;
    case 2: {
        clearChoice();
        m_rightCount->setText(QStringLiteral("0"));
        m_wrongCount->setText(QStringLiteral("0"));
        const int n = m_choice.total();
        choiceCounters();
        if (n > 0 && n < 4)
            m_choiceNote->setText(QStringLiteral("本课只有 %1 个单词，只显示 %1 个选项。").arg(n));
        else if (n == 0)
            m_choiceNote->setText(QStringLiteral("本课没有单词。"));
        else
            m_choiceNote->clear();
        if (!m_choice.finished()) {
            m_questionTimer->setInterval(1);
            m_questionTimer->start();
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

bool TWordFrame02::tryRestore() {
    if (!restoreRun())
        return false;
    if (m_mode == 2) {
        QStringList remaining;
        QString problem;
        if (!m_progress->restoreChoices(m_run->left(), &remaining, &problem)) {
            ask(QMessageBox::Warning, problem, QMessageBox::Ok);
            return false; // a fresh run of the lesson (the stored one is given up)
        }
        m_choice.restore(remaining);
    }
    showBuiltRun(true);
    return true;
}

// ---------------------------------------------------------------- moves

void TWordFrame02::showWord() {
    if (m_moving)
        return;
    if (currentPage() == RecallPage)
        recallShow();
    else if (currentPage() == DictationPage)
        dictationShow();
}

// ---------------------------------------------------------------- lesson, save-word, close

// A lesson was picked: nothing of the old lesson may be shown, asked or voiced
// until the new one is built.
void TWordFrame02::lessonChanging() {
    for (QTimer* t : {m_speakTimer, m_questionTimer, m_nextQuestionTimer, m_showRightTimer, m_chooseEndTimer,
                      m_dictationTimer})
        t->stop();
}

void TWordFrame02::closeDown() {
    for (QTimer* t : {m_loadTimer, m_speakTimer, m_questionTimer, m_nextQuestionTimer, m_showRightTimer,
                      m_chooseEndTimer, m_dictationTimer, m_hintTimer})
        t->stop();
    const int page = currentPage();
    if (page >= RecallPage && page <= DictationPage)
        storeProgress(page + 1, m_choice.remaining());
    m_choice.clear();
    m_run->close();
    m_started = false;
}

void TWordFrame02::resizeEvent(QResizeEvent* e) {
    ModuleFrame::resizeEvent(e);
    host().hideBalloonHint();
}
