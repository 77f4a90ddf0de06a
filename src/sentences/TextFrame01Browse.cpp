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
        c, [this] { return SelLessonLabel->text(); }, [this]() -> LessonRun& { return *m_run; },
        [this] { speak(0); }, [this] { browseDisplay(); }});
    QFrame* display = c.panel;
    display->installEventFilter(this);
    LL_DispLabel = c.text;
    LL_ChineseLabel = c.translation;
    for (lesson::ClickLabel* l : {LL_DispLabel, LL_ChineseLabel}) {
        // a long sentence wraps inside the panel instead of widening the frame
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setMinimumHeight(50);
        connect(l, &lesson::ClickLabel::doubleClicked, this, &TTextFrame01::openFullScreen);
    }
    LL_JSPanel = c.position;
    sBitBtn1 = c.play;
    sBitBtn2 = c.pause;
    sBitBtn3 = c.stop;
    sBitBtn4 = c.prior;
    sBitBtn5 = c.next;
    sSpeedButton5 = c.fullScreen;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QWidget* b : {static_cast<QWidget*>(sBitBtn1), static_cast<QWidget*>(sBitBtn2),
                       static_cast<QWidget*>(sBitBtn3), static_cast<QWidget*>(sBitBtn4),
                       static_cast<QWidget*>(sBitBtn5), static_cast<QWidget*>(sSpeedButton5)})
        buttons->addWidget(b);
    buttons->addStretch(1);
    c.panelLayout->addLayout(buttons);
    v->addWidget(display, 3);

    DBGridEh1 = new QTableView(page);
    m_gridModel = new SentenceGridModel(this);
    DBGridEh1->setModel(m_gridModel);
    lesson::SetUpRecordGrid(DBGridEh1);
    v->addWidget(DBGridEh1, 2);

    connect(DBGridEh1, &QTableView::clicked, this, &TTextFrame01::onGridClicked);
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (cur.isValid())
                    onGridRowChanged(cur.row() + 1);
            });
    connect(m_gridModel, &QAbstractItemModel::modelReset, this, [this] {
        layoutGrid();
        selectGridRow();
    });
    connect(sBitBtn1, &QPushButton::clicked, this, &TTextFrame01::onPlay);
    connect(sBitBtn3, &QPushButton::clicked, this, &TTextFrame01::onStop);
    connect(sBitBtn4, &QPushButton::clicked, this, [this] { browseStep(false); });
    connect(sBitBtn5, &QPushButton::clicked, this, [this] { browseStep(true); });
    connect(sSpeedButton5, &QToolButton::clicked, this, &TTextFrame01::openFullScreen);
    return page;
}

void TTextFrame01::layoutGrid() {
    lesson::SpreadRecordColumns(DBGridEh1, {0.5, 0.5});
}

void TTextFrame01::selectGridRow() {
    const bool was = m_loading;
    m_loading = true; // a programmatic selection is not a learner's move
    lesson::SelectRecord(DBGridEh1, m_run->recNo());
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
    LL_DispLabel->clear();
    LL_ChineseLabel->clear();
    LL_JSPanel->clear();
    if (m_run->isEmpty())
        return;
    const SentenceRow s = m_run->current();
    LL_DispLabel->setText(s.juZi);
    LL_ChineseLabel->setText(s.juYi);
    LL_JSPanel->setText(QString::number(m_run->recNo()) + QLatin1Char('/') + QString::number(m_run->left()));
}

// Every move of the current row while browsing.
void TTextFrame01::browseDisplay() {
    if (m_loading) {
        LL_DispLabel->clear();
        LL_ChineseLabel->clear();
        LL_JSPanel->clear();
        return;
    }
    showSentence();
    mirror();
    selectGridRow();
    setStepButtons();
    if (!ctx().autoPlayRunning() && !m_run->isEmpty())
        restart(Speak_Timer, 500);
}

void TTextFrame01::setStepButtons() {
    const lesson::StepButtons b =
        lesson::StepButtonsAt(m_run->recNo(), m_run->exists() ? m_run->left() : 0, ctx().autoPlayRunning());
    sBitBtn4->setEnabled(b.prior);
    sBitBtn5->setEnabled(b.next);
}

void TTextFrame01::focusBrowse() {
    if (fullScreenShowing())
        return; // the full-screen window keeps its focus
    DBGridEh1->setFocus();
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
        Speak_Timer->stop();
        speak(0);
    } else {
        m_lastClickedRow = row;
    }
}

void TTextFrame01::onPlay() {
    if (m_run->isEmpty())
        return;
    Speak_Timer->stop();
    sBitBtn1->setEnabled(false);
    sBitBtn3->setEnabled(true);
    sBitBtn4->setEnabled(false);
    sBitBtn5->setEnabled(false);
    m_settingsBar->setEnabled(false);
    m_speedBox->setEnabled(false);
    host().fullScreen().autoPlayChanged(true);
    focusBrowse();
    // a sentence still sounding is stopped, and its end is not counted as a step
    m_autoPlay->start();
    if (!fullScreenShowing())
        m_mutedHint.showIfMuted(host(), sCheckBox3);
}

// "停 止", and the end of the lesson's automatic reading.
void TTextFrame01::onStop() {
    sBitBtn1->setText(QStringLiteral("播放"));
    sBitBtn1->setEnabled(true);
    sBitBtn3->setEnabled(false);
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
