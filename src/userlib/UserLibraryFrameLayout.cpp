// The user libraries' frame: its layout, the list panels and the entry panel.
#include "userlib/UserLibraryFrame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "app/Fonts.h"
#include "app/Services.h"
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "lesson/UserVoices.h"
#include "store/UserLibrary.h"
#include "userlib/EntryFindDialog.h"
#include "userlib/logic/EntryEditor.h"
#include "userlib/logic/UnitGroupLists.h"
#include "userlib/logic/UserEntryModel.h"

namespace {

// German columns in the German face, Chinese ones in the Chinese face.
class ColumnFontDelegate : public QStyledItemDelegate {
public:
    // The font is kept by value, so one delegate serves one column. The parent matters: a view
    // does not take ownership of its column delegates, and buildUi passes the grid so that they
    // are deleted with it.
    ColumnFontDelegate(QFont font, QObject* parent) : QStyledItemDelegate(parent), m_font(std::move(font)) {}

protected:
    // The base call comes first because it fills the whole option from the index, including a font
    // the model may supply. Setting ours afterwards makes the column's face win. The metrics have
    // to follow the font, or text would be measured and elided by the old one.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = m_font;
        option->fontMetrics = QFontMetrics(m_font);
    }

private:
    QFont m_font;
};

// Shared by the grid's cells and the entry fields, so an entry has the same size in its row and in
// the panel.
const int kFieldPx = 16;

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(vkfont::chinese(14, true));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(24);
    return l;
}

} // namespace

// ---------------------------------------------------------------- layout

