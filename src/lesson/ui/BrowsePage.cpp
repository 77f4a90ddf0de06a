/*
 * Builds the widgets of a browse page and lets the full-screen view work through them. The factory
 * functions create and style the controls but connect nothing. BrowseScreenSource reads the texts
 * from the labels and the position from the run, and passes play, stop and step requests to the
 * page's own buttons, so both views take the same path. Going to the first record has no button,
 * so there the source moves the run itself and then has the page refreshed by showCurrent.
 */
#include "lesson/ui/BrowsePage.h"

#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "lesson/LessonRun.h"
#include "lesson/ui/WordWidgets.h"

namespace lesson {

BrowseControls MakeBrowseControls(QWidget* page) {
    BrowseControls c;
    const QString fullScreenHint = QStringLiteral("双击全屏模式");
    c.panel = new QFrame(page);
    c.panel->setObjectName(QStringLiteral("LL_DisplayPanel"));
    c.panel->setFrameShape(QFrame::StyledPanel);
    // The selector names this one object, so the white background rule is not applied to the
    // labels and buttons inside it.
    c.panel->setStyleSheet(QStringLiteral("#LL_DisplayPanel{background:white;}"));
    c.panel->setToolTip(fullScreenHint);
    c.panelLayout = new QVBoxLayout(c.panel);
    c.text = new ClickLabel(c.panel);
    c.text->setObjectName(QStringLiteral("LL_DispLabel"));
    c.translation = new ClickLabel(c.panel);
    c.translation->setObjectName(QStringLiteral("LL_ChineseLabel"));
    for (ClickLabel* l : {c.text, c.translation}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setToolTip(fullScreenHint);
    }
    // The stretches 1, 3, 2 and 1 divide what the position line leaves: of 350 pixels the text
    // gets about 150, the translation 100, and 50 stay empty above and below.
    c.panelLayout->addStretch(1);
    c.panelLayout->addWidget(c.text, 3);
    c.panelLayout->addWidget(c.translation, 2);
    c.panelLayout->addStretch(1);
    c.position = new QLabel(c.panel);
    c.position->setObjectName(QStringLiteral("LL_JSPanel"));
    c.position->setAlignment(Qt::AlignCenter);
    c.position->setFont(GermanFont(16, true));
    c.panelLayout->addWidget(c.position);

    c.play = BrowseButton(c.panel, "sBitBtn1", QStringLiteral("播 放"));
    c.pause = BrowseButton(c.panel, "sBitBtn2", QStringLiteral("暂 停"));
    c.pause->hide();
    c.stop = BrowseButton(c.panel, "sBitBtn3", QStringLiteral("停 止"));
    c.prior = BrowseButton(c.panel, "sBitBtn4", QStringLiteral("上一个"));
    c.next = BrowseButton(c.panel, "sBitBtn5", QStringLiteral("下一个"));
    for (QPushButton* b : {c.stop, c.prior, c.next})
        b->setEnabled(false);
    c.fullScreen = new QToolButton(c.panel);
    c.fullScreen->setObjectName(QStringLiteral("sSpeedButton5"));
    c.fullScreen->setText(QStringLiteral("全屏"));
    c.fullScreen->setFont(ChineseFont(14));
    c.fullScreen->setMinimumSize(64, 32);
    return c;
}

QPushButton* BrowseButton(QWidget* parent, const char* objectName, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setFont(ChineseFont(14));
    b->setMinimumHeight(32);
    return b;
}

QTableView* MakeRecordGrid(QWidget* page, QAbstractItemModel* model) {
    auto* grid = new QTableView(page);
    // This creates the grid's selection model, so a caller can connect to it as soon as the grid
    // is returned.
    grid->setModel(model);
    grid->setObjectName(QStringLiteral("DBGridEh1"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(true);
    grid->verticalHeader()->setDefaultSectionSize(26);
    // These 40 pixels are part of the 57 that SpreadRecordColumns subtracts; a change here has to
    // be made there too.
    grid->verticalHeader()->setFixedWidth(40);
    // A stretched last column would override the width its share gives it.
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->setWordWrap(false);
    return grid;
}

void SpreadRecordColumns(QTableView* grid, const std::vector<double>& shares) {
    // A grid 657 pixels wide leaves 600, so shares of 0.5, 0.3 and 0.2 give columns of 300, 180
    // and 120.
    const int w = grid->width() - 57;
    if (w <= 0)
        return;
    int column = 0;
    for (double share : shares)
        grid->setColumnWidth(column++, qRound(w * share));
}

void SelectRecord(QTableView* grid, int recNo) {
    const QAbstractItemModel* model = grid->model();
    // Record 1 is row 0; a record number of 0 becomes -1 and is turned away below.
    const int r = recNo - 1;
    if (!model || r < 0 || r >= model->rowCount())
        return;
    const QModelIndex idx = model->index(r, 0);
    // This emits currentRowChanged when the row differs, so a caller that does not want it taken
    // for a learner's move has to guard the call.
    grid->selectionModel()->setCurrentIndex(idx,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(idx);
}

namespace {
void clickIfEnabled(QAbstractButton* b) {
    if (b->isEnabled())
        b->click();
}
} // namespace

// The texts are taken from the labels, so the page must have set them before this is called.
void BrowseScreenSource::mirrorTo(FullScreenView& view) const {
    if (view.isShowing())
        view.mirror(m_page.controls.text->text(), m_page.controls.translation->text(), recNo(),
                    recordCount());
}

QString BrowseScreenSource::lessonText() const {
    return m_page.lesson().trimmed();
}

QString BrowseScreenSource::displayText() const {
    return m_page.controls.text->text().trimmed();
}

QString BrowseScreenSource::meaningText() const {
    return m_page.controls.translation->text().trimmed();
}

// Before the run has a table, position and count are both reported as 0.
int BrowseScreenSource::recNo() const {
    const LessonRun& run = m_page.run();
    return run.exists() ? run.recNo() : 0;
}

int BrowseScreenSource::recordCount() const {
    const LessonRun& run = m_page.run();
    return run.exists() ? run.left() : 0;
}

void BrowseScreenSource::clickPlay() {
    clickIfEnabled(m_page.controls.play);
}

void BrowseScreenSource::clickStop() {
    clickIfEnabled(m_page.controls.stop);
}

void BrowseScreenSource::clickPrior() {
    clickIfEnabled(m_page.controls.prior);
}

void BrowseScreenSource::clickNext() {
    clickIfEnabled(m_page.controls.next);
}

// No button's enabled state is asked here; only an empty run stops the move.
void BrowseScreenSource::goFirst() {
    LessonRun& run = m_page.run();
    if (run.isEmpty())
        return;
    run.first();
    m_page.showCurrent();
}

} // namespace lesson
