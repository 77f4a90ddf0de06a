/*
 * Picks a spreadsheet file, previews one of its sheets in a grid and imports the chosen columns
 * into the user library. Choosing a file or a sheet leads to loadSheet, which reads on a worker
 * thread; showLoaded then fills the sheet list, the column choosers and the grid back on the UI
 * thread. The import button hands the previewed sheet and the chosen settings to ImportFlow, which
 * calls back through the ImportUi methods for hints, boxes and progress. The generation number and
 * the cancel flag tie a result to the latest reading, so prepare, done and a new loadSheet can
 * each drop an older one.
 */
#include "userlib/SheetImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "app/Fonts.h"
#include "app/ModuleHost.h"
#include "store/UserLibrary.h"

// ---------------------------------------------------------------- preview model

void SheetPreviewModel::setSheet(std::shared_ptr<const SheetData> sheet) {
    // The reset must enclose the swap, because rows and columns change together and the view has
    // to drop its old indexes. A null sheet is allowed and empties the grid; the shared pointer
    // keeps a sheet alive for as long as it is shown.
    beginResetModel();
    m_sheet = std::move(sheet);
    endResetModel();
}

// A valid parent is a cell, and the cells of a table have no children, so only the root reports
// rows.
int SheetPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_sheet ? 0 : m_sheet->rowCount();
}

int SheetPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_sheet ? 0 : m_sheet->columns;
}

QVariant SheetPreviewModel::data(const QModelIndex& index, int role) const {
    if (!m_sheet || !index.isValid())
        return {};
    // The tooltip repeats the cell's text, so an entry cut off by a narrow column can still be
    // read; the grid does not wrap.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_sheet->text(index.row(), index.column());
    return {};
}

QVariant SheetPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Section 0 is "A1" and section 2 is "A3". showLoaded builds the choosers' entries by the same
    // rule, and the two must agree for the user to match them.
    if (orientation == Qt::Horizontal)
        return QStringLiteral("A%1").arg(section + 1);
    return section + 1;
}

// ---------------------------------------------------------------- dialog

namespace {
// The group size last used, per book, for the run.
int& rememberedGroupSize(CatalogueKind kind) {
    // Static, so the sizes outlive the dialogs. The caller gets a reference and the spin box
    // handler writes through it; this happens on the UI thread only, hence no lock.
    static int sizes[2] = {kMinGroupSize, kMinGroupSize};
    return sizes[kind == CatalogueKind::Word ? 0 : 1];
}
} // namespace

std::unique_ptr<SheetImportDialog> MakeImportDialog(CatalogueKind kind, bool intoUnit, ModuleHost& host,
                                                    UserLibrary& library, QWidget* parent) {
    // With a parent given, the dialog is also its Qt child, so the returned pointer has to let go
    // of it before the parent is destroyed.
    if (kind == CatalogueKind::Word)
        return intoUnit ? std::unique_ptr<SheetImportDialog>(new TWordImportForm1(host, library, parent))
                        : std::unique_ptr<SheetImportDialog>(new TWordImportForm2(host, library, parent));
    return intoUnit ? std::unique_ptr<SheetImportDialog>(new TSentenceImportForm1(host, library, parent))
                    : std::unique_ptr<SheetImportDialog>(new TSentenceImportForm2(host, library, parent));
}

