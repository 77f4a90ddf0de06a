// First memorisation: the word-by-word and spelling drills.
#include "words/WordFrame01.h"
#include "words/logic/WordKeys.h"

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
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "lesson/AnswerCheck.h"
#include "store/WorkTable.h"
#include "words/logic/Countdown.h"
#include "words/logic/WordText.h"

using namespace words;

namespace {
// Shown whenever a word was missed: on timeout, on the forgot button and on a withdrawn
// confirmation.
const QString kReadAloud = QStringLiteral(" 请大声朗读三遍，并认真记忆！");
// The order fixes the mode numbers: applyDrillMode shows the word for the first, phonetics and
// meaning for the second, and no text for the third.
const char* const kDrillModes[3] = {"单词认知", "词义认知", "听力认知"};
} // namespace

// newDrillPage fills the label pointers and v through the addresses passed in, so buildJudgeBar
// can be called only after it.
QWidget* TWordFrame01::buildWordPage() {
    QVBoxLayout* v = nullptr;
    QWidget* page = newDrillPage(
        "WordPage", QStringLiteral("ZC_"), kDrillModes, m_wordDrillRadios,
        [this](int mode) { onDrillRadio(WordPage, mode); }, &m_wordDrillDone, &m_wordDrillTotal,
        &m_wordDrillWord, &m_wordDrillIpa, &m_wordDrillMeaning, &v);
    // The callback supplies the buttons of the first judge page, the one shown while the countdown
    // runs.
    buildJudgeBar(page, v, [this](QWidget* first) {
        m_rememberButton = lesson::BigButton("sSpeedButton6", QStringLiteral("记 得"), first);
        m_forgotButton = lesson::BigButton("sSpeedButton7", QStringLiteral("不记得"), first);
        centredRow(first, {m_rememberButton, m_forgotButton});
    });

    connect(m_rememberButton, &QToolButton::clicked, this, &TWordFrame01::onRemember);
    connect(m_forgotButton, &QToolButton::clicked, this, &TWordFrame01::onForgot);
    connect(m_rightButton, &QToolButton::clicked, this, &TWordFrame01::onConfirmRight);
    connect(m_wrongButton, &QToolButton::clicked, this, &TWordFrame01::onConfirmWrong);
    connect(m_nextButton, &QToolButton::clicked, this, &TWordFrame01::onWordNext);
    connect(m_judgeSpeakButton, &QToolButton::clicked, this, [this] { speak(0); });
    return page;
}

QWidget* TWordFrame01::buildSpellPage() {
    QVBoxLayout* v = nullptr;
    QWidget* page = newDrillPage(
        "SpellPage", QStringLiteral("PX_"), kDrillModes, m_spellRadios,
        [this](int mode) { onDrillRadio(SpellPage, mode); }, &m_spellDone, &m_spellTotal, &m_spellWord,
        &m_spellIpa, &m_spellMeaning, &v);
    buildTypingRow(page, v);

    connect(m_answerEdit, &QLineEdit::returnPressed, this, &TWordFrame01::onSpellEnter);
    connect(m_answerSpeakButton, &QToolButton::clicked, this, [this] {
        speak(0);
        // Gives the keyboard back to the answer line so typing can go on after listening.
        if (currentPage() == SpellPage)
            m_answerEdit->setFocus();
    });
    return page;
}

// ---------------------------------------------------------------- shared

void TWordFrame01::applyDrillMode(int page) {
    QRadioButton** radios = page == WordPage ? m_wordDrillRadios : m_spellRadios;
    QLabel* disp = page == WordPage ? m_wordDrillWord : m_spellWord;
    QLabel* roman = page == WordPage ? m_wordDrillIpa : m_spellIpa;
    QLabel* chinese = page == WordPage ? m_wordDrillMeaning : m_spellMeaning;
    // Stays at 1 when no radio is checked, so the page falls back to showing the word.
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
    // In mode 3 all three labels stay hidden and the learner has the voice alone to go by.
    show(disp, mode == 1);
    show(roman, mode == 2);
    show(chinese, mode == 2);
}

