// First memorisation: the browse page, automatic reading and the full-screen view.
#include "words/WordFrame01.h"

#include <QCheckBox>
#include <QEvent>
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
#include "core/Settings.h"
#include "lesson/LessonAutoPlay.h"
#include "audio/SoundPlay.h"
#include "store/WorkTable.h"
#include "words/WordGridModel.h"
#include "words/logic/WordText.h"

using namespace words;

QWidget* TWordFrame01::buildBrowsePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("BrowsePage"));
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(0, 0, 0, 0);

    auto* left = new QFrame(page);
    left->setObjectName(QStringLiteral("LL_DisplayPanel"));
    left->setFrameShape(QFrame::StyledPanel);
    left->setStyleSheet(QStringLiteral("#LL_DisplayPanel{background:white;}"));
    left->setToolTip(QStringLiteral("双击全屏模式"));
    left->installEventFilter(this);
    auto* v = new QVBoxLayout(left);
    LL_DispLabel = new ClickLabel(left);
    LL_DispLabel->setObjectName(QStringLiteral("LL_DispLabel"));
    LL_DispLabel->setFont(GermanFont(40, true));
    LL_ChineseLabel = new ClickLabel(left);
    LL_ChineseLabel->setObjectName(QStringLiteral("LL_ChineseLabel"));
    LL_ChineseLabel->setFont(ChineseFont(26));
    for (ClickLabel* l : {LL_DispLabel, LL_ChineseLabel}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setToolTip(QStringLiteral("双击全屏模式"));
        l->setMinimumHeight(60);
        connect(l, &ClickLabel::doubleClicked, this, &TWordFrame01::openFullScreen);
    }
    v->addStretch(1);
    v->addWidget(LL_DispLabel, 3);
    v->addWidget(LL_ChineseLabel, 2);
    v->addStretch(1);
    LL_JSPanel = new QLabel(left);
    LL_JSPanel->setObjectName(QStringLiteral("LL_JSPanel"));
    LL_JSPanel->setAlignment(Qt::AlignCenter);
    LL_JSPanel->setFont(GermanFont(16, true));
    v->addWidget(LL_JSPanel);

    auto* buttons = new QGridLayout;
    auto mk = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, left);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(ChineseFont(14));
        b->setMinimumHeight(32);
        return b;
    };
    sBitBtn1 = mk("sBitBtn1", QStringLiteral("播 放"));
    sBitBtn2 = mk("sBitBtn2", QStringLiteral("暂 停"));
    sBitBtn2->hide();
    sBitBtn3 = mk("sBitBtn3", QStringLiteral("停 止"));
    sBitBtn4 = mk("sBitBtn4", QStringLiteral("上一个"));
    sBitBtn5 = mk("sBitBtn5", QStringLiteral("下一个"));
    sBitBtn6 = mk("sBitBtn6", QStringLiteral("存到用户词库"));
    sSpeedButton5 = new QToolButton(left);
    sSpeedButton5->setObjectName(QStringLiteral("sSpeedButton5"));
    sSpeedButton5->setText(QStringLiteral("全屏"));
    sSpeedButton5->setFont(ChineseFont(14));
    sSpeedButton5->setMinimumSize(64, 32);
    buttons->addWidget(sBitBtn1, 0, 0);
    buttons->addWidget(sBitBtn3, 0, 1);
    buttons->addWidget(sBitBtn4, 0, 2);
    buttons->addWidget(sBitBtn5, 0, 3);
    buttons->addWidget(sSpeedButton5, 1, 0);
    buttons->addWidget(sBitBtn6, 1, 1, 1, 3);
    v->addLayout(buttons);
    h->addWidget(left, 11);

    DBGridEh1 = new QTableView(page);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    m_gridModel = new WordGridModel(this);
    DBGridEh1->setModel(m_gridModel);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->verticalHeader()->setVisible(true); // record numbers
    DBGridEh1->verticalHeader()->setDefaultSectionSize(26);
    DBGridEh1->verticalHeader()->setFixedWidth(40);
    DBGridEh1->horizontalHeader()->setStretchLastSection(false);
    DBGridEh1->setWordWrap(false);
    h->addWidget(DBGridEh1, 10);

    connect(DBGridEh1, &QTableView::clicked, this, &TWordFrame01::onGridClicked);
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (m_loading || !cur.isValid() || m_run->recNo() == cur.row() + 1)
                    return;
                if (ctx().autoPlayRunning())
                    return selectGridRow(); // the chain walks the rows, not the learner
                m_run->moveTo(cur.row() + 1);
                browseDisplay();
            });
    connect(m_gridModel, &QAbstractItemModel::modelReset, this, [this] {
        layoutGrid();
        selectGridRow();
    });
    connect(sBitBtn1, &QPushButton::clicked, this, &TWordFrame01::onPlay);
    connect(sBitBtn3, &QPushButton::clicked, this, &TWordFrame01::onStop);
    connect(sBitBtn4, &QPushButton::clicked, this, &TWordFrame01::onPrior);
    connect(sBitBtn5, &QPushButton::clicked, this, &TWordFrame01::onNext);
    connect(sSpeedButton5, &QToolButton::clicked, this, &TWordFrame01::openFullScreen);
    connect(sBitBtn6, &QPushButton::clicked, this, &TWordFrame01::popSaveMenu);
    sBitBtn3->setEnabled(false);
    sBitBtn4->setEnabled(false);
    sBitBtn5->setEnabled(false);
    return page;
}

