#include "app/CatalogueMenus.h"

#include "app/AppContext.h"
#include "app/Fonts.h"
#include "audio/SoundPlay.h"
#include "store/FieldCipher.h"

#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

CatalogueMenus::CatalogueMenus(AppContext& ctx, QWidget* owner, std::function<ModuleFrame*()> currentModule)
    : QObject(owner), m_ctx(ctx), m_owner(owner), m_currentModule(std::move(currentModule)) {
    m_word = new QMenu(owner);
    m_word->setObjectName(QStringLiteral("WordLibSelect_Menu"));
    m_sentence = new QMenu(owner);
    m_sentence->setObjectName(QStringLiteral("SentLibSelect_Menu"));
    m_userWord = new QMenu(owner);
    m_userWord->setObjectName(QStringLiteral("UserWord_Menu"));
    m_userWordLib = new QMenu(QStringLiteral("保存单词到"), owner);
    m_userWordLib->setObjectName(QStringLiteral("UserWordLibSelect_Menu"));
    for (QMenu* m : {m_word, m_sentence, m_userWord, m_userWordLib})
        m->setFont(vkfont::chinese(14));

    m_userWordManage = m_userWord->addAction(QStringLiteral("用户单词管理"));
    m_userWordManage->setObjectName(QStringLiteral("UserWordManage"));
    m_userWordManage->setEnabled(false);
    m_userWord->addSeparator();
    // The placeholder until the first build.
    m_saveWordTo = m_userWord->addAction(QStringLiteral("保存单词到"));
    m_saveWordTo->setObjectName(QStringLiteral("SaveWordTo"));
    connect(m_userWord, &QMenu::aboutToShow, this, [this] {
        ModuleFrame* m = m_currentModule();
        const int code = m ? m->moduleCode() : 0;
        m_userWordManage->setEnabled(code != 4 && code != 5);
    });

    for (QMenu* m : {m_word, m_sentence})
        connect(m, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, &CatalogueMenus::applyPending); });

    if (m_ctx.catalogue) {
        connect(m_ctx.catalogue, &CatalogueService::wordMenuReady, this, &CatalogueMenus::setWordNodes);
        connect(m_ctx.catalogue, &CatalogueService::sentenceMenuReady, this,
                &CatalogueMenus::setSentenceNodes);
    }
}

CatalogueMenus::~CatalogueMenus() = default;

void CatalogueMenus::detachShared() {
    if (m_saveWordTo)
        m_saveWordTo->setMenu(nullptr);
}

static CataloguePosition positionOf(const CataloguePick& p) {
    return CataloguePosition{p.book, p.unit, p.lesson};
}

// The job's check marks follow the open module's own position, when it keeps one.
void CatalogueMenus::startJob(CatalogueKind kind) {
    if (!m_ctx.catalogue)
        return;
    const bool word = kind == CatalogueKind::Word;
    ModuleFrame* m = m_currentModule();
    const bool keeps = m && (word ? m->keepsWordPosition() : m->keepsSentencePosition());
    CataloguePosition pos;
    if (keeps)
        pos = positionOf(word ? m->wordPosition() : m->sentencePosition());
    if (word)
        m_ctx.catalogue->startWordJob(keeps ? &pos : nullptr);
    else
        m_ctx.catalogue->startSentenceJob(keeps ? &pos : nullptr);
}

void CatalogueMenus::startWordJob() { startJob(CatalogueKind::Word); }

void CatalogueMenus::startSentenceJob() { startJob(CatalogueKind::Sentence); }

void CatalogueMenus::startForModule(ModuleFrame* module) {
    if (!module)
        return;
    switch (module->moduleCode()) {
    case 4:
    case 5:
        startWordJob();
        BuildSaveWordMenu();
        break;
    case 7:
        startSentenceJob();
        break;
    case 8:
    case 9:
        startWordJob();
        startSentenceJob();
        break;
    case 12:
    case 13:
        startWordJob();
        break;
    default:
        break;
    }
}

void CatalogueMenus::BuildSaveWordMenu() {
    if (!m_ctx.catalogue)
        return;
    setSaveWordNodes(m_ctx.catalogue->BuildSaveWordMenu());
}

void CatalogueMenus::addNode(QMenu* into, const MenuNode& node, Handler h, const MenuNode* book,
                             const MenuNode* unit) {
    QAction* a = nullptr;
    const bool hasChildren = !node.children.isEmpty();
    if (hasChildren) {
        auto* sub = new QMenu(node.caption, into);
        sub->setFont(into->font());
        a = sub->menuAction();
        // Opening a book's or a unit's sub-menu records it, as its click would.
        connect(sub, &QMenu::aboutToShow, this, [this, a, h] {
            if (h == Handler::Word)
                WordLessonMenuClick(a);
            else if (h == Handler::Sentence)
                SentenceLessonMenuClick(a);
            else
                SaveWordMenuClick(a);
        });
        into->addMenu(sub);
    } else {
        a = into->addAction(node.caption);
        connect(a, &QAction::triggered, this, [this, a, h] {
            if (h == Handler::Word)
                WordLessonMenuClick(a);
            else if (h == Handler::Sentence)
                SentenceLessonMenuClick(a);
            else
                SaveWordMenuClick(a);
        });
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
        const bool isBook = node.level == 1 && h != Handler::SaveWord;
        for (const MenuNode& child : node.children)
            addNode(sub, child, h, isBook ? &node : book, isBook ? nullptr : &node);
    }
}

void CatalogueMenus::fill(QMenu* menu, const QVector<MenuNode>& nodes, Handler h) {
    menu->clear();
    // Sub-menus are children of the menu: clear() removes the actions only.
    const auto subs = menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    for (QMenu* s : subs)
        s->deleteLater();
    for (const MenuNode& n : nodes)
        addNode(menu, n, h, nullptr, nullptr);
}

