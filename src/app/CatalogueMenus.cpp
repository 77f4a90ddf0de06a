/*
 * Turns the catalogue's node trees into Qt menus and carries out what the learner picks in them.
 * Lesson menus are built by catalogue jobs: startJob() asks for one, a signal brings the nodes to
 * menuBuilt(), and setNodes() fills the menu or holds the nodes back while it is open. The
 * save-word menu is built directly, without a job. Each action carries its level, index, name and
 * ancestors as properties, from which record() assembles the pick that the click handlers act on.
 * A lesson pick goes to the target module, switches the book database and starts the job again.
 */
#include "app/CatalogueMenus.h"

#include "app/AppContext.h"
#include "app/Fonts.h"
#include "app/ModuleHost.h"
#include "app/ModuleRegistry.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "store/FieldCipher.h"
#include "store/UserLibrary.h"

#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <utility>

CatalogueMenus::CatalogueMenus(AppContext& ctx, const ModuleRegistry& modules, ModuleHost& host,
                               QWidget* owner, std::function<ModuleFrame*(LessonMenu)> target)
    : QObject(owner), m_ctx(ctx), m_modules(modules), m_host(host), m_owner(owner),
      m_target(std::move(target)) {
    // m_lessons is indexed by int(LessonMenu), so these names must stand in the order of that
    // enum.
    const char* names[kMenus] = {"WordLibSelect_Menu", "SentLibSelect_Menu", "SeparateWordLibSelect_Menu"};
    for (int i = 0; i < kMenus; ++i) {
        m_lessons[i].menu = new QMenu(owner);
        m_lessons[i].menu->setObjectName(QString::fromLatin1(names[i]));
        m_lessons[i].menu->setFont(vkfont::chinese(14));
        // never disturb an open menu: a rebuild that came meanwhile is applied when it closes
        connect(m_lessons[i].menu, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, &CatalogueMenus::applyPending); });
    }
    m_userWord = new QMenu(owner);
    m_userWord->setObjectName(QStringLiteral("UserWord_Menu"));
    m_userWordLib = new QMenu(QStringLiteral("保存单词到"), owner);
    m_userWordLib->setObjectName(QStringLiteral("UserWordLibSelect_Menu"));
    for (QMenu* m : {m_userWord, m_userWordLib})
        m->setFont(vkfont::chinese(14));

    m_userWordManage = m_userWord->addAction(QStringLiteral("用户单词管理"));
    m_userWordManage->setObjectName(QStringLiteral("UserWordManage"));
    m_userWordManage->setEnabled(false);
    m_userWord->addSeparator();
    // The placeholder until the first build.
    m_saveWordTo = m_userWord->addAction(QStringLiteral("保存单词到"));
    m_saveWordTo->setObjectName(QStringLiteral("SaveWordTo"));
    connect(m_userWord, &QMenu::aboutToShow, this, [this] {
        // Enabled only for a module that does not save words through this menu (none shows it).
        const ModuleDescriptor* d = descriptorOf(m_target(LessonMenu::Word));
        // Also enabled when there is no target module or no descriptor for it.
        m_userWordManage->setEnabled(!(d && d->saveWord));
    });

    CatalogueService& catalogue = m_ctx.services().catalogue();
    // A job's failure arrives just before its menu.
    connect(&catalogue, &CatalogueService::jobFailed, this,
            [this](CatalogueKind, const QString& error) { m_jobFailure = error; });
    // Both word menus arrive through this one signal; the copy number tells them apart, 1 being
    // the separate window's menu and 0 the work area's.
    connect(&catalogue, &CatalogueService::wordMenuCopyReady, this,
            [this](int copy, const QVector<MenuNode>& n) {
                menuBuilt(copy == wordCopyOf(LessonMenu::SeparateWord) ? LessonMenu::SeparateWord
                                                                       : LessonMenu::Word,
                          n);
            });
    connect(&catalogue, &CatalogueService::sentenceMenuReady, this,
            [this](const QVector<MenuNode>& n) { menuBuilt(LessonMenu::Sentence, n); });
    connect(&m_ctx.services().userLibrary(), &UserLibrary::structureChanged, this,
            &CatalogueMenus::followUserLibrary);
}

