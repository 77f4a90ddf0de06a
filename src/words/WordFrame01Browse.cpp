// First memorisation: the browse page, automatic reading and the full-screen view.
#include "words/WordFrame01.h"

#include "lesson/LessonText.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "core/Settings.h"
#include "lesson/LessonAutoPlay.h"
#include "store/WorkTable.h"
#include "lesson/ui/BrowsePage.h"
#include "words/WordGridModel.h"
#include "lesson/ui/WordWidgets.h"
#include "words/logic/WordText.h"

using namespace words;

// Unpacks the shared browse controls into members, lays them out beside the record grid and
// connects them. The font calls here set the sizes applyFonts later keeps.
QWidget* TWordFrame01::buildBrowsePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("BrowsePage"));
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(0, 0, 0, 0);

    const lesson::BrowseControls c = lesson::MakeBrowseControls(page);
    // The callbacks look up the caption and the run at each call, so the full-screen view follows
    // a change of lesson without being told.
    m_screen = std::make_unique<lesson::BrowseScreenSource>(lesson::BrowseScreenSource::Page{
        c, [this] { return m_lessonLabel->text(); }, [this]() -> LessonRun& { return *m_run; },
        [this] { speak(0); }, [this] { browseDisplay(); }});
    QFrame* left = c.panel;
    // Catches double-clicks on the bare panel. The two labels report theirs through their own
    // signal below.
    left->installEventFilter(this);
    m_browseWord = c.text;
    m_browseWord->setFont(lesson::GermanFont(40, true));
    m_browseMeaning = c.translation;
    m_browseMeaning->setFont(lesson::ChineseFont(26));
    for (lesson::ClickLabel* l : {m_browseWord, m_browseMeaning}) {
        l->setMinimumHeight(60);
        connect(l, &lesson::ClickLabel::doubleClicked, this, &TWordFrame01::openFullScreen);
    }
    m_browsePosition = c.position;
    m_playButton = c.play;
    // Created hidden, so it gets no cell in the button layout.
    m_pauseButton = c.pause;
    m_stopButton = c.stop;
    m_priorButton = c.prior;
    m_nextWordButton = c.next;
    m_fullScreenButton = c.fullScreen;
    m_saveWordButton = lesson::BrowseButton(left, "sBitBtn6", QStringLiteral("存到用户词库"));
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_playButton, 0, 0);
    buttons->addWidget(m_stopButton, 0, 1);
    buttons->addWidget(m_priorButton, 0, 2);
    buttons->addWidget(m_nextWordButton, 0, 3);
    buttons->addWidget(m_fullScreenButton, 1, 0);
    buttons->addWidget(m_saveWordButton, 1, 1, 1, 3);
    c.panelLayout->addLayout(buttons);
    h->addWidget(left, 11);

    m_grid = new QTableView(page);
    m_gridModel = new WordGridModel(this);
    // Must come before the selectionModel() connection below, because setModel gives the view a
    // new selection model and a connection to the earlier one would be lost.
    m_grid->setModel(m_gridModel);
    lesson::SetUpRecordGrid(m_grid);
    h->addWidget(m_grid, 10);

    connect(m_grid, &QTableView::clicked, this, &TWordFrame01::onGridClicked);
    // Moves the run when the current row changes by mouse or keyboard. Rows count from 0 and
    // records from 1, so row 4 means record 5. If the run is already there, the change came from
    // selectGridRow and is ignored.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (m_loading || !cur.isValid() || m_run->recNo() == cur.row() + 1)
                    return;
                m_run->moveTo(cur.row() + 1);
                browseDisplay();
                if (ctx().autoPlayRunning())
                    m_autoPlay->start(); // automatic reading goes on from the row the learner chose
            });
    // A model reset drops the selection, so the current record has to be selected again.
    connect(m_gridModel, &QAbstractItemModel::modelReset, this, [this] {
        layoutGrid();
        selectGridRow();
    });
    connect(m_playButton, &QPushButton::clicked, this, &TWordFrame01::onPlay);
    connect(m_stopButton, &QPushButton::clicked, this, &TWordFrame01::onStop);
    connect(m_priorButton, &QPushButton::clicked, this, &TWordFrame01::onPrior);
    connect(m_nextWordButton, &QPushButton::clicked, this, &TWordFrame01::onNext);
    connect(m_fullScreenButton, &QToolButton::clicked, this, &TWordFrame01::openFullScreen);
    connect(m_saveWordButton, &QPushButton::clicked, this, &TWordFrame01::popSaveMenu);
    return page;
}

// The shares add up to 1, so the three columns fill the space between them. The test allows a call
// before the grid exists.
void TWordFrame01::layoutGrid() {
    if (m_grid)
        lesson::SpreadRecordColumns(m_grid, {0.35, 0.15, 0.50});
}

void TWordFrame01::selectGridRow() {
    if (!m_grid)
        return;
    // The earlier value is put back because this can run in the middle of a build, when m_loading
    // is already set and must stay so.
    const bool was = m_loading;
    m_loading = true; // a programmatic selection is not a learner's move
    lesson::SelectRecord(m_grid, m_run->recNo());
    m_loading = was;
}

