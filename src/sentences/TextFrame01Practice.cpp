// Sentence reading: input practice in its three display modes.
#include "sentences/TextFrame01.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Services.h"
#include "audio/Voicing.h"
#include "lesson/LessonRun.h"
#include "lesson/ui/WordWidgets.h"
#include "sentences/logic/SentenceSettings.h"
#include "sentences/logic/TypingPractice.h"

using namespace sentences;
using lesson::ChineseFont;
using lesson::GermanFont;

namespace {
// Enter in the input box judges the sentence; the key goes no further.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> onEnter)
        : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    // Watches key presses alone; whatever is not Enter goes on to the input box as usual.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Qt has two codes for this key, Key_Return on the main keyboard and Key_Enter on the
            // keypad, and both must count. Returning true keeps the press from the line edit.
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_onEnter;
};
} // namespace

QWidget* TTextFrame01::buildPracticePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PracticePage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    auto* top = new QHBoxLayout;
    static const char* captions[] = {"对照练习", "对位练习", "听写练习"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(captions[i]), page);
        r->setObjectName(QStringLiteral("TXie_sRadioButton%1").arg(i + 1));
        r->setFont(lesson::ChineseFont(13));
        m_practiceRadios[i] = r;
        top->addWidget(r);
        // A change of mode toggles two buttons, the one switched off and the one switched on. Only
        // the second may act, or the old mode would be set again. Index 0 becomes mode 1, index 2
        // becomes mode 3.
        connect(r, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                onPracticeRadio(i + 1);
        });
    }
    top->addStretch(1);
    m_practiceDone = new QLabel(QStringLiteral("完成:"), page);
    m_practiceDone->setObjectName(QStringLiteral("TXie_JSLabel"));
    m_practiceTotal = new QLabel(QStringLiteral("总共:"), page);
    m_practiceTotal->setObjectName(QStringLiteral("TXie_RecCount_Label"));
    for (QLabel* l : {m_practiceDone, m_practiceTotal}) {
        l->setFont(lesson::ChineseFont(14, true));
        l->setMinimumWidth(80);
        top->addWidget(l);
    }
    v->addLayout(top);

    auto* display = new QFrame(page);
    display->setObjectName(QStringLiteral("TXie_DisplayPanel"));
    display->setFrameShape(QFrame::StyledPanel);
    display->setStyleSheet(QStringLiteral("#TXie_DisplayPanel{background:white;}"));
    auto* dv = new QVBoxLayout(display);
    m_practiceSentence = new QLabel(display);
    m_practiceSentence->setObjectName(QStringLiteral("TXie_DispLabel"));
    m_practiceMeaning = new QLabel(display);
    m_practiceMeaning->setObjectName(QStringLiteral("TXie_ChineseLabel"));
    for (QLabel* l : {m_practiceSentence, m_practiceMeaning}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // the labels hide in dictation; their rows keep their place
    for (QLabel* l : {m_practiceSentence, m_practiceMeaning}) {
        // sizePolicy() returns a copy, so the changed policy has to be set again to take effect.
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
    }
    dv->addStretch(1);
    dv->addWidget(m_practiceSentence, 3);
    dv->addWidget(m_practiceMeaning, 2);
    dv->addStretch(1);
    v->addWidget(display, 1);

    auto* input = new QHBoxLayout;
    m_answerEdit = new QLineEdit(page);
    m_answerEdit->setObjectName(QStringLiteral("sEdit1"));
    m_answerEdit->setMinimumHeight(40);
    m_answerEdit->setPlaceholderText(QStringLiteral("输入听到的句子，按回车确认"));
    // The filter is a child of the edit, so it lives as long as the edit and is deleted with it.
    m_answerEdit->installEventFilter(new EnterFilter(m_answerEdit, [this] { onEnter(); }));
    m_answerMark = new QLabel(page);
    m_answerMark->setObjectName(QStringLiteral("Image2"));
    m_answerMark->setFixedSize(44, 44);
    m_speakButton = lesson::BigButton("sSpeedButton12", QStringLiteral("发 音"), page);
    input->addWidget(m_answerEdit, 1);
    input->addWidget(m_answerMark);
    input->addWidget(m_speakButton);
    v->addLayout(input);
    v->addWidget(new lesson::UmlautBar(m_answerEdit, page));
    connect(m_speakButton, &QToolButton::clicked, this, &TTextFrame01::onSpeakButton);
    return page;
}

// With all set, the done text is asked for as at the end of the run. onEnter needs that after the
// last sentence, because no practice tick follows it.
void TTextFrame01::practiceCounters(bool all) {
    m_practiceDone->setText(m_practice->doneText(all));
    m_practiceTotal->setText(m_practice->totalText());
}

