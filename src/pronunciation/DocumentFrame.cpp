/*
 * Shows a book as a tree of topics on the left and the chosen document on the right. startModule()
 * colours the side panel and calls load(), which opens the book from the database, fills the tree
 * and lets the derived frame decide which branches are open. A click on a node then asks the book
 * for the document with that caption. The two small classes at the end differ in the kind of book
 * and in how the tree is opened.
 */
#include "pronunciation/DocumentFrame.h"

#include "app/Fonts.h"
#include "app/Services.h"
#include "app/Skin.h"
#include "pronunciation/PronunciationWidgets.h"
#include "store/Database.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pronunciation {

namespace {

constexpr int kSidePanelWidth = 230;

QToolButton* SideButton(const char* name, QStyle::StandardPixmap icon, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// The tree's images: top-level nodes 0, selected nodes 1, the first node 2.
QIcon NodeIcon(QStyle* style, bool first, bool topLevel) {
    QIcon icon;
    // The first node's icon takes precedence over the folder icon, although that node is at the
    // top level too.
    const QStyle::StandardPixmap normal =
        first ? QStyle::SP_DirHomeIcon : (topLevel ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    icon.addPixmap(style->standardPixmap(normal), QIcon::Normal);
    // Qt takes this pixmap for a selected item, so a chosen topic changes from a file to an open
    // folder; the first node keeps its home icon either way.
    icon.addPixmap(style->standardPixmap(first ? QStyle::SP_DirHomeIcon : QStyle::SP_DirOpenIcon),
                   QIcon::Selected);
    return icon;
}

} // namespace

// Only the widgets are made here. The book is loaded in startModule(), because load() calls
// arrangeAfterLoad(), and a derived frame's version cannot be reached while the base is still
// being constructed.
DocumentFrame::DocumentFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                             DocumentBook::Kind kind, QWidget* parent)
    : ModuleFrame(module, ctx, host, parent), m_kind(kind) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    m_side = new QFrame(this);
    m_side->setObjectName(QStringLiteral("pnlGroupBar"));
    m_side->setFixedWidth(kSidePanelWidth);
    auto* sv = new QVBoxLayout(m_side);
    sv->setContentsMargins(4, 4, 4, 4);
    sv->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    auto* collapse = SideButton("sSpeedButton1", QStyle::SP_ArrowUp, QStringLiteral("收起目录"), m_side);
    auto* expand = SideButton("sSpeedButton3", QStyle::SP_ArrowDown, QStringLiteral("展开目录"), m_side);
    auto* hide = SideButton("sSpeedButton2", QStyle::SP_ArrowLeft, QStringLiteral("隐藏"), m_side);
    buttons->addWidget(collapse);
    buttons->addWidget(expand);
    buttons->addStretch(1);
    buttons->addWidget(hide);
    sv->addLayout(buttons);
    m_tree = new QTreeWidget(m_side);
    m_tree->setObjectName(QStringLiteral("DocDirectoryTreeView1"));
    m_tree->setHeaderHidden(true);
    // Top-level nodes show no expander of their own; the buttons above the tree open and close the
    // branches.
    m_tree->setRootIsDecorated(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setFont(vkfont::chinese(14));
    sv->addWidget(m_tree, 1);
    h->addWidget(m_side);

    // The strip lies beside the side panel and not inside it, so it stays on view when the panel
    // is hidden and can bring it back.
    m_hotSpot = new QToolButton(this);
    m_hotSpot->setObjectName(QStringLiteral("pnlGroupBarHotSpot"));
    m_hotSpot->setToolTip(QStringLiteral("显示目录"));
    m_hotSpot->setArrowType(Qt::RightArrow);
    m_hotSpot->setFixedWidth(10);
    m_hotSpot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_hotSpot->setAutoRaise(true);
    h->addWidget(m_hotSpot);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(4, 4, 4, 4);
    m_problem = ContentProblemLabel(this);
    right->addWidget(m_problem);
    m_view = DocumentViewer(QStringLiteral("DBRichView1"), 16, this);
    right->addWidget(m_view, 1);
    h->addLayout(right, 1);

    connect(collapse, &QToolButton::clicked, this, &DocumentFrame::collapseToSelected);
    connect(expand, &QToolButton::clicked, this, &DocumentFrame::expandAll);
    connect(hide, &QToolButton::clicked, this, [this] { setSidePanelShown(false); });
    connect(m_hotSpot, &QToolButton::clicked, this, [this] { setSidePanelShown(!m_side->isVisible()); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { onNodeClicked(item); });
}

DocumentFrame::~DocumentFrame() = default;

void DocumentFrame::startModule() {
    colourSidePanel();
    load();
}

// A new skin changes colours only; the tree and the document on view are not loaded again.
void DocumentFrame::onSkinChanged(int) {
    colourSidePanel();
}

void DocumentFrame::colourSidePanel() {
    const QColor border = services().skin().colour("pageBorder");
    // lighter(160) multiplies the brightness by 1.6: a grey of 100 becomes 160. The gradient runs
    // from this tone on the left to the border colour on the right.
    const QColor light = border.lighter(160);
    // The selector names the panel, so the gradient does not spread to the tree and buttons inside
    // it.
    m_side->setStyleSheet(QStringLiteral("QFrame#pnlGroupBar{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,"
                                         "stop:0 %1,stop:1 %2);}")
                              .arg(light.name(), border.name()));
    m_hotSpot->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;}").arg(border.name()));
}

// Can run again at any time: the old nodes go first, then the new book replaces and frees the
// previous one. If loading fails, the tree stays empty, so no node can be clicked, and the book's
// own message is shown.
void DocumentFrame::load() {
    m_tree->clear();
    m_book = std::make_unique<DocumentBook>(services().databases().get(QStringLiteral("Grammar")), m_kind);
    if (!m_book->load()) {
        m_problem->setText(m_book->problem());
        m_problem->show();
        return;
    }
    m_problem->hide();
    // Nothing is on view until a topic is picked: say where to pick one.
    m_view->setPlaceholderText(QStringLiteral("请在左边的目录中点击一个题目，这里显示它的内容。"));
    for (const TreeNode& node : m_book->tree())
        addNode(node, nullptr);
    // An empty book has no first node, and then nothing is selected or arranged.
    if (QTreeWidgetItem* first = m_tree->topLevelItem(0)) {
        // Replaces the folder icon that addNode() gave this node like any other top-level one.
        first->setIcon(0, NodeIcon(style(), true, true));
        // Making an item current does not send itemClicked, so the placeholder stays on view. It
        // has to come before arrangeAfterLoad(), which may open the branch of the current item.
        m_tree->setCurrentItem(first);
        arrangeAfterLoad();
    }
}

// Adds a node and, by calling itself, everything below it in the book's order. Without a parent
// the item goes to the top level; the tree owns all the items.
QTreeWidgetItem* DocumentFrame::addNode(const TreeNode& node, QTreeWidgetItem* parent) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    // The caption is also the key: onNodeClicked() reads it back and passes it to document(), so
    // it must not be shortened or decorated here.
    item->setText(0, node.caption);
    item->setToolTip(0, node.caption); // long captions are elided in the 230-pixel panel
    // The level is kept with the item because onNodeClicked() needs it to tell a topic from a
    // group.
    item->setData(0, Qt::UserRole, node.level);
    item->setIcon(0, NodeIcon(style(), false, node.level == 0));
    for (const TreeNode& child : node.children)
        addNode(child, item);
    return item;
}