// Changes visibility only and leaves the radios alone, so applyDrillMode hides the answer again
// for the next word.
void TWordFrame01::revealDrill(int page) {
    const bool word = page == WordPage;
    (word ? m_wordDrillWord : m_spellWord)->setVisible(true);
    (word ? m_wordDrillIpa : m_spellIpa)->setVisible(true);
    (word ? m_wordDrillMeaning : m_spellMeaning)->setVisible(true);
}

// Fills the hidden labels as well, so that revealDrill needs no access to the run. With an empty
// run they stay blank.
void TWordFrame01::fillDrillLabels(int page) {
    QLabel* disp = page == WordPage ? m_wordDrillWord : m_spellWord;
    QLabel* roman = page == WordPage ? m_wordDrillIpa : m_spellIpa;
    QLabel* chinese = page == WordPage ? m_wordDrillMeaning : m_spellMeaning;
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

void TWordFrame01::drillCounters(int page, bool all) {
    if (page == WordPage)
        counters(m_wordDrillDone, m_wordDrillTotal, all);
    else
        counters(m_spellDone, m_spellTotal, all);
}

// Presents the current record as a new question. While m_moving is set it returns at once, so a
// word passed over during a move is neither shown nor voiced.
void TWordFrame01::showDrillWord(int page) {
    if (m_moving)
        return;
    if (page == SpellPage) {
        m_answerMark->clear();
        m_answerEdit->clear();
    }
    // Hides again what revealDrill showed for the previous word.
    applyDrillMode(page);
    fillDrillLabels(page);
    drillCounters(page);
    if (m_run->isEmpty()) {
        // A countdown left running would time out and report a wrong answer for a word that is not
        // there.
        stopCountdown();
        if (page == WordPage)
            m_promptLabel->clear();
        return;
    }
    if (page == WordPage) {
        m_judgePages->setCurrentIndex(0);
        startCountdown();
    } else {
        m_answerEdit->setFocus();
    }
    // Armed for both drills and all three modes, since listening mode has no other clue to offer.
    restart(m_speakTimer, 10);
}

void TWordFrame01::showWord() {
    showDrillWord(currentPage());
}

// The choice takes effect on the word being shown, which can hide an answer already revealed. It
// is stored only when it was not set during loading.
void TWordFrame01::onDrillRadio(int page, int mode) {
    applyDrillMode(page);
    if (!m_loading)
        writeInt(page == WordPage ? key::WordDrillMode : key::SpellDrillMode, mode);
    if (page == SpellPage && currentPage() == SpellPage)
        m_answerEdit->setFocus();
}

// ---------------------------------------------------------------- word by word

void TWordFrame01::startCountdown() {
    // The clock starts afresh with each word; the timer merely decides how often it is looked at.
    m_countdown.start();
    m_promptLabel->setText(CountdownPrompt(15));
    restart(m_countdownTimer, 100);
}

// Leaves the prompt text as it is, so callers set or clear it themselves.
void TWordFrame01::stopCountdown() {
    m_countdownTimer->stop();
}

void TWordFrame01::onCountdownTick() {
    // Dividing by the scale makes shortened test time count in full: at 0.01, 150 ms on the clock
    // are taken as 15000.
    const qint64 elapsed = qint64(m_countdown.elapsed() / m_timeScale);
    const CountdownStep step = CountdownAt(elapsed, 15);
    if (!step.timedOut) {
        m_promptLabel->setText(CountdownPrompt(step.shown));
        return;
    }
    // The timer repeats, so it must stop before anything else or the next tick would report the
    // same word again. A timeout counts as a wrong answer and leads to the page with the next
    // button.
    stopCountdown();
    reportAnswer(false, lesson::ReviewDirection::GermanToMeaning, QStringLiteral("word"));
    m_judgePages->setCurrentIndex(2);
    m_promptLabel->setText(kReadAloud);
    speak(0);
    revealDrill(WordPage);
}

// Common end of thinking time for both buttons: the countdown stops, so no timeout is reported
// afterwards, and the full answer is shown and voiced.
void TWordFrame01::answerWord(int judgePage, const QString& prompt) {
    if (m_run->isEmpty())
        return;
    m_judgePages->setCurrentIndex(judgePage);
    m_promptLabel->setText(prompt);
    stopCountdown();
    revealDrill(WordPage);
    speak(0);
}

// Reports no result yet. The learner compares with the revealed answer first, and onConfirmRight
// or onConfirmWrong then reports it.
void TWordFrame01::onRemember() {
    answerWord(1, QStringLiteral(" 您确认正确记住了吗？"));
}

// Needs no confirmation, so the wrong answer is reported here and judge page 2 follows directly.
void TWordFrame01::onForgot() {
    reportAnswer(false, lesson::ReviewDirection::GermanToMeaning, QStringLiteral("word"));
    answerWord(2, kReadAloud);
}

void TWordFrame01::onConfirmRight() {
    if (m_run->isEmpty())
        return;
    // Reported while the word is still the current record; removeCurrentWord below takes it out of
    // the run.
    reportAnswer(true, lesson::ReviewDirection::GermanToMeaning, QStringLiteral("word"));
    // A true result means the end of the run has been dealt with, so no further word may be
    // removed or shown here.
    if (endOfRun(
            m_wordDrillDone, m_wordDrillTotal,
            QStringLiteral(
                "在逐词记忆中已经学习完，点击“确定”进入拼写记忆功能学习，点击“取消”则重新开始逐词记忆学习。"),
            [this] { m_spellModeButton->click(); }))
        return;
    m_judgePages->setCurrentIndex(0);
    m_promptLabel->setText(CountdownPrompt(15));
    removeCurrentWord();
}

// The countdown was stopped and the answer revealed by onRemember, so just the result, the prompt
// and the voice are left to do.
void TWordFrame01::onConfirmWrong() {
    if (m_run->isEmpty())
        return;
    reportAnswer(false, lesson::ReviewDirection::GermanToMeaning, QStringLiteral("word"));
    m_judgePages->setCurrentIndex(2);
    m_promptLabel->setText(kReadAloud);
    speak(0);
}

void TWordFrame01::onWordNext() {
    if (m_run->isEmpty())
        return;
    m_judgePages->setCurrentIndex(0);
    m_promptLabel->setText(CountdownPrompt(15));
    // A missed word stays in the run and comes round again after the others, unlike one confirmed
    // as right.
    moveCurrentToEnd(); // shows the next word and starts its countdown
}

// ---------------------------------------------------------------- spelling

void TWordFrame01::onSpellEnter() {
    if (m_run->isEmpty() || m_spellTimer->isActive())
        return; // judged already: the next word comes with the timer
    const QString input = m_answerEdit->text();
    // A blank line is not judged, so pressing return too early costs nothing.
    if (lesson::AnswerIsBlank(input))
        return;
    // Hands over the labels that hold the answer, the two counters and the timer whose running
    // state blocks a second return above.
    judgeTyped(
        input, {m_spellWord, m_spellIpa, m_spellMeaning}, m_spellDone, m_spellTotal, m_spellTimer,
        QStringLiteral(
            "在拼写记忆中已经学习完，点击“确定”选择新的课程进行学习，点击“取消”则重新开始逐词记忆学习。"),
        key::SystemSet, QStringLiteral("spell"));
}

// Second half of a typed answer: onSpellEnter judges it, and this follows once the learner has had
// time to see the result.
void TWordFrame01::onSpellTimer() {
    onTypedTimer(m_spellTimer);
}