// Every move of the current row on the input page.
void TTextFrame01::practiceDisplay() {
    // onPracticeTimer sets m_moving around tick(), so row changes during the move are passed over
    // here and the page is redrawn once, afterwards.
    if (m_moving)
        return;
    m_practiceSentence->clear();
    m_practiceMeaning->clear();
    m_answerMark->clear();
    m_answerMark->setProperty("mark", QString());
    m_answerEdit->clear();
    practiceCounters();
    // The new sentence starts unrevealed, in the view its practice mode gives; onEnter reveals it
    // after judging.
    applyPracticeView(false);
    if (currentPage() == PracticePage)
        m_answerEdit->setFocus();
    // An empty run has nothing to read, so the speaking timer is left alone.
    if (!m_run->isEmpty())
        restart(m_speakTimer, 500);
}

// Fills both labels from the current row; PracticeDisplay decides from the mode and revealed which
// text each shows and whether it is visible. Without a run table or rows there is no current row
// to read, so the labels are only emptied.
void TTextFrame01::applyPracticeView(bool revealed) {
    if (!m_run->exists() || m_run->isEmpty()) {
        m_practiceSentence->clear();
        m_practiceMeaning->clear();
        return;
    }
    const SentenceRow s = m_run->current();
    const PracticeView view = PracticeDisplay(m_practiceMode, s.juZi, s.juYi, revealed);
    m_practiceSentence->setText(view.sentence);
    m_practiceMeaning->setText(view.translation);
    m_practiceSentence->setVisible(view.sentenceVisible);
    m_practiceMeaning->setVisible(view.translationVisible);
}

// Also runs when code checks a radio button, since toggled does not tell a click from a call. The
// current sentence goes back to its unrevealed view, and the mode is saved with the settings.
void TTextFrame01::onPracticeRadio(int mode) {
    m_practiceMode = PracticeModeFrom(mode);
    applyPracticeView(false);
    m_settings->setLearnMode(mode);
    if (currentPage() == PracticePage)
        m_answerEdit->setFocus();
}

// The sentence is read through the speaking timer, with the same 500 ms delay as after a move. The
// focus goes back to the input box, so typing can go on after the click.
void TTextFrame01::onSpeakButton() {
    restart(m_speakTimer, 500);
    if (currentPage() == PracticePage)
        m_answerEdit->setFocus();
}

// Judges the typed text, shows tick or cross, reveals the sentence, then either waits for the next
// one or ends the run. Enter does nothing on another page or while m_loading is set.
void TTextFrame01::onEnter() {
    if (currentPage() != PracticePage || m_loading)
        return;
    const TypingPractice::Judgement j = m_practice->enter(m_answerEdit->text());
    // An ignored answer leaves mark, labels and timers as they were.
    if (j.verdict == TypingPractice::Verdict::Ignored)
        return;
    const bool right = j.verdict == TypingPractice::Verdict::Right;
    m_answerMark->setPixmap(right ? lesson::TickPixmap(40) : lesson::CrossPixmap(40));
    // The verdict is kept as text beside the picture, "ok" or "no"; practiceDisplay empties it for
    // the next sentence.
    m_answerMark->setProperty("mark", right ? QStringLiteral("ok") : QStringLiteral("no"));
    if (m_settings->promptSounds()) {
        emit promptPlayed(j.prompt);
        services().voicing().PlayPrompt(j.prompt, 2);
    }
    applyPracticeView(true); // both labels show; the mask stays a mask
    // The judgement itself says how long the mark and the revealed sentence stay up before
    // onPracticeTimer moves on.
    if (!j.finished) {
        restart(m_practiceTimer, j.waitMs);
        return;
    }
    practiceCounters(true);
    const QString text =
        m_position.lesson() + QLatin1Char('\n') +
        QStringLiteral(
            "在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，点击“取消”则重新开始逐词记忆学习。");
    // OK starts the hint timer, for choosing another lesson; Cancel starts the load timer, which
    // builds the run afresh for the same lesson.
    if (ask(QMessageBox::Information, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
        restart(m_hintTimer, 500);
    else
        restart(m_loadTimer, 200);
}

// TXie_Timer: a right sentence leaves the run, a wrong one returns at its end.
void TTextFrame01::onPracticeTimer() {
    // Stopped first, so one judgement leads to one tick. m_moving has to be false again before
    // practiceDisplay is called, or that call would return at once and the old sentence would stay
    // up.
    m_practiceTimer->stop();
    m_moving = true;
    const bool moved = m_practice->tick();
    m_moving = false;
    if (moved)
        practiceDisplay();
}