SheetImportDialog::SheetImportDialog(CatalogueKind kind, bool intoUnit, ModuleHost& host,
                                     UserLibrary& library, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_intoUnit(intoUnit), m_host(host), m_library(library) {
    const bool word = kind == CatalogueKind::Word;
    setObjectName(
        word ? (intoUnit ? QStringLiteral("TWordImportForm1") : QStringLiteral("TWordImportForm2"))
             : (intoUnit ? QStringLiteral("TSentenceImportForm1") : QStringLiteral("TSentenceImportForm2")));
    setWindowTitle(
        word ? (intoUnit ? QStringLiteral("单词批量导入(单元)") : QStringLiteral("单词批量导入(组)"))
             : (intoUnit ? QStringLiteral("句子批量导入(单元)") : QStringLiteral("句子批量导入(组)")));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setFixedSize(677, 532);
    setModal(true);
    // Comes after the members are set, since the kind and the target decide which widgets exist.
    buildUi();
}

// Raises the flag without waiting for the worker, which holds its own share of the flag and may
// outlast the dialog. The watcher is a child and goes with the dialog, so no late result reaches
// it.
SheetImportDialog::~SheetImportDialog() {
    // Gone without being closed (its module or the run ended): the reading ends too.
    if (m_cancel)
        m_cancel->store(true);
}

void SheetImportDialog::buildUi() {
    const bool word = m_kind == CatalogueKind::Word;
    const QFont chinese = vkfont::chinese(12);
    setFont(chinese);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 8);
    root->setSpacing(6);

    auto* top = new QGridLayout();
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(6);
    top->addWidget(new QLabel(word ? QStringLiteral("词库文件:") : QStringLiteral("句库文件:"), this), 0, 0);
    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("sEdit1"));
    top->addWidget(m_pathEdit, 0, 1, 1, 4);
    m_chooseButton = new QPushButton(QStringLiteral("选择..."), this);
    m_chooseButton->setObjectName(QStringLiteral("sBitBtn1"));
    top->addWidget(m_chooseButton, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("工作表:"), this), 1, 0);
    m_sheetBox = new QComboBox(this);
    m_sheetBox->setObjectName(QStringLiteral("sComboBox1"));
    m_sheetBox->setMinimumWidth(180);
    top->addWidget(m_sheetBox, 1, 1);
    // In the group dialogs the unit label and the group size box stay null; code that uses them
    // has to test for that.
    if (m_intoUnit) {
        auto* unitCaption = new QLabel(QStringLiteral("单元名称:"), this);
        top->addWidget(unitCaption, 1, 2, Qt::AlignRight);
        m_unitLabel = new QLabel(this);
        m_unitLabel->setObjectName(QStringLiteral("sLabel4"));
        m_unitLabel->setMinimumWidth(120);
        top->addWidget(m_unitLabel, 1, 3);
        top->addWidget(new QLabel(word ? QStringLiteral("每组词数:") : QStringLiteral("每组数量:"), this), 2,
                       0);
        m_groupSize = new QSpinBox(this);
        m_groupSize->setObjectName(QStringLiteral("sDecimalSpinEdit1"));
        m_groupSize->setRange(kMinGroupSize, 9999);
        m_groupSize->setSingleStep(1);
        // Set before the change handler is connected below, so filling in the remembered size does
        // not write it back.
        m_groupSize->setValue(rememberedGroupSize(m_kind));
        top->addWidget(m_groupSize, 2, 1, Qt::AlignLeft);
    }
    m_skipFirstRow = new QCheckBox(QStringLiteral("去掉首行"), this);
    m_skipFirstRow->setObjectName(QStringLiteral("sCheckBox1"));
    // The unit dialogs have a third row with the group size and put the box beside it; the group
    // dialogs put it beside the sheet list.
    top->addWidget(m_skipFirstRow, m_intoUnit ? 2 : 1, m_intoUnit ? 2 : 2, 1, 2);
    top->setColumnStretch(4, 1);
    root->addLayout(top);

    auto* note = new QLabel(QStringLiteral("说明:点击下拉框，选择与下面列表中相对应的列名"), this);
    root->addWidget(note);
    auto* choosers = new QHBoxLayout();
    choosers->setSpacing(6);
    auto chooser = [&](const QString& caption, const char* name) {
        choosers->addWidget(new QLabel(caption, this));
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setMinimumWidth(110);
        choosers->addWidget(box);
        choosers->addSpacing(12);
        return box;
    };
    // The sentence dialogs leave m_posColumn null, and loops over the choosers skip it. The name
    // "sComboBox3" therefore means the part of speech for words but the meaning for sentences.
    if (word) {
        m_textColumn = chooser(QStringLiteral("单词:"), "sComboBox2");
        m_posColumn = chooser(QStringLiteral("词性:"), "sComboBox3");
        m_meaningColumn = chooser(QStringLiteral("词意:"), "sComboBox4");
    } else {
        m_textColumn = chooser(QStringLiteral("句子:"), "sComboBox2");
        m_meaningColumn = chooser(QStringLiteral("句意:"), "sComboBox3");
    }
    choosers->addStretch(1);
    root->addLayout(choosers);

    m_model = new SheetPreviewModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("sDBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setFont(vkfont::german(13));
    m_grid->horizontalHeader()->setFont(chinese);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Three word columns of 206 make 618 pixels and two sentence columns of 310 make 620, so both
    // kinds fill about the same width. The footer below takes the width of one column.
    m_grid->horizontalHeader()->setDefaultSectionSize(word ? 206 : 310);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setWordWrap(false);
    root->addWidget(m_grid, 1);
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setFont(chinese);
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setFixedWidth(word ? 206 : 310);
    m_footer->setFrameShape(QFrame::StyledPanel);
    root->addWidget(m_footer, 0, Qt::AlignLeft);

    auto* bottom = new QHBoxLayout();
    m_progressPanel = new QFrame(this);
    m_progressPanel->setObjectName(QStringLiteral("sPanel6"));
    auto* progressLay = new QHBoxLayout(m_progressPanel);
    progressLay->setContentsMargins(0, 0, 0, 0);
    progressLay->addWidget(new QLabel(
        word ? QStringLiteral("单词数据导入中...") : QStringLiteral("句子数据导入中..."), m_progressPanel));
    m_progress = new QProgressBar(m_progressPanel);
    m_progress->setObjectName(QStringLiteral("sProgressBar1"));
    progressLay->addWidget(m_progress, 1);
    bottom->addWidget(m_progressPanel, 1);
    bottom->addStretch(0);
    m_importButton = new QPushButton(QStringLiteral("导 入"), this);
    m_importButton->setObjectName(QStringLiteral("sBitBtn2"));
    m_cancelButton = new QPushButton(QStringLiteral("取 消"), this);
    m_cancelButton->setObjectName(QStringLiteral("sBitBtn3"));
    bottom->addWidget(m_importButton);
    bottom->addWidget(m_cancelButton);
    root->addLayout(bottom);
    m_progressPanel->hide();
    // Keep the buttons where they are while the panel comes and goes.
    QSizePolicy keep = m_progressPanel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_progressPanel->setSizePolicy(keep);

    connect(m_chooseButton, &QPushButton::clicked, this, &SheetImportDialog::chooseFile);
    // activated fires for the user's choice only. With currentIndexChanged, showLoaded filling
    // this box would start another reading, and so on without end.
    connect(m_sheetBox, &QComboBox::activated, this, [this](int index) { loadSheet(index); });
    connect(m_importButton, &QPushButton::clicked, this, &SheetImportDialog::importClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    if (m_groupSize)
        connect(m_groupSize, &QSpinBox::valueChanged, this,
                [this](int v) { rememberedGroupSize(m_kind) = v; });
}

void SheetImportDialog::prepare(const QString& unit, const QString& group) {
    m_unit = unit;
    m_group = group;
    m_imported = false;
    // Comes before the fields are emptied, so a reading left from the last showing cannot fill
    // them again.
    forgetLoading();
    m_pathEdit->clear();
    m_sheetBox->clear();
    clearChoosers();
    m_model->setSheet(nullptr);
    m_footer->clear();
    m_progressPanel->hide();
    m_progress->setValue(0);
    m_skipFirstRow->setChecked(false);
    if (m_unitLabel)
        m_unitLabel->setText(unit);
    if (m_groupSize)
        m_groupSize->setValue(rememberedGroupSize(m_kind));
}

// Leaves one blank entry at index 0 in each chooser, which stands for "no column"; settings()
// relies on it being there.
void SheetImportDialog::clearChoosers() {
    for (QComboBox* box : {m_textColumn, m_posColumn, m_meaningColumn}) {
        if (!box)
            continue;
        box->clear();
        box->addItem(QString());
        box->setCurrentIndex(0);
    }
}

void SheetImportDialog::chooseFile() {
    QString chosen;
    Question q;
    q.kind = Question::Kind::OpenFile;
    q.title = m_kind == CatalogueKind::Word ? QStringLiteral("选择词库文件") : QStringLiteral("选择句子文件");
    // Starts in the folder of the file named in the path field, or passes no folder when the field
    // is empty.
    q.folder = m_pathEdit->text().isEmpty() ? QString() : QFileInfo(m_pathEdit->text()).absolutePath();
    q.filter = WorkbookFileFilter();
    q.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    q.parent = this;
    q.answer = &chosen;
    // Cancelling, or an empty answer, leaves the present path and preview as they are.
    if (m_host.ask(q) != QMessageBox::Ok || chosen.isEmpty())
        return;
    loadFile(chosen);
}

void SheetImportDialog::loadFile(const QString& path) {
    // The path must be in the field first, because loadSheet takes it from there.
    m_pathEdit->setText(path);
    loadSheet(0);
}

void SheetImportDialog::loadSheet(int index) {
    forgetLoading();
    // Copied after forgetLoading has raised the number, so it belongs to this reading alone.
    // forgetLoading also enables the controls, which is why they are disabled after it and not
    // before.
    const int generation = m_generation;
    m_loading = true;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_sheetBox->clear();
    clearChoosers();
    m_model->setSheet(nullptr);
    m_footer->setText(QStringLiteral("正在读取…"));
    m_sheetBox->setEnabled(false);
    m_importButton->setEnabled(false);
    // The file is read again (it may have been saved anew since), off the UI thread: a
    // sheet of tens of thousands of rows takes a while, and the dialog stays responsive.
    auto* watcher = new QFutureWatcher<LoadedSheet>(this);
    connect(watcher, &QFutureWatcher<LoadedSheet>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // If a reading began at generation 4 and the user then picks another sheet, the number is
        // 5 and the first result is dropped. The cancel flag alone would not do, as a reading may
        // already have finished with its signal still waiting.
        if (generation == m_generation)
            showLoaded(watcher->result());
    });
    // The path is copied here on the UI thread, so the worker touches no widget. It gets a
    // read-only view of the flag: it can see the cancel but not raise it.
    watcher->setFuture(QtConcurrent::run(LoadSheet, m_pathEdit->text().trimmed(), index,
                                         std::shared_ptr<const std::atomic_bool>(m_cancel)));
}