void UserLibraryFrame::buildUi() {
    // m_kind and m_model must be set before this runs: the kind picks titles and fields, and the
    // grid reads the model's columns while it is being built.
    const bool word = m_kind == CatalogueKind::Word;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);

    m_gridPanel = new QFrame(this);
    m_gridPanel->setObjectName(QStringLiteral("sPanel1"));
    auto* gridLay = new QVBoxLayout(m_gridPanel);
    gridLay->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableView(m_gridPanel);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    // Must come before the currentRowChanged connection below: setModel gives the view a new
    // selection model, and a connection made to an earlier one would no longer hear of row
    // changes.
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->horizontalHeader()->setFont(vkfont::chinese(14));
    // Column widths are set by fitColumns, so the last section must not stretch on its own and
    // override its share.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->verticalHeader()->setDefaultSectionSize(26);
    m_grid->verticalHeader()->setMinimumWidth(40);
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_grid->setItemDelegateForColumn(c, new ColumnFontDelegate(m_model->isGermanColumn(c)
                                                                       ? vkfont::german(kFieldPx)
                                                                       : vkfont::chinese(kFieldPx),
                                                                   m_grid));
    gridLay->addWidget(m_grid);
    // The filter sits on the panel around the grid: its Resize event is what makes eventFilter
    // refit the columns.
    m_gridPanel->installEventFilter(this);
    // Runs for every change of the current row, by mouse, keyboard or program. While an entry is
    // being edited the fields hold the user's input, so the new row is not shown over it, but the
    // buttons are still brought up to date. An invalid index, as when no row is left, is passed on
    // as row -1.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                stopRecording(); // a recording belongs to the row it was started on
                if (!m_editor->editing())
                    showEntry(now.isValid() ? now.row() : -1);
                updateEntryButtons();
            });
    // The grid's find dialog: Ctrl+F or its context menu.
    auto* findKey =
        new QShortcut(QKeySequence::Find, m_grid, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // The shortcut's context is the grid and its children, so Ctrl+F works while the focus is
    // there and does not fire from the entry fields. The dialog is fetched inside the lambda,
    // which puts off its creation until the first search.
    connect(findKey, &QShortcut::activated, this, [this] { findDialog()->showFor(currentRow()); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("查找(&F)…"), this, [this] { findDialog()->showFor(currentRow()); });
        // A scroll area reports the menu position in viewport coordinates, hence the mapping from
        // the viewport and not from the grid, whose headers would shift it. exec blocks until the
        // menu closes, so the menu can live on the stack.
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });
    // The grid panel has the only stretch in this column and the lower part a fixed height, so all
    // extra window height goes to the rows.
    root->addWidget(m_gridPanel, 1);

    auto* lower = new QFrame(this);
    lower->setObjectName(QStringLiteral("sPanel2"));
    lower->setFixedHeight(245);
    auto* lowerLay = new QHBoxLayout(lower);
    lowerLay->setContentsMargins(0, 0, 0, 0);
    lowerLay->setSpacing(4);
    auto* lists = new QWidget(lower);
    lists->setObjectName(QStringLiteral("sPanel3"));
    // With the spacing of 2 and equal stretch, each list panel gets (450 - 2) / 2 = 224 pixels;
    // extra window width goes to the entry panel.
    lists->setFixedWidth(450);
    auto* listsLay = new QHBoxLayout(lists);
    listsLay->setContentsMargins(0, 0, 0, 0);
    listsLay->setSpacing(2);
    const QString add = QStringLiteral("增加"), rename = QStringLiteral("改名"), del = QStringLiteral("删除"),
                  imp = QStringLiteral("导入");
    // buildListPanel stores the new list in the member passed to it. The button names given here
    // are also the keys of the lookup further down, so a name changed in one place must be changed
    // in the other.
    m_unitPanel = buildListPanel(word ? QStringLiteral("词库单元") : QStringLiteral("句子库单元"), m_unitList,
                                 QStringLiteral("sListBox1"),
                                 {{QStringLiteral("sSpeedButton1"), add},
                                  {QStringLiteral("sSpeedButton2"), rename},
                                  {QStringLiteral("sSpeedButton3"), del},
                                  {QStringLiteral("sSpeedButton12"), imp}});
    m_groupPanel = buildListPanel(QStringLiteral("单元分组"), m_groupList, QStringLiteral("sListBox2"),
                                  {{QStringLiteral("sSpeedButton4"), add},
                                   {QStringLiteral("sSpeedButton5"), rename},
                                   {QStringLiteral("sSpeedButton6"), del},
                                   {QStringLiteral("sSpeedButton13"), imp}});
    listsLay->addWidget(m_unitPanel, 1);
    listsLay->addWidget(m_groupPanel, 1);
    lowerLay->addWidget(lists);
    lowerLay->addWidget(buildEntryPanel(), 1);
    root->addWidget(lower);

    // Finds a button by object name anywhere below this frame. It can run only after both list
    // panels are built, and the names must stay unique among the tool buttons; an unknown name
    // yields null, and its connection would not be made.
    auto button = [this](const char* name) { return findChild<QToolButton*>(QLatin1String(name)); };
    m_unitAdd = button("sSpeedButton1");
    m_unitRename = button("sSpeedButton2");
    m_unitDelete = button("sSpeedButton3");
    m_unitImport = button("sSpeedButton12");
    m_groupAdd = button("sSpeedButton4");
    m_groupRename = button("sSpeedButton5");
    m_groupDelete = button("sSpeedButton6");
    m_groupImport = button("sSpeedButton13");
    connect(m_unitAdd, &QToolButton::clicked, this, &UserLibraryFrame::addUnitClicked);
    connect(m_unitRename, &QToolButton::clicked, this, &UserLibraryFrame::renameUnitClicked);
    connect(m_unitDelete, &QToolButton::clicked, this, &UserLibraryFrame::deleteUnitClicked);
    connect(m_groupAdd, &QToolButton::clicked, this, &UserLibraryFrame::addGroupClicked);
    connect(m_groupRename, &QToolButton::clicked, this, &UserLibraryFrame::renameGroupClicked);
    connect(m_groupDelete, &QToolButton::clicked, this, &UserLibraryFrame::deleteGroupClicked);
    connect(m_unitImport, &QToolButton::clicked, this, &UserLibraryFrame::importIntoUnitClicked);
    connect(m_groupImport, &QToolButton::clicked, this, &UserLibraryFrame::importIntoGroupClicked);
    // Listening to the current row, not to clicks, makes the arrow keys work as well. Filling a
    // list moves its current row too, and m_filling keeps that from being taken for a choice of
    // the user. The group list below follows the same rule.
    connect(m_unitList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            unitClicked();
    });
    connect(m_groupList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            groupClicked();
    });
}

