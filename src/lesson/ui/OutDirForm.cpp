/*
 * Lets the learner pick an output folder from a tree of the disk and stores it in the settings.
 * Each item carries its path in a data role, and children are read by loadChildren only when an
 * item is expanded or itemFor walks towards a folder. m_filling tells the signal handlers that a
 * change comes from the dialog's own work, and m_changed records a choice by the learner.
 * selectFolder resets the tree and both flags, so it belongs before each showing; onOk then writes
 * the path, emits folderChosen and closes.
 */
#include "lesson/ui/OutDirForm.h"

#include "app/Fonts.h"
#include "core/Settings.h"
#include "lesson/OutputFolder.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int PathRole = Qt::UserRole;
constexpr int LoadedRole = Qt::UserRole + 1;
// The item's text is already the new one when itemChanged arrives, so the name still on disk is
// kept here.
constexpr int OldNameRole = Qt::UserRole + 2;

bool hasSubfolders(const QString& path) {
    return !QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort).isEmpty();
}

// The separator is added so that /data/ab does not count as lying under /data/a; the root /
// already ends in one. Both paths are expected without a trailing separator.
bool isUnder(const QString& folder, const QString& root) {
    return folder == root || folder.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/'));
}
} // namespace

TOutDirForm::TOutDirForm(Settings& settings, QString section, Asker asker, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_section(std::move(section)), m_asker(std::move(asker)) {
    setObjectName(QStringLiteral("OutDirForm"));
    setWindowTitle(QStringLiteral("输出位置"));
    setFont(vkfont::chinese(13));
    setFixedSize(420, 460);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("选择输出位置:"), this));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("sShellTreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    v->addWidget(m_tree, 1);
    auto* buttons = new QHBoxLayout;
    m_newButton = new QPushButton(QStringLiteral("新建..."), this);
    m_newButton->setObjectName(QStringLiteral("sBitBtn3"));
    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("sBitBtn1"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("sBitBtn2"));
    buttons->addWidget(m_newButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    v->addLayout(buttons);
    // Enter confirms the folder; it never makes one.
    m_newButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    m_okButton->setDefault(true);

    addRoot(QStringLiteral("主文件夹"), QDir::homePath());
    for (const QStorageInfo& vol : QStorageInfo::mountedVolumes()) {
        const QString root = vol.rootPath();
        if (!vol.isValid() || !vol.isReady() || root == QLatin1String("/"))
            continue;
        // Only mounts below these directories become roots of their own; others are reached
        // through the / entry added last.
        if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/mnt/")) ||
            root.startsWith(QLatin1String("/run/media/")))
            addRoot(vol.displayName().isEmpty() ? root : vol.displayName(), root);
    }
    addRoot(QStringLiteral("计算机"), QStringLiteral("/"));

    // Read afresh on every expand: folders made elsewhere show up.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!m_filling) // the dialog's own walks have just read what they open
            loadChildren(item, true);
    });
    // Selections made while the dialog fills the tree are not the learner's choice.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_filling)
            m_changed = true;
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, &TOutDirForm::onItemChanged);
    connect(m_okButton, &QPushButton::clicked, this, &TOutDirForm::onOk);
    connect(m_newButton, &QPushButton::clicked, this, &TOutDirForm::onNew);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString TOutDirForm::pathOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, PathRole).toString() : QString();
}

void TOutDirForm::addRoot(const QString& caption, const QString& path) {
    auto* item = new QTreeWidgetItem(m_tree, {caption});
    // isUnder and itemFor compare paths as text, so they have to be in cleaned form.
    item->setData(0, PathRole, QDir::cleanPath(path));
    item->setToolTip(0, path);
    // Nothing has been read yet, so the arrow is shown on trust; loadChildren corrects it.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void TOutDirForm::loadChildren(QTreeWidgetItem* item, bool reload) {
    if (!item || (item->data(0, LoadedRole).toBool() && !reload))
        return;
    // The former value is restored at the end because this also runs inside selectFolder, which
    // still needs the flag set afterwards.
    const bool filling = m_filling;
    m_filling = true;
    // Noted before the children are deleted, since that can take the current item with them.
    const QString current = pathOf(m_tree->currentItem());
    qDeleteAll(item->takeChildren());
    // Marked before the search for the old selection below, so that itemFor does not read this
    // level a second time.
    item->setData(0, LoadedRole, true);
    const QDir dir(pathOf(item));
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::LocaleAware);
    for (const QString& n : names) {
        auto* child = new QTreeWidgetItem(item, {n});
        child->setData(0, PathRole, dir.filePath(n));
        child->setChildIndicatorPolicy(hasSubfolders(dir.filePath(n)) ? QTreeWidgetItem::ShowIndicator
                                                                      : QTreeWidgetItem::DontShowIndicator);
        if (dir.filePath(n) == current)
            m_tree->setCurrentItem(child);
    }
    item->setChildIndicatorPolicy(names.isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                  : QTreeWidgetItem::ShowIndicator);
    // A selection deeper down went with the old children: found again.
    if (reload && !current.isEmpty() && current != pathOf(item) && isUnder(current, pathOf(item)) &&
        pathOf(m_tree->currentItem()) != current)
        if (QTreeWidgetItem* again = itemFor(current); again && pathOf(again) == current)
            m_tree->setCurrentItem(again);
    m_filling = filling;
}

