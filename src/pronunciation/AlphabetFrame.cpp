/*
 * Builds a page with the alphabet as a grid of buttons in three groups, and plays the sound of the
 * letter clicked. A click goes from letterClicked(), which turns the caption into a letter, to
 * playLetter(), which chooses the letter and hands its sound to playModel(). The recording bar
 * below the grid shows the model's waveform above the learner's. Choosing, playing and the bar
 * itself come from the base class.
 */
#include "pronunciation/VoiceFrames.h"

#include "app/Fonts.h"
#include "lesson/ui/RecordingBar.h"
#include "lesson/ui/WaveComparison.h"
#include "pronunciation/logic/PronunciationTables.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pronunciation {

namespace {

// Three groups of ten lines give 30 places; a longer table would run into a fourth group that has
// no headings.
constexpr int kLinesPerGroup = 10;

QToolButton* LetterButton(const QString& name, const QString& caption, int pixelSize, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setFont(vkfont::german(pixelSize));
    b->setFixedSize(70, 33);
    return b;
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(vkfont::chinese(14, true));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TVoiceFrame2::TVoiceFrame2(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent)
    : PracticeFrame(module, ctx, host, parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(6);
    v->addWidget(problemLabel());

    auto* gridFrame = new QFrame(this);
    gridFrame->setObjectName(QStringLiteral("LetterGrid"));
    gridFrame->setFrameShape(QFrame::StyledPanel);
    // Equal stretches above and below keep the grid in the middle of the frame when the page grows
    // taller.
    auto* centred = new QVBoxLayout(gridFrame);
    centred->addStretch(1);
    auto* g = new QGridLayout;
    centred->addLayout(g);
    centred->addStretch(1);
    g->setContentsMargins(10, 0, 10, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(4);
    const QVector<AlphabetRow>& rows = Alphabet();
    for (int group = 0; group < 3; ++group) {
        // A group takes four grid columns: three for buttons and one as a gap, so the groups start
        // at columns 0, 4 and 8. The last one needs no gap.
        const int col = group * 4;
        g->addWidget(Heading(QStringLiteral("大 写"), gridFrame), 0, col);
        g->addWidget(Heading(QStringLiteral("小 写"), gridFrame), 0, col + 1);
        g->addWidget(Heading(QStringLiteral("字 音"), gridFrame), 0, col + 2);
        if (group < 2)
            g->setColumnMinimumWidth(col + 3, 22);
    }
    for (int i = 0; i < rows.size(); ++i) {
        const AlphabetRow& row = rows[i];
        const int line = 1 + i % kLinesPerGroup, col = (i / kLinesPerGroup) * 4;
        const QString n = QString::number(i + 1);
        QToolButton* buttons[3] = {
            LetterButton(QStringLiteral("LetterCapital") + n, row.capital, 20, gridFrame),
            LetterButton(QStringLiteral("LetterSmall") + n, row.small, 20, gridFrame),
            LetterButton(QStringLiteral("LetterName") + n, row.name, 15, gridFrame)};
        for (int k = 0; k < 3; ++k) {
            QToolButton* b = buttons[k];
            g->addWidget(b, line, col + k);
            // An empty caption keeps its cell, so the rest of the row stays in its columns, but
            // the button is never connected.
            if (b->text().isEmpty()) {
                b->setEnabled(false); // ß has no capital
                continue;
            }
            // The pointer is captured by value because b changes with each turn of the loop; the
            // caption is read at the time of the click.
            connect(b, &QToolButton::clicked, this, [this, b] { letterClicked(b->text()); });
        }
    }
    v->addWidget(gridFrame, 1);

    auto* options = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("点击字母听示范发音，再按“录 音”跟读，比较上下两条波形。"), this);
    hint->setFont(vkfont::chinese(13));
    options->addWidget(hint, 1);
    m_realVoice = new QRadioButton(QStringLiteral("真人女声"), this);
    m_realVoice->setObjectName(QStringLiteral("sRadioButton1"));
    m_realVoice->setChecked(true);
    m_tts = new QRadioButton(QStringLiteral("TTS 发音"), this);
    m_tts->setObjectName(QStringLiteral("sRadioButton2"));
    m_tts->setEnabled(false);
    auto* voices = new QButtonGroup(this);
    voices->addButton(m_realVoice);
    voices->addButton(m_tts);
    for (QRadioButton* r : {m_realVoice, m_tts}) {
        r->setFont(vkfont::chinese(13));
        options->addWidget(r);
    }
    v->addLayout(options);
    v->addWidget(recordingBar());

    // clicked reports the learner's own click, even on a button already checked; setChecked() in
    // code does not cause it.
    connect(m_realVoice, &QRadioButton::clicked, this, [this] { forgetCurrent(); });
}

// The three buttons of a row have different captions, so the lookup finds the letter meant. An
// empty answer plays nothing.
void TVoiceFrame2::letterClicked(const QString& caption) {
    const QString letter = LetterForButton(caption);
    if (!letter.isEmpty())
        playLetter(letter);
}

void TVoiceFrame2::playLetter(const QString& letter) {
    // The letter is chosen before the voice is tested, so it becomes the current one even if
    // nothing is played.
    choose(letter);
    if (!m_realVoice->isChecked())
        return;
    playModel(content().letterSound(letter));
}

void TVoiceFrame2::replay() {
    if (!m_realVoice->isChecked())
        return;
    playLetter(current());
    // Puts the kept model picture back at once instead of waiting for the analysis to finish.
    // comparison() is null for a bar made without a player, so this page needs the bar that has
    // one.
    recordingBar()->comparison()->redrawModel();
}

} // namespace pronunciation