// A job finished. When it failed the learner is told (once per cause) and the
// menu says that it is incomplete, rather than looking empty or whole. A change of
// the user library during the job runs the job again.
void CatalogueMenus::menuBuilt(LessonMenu which, const QVector<MenuNode>& nodes) {
    // Taken and cleared in one step, so that the next menu to arrive does not inherit this
    // failure. It has to be stored in the lesson before setNodes(), which reads it to add the
    // notice.
    const QString failure = std::exchange(m_jobFailure, QString());
    lesson(which).failure = failure;
    setNodes(which, nodes);
    // The nodes just shown may predate a library change, so a second job follows; its result
    // replaces them. The flag is cleared first, so one change causes one repeat.
    if (m_rerun[int(which)]) {
        m_rerun[int(which)] = false;
        startJob(which);
    }
    // Without content the learner was told at start; every build fails then.
    if (failure.isEmpty() || m_reportedFailures.contains(failure) || !m_ctx.services().contentAvailable())
        return;
    // Recorded before the message is shown, so that another menu arriving with the same failure
    // while it is open does not repeat it.
    m_reportedFailures.append(failure);
    m_host.ask(QMessageBox::Warning,
               QStringLiteral("课程目录没能完整读取，课程菜单缺少内容。\n") + failure +
                   QStringLiteral("\n\n如果问题一直存在，请重新安装『Vokabro』软件。"),
               QMessageBox::Ok);
}

// Adds a disabled item, which can be read but not picked. The detail goes into the tool tip and
// status tip, and the text itself serves as tool tip when there is no detail.
QAction* CatalogueMenus::addNotice(QMenu* menu, const QString& text, const QString& detail) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QStringLiteral("MenuNotice"));
    a->setEnabled(false);
    a->setToolTip(detail.isEmpty() ? text : detail);
    a->setStatusTip(detail);
    return a;
}

// A word change concerns two menus, the work area's and the separate window's, while a sentence
// change concerns one. Where startJob() returns false a job is already under way, and the flag
// makes menuBuilt() start another when that one delivers. The save-word menu lists word groups
// only, so a sentence change leaves it alone.
void CatalogueMenus::followUserLibrary(CatalogueKind kind) {
    const QList<LessonMenu> menus = kind == CatalogueKind::Word
                                        ? QList<LessonMenu>{LessonMenu::Word, LessonMenu::SeparateWord}
                                        : QList<LessonMenu>{LessonMenu::Sentence};
    for (LessonMenu which : menus)
        if (!startJob(which))
            m_rerun[int(which)] = true;
    if (kind == CatalogueKind::Word)
        BuildSaveWordMenu();
}

CatalogueMenus::~CatalogueMenus() = default;

QMenu* CatalogueMenus::menu(LessonMenu which) const {
    return m_lessons[int(which)].menu;
}

int CatalogueMenus::wordCopyOf(LessonMenu which) {
    return which == LessonMenu::SeparateWord ? 1 : 0;
}

CatalogueKind CatalogueMenus::kindOf(LessonMenu which) {
    return which == LessonMenu::Sentence ? CatalogueKind::Sentence : CatalogueKind::Word;
}

const ModuleDescriptor* CatalogueMenus::descriptorOf(ModuleFrame* module) const {
    return module ? m_modules.find(module->moduleCode()) : nullptr;
}

// The sub-menu belongs to the owner widget, not to the action, so this only unhooks it and deletes
// nothing.
void CatalogueMenus::detachShared() {
    if (m_saveWordTo)
        m_saveWordTo->setMenu(nullptr);
}

// The job's check marks follow the target module's own position, when it keeps one.
bool CatalogueMenus::startJob(LessonMenu which) {
    CatalogueService& catalogue = m_ctx.services().catalogue();
    const bool word = kindOf(which) == CatalogueKind::Word;
    ModuleFrame* m = m_target(which);
    // Without a module, or with one that keeps no position of this kind, the job gets a null
    // pointer rather than a default position.
    const bool keeps = m && (word ? m->keepsWordPosition() : m->keepsSentencePosition());
    CataloguePosition pos;
    if (keeps)
        pos = (word ? m->wordPosition() : m->sentencePosition()).position();
    const CataloguePosition* p = keeps ? &pos : nullptr;
    return word ? catalogue.startWordJob(p, wordCopyOf(which)) : catalogue.startSentenceJob(p);
}

