// Word review: recall (uncover word and meaning, judge yourself).
#include "words/WordFrame02.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "store/WorkTable.h"
#include "words/logic/WordText.h"

using namespace words;

namespace {
const QString kRecallPrompt = QStringLiteral(" 提示:听发音回想单词，点击单词位置查看。");
} // namespace

// The page has a counter row, a panel of three clickable labels and the judgement bar. The bar
// gets no filler for its first button page, so page 0 stays blank: it is the state in which the
// word cannot be judged yet. Page 1 holds right and wrong, page 2 the button for the next word.
QWidget* TWordFrame02::buildRecallPage() {
    QVBoxLayout* v = nullptr;
    QWidget* page = newPage("RecallPage", &v);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    addCountLabels(top, page, QStringLiteral("HX_"), &m_recallDone, &m_recallTotal);
    v->addLayout(top);

    auto* area = new QFrame(page);
    area->setObjectName(QStringLiteral("HX_DisplayPanel"));
    area->setFrameShape(QFrame::StyledPanel);
    area->setStyleSheet(
        QStringLiteral("#HX_DisplayPanel{background:white;} "
                       "QLabel[cover=\"true\"]{background:#eef3f8;border:1px dashed #9fb3c8;}"));
    auto* av = new QVBoxLayout(area);
    m_recallWord = new lesson::ClickLabel(area);
    m_recallWord->setObjectName(QStringLiteral("HX_DispLabel"));
    m_recallWord->setFont(lesson::GermanFont(40, true));
    m_recallIpa = new lesson::ClickLabel(area);
    m_recallIpa->setObjectName(QStringLiteral("HX_RomanLabel"));
    m_recallIpa->setFont(lesson::GermanFont(20));
    m_recallMeaning = new lesson::ClickLabel(area);
    m_recallMeaning->setObjectName(QStringLiteral("HX_ChineseLabel"));
    m_recallMeaning->setFont(lesson::ChineseFont(26));
    for (lesson::ClickLabel* l : {m_recallWord, m_recallIpa, m_recallMeaning}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setCursor(Qt::PointingHandCursor);
        l->setProperty("cover", true);
        l->setToolTip(QStringLiteral("点击查看"));
        // Ignored takes the labels' own size hints out of play and leaves the stretch factors 35,
        // 30 and 35 below to share out the panel.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    av->addWidget(m_recallWord, 35);
    av->addWidget(m_recallIpa, 30);
    av->addWidget(m_recallMeaning, 35);
    v->addWidget(area, 1);
    connect(m_recallWord, &lesson::ClickLabel::clicked, this, [this] { onUncover(0); });
    connect(m_recallIpa, &lesson::ClickLabel::clicked, this, [this] { onUncover(1); });
    connect(m_recallMeaning, &lesson::ClickLabel::clicked, this, [this] { onUncover(2); });

    QHBoxLayout* bar = buildJudgeBar(page, v, {});
    m_saveWordButton = lesson::BigButton("sSpeedButton5", QStringLiteral("存到用户词库"), page);
    bar->addWidget(m_saveWordButton);

    connect(m_rightButton, &QToolButton::clicked, this, &TWordFrame02::onRecallRight);
    connect(m_wrongButton, &QToolButton::clicked, this, &TWordFrame02::onRecallWrong);
    connect(m_nextButton, &QToolButton::clicked, this, &TWordFrame02::onRecallNext);
    connect(m_judgeSpeakButton, &QToolButton::clicked, this, &TWordFrame02::pressSpeak);
    connect(m_saveWordButton, &QToolButton::clicked, this, [this] {
        // The button's lower left corner in screen coordinates, so the menu opens directly beneath
        // it.
        host().popupSaveWordMenu(m_saveWordButton->mapToGlobal(QPoint(0, m_saveWordButton->height())));
    });
    return page;
}

// Puts a word back into its covered state: texts empty, m_uncovered at 0 and the blank button page
// in front. An empty run goes through the same reset and skips only the speech.
void TWordFrame02::recallShow() {
    m_recallWord->clear();
    m_recallIpa->clear();
    m_recallMeaning->clear();
    counters(m_recallDone, m_recallTotal);
    m_uncovered = 0;
    m_promptLabel->setText(kRecallPrompt);
    m_judgePages->setCurrentIndex(0);
    if (!m_run->isEmpty())
        pressSpeak();
}

// Fills the clicked label from the current word. Only the word (0) and the meaning (2) count
// towards judging; the transcription (1) is a free hint. Clicking transcription, word, word,
// meaning takes m_uncovered through 0, 1, 1, 2, and the judging buttons appear at 2.
void TWordFrame02::onUncover(int which) {
    if (m_run->isEmpty() || currentPage() != RecallPage)
        return;
    if (which == 1) {
        m_recallIpa->setText(m_run->current().yinBiao);
        return;
    }
    lesson::ClickLabel* l = which == 0 ? m_recallWord : m_recallMeaning;
    // An empty text stands for "still covered", so a second click on the same label is not counted
    // again.
    const bool wasEmpty = l->text().isEmpty();
    if (which == 0)
        l->setText(m_run->current().danCi);
    else
        l->setText(m_run->current().meaningText());
    if (wasEmpty)
        ++m_uncovered;
    // The switch happens only from page 0. After a wrong answer page 2 is in front, and further
    // clicks on the labels must not bring the right and wrong buttons back for a word already
    // judged.
    if (m_uncovered > 1 && m_judgePages->currentIndex() == 0) {
        m_judgePages->setCurrentIndex(1);
        m_promptLabel->setText(QStringLiteral(" 听到的与所想的是否正确吗？"));
    }
}

// The answer is reported while the word is still current, and removal comes last. On the last word
// endOfRun takes over and the word stays in the run: Ok clicks m_chooseModeButton, Cancel loads
// the run again.
void TWordFrame02::onRecallRight() {
    if (m_run->isEmpty())
        return;
    reportAnswer(true, lesson::ReviewDirection::GermanToMeaning, QStringLiteral("recall"));
    if (endOfRun(
            m_recallDone, m_recallTotal,
            QStringLiteral(
                "在回想记忆中已经学习完，点击“确定”进入听选记忆功能学习，点击“取消”则重新开始回想记忆学习。"),
            [this] { m_chooseModeButton->click(); }))
        return;
    removeCurrentWord();
    m_judgePages->setCurrentIndex(0);
    m_promptLabel->setText(kRecallPrompt);
}

// The word stays current so that it can be read and heard again; it moves to the end of the run
// only when onRecallNext is called from page 2.
void TWordFrame02::onRecallWrong() {
    if (m_run->isEmpty())
        return;
    reportAnswer(false, lesson::ReviewDirection::GermanToMeaning, QStringLiteral("recall"));
    m_promptLabel->setText(QStringLiteral("  请大声朗读三遍，并认真记忆！"));
    m_judgePages->setCurrentIndex(2);
    pressSpeak();
}

void TWordFrame02::onRecallNext() {
    if (m_run->isEmpty())
        return;
    m_judgePages->setCurrentIndex(0);
    m_promptLabel->setText(kRecallPrompt);
    // Moving the word also calls showWord through stepRun, so the following word needs no separate
    // call here.
    moveCurrentToEnd();
}
