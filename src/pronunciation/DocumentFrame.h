#pragma once
#include "app/ModuleFrame.h"
#include "pronunciation/logic/DocumentTree.h"

#include <memory>

class QLabel;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pronunciation {

// A browser of a document tree of the Grammar database: the topic tree on a side
// panel that hides and shows again by its hot spot, and the chosen topic's document.
// The speech-sound introductions and the grammar book are two of them.
class DocumentFrame : public ModuleFrame {
    Q_OBJECT
public:
    DocumentFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, DocumentBook::Kind kind,
                  QWidget* parent);
    ~DocumentFrame() override;

    void startModule() override;
    void onSkinChanged(int scheme) override;

protected:
    // After a load: expand the whole tree (introductions) or collapse it to the
    // selected node (grammar).
    virtual void arrangeAfterLoad() = 0;
    void collapseToSelected(); // sSpeedButton1
    void expandAll();          // sSpeedButton3
    QTreeWidget* tree() const { return m_tree; }

private:
    void load();
    void colourSidePanel();
    void onNodeClicked(QTreeWidgetItem* item);
    void setSidePanelShown(bool shown);
    QTreeWidgetItem* addNode(const TreeNode& node, QTreeWidgetItem* parent);

    DocumentBook::Kind m_kind;
    std::unique_ptr<DocumentBook> m_book;
    QFrame* m_side;         // pnlGroupBar
    QToolButton* m_hotSpot; // shows the hidden side panel again
    QTreeWidget* m_tree;    // DocDirectoryTreeView1
    QTextBrowser* m_view;   // DBRichView1
    QLabel* m_problem;      // a missing or damaged database, said plainly
};

class TVoiceFrame1 : public DocumentFrame {
    Q_OBJECT
public:
    TVoiceFrame1(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                 QWidget* parent = nullptr);

protected:
    void arrangeAfterLoad() override;
};

class TGrammarFrame : public DocumentFrame {
    Q_OBJECT
public:
    TGrammarFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                  QWidget* parent = nullptr);

protected:
    void arrangeAfterLoad() override;
};

} // namespace pronunciation
