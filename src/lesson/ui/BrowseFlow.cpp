/*
 * Drives a built browse page by tying the grid, the buttons and the display panel to one
 * LessonRun. The run holds the position: a step, a grid move or automatic reading changes the run
 * first, and showCurrent then brings the labels, the full-screen view, the grid selection and the
 * buttons in line with it. Whether reading runs is not kept here but asked of the AppContext,
 * which the hooks given to LessonAutoPlay set. Until makeAutoPlay has been called, play does
 * nothing.
 */
#include "lesson/ui/BrowseFlow.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "app/AppContext.h"
#include "app/ModuleFrame.h"
#include "app/ModuleHost.h"
#include "lesson/LessonAutoPlay.h"
#include "lesson/LessonRun.h"
#include "lesson/LessonText.h"
#include "lesson/ui/WordWidgets.h"

namespace lesson {

BrowseFlow::BrowseFlow(AppContext& ctx, ModuleHost& host, ModuleFrame& frame, Page page)
    : QObject(&frame), m_ctx(ctx), m_host(host), m_frame(frame), m_page(std::move(page)) {
    const BrowseControls& c = m_page.controls;
    // The callbacks capture this and look the run up at each call, so the source must not outlive
    // this object, which owns it.
    m_screen = std::make_unique<BrowseScreenSource>(
        BrowseScreenSource::Page{c, m_page.lesson, [this]() -> LessonRun& { return *m_page.run; },
                                 [this] { m_page.speak(0); }, [this] { showCurrent(); }});
    // The two labels report double-clicks by a signal of their own; those on the bare panel are
    // caught in eventFilter.
    c.panel->installEventFilter(this);
    for (ClickLabel* l : {c.text, c.translation})
        connect(l, &ClickLabel::doubleClicked, this, &BrowseFlow::openFullScreen);

    QTableView* grid = m_page.grid;
    connect(grid, &QTableView::clicked, this, &BrowseFlow::onClicked);
    // A view gets a new selection model with each setModel, so the grid must have its model before
    // this connection is made. Index rows count from 0 and records from 1: row 4 is record 5.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (cur.isValid())
                    onRowChanged(cur.row() + 1);
            });
    // A reset drops the view's current index, so the run's row has to be selected again.
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] {
        layoutGrid();
        selectCurrentRow();
    });
    connect(c.play, &QPushButton::clicked, this, &BrowseFlow::play);
    connect(c.stop, &QPushButton::clicked, this, &BrowseFlow::stop);
    connect(c.prior, &QPushButton::clicked, this, [this] { step(false); });
    connect(c.next, &QPushButton::clicked, this, [this] { step(true); });
    connect(c.fullScreen, &QToolButton::clicked, this, &BrowseFlow::openFullScreen);
}

BrowseFlow::~BrowseFlow() = default;

LessonAutoPlay* BrowseFlow::makeAutoPlay(Settings& settings, SoundPlay& player, const QString& section,
                                         std::function<bool()> isCurrent) {
    LessonAutoPlay::Hooks hooks;
    hooks.speak = m_page.speak;
    hooks.isActive = m_page.active;
    hooks.isCurrent = std::move(isCurrent);
    hooks.isRunning = [this] { return playing(); };
    // playing() reads this same state, so the buttons and the chain agree on whether reading runs.
    hooks.setRunning = [this](bool on) { m_ctx.setAutoPlayRunning(on); };
    hooks.moved = [this] { showCurrent(); };
    m_autoPlay = new LessonAutoPlay(settings, player, *m_page.run, section, hooks, &m_frame);
    connect(m_autoPlay, &LessonAutoPlay::finished, this, &BrowseFlow::stop);
    return m_autoPlay;
}

FullScreenSource* BrowseFlow::fullScreenSource() {
    return m_screen.get();
}

bool BrowseFlow::playing() const {
    return m_ctx.autoPlayRunning();
}

bool BrowseFlow::fullScreenShowing() const {
    return m_host.fullScreen().isShowing();
}

void BrowseFlow::showTexts() {
    const BrowseControls& c = m_page.controls;
    c.text->clear();
    c.translation->clear();
    c.position->clear();
    const LessonRun& run = *m_page.run;
    if (run.isEmpty())
        return;
    const auto [text, translation] = m_page.current();
    c.text->setText(text);
    c.translation->setText(translation);
    c.position->setText(PositionText(run.recNo(), run.left()));
}

void BrowseFlow::showCurrent() {
    // While a run is being built its rows are not read: the labels are blanked, and nothing is
    // mirrored, selected or voiced.
    if (m_page.loading()) {
        const BrowseControls& c = m_page.controls;
        c.text->clear();
        c.translation->clear();
        c.position->clear();
        return;
    }
    showTexts();
    m_screen->mirrorTo(m_host.fullScreen());
    selectCurrentRow();
    setStepButtons();
    // During automatic reading the chain does the speaking, and a delayed voicing would come on
    // top of it.
    if (!playing() && !m_page.run->isEmpty())
        m_page.speakSoon();
}