// Works with no reading under way too, and may be called repeatedly. The flag is raised before
// this side's share is given up; the worker's share keeps it valid.
void SheetImportDialog::forgetLoading() {
    ++m_generation;
    if (m_cancel)
        m_cancel->store(true); // a helper process still reading is ended
    m_cancel.reset();
    m_loading = false;
    m_sheetBox->setEnabled(true);
    m_importButton->setEnabled(true);
}

// accept() and reject() both end here, so an import, the cancel button and closing the window all
// stop a reading.
void SheetImportDialog::done(int result) {
    forgetLoading(); // a reading still under way is of no use any more
    QDialog::done(result);
}

void SheetImportDialog::showLoaded(const LoadedSheet& loaded) {
    // The reading is over, so this frees the controls and clears loading() before any box or
    // signal below.
    forgetLoading();
    m_footer->clear();
    m_sheetBox->addItems(loaded.names);
    m_sheetBox->setCurrentIndex(loaded.index);
    // On failure the grid stays empty and the choosers keep their blank entry. The signal is still
    // sent, after the box, so a listener is not left waiting.
    if (!loaded.sheet) {
        tell(loaded.error, true);
        emit sheetLoaded();
        return;
    }
    const SheetData& sheet = *loaded.sheet;
    QStringList titles;
    for (int c = 1; c <= sheet.columns; ++c)
        titles << QStringLiteral("A%1").arg(c);
    // The titles go behind the blank entry: with three columns a chooser holds blank, A1, A2, A3
    // at indexes 0 to 3.
    for (QComboBox* box : {m_textColumn, m_posColumn, m_meaningColumn})
        if (box)
            box->addItems(titles);
    // One row is taken off as the heading: 120 rows show 119, and an empty sheet shows 0 instead
    // of -1.
    m_footer->setText(QStringLiteral("记录数:%1").arg(qMax(0, sheet.rowCount() - 1)));
    m_model->setSheet(loaded.sheet);
    for (const QString& w : sheet.warnings)
        tell(w, false);
    emit sheetLoaded();
}

