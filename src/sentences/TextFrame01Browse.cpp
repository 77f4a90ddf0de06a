// Sentence reading: the browse page, automatic reading and the full-screen view.
#include "sentences/TextFrame01.h"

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
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "lesson/LessonAutoPlay.h"
#include "lesson/LessonRun.h"
#include "lesson/ui/BrowsePage.h"
#include "lesson/ui/WordWidgets.h"
#include "sentences/SentenceGridModel.h"
#include "sentences/logic/PracticeDisplay.h"

using namespace sentences;
using lesson::BrowseControls;
using lesson::BrowseScreenSource;
using lesson::ClickLabel;
using lesson::MakeBrowseControls;
using lesson::SelectRecord;
using lesson::SetUpRecordGrid;
using lesson::SpreadRecordColumns;

QWidget* TTextFrame01::buildBrowsePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("BrowsePage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    // the sentence and its translation, large, above the buttons
    const lesson::BrowseControls c = lesson::MakeBrowseControls(page);
    m_screen = std::make_unique<lesson::BrowseScreenSource>(lesson::BrowseScreenSource::Page{
        c, [this] { return m_lessonLabel->text(); }, [this]() -> LessonRun& { return *m_run; },
        [this] { speak(0); }, [this] { browseDisplay(); }});
    QFrame* display = c.panel;
    display->installEventFilter(this);
    m_browseSentence = c.text;
    m_browseMeaning = c.translation;
    for (lesson::ClickLabel* l : {m_browseSentence, m_browseMeaning}) {
        // a long sentence wraps inside the panel instead of widening the frame
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setMinimumHeight(50);
        connect(l, &lesson::ClickLabel::doubleClicked, this, &TTextFrame01::openFullScreen);
    }
    m_browsePosition = c.position;
    m_playButton = c.play;
    m_pauseButton = c.pause;
    m_stopButton = c.stop;
    m_priorButton = c.prior;
    m_nextButton = c.next;
    m_fullScreenButton = c.fullScreen;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QWidget* b : {static_cast<QWidget*>(m_playButton), static_cast<QWidget*>(m_pauseButton),
                       static_cast<QWidget*>(m_stopButton), static_cast<QWidget*>(m_priorButton),
                       static_cast<QWidget*>(m_nextButton), static_cast<QWidget*>(m_fullScreenButton)})
        buttons->addWidget(b);
    buttons->addStretch(1);
    c.panelLayout->addLayout(buttons);
    v->addWidget(display, 3);

    m_grid = new QTableView(page);
    m_gridModel = new SentenceGridModel(this);
    m_grid->setModel(m_gridModel);
    lesson::SetUpRecordGrid(m_grid);
    v->addWidget(m_grid, 2);

    connect(m_grid, &QTableView::clicked, this, &TTextFrame01::onGridClicked);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (cur.isValid())
                    onGridRowChanged(cur.row() + 1);
            });
    connect(m_gridModel, &QAbstractItemModel::modelReset, this, [this] {
        layoutGrid();
        selectGridRow();
    });
    connect(m_playButton, &QPushButton::clicked, this, &TTextFrame01::onPlay);
    connect(m_stopButton, &QPushButton::clicked, this, &TTextFrame01::onStop);
    connect(m_priorButton, &QPushButton::clicked, this, [this] { browseStep(false); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { browseStep(true); });
    connect(m_fullScreenButton, &QToolButton::clicked, this, &TTextFrame01::openFullScreen);
    return page;
}

void TTextFrame01::layoutGrid() {
    lesson::SpreadRecordColumns(m_grid, {0.5, 0.5});
}

void TTextFrame01::selectGridRow() {
    const bool was = m_loading;
    m_loading = true; // a programmatic selection is not a learner's move
    lesson::SelectRecord(m_grid, m_run->recNo());
    m_loading = was;
}

bool TTextFrame01::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        watched->objectName() == QLatin1String("LL_DisplayPanel")) {
        openFullScreen();
        return true;
    }
    return ModuleFrame::eventFilter(watched, event);
}