void TWordFrame01::layoutGrid()
{
    if (!DBGridEh1)
        return;
    const int w = DBGridEh1->width() - 57;
    if (w <= 0)
        return;
    DBGridEh1->setColumnWidth(0, qRound(w * 0.35));
    DBGridEh1->setColumnWidth(1, qRound(w * 0.15));
    DBGridEh1->setColumnWidth(2, qRound(w * 0.50));
}

void TWordFrame01::selectGridRow()
{
    if (!DBGridEh1 || m_gridModel->rowCount() == 0)
        return;
    const int r = m_run->recNo() - 1;
    if (r < 0 || r >= m_gridModel->rowCount())
        return;
    const bool was = m_loading;
    m_loading = true; // a programmatic selection is not a learner's move
    const QModelIndex idx = m_gridModel->index(r, 0);
    DBGridEh1->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    DBGridEh1->scrollTo(idx);
    m_loading = was;
}

bool TWordFrame01::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == QLatin1String("LL_DisplayPanel")) {
        openFullScreen();
        return true;
    }
    return ModuleFrame::eventFilter(watched, event);
}

void TWordFrame01::browseDisplay()
{
    LL_DispLabel->clear();
    LL_ChineseLabel->clear();
    LL_JSPanel->clear();
    if (m_loading)
        return;
    if (!m_run->isEmpty()) {
        const WordRow w = m_run->current();
        LL_DispLabel->setText(w.danCi);
        LL_ChineseLabel->setText(w.meaningText());
        LL_JSPanel->setText(PositionText(m_run->recNo(), m_run->left()));
    }
    mirror();
    selectGridRow();
    setStepButtons();
    if (!ctx().autoPlayRunning() && !m_run->isEmpty()) {
        restart(Speak_Timer, 500);
    }
}

void TWordFrame01::setStepButtons()
{
    if (ctx().autoPlayRunning() || m_run->left() <= 1) {
        sBitBtn4->setEnabled(false);
        sBitBtn5->setEnabled(false);
        return;
    }
    sBitBtn4->setEnabled(!m_run->isFirst());
    sBitBtn5->setEnabled(!m_run->isLast());
}

void TWordFrame01::focusBrowse()
{
    if (host().fullScreen().isShowing())
        return; // the full-screen window keeps its focus
    DBGridEh1->setFocus();
}

void TWordFrame01::onPrior()
{
    browseStep(false);
}

void TWordFrame01::onNext()
{
    browseStep(true);
}

void TWordFrame01::browseStep(bool forward)
{
    if (m_run->isEmpty())
        return;
    if (forward)
        m_run->next();
    else
        m_run->prior();
    browseDisplay();
    focusBrowse();
}

void TWordFrame01::onGridClicked(const QModelIndex& index)
{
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

void TWordFrame01::onPlay()
{
    if (m_run->isEmpty())
        return;
    Speak_Timer->stop();
    sBitBtn1->setEnabled(false);
    sBitBtn3->setEnabled(true);
    sBitBtn4->setEnabled(false);
    sBitBtn5->setEnabled(false);
    m_settingsBar->setEnabled(false);
    host().fullScreen().autoPlayChanged(true);
    focusBrowse();
    m_autoPlay->start();
}

// "停 止", and the end of the lesson's automatic reading.
void TWordFrame01::onStop()
{
    sBitBtn1->setText(QStringLiteral("播放"));
    sBitBtn1->setEnabled(true);
    sBitBtn3->setEnabled(false);
    m_autoPlay->stop();
    setStepButtons();
    m_settingsBar->setEnabled(true);
    host().fullScreen().autoPlayChanged(false);
    focusBrowse();
}

void TWordFrame01::openFullScreen()
{
    if (currentPage() != BrowsePage)
        return;
    host().fullScreen().showFor(*this);
}

void TWordFrame01::mirror()
{
    if (host().fullScreen().isShowing())
        host().fullScreen().mirror(LL_DispLabel->text(), LL_ChineseLabel->text(), m_run->recNo(), m_run->left());
}

void TWordFrame01::popSaveMenu()
{
    host().popupSaveWordMenu(sBitBtn6->mapToGlobal(QPoint(0, sBitBtn6->height())));
}

// ---------------------------------------------------------------- FullScreenSource

QString TWordFrame01::lessonText() const { return SelLessonLabel->text().trimmed(); }
QString TWordFrame01::displayText() const { return LL_DispLabel->text().trimmed(); }
QString TWordFrame01::meaningText() const { return LL_ChineseLabel->text().trimmed(); }
int TWordFrame01::recNo() const { return m_run->exists() ? m_run->recNo() : 0; }
int TWordFrame01::recordCount() const { return m_run->exists() ? m_run->left() : 0; }

void TWordFrame01::speakCurrent()
{
    speak(0);
}

namespace {
void clickIfEnabled(QAbstractButton* b)
{
    if (b->isEnabled())
        b->click();
}
} // namespace

void TWordFrame01::clickPlay()
{
    clickIfEnabled(sBitBtn1);
}

void TWordFrame01::clickStop()
{
    clickIfEnabled(sBitBtn3);
}

void TWordFrame01::clickPrior()
{
    clickIfEnabled(sBitBtn4);
}

void TWordFrame01::clickNext()
{
    clickIfEnabled(sBitBtn5);
}

void TWordFrame01::goFirst()
{
    if (m_run->isEmpty())
        return;
    m_run->first();
    browseDisplay();
}