// Builds one titled list with its row of buttons, in the order of the vector. The list is handed
// back through the reference parameter; the buttons are not, and are found later by name.
QWidget* UserLibraryFrame::buildListPanel(const QString& title, QListWidget*& list, const QString& listName,
                                          const QVector<std::pair<QString, QString>>& buttons) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);
    lay->addWidget(titleLabel(title, panel));
    list = new QListWidget(panel);
    list->setObjectName(listName);
    list->setFont(vkfont::chinese(14));
    lay->addWidget(list, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    for (const auto& [name, caption] : buttons) {
        auto* b = new QToolButton(panel);
        b->setObjectName(name);
        b->setText(caption);
        b->setFont(vkfont::chinese(13));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Expanding lets the buttons share the panel's width between them instead of keeping the
        // width of their captions.
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(26);
        row->addWidget(b);
    }
    lay->addLayout(row);
    return panel;
}

// A caption on the left and the field: an edit (kept centred in its panel by
// placeEdit) or a memo filling the row.
QWidget* UserLibraryFrame::fieldRow(const QString& caption, QWidget* field, const QString& panelName,
                                    bool expanding) {
    // The field arrives as a child of the frame and is reparented here. With expanding set, the
    // layout sizes it and panelName is not used. Otherwise it goes into a fixed-height panel that
    // has no layout of its own, so placeEdit has to position it on each resize of that panel.
    auto* row = new QWidget(this);
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    auto* label = new QLabel(caption, row);
    label->setFont(vkfont::chinese(14));
    // The same width as the transcription's caption in buildEntryPanel, so that all captions of
    // the panel end on one line.
    label->setFixedWidth(52);
    label->setAlignment(expanding ? Qt::AlignRight | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter);
    lay->addWidget(label);
    if (expanding) {
        field->setParent(row);
        lay->addWidget(field, 1);
    } else {
        auto* panel = new QWidget(row);
        panel->setObjectName(panelName);
        panel->setFixedHeight(34);
        field->setParent(panel);
        // Both steps are needed: the filter delivers the panel's resize events, and eventFilter
        // calls placeEdit just for panels listed in m_editPanels.
        panel->installEventFilter(this);
        m_editPanels << panel;
        lay->addWidget(panel, 1);
    }
    return row;
}