ImportSettings SheetImportDialog::settings() const {
    ImportSettings s;
    s.kind = m_kind;
    s.unit = m_unit;
    s.group = m_intoUnit ? QString() : m_group;
    s.groupSize = m_groupSize ? m_groupSize->value() : kMinGroupSize;
    s.skipFirstRow = m_skipFirstRow->isChecked();
    // Takes off the blank entry: A3 at index 3 becomes column 2, and blank at index 0 becomes -1,
    // no column. A missing part-of-speech chooser gives -1 as well.
    s.textColumn = m_textColumn->currentIndex() - 1;
    s.partOfSpeechColumn = m_posColumn ? m_posColumn->currentIndex() - 1 : -1;
    s.meaningColumn = m_meaningColumn->currentIndex() - 1;
    return s;
}

void SheetImportDialog::importClicked() {
    ImportFlow flow(m_library, *this);
    // run() returns only when the import is over, and events are handled meanwhile, so the button
    // stays off to keep a second import from starting.
    m_importButton->setEnabled(false);
    const bool done = flow.run(m_pathEdit->text(), m_model->sheet(), settings());
    m_importButton->setEnabled(true);
    // The dialog stays open with the file and the choices kept, so the user can correct them and
    // try again.
    if (!done)
        return;
    // Set before accept(), so whoever reacts to the closing already sees it.
    m_imported = true;
    accept();
}

