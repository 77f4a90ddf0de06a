#pragma once
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>

#include "app/ModuleFrame.h"
#include "store/Catalogue.h"

class AppContext;
class QAction;
class QMenu;
class QWidget;

// The catalogue menus of the main window as Qt menus: WordLibSelect_Menu,
// SentLibSelect_Menu and UserWord_Menu with its "保存单词到" sub-menu
// (UserWordLibSelect_Menu), their pick handlers and the catalogue jobs.
class CatalogueMenus : public QObject {
    Q_OBJECT
public:
    CatalogueMenus(AppContext& ctx, QWidget* owner, std::function<ModuleFrame*()> currentModule);
    ~CatalogueMenus() override;

    QMenu* wordMenu() const { return m_word; }
    QMenu* sentenceMenu() const { return m_sentence; }
    QMenu* saveWordMenu() const { return m_userWord; }       // UserWord_Menu
    QMenu* userWordLibMenu() const { return m_userWordLib; } // hung under "保存单词到"
    // The lesson menu of the job that finished last (for the full-screen window), null before.
    QMenu* lastLessonMenu() const { return m_lastLesson; }

    // The jobs and the save-word menu a module's opening starts (by its code).
    void startForModule(ModuleFrame* module);
    void startWordJob();
    void startSentenceJob();
    void BuildSaveWordMenu();

    // Turn MenuNode trees into the menus; a menu open on screen is rebuilt when it closes.
    void setWordNodes(const QVector<MenuNode>& nodes);
    void setSentenceNodes(const QVector<MenuNode>& nodes);
    void setSaveWordNodes(const QVector<MenuNode>& nodes);

    // Pick handlers (hover of a book or unit records it; a lesson acts).
    void WordLessonMenuClick(QAction* item);
    void SentenceLessonMenuClick(QAction* item);
    void SaveWordMenuClick(QAction* item);

    // The last recorded book, unit and lesson.
    CataloguePick selection() const { return m_pick; }
    CataloguePick saveWordSelection() const { return m_savePick; }

    // At exit: take the shared sub-menus out of the menus that show them.
    void detachShared();

signals:
    void lessonMenuReady(QMenu* menu); // a catalogue job finished: hang it under "选择课程"

private:
    enum class Handler { Word, Sentence, SaveWord };
    void startJob(CatalogueKind kind);
    void fill(QMenu* menu, const QVector<MenuNode>& nodes, Handler h);
    void addNode(QMenu* into, const MenuNode& node, Handler h, const MenuNode* book, const MenuNode* unit);
    void record(CataloguePick& pick, QAction* item, bool saveWord);
    void lessonPicked(CatalogueKind kind, QAction* item);
    void applyPending();

    AppContext& m_ctx;
    QWidget* m_owner;
    std::function<ModuleFrame*()> m_currentModule;
    QMenu* m_word;
    QMenu* m_sentence;
    QMenu* m_userWord;
    QMenu* m_userWordLib;
    QAction* m_userWordManage;
    QAction* m_saveWordTo;
    QPointer<QMenu> m_lastLesson;
    CataloguePick m_pick, m_savePick;
    QVector<MenuNode> m_pendingWord, m_pendingSentence;
    bool m_hasPendingWord = false, m_hasPendingSentence = false;
};