QWidget* UserLibraryFrame::buildEntryPanel() {
    // The fields of the other kind stay null: a word frame has no m_textMemo, a sentence frame no
    // m_wordEdit, m_posEdit or m_transcription. Code shared by both kinds must check the kind or
    // the pointer before using them.
    const bool word = m_kind == CatalogueKind::Word;
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sPanel4"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(4, 2, 4, 4);
    lay->setSpacing(2);
    lay->addWidget(titleLabel(word ? QStringLiteral("单词录入") : QStringLiteral("句子录入"), panel));
    // The fields and the voice row on the left, the five entry buttons in a column on the
    // right: in a row they would not fit beside the lists at the main window's smallest size.
    auto* body = new QHBoxLayout;
    body->setSpacing(6);
    auto* fields = new QVBoxLayout;
    fields->setSpacing(2);
    body->addLayout(fields, 1);
    lay->addLayout(body, 1);
    auto memo = [this](const char* name, const QFont& font) {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(QLatin1String(name));
        m->setFont(font);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab moves on to the next widget instead of being typed into the memo; Enter is taken
        // over by eventFilter.
        m->setTabChangesFocus(true);
        return m;
    };
    if (word) {
        m_wordEdit = new QLineEdit(this);
        m_wordEdit->setObjectName(QStringLiteral("sEdit1"));
        m_wordEdit->setFont(vkfont::german(kFieldPx));
        m_posEdit = new QLineEdit(this);
        m_posEdit->setObjectName(QStringLiteral("sEdit2"));
        m_posEdit->setFont(vkfont::german(kFieldPx));
        m_meaningMemo = memo("sMemo1", vkfont::chinese(kFieldPx));
        fields->addWidget(fieldRow(QStringLiteral("单 词:"), m_wordEdit, QStringLiteral("sPanel22"), false));
        fields->addWidget(fieldRow(QStringLiteral("词 性:"), m_posEdit, QStringLiteral("sPanel24"), false));
        fields->addWidget(fieldRow(QStringLiteral("词 意:"), m_meaningMemo, {}, true), 1);
        // The order here is the order in which Enter walks the fields, so it has to match the rows
        // on screen.
        m_fields = {m_wordEdit, m_posEdit, m_meaningMemo};
    } else {
        m_textMemo = memo("sMemo1", vkfont::german(kFieldPx));
        m_meaningMemo = memo("sMemo2", vkfont::chinese(kFieldPx));
        fields->addWidget(fieldRow(QStringLiteral("句 子:"), m_textMemo, {}, true), 1);
        fields->addWidget(fieldRow(QStringLiteral("句 意:"), m_meaningMemo, {}, true), 1);
        m_fields = {m_textMemo, m_meaningMemo};
    }
    // Comes after the branches above, which fill m_fields; a field added later would miss the
    // Enter handling.
    for (QWidget* f : m_fields)
        f->installEventFilter(this);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(3);
    const char* names[] = {"sBitBtn1", "sBitBtn2", "sBitBtn3", "sBitBtn4", "sBitBtn5"};
    const char* captions[] = {"增加", "修改", "删除", "保存", "放弃"};
    QPushButton** targets[] = {&m_add, &m_modify, &m_delete, &m_save, &m_discard};
    // The three arrays run in parallel. Index 3, for example, creates sBitBtn4 with the caption 保存
    // and stores it in m_save through its address, so an entry inserted in one array needs its
    // partner in the other two.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(captions[i]), panel);
        b->setObjectName(QLatin1String(names[i]));
        b->setFont(vkfont::chinese(13));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        *targets[i] = b;
    }
    // The entry's voice: the transcription espeak-ng or the book gave, the learner's
    // own recording, and the German sound played back.
    auto* voice = new QHBoxLayout;
    voice->setSpacing(4);
    if (word) {
        auto* caption = new QLabel(QStringLiteral("音 标:"), panel);
        caption->setFont(vkfont::chinese(14));
        caption->setFixedWidth(52);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        voice->addWidget(caption);
        m_transcription = new QLabel(panel);
        m_transcription->setObjectName(QStringLiteral("YinBiaoLabel"));
        m_transcription->setFont(vkfont::german(14));
        m_transcription->setTextInteractionFlags(Qt::TextSelectableByMouse);
        voice->addWidget(m_transcription, 1);
    } else {
        // Takes the place of the transcription and pushes the two voice buttons to the right edge.
        voice->addStretch(1);
    }
    // Same scheme as the loop above: each tuple carries the address of the member that receives
    // its button.
    for (auto [target, name, caption] : {std::tuple{&m_recordButton, "sBitBtn6", "录 音"},
                                         std::tuple{&m_listenButton, "sBitBtn7", "试 听"}}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), panel);
        b->setObjectName(QLatin1String(name));
        b->setFont(vkfont::chinese(13));
        b->setAutoDefault(false);
        voice->addWidget(b);
        *target = b;
    }
    fields->addLayout(voice);
    // Keeps the five buttons together at the top of their column.
    buttons->addStretch(1);
    body->addLayout(buttons);
    // Has to follow both loops, since the members are null until then. The filter is what lets
    // Enter press these buttons.
    for (QPushButton* b : {m_add, m_modify, m_delete, m_save, m_discard, m_recordButton, m_listenButton})
        b->installEventFilter(this);
    connect(m_recordButton, &QPushButton::clicked, this, &UserLibraryFrame::recordClicked);
    connect(m_listenButton, &QPushButton::clicked, this, &UserLibraryFrame::listenClicked);
    connect(m_add, &QPushButton::clicked, this, &UserLibraryFrame::addEntryClicked);
    connect(m_modify, &QPushButton::clicked, this, &UserLibraryFrame::modifyEntryClicked);
    connect(m_delete, &QPushButton::clicked, this, &UserLibraryFrame::deleteEntryClicked);
    connect(m_save, &QPushButton::clicked, this, &UserLibraryFrame::saveEntryClicked);
    connect(m_discard, &QPushButton::clicked, this, &UserLibraryFrame::discardEntryClicked);
    return panel;
}