void SheetImportDialog::hint(Control control, const QString& text) {
    // A control other than Path or Text leads to the meaning chooser. The cast gives both branches
    // one type.
    QWidget* w = control == Control::Path ? static_cast<QWidget*>(m_pathEdit)
                                          : (control == Control::Text ? m_textColumn : m_meaningColumn);
    w->setFocus();
    // The balloon points at the top edge, a third of the way along: a box 110 wide gives 37. The
    // host takes screen coordinates.
    const QPoint anchor = w->mapToGlobal(QPoint(qRound(w->width() / 3.0), 0));
    m_host.showBalloonHint(anchor, QStringLiteral("提示："), text, 5000);
}

void SheetImportDialog::tell(const QString& text, bool problem) {
    m_host.ask(problem ? QMessageBox::Warning : QMessageBox::Information, text, QMessageBox::Ok,
               QStringLiteral("提示"), this);
}

bool SheetImportDialog::askYesNo(const QString& text) {
    // Anything but Yes counts as no, including a box that is closed.
    return m_host.ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QStringLiteral("提示"),
                      this) == QMessageBox::Yes;
}

void SheetImportDialog::progressStarted(int maximum) {
    m_progress->setRange(0, maximum);
    m_progress->setValue(0);
    m_progressPanel->show();
    // The import holds the UI thread, so the panel is painted only if events are handled here.
    // User input is left out, or a click on cancel could close the dialog in the middle of the
    // import; it waits in the queue until later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SheetImportDialog::progressAt(int value) {
    m_progress->setValue(value);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SheetImportDialog::progressEnded() {
    // The hidden panel keeps its space, so the buttons do not move.
    m_progressPanel->hide();
    m_progress->setValue(0);
}
