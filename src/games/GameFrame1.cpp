/*
 * Runs the picture puzzle as a chain of timers and clicks. The load timer of the base class calls
 * loadLesson, which prepares words, meanings and voices; one second later dealBoard lays them out,
 * and clicks then go through the board to the view, the sounds and the countdown. A won board
 * starts the win timer, while an expired countdown starts a fresh load. The view is built on
 * m_board, so each change to the board is followed by boardChanged().
 */
#include "games/GameFrame1.h"

#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "core/TextRoutines.h"
#include "games/GameArtImages.h"
#include "games/PuzzleView.h"
#include "games/logic/GameCountdown.h"
#include "games/logic/GameKeys.h"
#include "lesson/LessonRun.h"
#include "store/Database.h"

using namespace games;

namespace {
constexpr int kPromptSlot = 1;
}

// buildPanels() must come first: it creates the play panel that holds the view, and the option
// boxes that the later methods read.
TGameFrame1::TGameFrame1(const ModuleDescriptor& module, AppContext& c, ModuleHost& h, QWidget* parent)
    : GameFrameBase(module, c, h, parent, key::PuzzleSection) {
    m_run = std::make_unique<WordRun>(services().databases().memory(), WorkTableKind::WordTemp);
    QWidget* play = buildPanels();
    auto* l = new QVBoxLayout(play);
    l->setContentsMargins(0, 0, 0, 0);
    m_view = new PuzzleView(m_board, play);
    l->addWidget(m_view);
    connect(m_view, &PuzzleView::cellClicked, this, &TGameFrame1::onCellClicked);
    m_dealTimer = makeTimer("Timer2", 1000);
    connect(m_dealTimer, &QTimer::timeout, this, &TGameFrame1::dealBoard);
    m_winTimer = makeTimer("Timer5", 1000);
    connect(m_winTimer, &QTimer::timeout, this, &TGameFrame1::announceWin);
}

TGameFrame1::~TGameFrame1() = default;

void TGameFrame1::initialiseGame() {
    m_view->setIcons(LoadIcons(services().databases().get(DbName::ResourceData), PuzzleBoard::Icons));
    m_view->setIconsShown(m_iconBox->isChecked());
    m_board.clear();
    m_view->boardChanged();
}

void TGameFrame1::loadLesson() {
    // The old game is halted before anything can fail: the clock stops, a pending deal is dropped
    // and m_loaded stays false until a complete lesson is ready.
    m_countdown->stop();
    for (QCheckBox* b : {m_promptBox, m_iconBox, m_unlimitedBox})
        b->setEnabled(true);
    resetGauge();
    m_loaded = false;
    m_dealTimer->stop();
    m_voices.clear();
    if (!bookReady()) {
        m_run->clear();
        m_board.clear();
        m_view->setPicture({});
        m_view->boardChanged();
        emit loadRefused();
        return;
    }
    const int n = fillRun(*m_run, false);
    QStringList words, meanings;
    for (int r = 1; r <= n; ++r) {
        const WordRow row = m_run->at(r);
        // The bracket-free form is both what the puzzle gets and the key under which the voice is
        // stored, so soundOf() can find it from the text of a click result.
        words << StripBracketedText(row.danCi);
        meanings << row.ciYi;
        m_voices.append({words.last(), row.soundVk});
    }
    // The puzzle needs a full set of pairs; a shorter lesson leaves an empty board and m_loaded
    // false.
    if (n < PuzzleBoard::Pairs) {
        m_board.clear();
        m_view->setPicture({});
        m_view->boardChanged();
        tell(QMessageBox::Information, text::TooFewWords, QStringLiteral("提示"));
        emit loadRefused();
        return;
    }
    m_lesson = PreparePuzzleLesson(words, meanings, m_rng);
    m_loaded = true;
    restart(m_dealTimer);
}

void TGameFrame1::dealBoard() {
    m_dealTimer->stop();
    // Without a loaded lesson there is nothing valid in m_lesson to deal, and the board stays as
    // loadLesson left it.
    if (!m_loaded)
        return;
    m_countdown->reset(readGameTime());
    m_board.deal(m_lesson, m_rng);
    m_view->setPicture(LoadPicture(services().databases().get(DbName::ResourceData), m_board.picture()));
    m_view->boardChanged();
    emit boardDealt();
}

QByteArray TGameFrame1::soundOf(const QString& displayWord) const {
    // The first match wins, so two records that read the same once their brackets are stripped
    // share the first one's sound. An unknown word gives empty bytes.
    for (const Voice& v : m_voices)
        if (v.word == displayWord)
            return v.sound;
    return {};
}

void TGameFrame1::onCellClicked(int n) {
    // Done before the click is judged, so even an ignored click ends the prompt still playing on
    // this slot.
    services().player().PlayerStop(kPromptSlot);
    services().player().PlayerClose(kPromptSlot);
    const ClickResult r = m_board.click(n);
    if (r.outcome == ClickOutcome::Ignored)
        return;
    m_countdown->boardClicked();
    m_view->boardChanged();
    switch (r.outcome) {
    case ClickOutcome::Selected:
        playPrompt(prompt::Click, kPromptSlot, true);
        speak(r.speak, soundOf(r.speak));
        break;
    case ClickOutcome::Matched:
        speak(r.speak, soundOf(r.speak));
        playPrompt(prompt::Right, kPromptSlot, true);
        if (r.won) {
            // The clock must not run out between the last match and the message of announceWin().
            m_countdown->stop();
            restart(m_winTimer);
        }
        break;
    default: // the selected cell again, two of a kind, or a wrong meaning
        playPrompt(prompt::Wrong, kPromptSlot, true);
        break;
    }
}

void TGameFrame1::announceWin() {
    m_winTimer->stop();
    playPrompt(prompt::Pass, kPromptSlot, false);
    // Ticking this box disabled it; after a win it can be changed again. No new load is started
    // here.
    m_unlimitedBox->setEnabled(true);
    resetGauge();
    tell(QMessageBox::Information, text::Won, text::Title);
}

void TGameFrame1::timeUp() {
    playPrompt(prompt::TimeUp, kPromptSlot, false);
    tell(QMessageBox::Warning, text::TimeUp, text::Title);
    resetGauge();
    // Goes through loadLesson again, so the lesson is read afresh and newly prepared.
    restart(m_loadTimer);
}

void TGameFrame1::iconsToggled(bool shown) {
    m_view->setIconsShown(shown);
}