// The current sentence, its translation and position (nothing for an empty run).
void TTextFrame01::showSentence() {
    m_browseSentence->clear();
    m_browseMeaning->clear();
    m_browsePosition->clear();
    if (m_run->isEmpty())
        return;
    const SentenceRow s = m_run->current();
    m_browseSentence->setText(s.juZi);
    m_browseMeaning->setText(s.juYi);
    m_browsePosition->setText(QString::number(m_run->recNo()) + QLatin1Char('/') +
                              QString::number(m_run->left()));
}

// Every move of the current row while browsing.
void TTextFrame01::browseDisplay() {
    if (m_loading) {
        m_browseSentence->clear();
        m_browseMeaning->clear();
        m_browsePosition->clear();
        return;
    }
    showSentence();
    mirror();
    selectGridRow();
    setStepButtons();
    if (!ctx().autoPlayRunning() && !m_run->isEmpty())
        restart(m_speakTimer, 500);
}

void TTextFrame01::setStepButtons() {
    const lesson::StepButtons b =
        lesson::StepButtonsAt(m_run->recNo(), m_run->exists() ? m_run->left() : 0, ctx().autoPlayRunning());
    m_priorButton->setEnabled(b.prior);
    m_nextButton->setEnabled(b.next);
}

void TTextFrame01::focusBrowse() {
    if (fullScreenShowing())
        return; // the full-screen window keeps its focus
    m_grid->setFocus();
}

void TTextFrame01::browseStep(bool forward) {
    if (m_run->isEmpty())
        return;
    if (forward)
        m_run->next();
    else
        m_run->prior();
    browseDisplay();
    focusBrowse();
}

// The learner moved in the grid (click or keys). During auto-play the reading
// goes on from the row chosen.
void TTextFrame01::onGridRowChanged(int row) {
    if (m_loading || row == m_run->recNo() || !m_run->moveTo(row))
        return;
    browseDisplay();
    if (ctx().autoPlayRunning())
        m_autoPlay->start();
}

// A second click on the row clicked before voices it at once; a click on
// another row only remembers it (the move voices it after 500 ms).
void TTextFrame01::onGridClicked(const QModelIndex& index) {
    if (!index.isValid() || ctx().autoPlayRunning())
        return;
    const int row = index.row() + 1;
    if (row == m_lastClickedRow) {
        m_speakTimer->stop();
        speak(0);
    } else {
        m_lastClickedRow = row;
    }
}

void TTextFrame01::onPlay() {
    if (m_run->isEmpty())
        return;
    m_speakTimer->stop();
    m_playButton->setEnabled(false);
    m_stopButton->setEnabled(true);
    m_priorButton->setEnabled(false);
    m_nextButton->setEnabled(false);
    m_settingsBar->setEnabled(false);
    m_speedBox->setEnabled(false);
    host().fullScreen().autoPlayChanged(true);
    focusBrowse();
    // a sentence still sounding is stopped, and its end is not counted as a step
    m_autoPlay->start();
    if (!fullScreenShowing())
        m_mutedHint.showIfMuted(host(), m_muteBox);
}

// "停 止", and the end of the lesson's automatic reading.
void TTextFrame01::onStop() {
    m_playButton->setText(QStringLiteral("播放"));
    m_playButton->setEnabled(true);
    m_stopButton->setEnabled(false);
    m_autoPlay->stop();
    setStepButtons();
    m_settingsBar->setEnabled(true);
    m_speedBox->setEnabled(true);
    host().fullScreen().autoPlayChanged(false);
    focusBrowse();
}

void TTextFrame01::openFullScreen() {
    if (currentPage() != BrowsePage)
        return;
    host().fullScreen().showFor(*this);
}

void TTextFrame01::mirror() {
    if (fullScreenShowing())
        m_screen->mirrorTo(host().fullScreen());
}

// ---------------------------------------------------------------- FullScreenSource

FullScreenSource* TTextFrame01::fullScreenSource() {
    return m_screen.get();
}