// Returning true ends the handling of the double-click; everything else goes to the base class.
bool TWordFrame01::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        watched->objectName() == QLatin1String("LL_DisplayPanel")) {
        openFullScreen();
        return true;
    }
    return ModuleFrame::eventFilter(watched, event);
}

// Shows the current record on the page, in the full-screen view, in the grid and on the step
// buttons, then arms its voicing. Called during loading it just blanks the labels.
void TWordFrame01::browseDisplay() {
    m_browseWord->clear();
    m_browseMeaning->clear();
    m_browsePosition->clear();
    if (m_loading)
        return;
    if (!m_run->isEmpty()) {
        const WordRow w = m_run->current();
        m_browseWord->setText(w.danCi);
        m_browseMeaning->setText(w.meaningText());
        m_browsePosition->setText(lesson::PositionText(m_run->recNo(), m_run->left()));
    }
    mirror();
    selectGridRow();
    setStepButtons();
    // Automatic reading does its own voicing. Otherwise the word waits 500 ms, and each step arms
    // the timer anew, so quick stepping voices the word the learner stops at.
    if (!ctx().autoPlayRunning() && !m_run->isEmpty()) {
        restart(m_speakTimer, 500);
    }
}

void TWordFrame01::setStepButtons() {
    // Depends on autoPlayRunning(), so call it after reading has started or stopped, not before.
    const lesson::StepButtons b = lesson::StepButtonsAt(m_run->recNo(), m_run->left(), ctx().autoPlayRunning());
    m_priorButton->setEnabled(b.prior);
    m_nextWordButton->setEnabled(b.next);
}

void TWordFrame01::focusBrowse() {
    if (host().fullScreen().isShowing())
        return; // the full-screen window keeps its focus
    m_grid->setFocus();
}

void TWordFrame01::onPrior() {
    browseStep(false);
}

void TWordFrame01::onNext() {
    browseStep(true);
}

// Shared by the prior and next buttons. The run moves first, since browseDisplay shows whatever
// record is current.
void TWordFrame01::browseStep(bool forward) {
    if (m_run->isEmpty())
        return;
    if (forward)
        m_run->next();
    else
        m_run->prior();
    browseDisplay();
    focusBrowse();
}

// A first click on a row just remembers it, as the selection change has already moved the run.
// Clicking row index 3 stores 4; clicking it again finds 4 and voices the word at once.
void TWordFrame01::onGridClicked(const QModelIndex& index) {
    if (!index.isValid() || ctx().autoPlayRunning())
        return;
    const int row = index.row() + 1;
    if (row == m_lastClickedRow) {
        // Cancels the delayed voicing, which would otherwise repeat the word.
        m_speakTimer->stop();
        speak(0);
    } else {
        m_lastClickedRow = row;
    }
}

void TWordFrame01::onPlay() {
    if (m_run->isEmpty())
        return;
    // A word still waiting from browseDisplay would sound over the first one of the automatic
    // reading.
    m_speakTimer->stop();
    // Until onStop, stopping is the one button action left of the four, and the settings stay
    // fixed while they are being played.
    m_playButton->setEnabled(false);
    m_stopButton->setEnabled(true);
    m_priorButton->setEnabled(false);
    m_nextWordButton->setEnabled(false);
    m_settingsBar->setEnabled(false);
    host().fullScreen().autoPlayChanged(true);
    focusBrowse();
    m_autoPlay->start();
    // The hint belongs to this window, so it is left out while the full-screen view covers it.
    if (!host().fullScreen().isShowing())
        m_mutedHint.showIfMuted(host(), m_muteBox);
}

// "停 止", and the end of the lesson's automatic reading.
void TWordFrame01::onStop() {
    m_playButton->setText(QStringLiteral("播放"));
    m_playButton->setEnabled(true);
    m_stopButton->setEnabled(false);
    // Has to precede setStepButtons, which asks whether reading is running and would otherwise
    // judge by the old state.
    m_autoPlay->stop();
    setStepButtons();
    m_settingsBar->setEnabled(true);
    host().fullScreen().autoPlayChanged(false);
    focusBrowse();
}

void TWordFrame01::openFullScreen() {
    if (currentPage() != BrowsePage)
        return;
    host().fullScreen().showFor(*this);
}

// Passes the page's present state to the full-screen view, so call it after the labels are set.
void TWordFrame01::mirror() {
    m_screen->mirrorTo(host().fullScreen());
}

void TWordFrame01::popSaveMenu() {
    // The menu opens at the button's lower left corner, converted to screen coordinates.
    host().popupSaveWordMenu(m_saveWordButton->mapToGlobal(QPoint(0, m_saveWordButton->height())));
}

// ---------------------------------------------------------------- FullScreenSource

FullScreenSource* TWordFrame01::fullScreenSource() {
    return m_screen.get();
}
