#pragma once
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <functional>

#include "app/ModuleDescriptor.h"
#include "app/ModuleFrame.h"
#include "store/Catalogue.h"

class AppContext;
class ModuleHost;
class ModuleRegistry;
class QAction;
class QMenu;
class QWidget;

// The catalogue menus of the main window as Qt menus: WordLibSelect_Menu,
// SentLibSelect_Menu, the word menu of a module in a separate window, and UserWord_Menu with
// its "保存单词到" sub-menu (UserWordLibSelect_Menu); their pick handlers and the
// catalogue jobs. What a module gets of them is decided by its descriptor.
class CatalogueMenus : public QObject {
    Q_OBJECT
public:
    // target: the module a menu's check marks and picks belong to (null: none).
    CatalogueMenus(AppContext& ctx, const ModuleRegistry& modules, ModuleHost& host, QWidget* owner,
                   std::function<ModuleFrame*(LessonMenu)> target);
    ~CatalogueMenus() override;

    QMenu* menu(LessonMenu which) const;
    QMenu* wordMenu() const { return menu(LessonMenu::Word); }
    QMenu* sentenceMenu() const { return menu(LessonMenu::Sentence); }
    QMenu* saveWordMenu() const { return m_userWord; }       // UserWord_Menu
    QMenu* userWordLibMenu() const { return m_userWordLib; } // hung under "保存单词到"
    // The lesson menu of the job that finished last (for the full-screen window), null before.
    QMenu* lastLessonMenu() const { return m_lastLesson; }

    // The jobs and the save-word menu a module's opening starts, by its descriptor.
    void startForModule(const ModuleDescriptor& module);
    // False when that job was running already (the catalogue ignores a second start).
    bool startJob(LessonMenu which);
    void startWordJob() { startJob(LessonMenu::Word); }
    void startSentenceJob() { startJob(LessonMenu::Sentence); }
    void BuildSaveWordMenu();

    // Turn MenuNode trees into the menus; a menu open on screen is rebuilt when it closes.
    void setNodes(LessonMenu which, const QVector<MenuNode>& nodes);
    void setWordNodes(const QVector<MenuNode>& nodes) { setNodes(LessonMenu::Word, nodes); }
    void setSentenceNodes(const QVector<MenuNode>& nodes) { setNodes(LessonMenu::Sentence, nodes); }
    // readError: the user library could not be read (the units are as far as they were read).
    void setSaveWordNodes(const QVector<MenuNode>& nodes, const QString& readError = QString());
    // Hook for the user library: when set, "保存单词到" ends with "新建分组…", which
    // calls it (the menu is rebuilt afterwards). Unset, an empty library shows how to
    // make a group instead.
    void setNewGroupHandler(std::function<void()> create) { m_newGroup = std::move(create); }

    // Pick handlers (hover of a book or unit records it; a lesson acts).
    void LessonMenuClick(LessonMenu which, QAction* item);
    void WordLessonMenuClick(QAction* item) { LessonMenuClick(LessonMenu::Word, item); }
    void SentenceLessonMenuClick(QAction* item) { LessonMenuClick(LessonMenu::Sentence, item); }
    void SaveWordMenuClick(QAction* item);

    // The last recorded book, unit and lesson.
    CataloguePick selection() const { return m_pick; }
    CataloguePick saveWordSelection() const { return m_savePick; }

    // At exit: take the shared sub-menus out of the menus that show them.
    void detachShared();

signals:
    void lessonMenuReady(QMenu* menu); // a word or sentence job finished: hang it under "选择课程"

private:
    struct Lesson {
        QMenu* menu = nullptr;
        QVector<MenuNode> pending;
        bool hasPending = false;
        QString failure; // why the last build of this menu is incomplete
    };
    static constexpr int kMenus = 3;
    Lesson& lesson(LessonMenu which) { return m_lessons[int(which)]; }
    static CatalogueKind kindOf(LessonMenu which);
    static int wordCopyOf(LessonMenu which); // the catalogue's copy of the word menu
    void fill(QMenu* menu, const QVector<MenuNode>& nodes, const std::function<void(QAction*)>& pick);
    void addNode(QMenu* into, const MenuNode& node, const std::function<void(QAction*)>& pick,
                 const MenuNode* book, const MenuNode* unit, bool bookLevel);
    void record(CataloguePick& pick, QAction* item, bool saveWord);
    void applyPending();
    void menuBuilt(LessonMenu which, const QVector<MenuNode>& nodes);
    static QAction* addNotice(QMenu* menu, const QString& text, const QString& detail);
    // The user library changed: the menus of that kind are rebuilt at once, or right
    // after the job that is running when it was still reading the old state.
    void followUserLibrary(CatalogueKind kind);
    const ModuleDescriptor* descriptorOf(ModuleFrame* module) const;

    AppContext& m_ctx;
    const ModuleRegistry& m_modules;
    ModuleHost& m_host;
    QWidget* m_owner;
    std::function<ModuleFrame*(LessonMenu)> m_target;
    Lesson m_lessons[kMenus];
    bool m_rerun[kMenus] = {};
    QMenu* m_userWord;
    QMenu* m_userWordLib;
    QAction* m_userWordManage;
    QAction* m_saveWordTo;
    QPointer<QMenu> m_lastLesson;
    CataloguePick m_pick, m_savePick;
    QString m_jobFailure;           // of the job whose menu arrives next
    QStringList m_reportedFailures; // told to the learner once each
    std::function<void()> m_newGroup;
};