// The three flags are independent, so a module may get any combination of the menus. The save-word
// menu is complete when this returns, whereas the lesson menus follow later by signal.
void CatalogueMenus::startForModule(const ModuleDescriptor& d) {
    if (d.wordMenu)
        startJob(d.wordLessonMenu());
    if (d.saveWord)
        BuildSaveWordMenu();
    if (d.sentenceMenu)
        startJob(LessonMenu::Sentence);
}

void CatalogueMenus::BuildSaveWordMenu() {
    QString error;
    const QVector<MenuNode> nodes = m_ctx.services().catalogue().BuildSaveWordMenu(&error);
    setSaveWordNodes(nodes, error);
}

// Adds one node and, recursively, its children, handing the ancestors down. With bookLevel set, a
// level 1 book passes itself as book and no unit; a level 2 unit passes that book on and itself as
// unit, so a level 3 lesson receives both. Without bookLevel a level 1 node is already a unit: its
// children get it as unit and no book.
void CatalogueMenus::addNode(QMenu* into, const MenuNode& node, const std::function<void(QAction*)>& pick,
                             const MenuNode* book, const MenuNode* unit, bool bookLevel) {
    QAction* a = nullptr;
    const bool hasChildren = !node.children.isEmpty();
    if (hasChildren) {
        auto* sub = new QMenu(node.caption, into);
        sub->setFont(into->font());
        a = sub->menuAction();
        // Opening a book's or a unit's sub-menu records it, as its click would.
        connect(sub, &QMenu::aboutToShow, this, [a, pick] { pick(a); });
        into->addMenu(sub);
    } else {
        a = into->addAction(node.caption);
        connect(a, &QAction::triggered, this, [a, pick] { pick(a); });
    }
    a->setToolTip(node.name);
    a->setStatusTip(node.name);
    a->setCheckable(true);
    a->setChecked(node.checked);
    a->setProperty("level", node.level);
    a->setProperty("index", node.index);
    a->setProperty("name", node.name);
    // A lesson carries its whole path, so a pick made by keyboard is complete too.
    if (book) {
        a->setProperty("bookName", book->name);
        a->setProperty("bookIdx", book->index);
    }
    if (unit) {
        a->setProperty("unitName", unit->name);
        a->setProperty("unitIdx", unit->index);
    }
    if (hasChildren) {
        QMenu* sub = a->menu();
        const bool isBook = node.level == 1 && bookLevel;
        for (const MenuNode& child : node.children)
            addNode(sub, child, pick, isBook ? &node : book, isBook ? nullptr : &node, bookLevel);
    }
}

// Replaces the whole content of a menu. The old sub-menus are collected before new ones are added,
// so that only the old ones are deleted.
void CatalogueMenus::fill(QMenu* menu, const QVector<MenuNode>& nodes,
                          const std::function<void(QAction*)>& pick) {
    const bool bookLevel = menu != m_userWordLib; // the save-word menu starts at the units
    menu->clear();
    // Sub-menus are children of the menu: clear() removes the actions only.
    const auto subs = menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    // Direct children are enough, since deeper sub-menus belong to these and go with them.
    // deleteLater() keeps them alive until control is back in the event loop, so a signal of one
    // of them can still finish.
    for (QMenu* s : subs)
        s->deleteLater();
    for (const MenuNode& n : nodes)
        addNode(menu, n, pick, nullptr, nullptr, bookLevel);
}

// While the menu is on screen the nodes are only stored, and a newer set replaces an older one, so
// just the latest is built on closing. The failure text sits in the lesson and is therefore still
// at hand for that delayed build.
void CatalogueMenus::setNodes(LessonMenu which, const QVector<MenuNode>& nodes) {
    Lesson& l = lesson(which);
    if (l.menu->isVisible()) {
        l.pending = nodes;
        l.hasPending = true;
        return;
    }
    fill(l.menu, nodes, [this, which](QAction* a) { LessonMenuClick(which, a); });
    if (!l.failure.isEmpty()) {
        if (!nodes.isEmpty())
            l.menu->addSeparator();
        addNotice(l.menu, QStringLiteral("课程目录没能完整读取"), l.failure);
    }
    if (which == LessonMenu::SeparateWord)
        return; // the full-screen view shows the work area's menus
    m_lastLesson = l.menu;
    emit lessonMenuReady(l.menu);
}

