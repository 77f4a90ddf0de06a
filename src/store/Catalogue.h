#pragma once
#include <QObject>
#include <QString>
#include <QVector>
#include <atomic>
#include <optional>

#include "store/Database.h"

class CipherSet;

enum class CatalogueKind { Word, Sentence };

// The open module's book, unit and lesson (for check marks).
struct CataloguePosition {
    QString book, unit, lesson;
};

// One menu item: caption "n.name" (n 1-based in ID order), the bare name (the hint),
// level (1 book, 2 unit, 3 lesson), 0-based index among its siblings, check mark.
struct MenuNode {
    QString caption;
    QString name;
    int level = 0;
    int index = 0;
    bool checked = false;
    QVector<MenuNode> children;
};

struct SwitchResult {
    bool ok = false;
    QString message; // for the "提示" box; empty when nothing is to be shown
};

// The check value of a book: every word and sentence book holds TB_Check with one Value,
// this text enciphered with the book's column key (DanCi's for a word book, JuZi's for a
// sentence book). A book whose value does not decipher to it was written with other keys.
inline QString BookCheckText() {
    return QStringLiteral("Vokabro Prüfwert");
}
// True when the book has no TB_Check (the user's library, older books) or its value
// deciphers with the ciphers to BookCheckText(); false for a wrong key, an empty or
// unreadable table.
bool BookCheckHolds(Database& book, CatalogueKind kind, const CipherSet& ciphers);

// The user's two books.
inline QString UserWordBook() {
    return QStringLiteral("用户词库");
}
inline QString UserSentenceBook() {
    return QStringLiteral("用户句子");
}
QString UserBookOf(CatalogueKind kind);

// The three-level lesson menu: books from Menu_Data in ID order; units and lessons of a
// content book from Menu_Data, of the user's book from User_Data. Opens its own
// connections (callable from any thread). current null: nothing checked. A failing
// query leaves the menu as far as it was built (*error says why).
QVector<MenuNode> BuildLessonMenu(const DatabaseBinding& menu, const DatabaseBinding& user,
                                  CatalogueKind kind, const CataloguePosition* current,
                                  QString* error = nullptr);
// The user's word units and their lessons (levels 1 and 2) from User_Data.
QVector<MenuNode> BuildSaveWordMenu(Database& user, QString* error = nullptr);

// The book-database switch, the two catalogue jobs and the save-word service.
// Lives on the UI thread; signals arrive on it.
class CatalogueService : public QObject {
    Q_OBJECT
public:
    CatalogueService(Databases& dbs, const CipherSet& ciphers, QObject* parent = nullptr);
    ~CatalogueService() override; // waits for running jobs

    // Re-points Word_Data or Sentence_Data at the book's file (Word_Data connects at
    // once). Missing row, empty DBFileName or missing file: ok=false and the message
    // "<book> 数据库文件不存在，请重新安装『Vokabro』软件"; the old binding stays.
    // A file that exists but does not open (damaged, wrong password) or whose check value
    // does not decipher with the column keys (BookCheckHolds): ok=false and
    // "<book> 数据库文件无法打开，请重新安装『Vokabro』软件", the old binding stays.
    // Empty book: does nothing (ok=false, empty message).
    SwitchResult SwitchBookDatabase(CatalogueKind kind, const QString& book);

    // Start a menu rebuild on a worker thread with its own connections; the position is
    // read now (null: no checks). Ignored (false) while that job runs. The word menu is
    // kept in kWordMenuCopies copies that differ only in their check marks (a window shown
    // beside the work area follows its own position); each copy is a job of its own.
    static constexpr int kWordMenuCopies = 2;
    bool startWordJob(const CataloguePosition* position, int copy = 0);
    bool startSentenceJob(const CataloguePosition* position);
    bool jobsRunning() const { return m_running.load() > 0; }
    bool wordJobRunning(int copy = 0) const { return m_wordRunning[copy].load(); }
    bool sentenceJobRunning() const { return m_sentenceRunning.load(); }
    // Catalogue ready: no job and no save-word menu build under way.
    bool catalogueReady() const { return !jobsRunning() && !m_savingMenu; }

    // The save-word menu, built on the UI thread; a failed read leaves it as far as
    // it was built and says why in *error.
    QVector<MenuNode> BuildSaveWordMenu(QString* error = nullptr);
    // Whether User_Data's TB_Word has the enciphered word in that unit and lesson.
    // Failed: the library could not be read (a caller must not take it as absent).
    enum class Lookup { Absent, Present, Failed };
    Lookup UserWordExists(const QString& unit, const QString& lesson, const QString& encWord,
                          QString* error = nullptr);
    QVector<MenuNode> wordMenu() const { return m_wordMenu; }
    QVector<MenuNode> sentenceMenu() const { return m_sentenceMenu; }
    // Blocks until no job runs (close-down of the program; tests).
    void waitForJobs();

signals:
    void wordMenuReady(const QVector<MenuNode>& menu);               // the first copy's (the work area's)
    void wordMenuCopyReady(int copy, const QVector<MenuNode>& menu); // each copy's, the first's too
    void sentenceMenuReady(const QVector<MenuNode>& menu);
    void jobFailed(CatalogueKind kind, const QString& error);
    void jobsIdle(); // the last running job has ended: the host may disconnect now

private:
    bool startJob(CatalogueKind kind, int copy, const CataloguePosition* position);
    void jobDone(CatalogueKind kind, int copy, const QVector<MenuNode>& menu, const QString& error);
    std::atomic<bool>& flagOf(CatalogueKind kind, int copy);

    Databases& m_dbs;
    const CipherSet& m_ciphers;
    std::atomic<int> m_running{0};
    std::atomic<bool> m_wordRunning[kWordMenuCopies]{};
    std::atomic<bool> m_sentenceRunning{false};
    bool m_savingMenu = false;
    QVector<MenuNode> m_wordMenu, m_sentenceMenu;
    class Jobs;
    Jobs* m_jobs = nullptr;
};

Q_DECLARE_METATYPE(MenuNode)
Q_DECLARE_METATYPE(QVector<MenuNode>)
Q_DECLARE_METATYPE(CatalogueKind)
