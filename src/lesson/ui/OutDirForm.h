#pragma once
#include <QDialog>

#include "app/Question.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Settings;

// "输出位置": a folder tree of this computer (the home folder, mounted volumes and the
// file-system root), "新建..." for a new folder named in place, "确定" and "取消".
// "确定" stores the chosen folder as OutPath of the module's section and reports it.
class TOutDirForm : public QDialog {
    Q_OBJECT
public:
    // Its messages go through `asker` (the module's host).
    TOutDirForm(Settings& settings, QString section, Asker asker, QWidget* parent = nullptr);

    // Before showing: the folder shown by the caller is selected, nothing counts as changed.
    void selectFolder(const QString& folder);
    QString selectedPath() const; // "" without a selection
    bool changed() const { return m_changed; }
    // The item of a folder, loading the tree down to it (null when it is not under a root).
    QTreeWidgetItem* itemFor(const QString& folder);

    static QString pathOf(const QTreeWidgetItem* item);

signals:
    // "确定" with a changed selection: the folder path ending in "/".
    void folderChosen(const QString& path);

private:
    void addRoot(const QString& caption, const QString& path);
    void loadChildren(QTreeWidgetItem* item, bool reload = false);
    void onOk();
    void onNew();
    void onItemChanged(QTreeWidgetItem* item, int column);
    void message(const QString& text);

    Settings& m_settings;
    QString m_section;
    Asker m_asker;
    QTreeWidget* m_tree;         // sShellTreeView1
    QPushButton* m_newButton;    // sBitBtn3 "新建..."
    QPushButton* m_okButton;     // sBitBtn1 "确定"
    QPushButton* m_cancelButton; // sBitBtn2 "取消"
    bool m_changed = false;
    bool m_filling = false;
};