// Runs one event loop turn after aboutToHide, because that signal comes while the menu still
// counts as visible and the check below would skip it. All the menus are looked at, whichever one
// closed.
void CatalogueMenus::applyPending() {
    for (int i = 0; i < kMenus; ++i) {
        Lesson& l = m_lessons[i];
        if (l.hasPending && !l.menu->isVisible()) {
            // Cleared before the call, since setNodes() may set it again if it has to postpone
            // once more.
            l.hasPending = false;
            setNodes(LessonMenu(i), l.pending);
        }
    }
}

// Fills the list of groups and then adds what applies: a notice after a read error, below any
// units that were read; a hint when the library is empty and no new-group handler is set; and the
// new-group item when there is one.
void CatalogueMenus::setSaveWordNodes(const QVector<MenuNode>& nodes, const QString& readError) {
    fill(m_userWordLib, nodes, [this](QAction* a) { SaveWordMenuClick(a); });
    // Never an empty sub-menu: it says why there is nothing to pick.
    if (!readError.isEmpty()) {
        if (!nodes.isEmpty())
            m_userWordLib->addSeparator();
        addNotice(m_userWordLib, QStringLiteral("用户词库无法读取"), readError);
    } else if (nodes.isEmpty() && !m_newGroup) {
        addNotice(m_userWordLib, QStringLiteral("还没有分组：请在『用户单词』中新建"), QString());
    }
    if (m_newGroup) {
        if (!m_userWordLib->isEmpty())
            m_userWordLib->addSeparator();
        QAction* create = m_userWordLib->addAction(QStringLiteral("新建分组…"));
        create->setObjectName(QStringLiteral("NewUserWordGroup"));
        // The handler is looked up when the item is clicked, not when the menu is built.
        connect(create, &QAction::triggered, this, [this] {
            m_newGroup();
            // Rebuilt after the pick has finished with this menu's actions.
            QTimer::singleShot(0, this, &CatalogueMenus::BuildSaveWordMenu);
        });
    }
    // Third item: "保存单词到" with the rebuilt unit list.
    m_saveWordTo->setMenu(m_userWordLib);
    m_saveWordTo->setText(QStringLiteral("保存单词到"));
}

// The path an item carries (book, unit) overrides what hovering recorded.
static void takePath(const QAction* item, const char* nameKey, const char* idxKey, QString& name, int& idx) {
    // An action without this property leaves the recorded value as it is.
    if (item->property(nameKey).isValid()) {
        name = item->property(nameKey).toString();
        idx = item->property(idxKey).toInt();
    }
}

// Updates a pick from one action and resets whatever lies below its level, so a lesson of one unit
// never stays combined with another unit. A book clears everything, a unit clears the lesson and
// sets its index to -1, and a lesson replaces only itself and the path it carries. In the
// save-word menu a unit at level 1 is treated as 2 and a group at level 2 as 3, so that the book
// stays empty there.
void CatalogueMenus::record(CataloguePick& p, QAction* item, bool saveWord) {
    // The save-word menu starts at the units: its levels are one below the catalogue's.
    const int level = item->property("level").toInt() + (saveWord ? 1 : 0);
    const QString name = item->property("name").toString();
    const int index = item->property("index").toInt();
    if (level == 1) {
        p = CataloguePick{};
        p.book = name;
        p.bookIdx = index;
    } else if (level == 2) {
        takePath(item, "bookName", "bookIdx", p.book, p.bookIdx);
        p.unit = name;
        p.unitIdx = index;
        p.lesson.clear();
        p.lessonIdx = -1;
    } else if (level == 3) {
        takePath(item, "bookName", "bookIdx", p.book, p.bookIdx);
        takePath(item, "unitName", "unitIdx", p.unit, p.unitIdx);
        p.lesson = name;
        p.lessonIdx = index;
    }
}