// Centres the line edit vertically, with 5 pixels free on either side. In a panel 300 wide and 34
// high, an edit whose hint is 26 high lands at x 5, y (34 - 26) / 2 = 4, with width 290. A panel
// without a line edit is left alone.
void UserLibraryFrame::placeEdit(QWidget* panel) {
    QWidget* edit = panel->findChild<QLineEdit*>();
    if (!edit)
        return;
    const int h = edit->sizeHint().height();
    edit->setGeometry(5, (panel->height() - h) / 2, panel->width() - 10, h);
}

void UserLibraryFrame::fitColumns() {
    // The widths depend on the kind and on the grid's present width, so they are computed anew on
    // every call; widths the user dragged are overwritten by the next resize.
    const QVector<int> widths = EntryColumnWidths(m_kind, m_grid->width());
    for (int c = 0; c < widths.size(); ++c)
        m_grid->setColumnWidth(c, widths[c]);
}

// Serves three sorts of watched widgets: the grid panel and the edit panels for Resize, the fields
// and buttons for Enter. Resize is only observed and still passed on, while a handled Enter is
// consumed by returning true. Everything else goes to ModuleFrame's filter.
bool UserLibraryFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == m_gridPanel)
            fitColumns();
        else if (m_editPanels.contains(watched))
            placeEdit(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the one on the number pad; both must behave alike.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The Enter walk ends on "保存": one more Enter presses it (as it does any entry button).
        if (auto* button = qobject_cast<QPushButton*>(watched); button && enter) {
            // The key is consumed even if the button is disabled, so it does not travel on to a
            // parent widget.
            if (button->isEnabled())
                button->click();
            return true;
        }
        // Gives -1 for a watched object that is not an entry field, and the key then goes on to
        // the base class.
        const int at = m_fields.indexOf(static_cast<QWidget*>(watched));
        // In a word frame with its three fields, Enter in field 0 moves to field 1; in field 2,
        // the meaning, 2 + 1 is no longer below 3, so the focus goes to m_save.
        if (at >= 0 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Enter walks the fields and lands on "保存"; it never enters a line break.
            QWidget* next = at + 1 < m_fields.size() ? m_fields[at + 1] : static_cast<QWidget*>(m_save);
            next->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return ModuleFrame::eventFilter(watched, event);
}

EntryFindDialog* UserLibraryFrame::findDialog() {
    // Created on first use and then kept, with the frame as its parent. The connection is made
    // inside this block so that it exists once; made on every call, one hit would select the row
    // several times.
    if (!m_find) {
        m_find = new EntryFindDialog(*m_model, host(), this);
        connect(m_find, &EntryFindDialog::found, this, [this](int row) { selectRow(row); });
    }
    return m_find;
}