void CatalogueMenus::setWordNodes(const QVector<MenuNode>& nodes) {
    if (m_word->isVisible()) { // never disturb an open menu: rebuild when it closes
        m_pendingWord = nodes;
        m_hasPendingWord = true;
        return;
    }
    fill(m_word, nodes, Handler::Word);
    m_lastLesson = m_word;
    emit lessonMenuReady(m_word);
}

void CatalogueMenus::setSentenceNodes(const QVector<MenuNode>& nodes) {
    if (m_sentence->isVisible()) {
        m_pendingSentence = nodes;
        m_hasPendingSentence = true;
        return;
    }
    fill(m_sentence, nodes, Handler::Sentence);
    m_lastLesson = m_sentence;
    emit lessonMenuReady(m_sentence);
}

void CatalogueMenus::applyPending() {
    if (m_hasPendingWord && !m_word->isVisible()) {
        m_hasPendingWord = false;
        setWordNodes(m_pendingWord);
    }
    if (m_hasPendingSentence && !m_sentence->isVisible()) {
        m_hasPendingSentence = false;
        setSentenceNodes(m_pendingSentence);
    }
}

void CatalogueMenus::setSaveWordNodes(const QVector<MenuNode>& nodes) {
    fill(m_userWordLib, nodes, Handler::SaveWord);
    // Third item: "保存单词到" with the rebuilt unit list.
    m_saveWordTo->setMenu(m_userWordLib);
    m_saveWordTo->setText(QStringLiteral("保存单词到"));
}

// The path an item carries (book, unit) overrides what hovering recorded.
static void takePath(const QAction* item, const char* nameKey, const char* idxKey, QString& name, int& idx) {
    if (item->property(nameKey).isValid()) {
        name = item->property(nameKey).toString();
        idx = item->property(idxKey).toInt();
    }
}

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

void CatalogueMenus::WordLessonMenuClick(QAction* item) {
    lessonPicked(CatalogueKind::Word, item);
}

void CatalogueMenus::SentenceLessonMenuClick(QAction* item) {
    lessonPicked(CatalogueKind::Sentence, item);
}

void CatalogueMenus::lessonPicked(CatalogueKind kind, QAction* item) {
    if (!item)
        return;
    record(m_pick, item, false);
    if (item->property("level").toInt() != 3)
        return;
    if (m_pick.lesson.isEmpty()) {
        m_pick = CataloguePick{};
        return;
    }
    const CataloguePick pick = m_pick;
    if (ModuleFrame* m = m_currentModule()) {
        if (kind == CatalogueKind::Word)
            m->wordLessonPicked(pick);
        else
            m->sentenceLessonPicked(pick);
    }
    if (m_ctx.catalogue) {
        const SwitchResult r = m_ctx.catalogue->SwitchBookDatabase(kind, pick.book);
        if (!r.ok && !r.message.isEmpty()) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), r.message, QMessageBox::Ok,
                            m_owner);
            box.exec();
        }
    }
    if (kind == CatalogueKind::Word)
        startWordJob();
    else
        startSentenceJob();
}

void CatalogueMenus::SaveWordMenuClick(QAction* item) {
    if (!item)
        return;
    record(m_savePick, item, true);
    if (item->property("level").toInt() != 2)
        return;
    if (m_savePick.lesson.isEmpty()) {
        m_savePick.unit.clear();
        m_savePick.unitIdx = -1;
        return;
    }
    ModuleFrame* m = m_currentModule();
    if (!m || (m->moduleCode() != 4 && m->moduleCode() != 5) || !m_ctx.catalogue || !m_ctx.ciphers)
        return;
    WordRowText row;
    if (!m->currentWordRow(row))
        return;
    bool ok = false;
    const QString enc = m_ctx.ciphers->encDanCi(row.danCi, &ok);
    QString lookupError;
    const auto presence =
        ok ? m_ctx.catalogue->UserWordExists(m_savePick.unit, m_savePick.lesson, enc, &lookupError)
           : CatalogueService::Lookup::Absent;
    if (presence == CatalogueService::Lookup::Failed) {
        // Without the check a duplicate could be saved: refuse instead.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("提示"),
                        QStringLiteral("用户词库无法读取，单词『") + row.danCi + QStringLiteral("』没有保存。\n") +
                            lookupError,
                        QMessageBox::Ok, m_owner);
        box.exec();
        return;
    }
    if (presence == CatalogueService::Lookup::Present) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("提示"),
                        QStringLiteral("单词『") + row.danCi +
                            QStringLiteral("』已经存在，是否还要增加到单词库中？"),
                        QMessageBox::Yes | QMessageBox::No, m_owner);
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    QString error;
    if (!m_ctx.catalogue->SaveUserWord(m_savePick.unit, m_savePick.lesson, row.danCi, row.yinBiao, row.ciXing,
                                       row.ciYi, &error)) {
        // Nothing was saved: say so rather than fail unseen.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("提示"),
                        QStringLiteral("单词『") + row.danCi + QStringLiteral("』没有保存到用户词库。") +
                            (error.isEmpty() ? QString() : QStringLiteral("\n") + error),
                        QMessageBox::Ok, m_owner);
        box.exec();
        return;
    }
    if (m_ctx.player) {
        const QString ok = m_ctx.paths.file(QStringLiteral("ok.wav"));
        if (QFileInfo::exists(ok) && m_ctx.player->PlayerLoadFile(1, ok))
            m_ctx.player->PlayerPlay(1);
    }
}