// Called for opened sub-menus as well as for clicks. Books and units are only recorded; the rest
// runs for level 3 alone.
void CatalogueMenus::LessonMenuClick(LessonMenu which, QAction* item) {
    if (!item)
        return;
    record(m_pick, item, false);
    if (item->property("level").toInt() != 3)
        return;
    if (m_pick.lesson.isEmpty()) {
        m_pick = CataloguePick{};
        return;
    }
    // A copy, so that a change to m_pick while the module handles the lesson cannot alter the book
    // that is switched to below.
    const CataloguePick pick = m_pick;
    const CatalogueKind kind = kindOf(which);
    // The module hears of the lesson first, since startJob() at the end reads the module's
    // position for the check marks.
    if (ModuleFrame* m = m_target(which)) {
        if (kind == CatalogueKind::Word)
            m->wordLessonPicked(pick);
        else
            m->sentenceLessonPicked(pick);
    }
    const SwitchResult r = m_ctx.services().catalogue().SwitchBookDatabase(kind, pick.book);
    if (!r.ok && !r.message.isEmpty())
        m_host.ask(QMessageBox::Question, r.message, QMessageBox::Ok);
    // Runs even when the switch failed, so the menu is rebuilt either way.
    startJob(which);
}

// Saves the target module's current word into the picked group. It gives up silently when no
// module is there, its descriptor does not allow saving, or it has no current word.
void CatalogueMenus::SaveWordMenuClick(QAction* item) {
    if (!item)
        return;
    record(m_savePick, item, true);
    // This is the action's own level, without the shift made in record(): 1 is a unit, which is
    // only recorded, and 2 is the group that receives the word.
    if (item->property("level").toInt() != 2)
        return;
    if (m_savePick.lesson.isEmpty()) {
        m_savePick.unit.clear();
        m_savePick.unitIdx = -1;
        return;
    }
    ModuleFrame* m = m_target(LessonMenu::Word);
    const ModuleDescriptor* d = descriptorOf(m);
    if (!m || !d || !d->saveWord)
        return;
    WordRowText row;
    if (!m->currentWordRow(row))
        return;
    Services& services = m_ctx.services();
    bool ok = false;
    // The lookup is given the word in its encrypted form, while addEntry() below receives the
    // plain text.
    const QString enc = services.ciphers().encDanCi(row.danCi, &ok);
    QString lookupError;
    const auto presence =
        ok ? services.catalogue().UserWordExists(m_savePick.unit, m_savePick.lesson, enc, &lookupError)
           : CatalogueService::Lookup::Absent;
    if (presence == CatalogueService::Lookup::Failed) {
        // Without the check a duplicate could be saved: refuse instead.
        m_host.ask(QMessageBox::Warning,
                   QStringLiteral("用户词库无法读取，单词『") + row.danCi + QStringLiteral("』没有保存。\n") +
                       lookupError,
                   QMessageBox::Ok);
        return;
    }
    if (presence == CatalogueService::Lookup::Present) {
        // Any answer other than Yes, closing the message included, leaves the library unchanged.
        if (m_host.ask(QMessageBox::Warning,
                       QStringLiteral("单词『") + row.danCi +
                           QStringLiteral("』已经存在，是否还要增加到单词库中？"),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // The one write path of the library: a transaction, and open frames hear of the change.
    const LibraryResult saved = services.userLibrary().addEntry(
        CatalogueKind::Word, m_savePick.unit, m_savePick.lesson, {row.danCi, row.ciXing, row.ciYi},
        {row.yinBiao, row.soundVk, row.soundChi});
    if (!saved) {
        // Nothing was saved: say so rather than fail unseen.
        m_host.ask(QMessageBox::Warning,
                   QStringLiteral("单词『") + row.danCi + QStringLiteral("』没有保存到用户词库。") +
                       (saved.message.isEmpty() ? QString() : QStringLiteral("\n") + saved.message),
                   QMessageBox::Ok);
        return;
    }
    // The confirming sound is optional: if the file is absent or does not load, the word is saved
    // all the same and nothing is reported.
    const QString okSound = services.paths().file(QStringLiteral("ok.wav"));
    if (QFileInfo::exists(okSound) && services.player().PlayerLoadFile(1, okSound))
        services.player().PlayerPlay(1);
}