QTreeWidgetItem* TOutDirForm::itemFor(const QString& folder) {
    const QString target = QDir::cleanPath(folder);
    // The root with the longest path that holds the folder.
    QTreeWidgetItem* best = nullptr;
    // Several roots can hold the folder, as / holds the home folder too; the longest path gives
    // the shortest walk. An empty path lies under no root and gives null.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = m_tree->topLevelItem(i);
        if (isUnder(target, pathOf(root)) && (!best || pathOf(root).size() > pathOf(best).size()))
            best = root;
    }
    // For /data/a/b from the root / the walk loads /, steps to /data, then to a and b. If b is not
    // on the disk, a is returned.
    QTreeWidgetItem* item = best;
    while (item && pathOf(item) != target) {
        loadChildren(item);
        QTreeWidgetItem* next = nullptr;
        for (int c = 0; c < item->childCount() && !next; ++c)
            if (isUnder(target, pathOf(item->child(c))))
                next = item->child(c);
        if (!next)
            break; // the nearest folder that exists
        item = next;
    }
    return item;
}

void TOutDirForm::selectFolder(const QString& folder) {
    m_filling = true;
    // The tree is read again at every showing: the disk may have changed since.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = m_tree->topLevelItem(i);
        root->setExpanded(false);
        qDeleteAll(root->takeChildren());
        // Without this, itemFor would take the emptied root for one already read and find nothing
        // below it.
        root->setData(0, LoadedRole, false);
        root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    QTreeWidgetItem* item = itemFor(folder);
    if (item) {
        // Expanding emits itemExpanded. Were m_filling not set, its handler would read the
        // children again and delete the very item about to be selected.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        m_tree->setCurrentItem(item);
        m_tree->scrollToItem(item);
    }
    m_filling = false;
    // The folder selected in advance does not count as a choice.
    m_changed = false;
    m_tree->setFocus();
}

QString TOutDirForm::selectedPath() const {
    return pathOf(m_tree->currentItem());
}

void TOutDirForm::message(const QString& text) {
    Question q;
    q.text = text;
    q.parent = this;
    q.objectName = QStringLiteral("OutDirMessage");
    // An asker given to the constructor takes the place of the message dialog.
    if (m_asker)
        m_asker(q);
    else
        ShowQuestion(q);
}

void TOutDirForm::onOk() {
    const QString path = selectedPath();
    // The folder may have vanished since the tree was read, so the disk is asked again.
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        message(QStringLiteral("请选择一个文件夹！"));
        return;
    }
    if (!m_changed)
        return;
    const QString stored = lesson::FolderWithSeparator(path);
    m_settings.WriteString(m_section, QStringLiteral("OutPath"), stored);
    emit folderChosen(stored);
    accept();
}

void TOutDirForm::onNew() {
    QTreeWidgetItem* parentItem = m_tree->currentItem();
    const QString parent = pathOf(parentItem);
    if (parent.isEmpty()) {
        message(QStringLiteral("请选择一个文件夹！"));
        return;
    }
    const QString name = lesson::NewFolderName(parent);
    const QString path = QDir(parent).filePath(name);
    QDir().mkdir(path);
    // The disk decides, not the result of mkdir, which is also false when the folder was already
    // there.
    if (!QFileInfo(path).isDir()) {
        message(QStringLiteral("文件夹 ") + path + QStringLiteral(" 不能创建！"));
        return;
    }
    loadChildren(parentItem, true);
    parentItem->setExpanded(true);
    // Searched only after setExpanded, because its signal can make loadChildren run once more and
    // replace the items. parentItem itself survives, as only its children are deleted.
    QTreeWidgetItem* created = nullptr;
    for (int c = 0; c < parentItem->childCount() && !created; ++c)
        if (pathOf(parentItem->child(c)) == path)
            created = parentItem->child(c);
    if (!created)
        return;
    // m_filling is off here, so this selection sets m_changed and the new folder can be confirmed
    // with OK.
    m_tree->setCurrentItem(created);
    created->setExpanded(true);
    {
        // Setting flags or data emits itemChanged, and onItemChanged would see an editable item
        // without its old name and try to rename it.
        const QSignalBlocker block(m_tree);
        created->setFlags(created->flags() | Qt::ItemIsEditable);
        created->setData(0, OldNameRole, name);
    }
    m_tree->editItem(created, 0);
}

void TOutDirForm::onItemChanged(QTreeWidgetItem* item, int) {
    // Only folders made by onNew in this tree are editable, so changes to other items end here.
    if (m_filling || !(item->flags() & Qt::ItemIsEditable))
        return;
    const QString oldName = item->data(0, OldNameRole).toString();
    const QString newName = item->text(0).trimmed();
    if (newName == oldName)
        return;
    const QString parent = QFileInfo(pathOf(item)).path();
    const QString target = QDir(parent).filePath(newName);
    // The rename stands last: it runs only for a non-empty name without a slash that is neither
    // dot entry and not yet taken.
    const bool ok = !newName.isEmpty() && !newName.contains(QLatin1Char('/')) &&
                    newName != QLatin1String(".") && newName != QLatin1String("..") &&
                    !QFileInfo::exists(target) && QDir(parent).rename(oldName, newName);
    // setText and setData below would otherwise call this method again.
    const QSignalBlocker block(m_tree);
    if (!ok) {
        item->setText(0, oldName);
        message(QStringLiteral("文件夹 ") + pathOf(item) + QStringLiteral(" 不能改名为 ") + newName +
                QStringLiteral("！"));
        return;
    }
    // Puts the trimmed name in the tree, as that is what the folder is called on the disk.
    item->setText(0, newName);
    item->setData(0, PathRole, target);
    item->setData(0, OldNameRole, newName);
    // A rename does not change the current item, so the choice has to be recorded by hand.
    m_changed = true;
}
