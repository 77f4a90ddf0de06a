/*
 * Runs the linking game over a lesson that is dealt in several boards. loadLesson fills two runs
 * from the same lesson: m_run is used up as boards are dealt, while m_sounds stays whole for
 * looking up recordings. Clicks go through m_board, and a completed board leads either to the next
 * deal or, when m_run is empty, to the win message. The timers put the pauses between these steps,
 * and every change to the board is followed by boardChanged() on the view.
 */
#include "games/GameFrame2.h"

#include <QCheckBox>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Services.h"
#include "core/Settings.h"
#include "games/GameArtImages.h"
#include "games/MatchView.h"
#include "games/logic/GameCountdown.h"
#include "games/logic/GameKeys.h"
#include "lesson/LessonRun.h"
#include "store/Database.h"

using namespace games;

namespace {
constexpr int kPromptSlot = 1;
// A second slot lets the fanfare of a finished board start right after the prompt for the last
// link without taking over that prompt's slot.
constexpr int kFanfareSlot = 2;
} // namespace

TGameFrame2::TGameFrame2(const ModuleDescriptor& module, AppContext& c, ModuleHost& h, QWidget* parent)
    : GameFrameBase(module, c, h, parent, key::MatchingSection) {
    Database& memory = services().databases().memory();
    m_run = std::make_unique<WordRun>(memory, WorkTableKind::WordTemp);
    m_sounds = std::make_unique<WordRun>(memory, WorkTableKind::SoundTemp);
    QWidget* play = buildPanels();
    auto* l = new QVBoxLayout(play);
    l->setContentsMargins(0, 0, 0, 0);
    m_view = new MatchView(m_board, play);
    l->addWidget(m_view);
    connect(m_view, &MatchView::cellClicked, this, &TGameFrame2::onCellClicked);
    m_dealTimer = makeTimer("Timer2", 1);
    connect(m_dealTimer, &QTimer::timeout, this, &TGameFrame2::dealBoard);
    m_nextTimer = makeTimer("Timer3", 1500);
    // The 1.5 second pause leaves the finished board in sight, then hands over to the deal timer.
    connect(m_nextTimer, &QTimer::timeout, this, [this] {
        m_nextTimer->stop();
        restart(m_dealTimer);
    });
    m_winTimer = makeTimer("Timer5", 1500);
    connect(m_winTimer, &QTimer::timeout, this, &TGameFrame2::announceWin);
}

TGameFrame2::~TGameFrame2() = default;

void TGameFrame2::initialiseGame() {
    // Read only when the module starts; reloading a lesson keeps the order chosen here.
    m_randomOrder = services().settings().ReadBool(key::MatchingSection, key::RandomOrder, true);
    m_view->setIcons(LoadIcons(services().databases().get(DbName::ResourceData), MatchBoard::Icons));
    m_view->setIconsShown(m_iconBox->isChecked());
    m_board.clear();
    m_view->boardChanged();
}

void TGameFrame2::loadLesson() {
    for (QCheckBox* b : {m_promptBox, m_iconBox, m_unlimitedBox})
        b->setEnabled(true);
    resetGauge();
    // A pause left over from the previous lesson would otherwise deal another board or announce a
    // win in the new one.
    m_nextTimer->stop();
    m_winTimer->stop();
    if (bookReady()) {
        m_lessonSize = fillRun(*m_run, m_randomOrder);
        // Stored order is enough here, since this run is only searched by word.
        fillRun(*m_sounds, false);
    } else { // said when the book was picked: an empty board
        m_lessonSize = 0;
        m_run->clear();
        m_sounds->clear();
    }
    // Also reached without a book: both runs are then empty, and the deal shows an empty board
    // instead of refusing the load.
    restart(m_dealTimer);
}

void TGameFrame2::dealBoard() {
    m_dealTimer->stop();
    // Each board gets the full game time, not what the previous one left over.
    m_countdown->reset(readGameTime());
    resetGauge();
    m_board.deal(TakePairs(*m_run, MatchBoard::MaxPairs), m_rng);
    m_view->boardChanged();
    emit boardDealt();
}

void TGameFrame2::speakWord(const QString& word) {
    // speak() checks the box too; testing it here saves the search through the lesson.
    if (word.isEmpty() || !m_speakBox->isChecked())
        return;
    for (int r = 1; r <= m_sounds->left(); ++r) {
        const WordRow row = m_sounds->at(r);
        if (row.danCi == word) {
            speak(word, row.soundVk);
            return;
        }
    }
    // Without a matching record the word is still passed on, with empty sound data.
    speak(word, {});
}

void TGameFrame2::onCellClicked(int n) {
    const LinkResult r = m_board.click(n);
    if (r.outcome == LinkOutcome::Ignored)
        return;
    m_countdown->boardClicked();
    m_view->boardChanged();
    switch (r.outcome) {
    case LinkOutcome::Selected:
        speakWord(r.speak);
        break;
    case LinkOutcome::Linked:
        speakWord(r.speak);
        playPrompt(prompt::Right, kPromptSlot, true);
        if (r.complete) {
            // the time of a finished board no longer runs out during the pause
            m_countdown->stop();
            // Checked only once the board is complete: the run is already empty while the last
            // board is being played.
            if (m_run->isEmpty()) {
                restart(m_winTimer);
            } else {
                playPrompt(prompt::Pass, kFanfareSlot, false);
                restart(m_nextTimer);
            }
        }
        break;
    default: // the selected cell again, or a wrong one: the try starts over
        playPrompt(prompt::Wrong, kPromptSlot, true);
        break;
    }
}

void TGameFrame2::announceWin() {
    m_winTimer->stop();
    // The finished board is taken away before the message appears.
    m_board.clear();
    m_view->boardChanged();
    m_countdown->stop();
    resetGauge();
    playPrompt(prompt::Win, kFanfareSlot, false);
    tell(QMessageBox::Information, text::Won, text::Title);
}

void TGameFrame2::timeUp() {
    playPrompt(prompt::TimeUp, kPromptSlot, false);
    tell(QMessageBox::Warning, text::TimeUp, text::Title);
    resetGauge();
    // Time up costs the whole lesson, not just this board: loadLesson refills m_run from the
    // start, in a new draw when the order is random.
    restart(m_loadTimer);
}

void TGameFrame2::iconsToggled(bool shown) {
    m_view->setIconsShown(shown);
}