void BrowseFlow::showBuilt(bool retakeFullScreen) {
    const BrowseControls& c = m_page.controls;
    const LessonRun& run = *m_page.run;
    c.play->setText(QStringLiteral("播 放"));
    c.play->setEnabled(true);
    c.play->show();
    c.pause->hide();
    c.stop->setEnabled(false);
    c.prior->setEnabled(false);
    c.next->setEnabled(run.left() > 1);
    selectCurrentRow();
    if (fullScreenShowing()) {
        m_screen->mirrorTo(m_host.fullScreen());
        if (retakeFullScreen)
            m_host.fullScreen().showFor(m_frame); // takes the focus back and the lesson label
    } else {
        m_page.grid->setFocus();
    }
    // The row shown counts as already clicked, so the first click on it voices it at once.
    m_lastClickedRow = run.recNo();
    // the first row is heard half a second after it is shown, like every move
    if (!run.isEmpty())
        m_page.speakSoon();
}

void BrowseFlow::setStepButtons() {
    const LessonRun& run = *m_page.run;
    // left() is asked only when the run exists; otherwise the count is taken as 0.
    const StepButtons b = StepButtonsAt(run.recNo(), run.exists() ? run.left() : 0, playing());
    m_page.controls.prior->setEnabled(b.prior);
    m_page.controls.next->setEnabled(b.next);
}

void BrowseFlow::selectCurrentRow() {
    // The flag makes onRowChanged ignore the signal that SelectRecord sets off. Its former value
    // is put back, not false, so a nested call cannot end the guard of an outer one.
    const bool was = m_selecting;
    m_selecting = true;
    SelectRecord(m_page.grid, m_page.run->recNo());
    m_selecting = was;
}

void BrowseFlow::layoutGrid() {
    SpreadRecordColumns(m_page.grid, m_page.columnShares);
}

void BrowseFlow::focusGrid() {
    if (fullScreenShowing())
        return; // the full-screen window keeps its focus
    m_page.grid->setFocus();
}

void BrowseFlow::step(bool forward) {
    LessonRun& run = *m_page.run;
    if (run.isEmpty())
        return;
    if (forward)
        run.next();
    else
        run.prior();
    showCurrent();
    focusGrid();
}

// The learner moved in the grid (click or keys). During automatic reading the
// reading goes on from the row chosen.
void BrowseFlow::onRowChanged(int row) {
    // moveTo comes last because it already moves the run; the tests before it must have passed by
    // then.
    if (m_page.loading() || m_selecting || row == m_page.run->recNo() || !m_page.run->moveTo(row))
        return;
    showCurrent();
    if (playing() && m_autoPlay)
        m_autoPlay->start();
}

// A second click on the row clicked before voices it at once; a click on another
// row only remembers it (the move voices it after the delay).
void BrowseFlow::onClicked(const QModelIndex& index) {
    if (!index.isValid() || playing())
        return;
    const int row = index.row() + 1;
    // If 3 was clicked last and 5 is clicked now, the row change has already moved the run and the
    // click just stores 5. Another click on 5 moves nothing, so it drops a waiting voicing and
    // speaks directly.
    if (row == m_lastClickedRow) {
        m_page.cancelSpeak();
        m_page.speak(0);
    } else {
        m_lastClickedRow = row;
    }
}

void BrowseFlow::play() {
    if (m_page.run->isEmpty() || !m_autoPlay)
        return;
    const BrowseControls& c = m_page.controls;
    // A voicing still waiting for its delay would otherwise sound in the middle of the reading.
    m_page.cancelSpeak();
    c.play->setEnabled(false);
    c.stop->setEnabled(true);
    c.prior->setEnabled(false);
    c.next->setEnabled(false);
    for (QWidget* w : m_page.offWhilePlaying)
        w->setEnabled(false);
    m_host.fullScreen().autoPlayChanged(true);
    focusGrid();
    // a row still sounding is stopped, and its end is not counted as a step
    m_autoPlay->start();
    if (!fullScreenShowing())
        m_mutedHint.showIfMuted(m_host, m_page.muteBox);
}

void BrowseFlow::stop() {
    const BrowseControls& c = m_page.controls;
    c.play->setText(QStringLiteral("播放"));
    c.play->setEnabled(true);
    c.stop->setEnabled(false);
    if (m_autoPlay)
        m_autoPlay->stop();
    // This asks playing(), so the chain has to be stopped first.
    setStepButtons();
    for (QWidget* w : m_page.offWhilePlaying)
        w->setEnabled(true);
    m_host.fullScreen().autoPlayChanged(false);
    focusGrid();
}

void BrowseFlow::halt() {
    // A voicing can be waiting although no reading runs, so it is dropped in either case.
    m_page.cancelSpeak();
    if (playing())
        stop();
}

void BrowseFlow::stopForLessonChange() {
    if (!playing())
        return;
    if (fullScreenShowing())
        m_host.fullScreen().stopPlayback();
    // Asked again because stopping through the full-screen view may already have ended the reading
    // by way of the stop button.
    if (playing())
        stop();
}

void BrowseFlow::openFullScreen() {
    if (!m_page.active())
        return;
    m_host.fullScreen().showFor(m_frame);
}

bool BrowseFlow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_page.controls.panel) {
        openFullScreen();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lesson
