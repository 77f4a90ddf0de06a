// Word review: dictation.
#include "words/WordFrame02.h"
#include "words/logic/WordKeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "core/Settings.h"
#include "lesson/AnswerCheck.h"
#include "store/WorkTable.h"
#include "words/logic/WordText.h"

using namespace words;

// newDrillPage fills the label pointers, the radios and the layout v through its out parameters,
// so it has to run before the size policies are set and before buildTypingRow appends the input
// row under the word panel.
QWidget* TWordFrame02::buildDictationPage() {
    QVBoxLayout* v = nullptr;
    const char* const captions[3] = {"音标词意", "纯 词 意", "纯 听 力"};
    QWidget* page = newDrillPage(
        "DictationPage", QStringLiteral("TXie_"), captions, m_dictationRadios,
        [this](int mode) { onDictationRadio(mode); }, &m_dictationDone, &m_dictationTotal, &m_dictationWord,
        &m_dictationIpa, &m_dictationMeaning, &v);
    for (QLabel* l : {m_dictationWord, m_dictationIpa, m_dictationMeaning}) {
        QSizePolicy sp = l->sizePolicy();
        sp.setRetainSizeWhenHidden(true); // hidden rows keep their place
        l->setSizePolicy(sp);
    }
    buildTypingRow(page, v);

    connect(m_answerEdit, &QLineEdit::returnPressed, this, &TWordFrame02::onDictationEnter);
    connect(m_answerSpeakButton, &QToolButton::clicked, this, [this] {
        pressSpeak();
        m_answerEdit->setFocus();
    });
    return page;
}

// The checked radio gives mode i + 1; with none checked mode 1 applies. Mode 1 shows transcription
// and meaning, mode 2 the meaning alone, mode 3 neither. The word itself is hidden in all three,
// and since judgeTyped makes every label visible, each new word has to pass through here to be
// covered again.
void TWordFrame02::applyDictationMode() {
    int mode = 1;
    for (int i = 0; i < 3; ++i)
        if (m_dictationRadios[i]->isChecked())
            mode = i + 1;
    m_dictationWord->setVisible(false);
    m_dictationIpa->setVisible(mode == 1);
    m_dictationMeaning->setVisible(mode == 1 || mode == 2);
}

void TWordFrame02::dictationShow() {
    m_dictationWord->clear();
    m_dictationIpa->clear();
    m_dictationMeaning->clear();
    m_answerMark->clear();
    m_answerMark->setProperty("mark", QString());
    m_answerEdit->clear();
    applyDictationMode();
    counters(m_dictationDone, m_dictationTotal);
    // The labels, mark and input are emptied before this test, so an empty run leaves a blank page
    // with up-to-date counters instead of the previous word.
    if (m_run->isEmpty())
        return;
    const WordRow w = m_run->current();
    m_dictationWord->setText(w.danCi);
    m_dictationIpa->setText(w.yinBiao);
    m_dictationMeaning->setText(w.meaningText());
    m_answerEdit->setFocus();
    pressSpeak();
}

void TWordFrame02::onDictationRadio(int mode) {
    applyDictationMode();
    // While m_loading is set, a toggled radio changes the display but is not written to the
    // settings.
    if (!m_loading)
        writeInt(key::DictationMode, mode);
    if (currentPage() == DictationPage)
        m_answerEdit->setFocus();
}

void TWordFrame02::onDictationEnter() {
    if (m_run->isEmpty() || m_dictationTimer->isActive() || currentPage() != DictationPage)
        return; // judged already: the next word comes with the timer
    // judgeTyped reads the current word at once, which is why an empty run is turned away above.
    // It starts m_dictationTimer unless this was the last word.
    judgeTyped(
        m_answerEdit->text(), {m_dictationWord, m_dictationIpa, m_dictationMeaning}, m_dictationDone,
        m_dictationTotal, m_dictationTimer,
        QStringLiteral(
            "在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，点击“取消”则重新开始逐词记忆学习。"),
        key::System, QStringLiteral("dictation"));
}

// The verdict judgeTyped kept in m_typedRight decides here whether the word leaves the run or goes
// to its end.
void TWordFrame02::onDictationTimer() {
    onTypedTimer(m_dictationTimer);
}