// Closes everything and reopens the path to the current item. For an item on the third level, its
// parent and grandparent are opened again and the other branches stay shut.
void DocumentFrame::collapseToSelected() {
    m_tree->collapseAll();
    if (QTreeWidgetItem* item = m_tree->currentItem()) {
        // Opening the item alone would not be enough: it remains out of sight as long as one of
        // its ancestors is closed.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        item->setExpanded(true);
    }
    m_tree->setFocus();
}

void DocumentFrame::expandAll() {
    m_tree->expandAll();
    m_tree->setFocus();
}

void DocumentFrame::setSidePanelShown(bool shown) {
    m_side->setVisible(shown);
    m_hotSpot->setArrowType(shown ? Qt::LeftArrow : Qt::RightArrow);
}

// If documentLevel() is 2, a click on level 0 or 1 leaves the text alone, and one on level 2 or
// deeper loads the document with the node's caption.
void DocumentFrame::onNodeClicked(QTreeWidgetItem* item) {
    if (!item || !m_book)
        return;
    // Upper levels group topics: the document on view stays.
    if (item->data(0, Qt::UserRole).toInt() >= m_book->documentLevel())
        m_view->setHtml(m_book->document(item->text(0)));
    // This runs for groups as well: the document stays, but goes back to its top.
    m_view->verticalScrollBar()->setValue(0);
}

TVoiceFrame1::TVoiceFrame1(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent)
    : DocumentFrame(module, ctx, host, DocumentBook::Introduction, parent) {}

// The whole table of contents is open from the start.
void TVoiceFrame1::arrangeAfterLoad() {
    tree()->expandAll();
}

TGrammarFrame::TGrammarFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                             QWidget* parent)
    : DocumentFrame(module, ctx, host, DocumentBook::GrammarBook, parent) {}

// load() has just made the first node current, so the page starts with that branch open and the
// others closed. The call also gives the tree the keyboard focus.
void TGrammarFrame::arrangeAfterLoad() {
    collapseToSelected();
}

} // namespace pronunciation
