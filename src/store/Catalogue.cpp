/*
 * Builds the nested lesson menus from the catalogue tables and points the shared book connections
 * at a chosen book's file. A menu build runs on a pool thread with its own connections: startJob
 * copies the bindings and the position, BuildLessonMenu reads the tables, and a queued call brings
 * the tree back to jobDone on the service's thread, which emits the signals. Running flags and job
 * counter are raised in startJob and lowered in jobDone, so a job counts until its result is
 * delivered. Book switches and word lookups run directly in the caller on the shared connections.
 */
#include "store/Catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include "store/FieldCipher.h"
#include "store/KeyFile.h"

QString UserBookOf(CatalogueKind kind) {
    return kind == CatalogueKind::Word ? UserWordBook() : UserSentenceBook();
}

namespace {

// The letter that tells the two table families apart: Word reads TB_cBook, TB_cUnit and
// TB_cLesson, Sentence the TB_j ones.
QString prefix(CatalogueKind k) {
    return k == CatalogueKind::Word ? QStringLiteral("c") : QStringLiteral("j");
}

// Index 0 with the name "A" gives the caption "1.A". The check mark compares the bare name, not
// the caption, and a null current leaves the item unchecked.
MenuNode node(int level, int index, const QString& name, const QString* current) {
    MenuNode n;
    n.caption = QString::number(index + 1) + QLatin1Char('.') + name;
    n.name = name;
    n.level = level;
    n.index = index;
    n.checked = current && *current == name;
    return n;
}

// Units by book and lessons by unit of one database (Menu_Data or User_Data), each in
// ID order: two reads instead of a query per book and per unit.
struct CatalogueIndex {
    // Set on the first attempt, even one that fails, so a database is read at most once per menu
    // build and later calls get the remembered result in ok.
    bool loaded = false;
    bool ok = false;
    QHash<QString, QStringList> unitsByBook;
    // Keyed by the unit name alone, without the book. The content catalogue declares Unit UNIQUE,
    // so lessons of different books do not mix there.
    QHash<QString, QStringList> lessonsByUnit;

    bool load(Database& db, CatalogueKind kind, QString* error) {
        if (loaded)
            return ok;
        loaded = true;
        Query units(db), lessons(db);
        units.setSql({QStringLiteral("select Book, Unit"), QStringLiteral("From TB_%1Unit").arg(prefix(kind)),
                      QStringLiteral("Order by ID")});
        lessons.setSql({QStringLiteral("select Unit, Lesson"),
                        QStringLiteral("From TB_%1Lesson").arg(prefix(kind)), QStringLiteral("Order by ID")});
        if (!units.exec(error) || !lessons.exec(error))
            return false;
        // Rows arrive in ID order and are appended, so each book's list keeps that order; the
        // position in the list later becomes the caption number.
        for (int r = 0; r < units.rowCount(); ++r)
            unitsByBook[units.text(r, QStringLiteral("Book"))] << units.text(r, QStringLiteral("Unit"));
        for (int r = 0; r < lessons.rowCount(); ++r)
            lessonsByUnit[lessons.text(r, QStringLiteral("Unit"))]
                << lessons.text(r, QStringLiteral("Lesson"));
        ok = true;
        return true;
    }

    // A book or unit without rows looks up an empty list and simply gets no children. Needs a
    // successful load() first.
    void fill(MenuNode& book, const CataloguePosition* cur) const {
        const QStringList units = unitsByBook.value(book.name);
        book.children.reserve(units.size());
        for (int u = 0; u < units.size(); ++u) {
            MenuNode un = node(2, u, units[u], cur ? &cur->unit : nullptr);
            const QStringList lessons = lessonsByUnit.value(un.name);
            un.children.reserve(lessons.size());
            for (int l = 0; l < lessons.size(); ++l)
                un.children.append(node(3, l, lessons[l], cur ? &cur->lesson : nullptr));
            book.children.append(std::move(un));
        }
    }
};

} // namespace

// Takes bindings instead of open connections so that both Database objects are created, used and
// destroyed on the calling thread.
QVector<MenuNode> BuildLessonMenu(const DatabaseBinding& menu, const DatabaseBinding& user,
                                  CatalogueKind kind, const CataloguePosition* current, QString* error) {
    QVector<MenuNode> out;
    Database menuDb(menu);
    Database userDb(user);
    Query books(menuDb);
    books.setSql({QStringLiteral("select Book"), QStringLiteral("From TB_%1Book").arg(prefix(kind)),
                  QStringLiteral("Order by ID")});
    if (!books.exec(error))
        return out;
    const QString userBook = UserBookOf(kind);
    CatalogueIndex menuIndex, userIndex;
    for (int b = 0; b < books.rowCount(); ++b) {
        MenuNode bn = node(1, b, books.text(b, QStringLiteral("Book")), current ? &current->book : nullptr);
        // The user's book has its row in Menu_Data like the others, but its units and lessons come
        // from the user database. Without such a row the user database is not queried here.
        const bool isUser = bn.name == userBook;
        CatalogueIndex& index = isUser ? userIndex : menuIndex;
        const bool ok = index.load(isUser ? userDb : menuDb, kind, error);
        if (ok)
            index.fill(bn, current);
        // The book is added before the load result is looked at, so after a failure the menu ends
        // with this book, shown without children.
        out.append(std::move(bn));
        if (!ok)
            return out; // as far as it was built
    }
    return out;
}

// Runs one lesson query per unit, reusing the same statement with a new value. Levels start at 1
// for units because no book level is shown.
QVector<MenuNode> BuildSaveWordMenu(Database& user, QString* error) {
    QVector<MenuNode> out;
    Query units(user), lessons(user);
    units.setSql({QStringLiteral("select *"), QStringLiteral("From TB_cUnit"),
                  QStringLiteral("Where Book=:dept1"), QStringLiteral("Order by ID")});
    units.bind(QStringLiteral("dept1"), UserWordBook());
    if (!units.exec(error))
        return out;
    lessons.setSql({QStringLiteral("select *"), QStringLiteral("From TB_cLesson"),
                    QStringLiteral("Where Unit=:dept1"), QStringLiteral("Order by ID")});
    for (int u = 0; u < units.rowCount(); ++u) {
        MenuNode un = node(1, u, units.text(u, QStringLiteral("Unit")), nullptr);
        lessons.bind(QStringLiteral("dept1"), un.name);
        const bool ok = lessons.exec(error);
        for (int l = 0; ok && l < lessons.rowCount(); ++l)
            un.children.append(node(2, l, lessons.text(l, QStringLiteral("Lesson")), nullptr));
        // A unit whose lessons could not be read still enters the menu, without children, and ends
        // the build.
        out.append(std::move(un));
        if (!ok)
            return out;
    }
    return out;
}

// ---------------------------------------------------------------- service

class CatalogueService::Jobs {
public:
    QThreadPool pool;
};

CatalogueService::CatalogueService(Databases& dbs, const CipherSet& ciphers, QObject* parent)
    : QObject(parent), m_dbs(dbs), m_ciphers(ciphers), m_jobs(new Jobs) {
    // Registered so that these types can be carried as signal arguments through queued
    // connections.
    qRegisterMetaType<MenuNode>();
    qRegisterMetaType<QVector<MenuNode>>();
    qRegisterMetaType<CatalogueKind>();
    // Two word copies and the sentence menu can be asked for together, which makes three jobs; the
    // third waits in the pool until a thread is free.
    m_jobs->pool.setMaxThreadCount(2);
}

// The workers use this, so they must end before the members go. A jobDone call still queued at
// that point is dropped by Qt together with its receiver.
CatalogueService::~CatalogueService() {
    m_jobs->pool.waitForDone();
    delete m_jobs;
}

// Waits for the worker part alone. The flags and m_running drop later, when the event loop
// delivers the queued jobDone, so jobsRunning() can still be true on return.
void CatalogueService::waitForJobs() {
    m_jobs->pool.waitForDone();
}

bool BookCheckHolds(Database& book, CatalogueKind kind, const CipherSet& ciphers) {
    if (!book.tableExists(QStringLiteral("TB_Check")))
        return true;
    // The row with the lowest ID decides; further rows are ignored.
    Query q(book);
    q.setSql(
        {QStringLiteral("select Value"), QStringLiteral("From TB_Check"), QStringLiteral("Order by ID")});
    if (!q.exec() || q.rowCount() == 0)
        return false;
    const QString stored = q.text(0, QStringLiteral("Value"));
    const QString plain = kind == CatalogueKind::Word ? ciphers.decDanCi(stored) : ciphers.decJuZi(stored);
    return plain == BookCheckText();
}

static QString missingMessage(const QString& book) {
    return book + QStringLiteral(" 数据库文件不存在，请重新安装『Vokabro』软件");
}

// Works in three steps: find the file name in the catalogue, resolve it to a path, then try that
// file through a separate connection. The shared connection is rebound after all of this has
// succeeded, so each earlier return leaves the open book as it was.
SwitchResult CatalogueService::SwitchBookDatabase(CatalogueKind kind, const QString& book) {
    if (book.isEmpty())
        return {false, {}};
    Query q(m_dbs.get(DbName::MenuData));
    q.setSql({QStringLiteral("select *"), QStringLiteral("From TB_%1Book").arg(prefix(kind)),
              QStringLiteral("Where Book=:dept1")});
    q.bind(QStringLiteral("dept1"), book);
    if (!q.exec())
        return {false, QStringLiteral("课程目录数据库无法打开，请重新安装『Vokabro』软件")};
    if (q.rowCount() == 0)
        return {false, missingMessage(book)};
    const QString fileName = q.text(0, QStringLiteral("DBFileName")).trimmed();
    // Only a plain name inside data: the catalogue never points elsewhere.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return {false, missingMessage(book)};
    const QDir data(m_dbs.dataDir());
    QString path = data.filePath(fileName);
    // The user's books name the learner's own file, which need not sit beside the content.
    const QString userPath = m_dbs.binding(DbName::UserData).path;
    // A match on the bare file name, ignoring case, selects the learner's file wherever it lies.
    // If that file is missing there is no fallback to a file of the same name in the data folder.
    if (!userPath.isEmpty() && QFileInfo(userPath).fileName().compare(fileName, Qt::CaseInsensitive) == 0) {
        path = userPath;
        if (!QFileInfo(path).isFile())
            return {false, missingMessage(book)};
    } else if (!QFileInfo(path).isFile()) {
        // Names are compared without regard to case.
        const QStringList hits = data.entryList({fileName}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        if (hits.isEmpty())
            return {false, missingMessage(book)};
        // Where several files differ in case alone, the first in name order is taken.
        path = data.filePath(hits.first());
    }
    const QString name = kind == CatalogueKind::Word ? DbName::WordData : DbName::SentenceData;
    const DatabaseBinding binding{name, path, m_dbs.keys().dbPassword, false};
    // Try the file before letting go of the open book: a damaged file keeps the old one.
    // A book written with other column keys would show garbage as words: refuse it like a damaged one.
    Database probe(binding);
    QString err;
    if (!probe.connect(&err) || !BookCheckHolds(probe, kind, m_ciphers))
        return {false, book + QStringLiteral(" 数据库文件无法打开，请重新安装『Vokabro』软件")};
    // The trial connection lets go of the file before the shared one is pointed at it.
    probe.disconnect();
    Database& target = m_dbs.get(name);
    target.rebind(binding);
    if (kind == CatalogueKind::Word)
        target.connect();
    return {true, {}};
}

bool CatalogueService::startWordJob(const CataloguePosition* position, int copy) {
    // The copy number indexes m_wordRunning, so it is checked before flagOf() sees it: with two
    // copies, 0 and 1 pass, while -1 and 2 are refused.
    if (copy < 0 || copy >= kWordMenuCopies)
        return false;
    return startJob(CatalogueKind::Word, copy, position);
}

bool CatalogueService::startSentenceJob(const CataloguePosition* position) {
    return startJob(CatalogueKind::Sentence, 0, position);
}

// Sentence jobs ignore copy; for word jobs the caller must have checked its range.
std::atomic<bool>& CatalogueService::flagOf(CatalogueKind kind, int copy) {
    return kind == CatalogueKind::Sentence ? m_sentenceRunning : m_wordRunning[copy];
}

// Testing and then setting the flag in two steps is enough because startJob and jobDone both run
// on the UI thread. Calling this from another thread would break that.
bool CatalogueService::startJob(CatalogueKind kind, int copy, const CataloguePosition* position) {
    std::atomic<bool>& flag = flagOf(kind, copy);
    if (flag.load())
        return false; // no second run is queued
    flag.store(true);
    ++m_running;
    // Everything the worker needs is copied here, so it touches neither m_dbs nor the caller's
    // position, which may change or vanish while the job runs.
    const DatabaseBinding menu = m_dbs.binding(DbName::MenuData);
    const DatabaseBinding user = m_dbs.binding(DbName::UserData);
    const std::optional<CataloguePosition> pos =
        position ? std::optional<CataloguePosition>(*position) : std::nullopt;
    m_jobs->pool.start([this, menu, user, kind, copy, pos] {
        QString error;
        QVector<MenuNode> tree = BuildLessonMenu(menu, user, kind, pos ? &*pos : nullptr, &error);
        // Handed over whole on the UI thread; the job counts as running until then.
        QMetaObject::invokeMethod(
            this, [this, kind, copy, tree, error] { jobDone(kind, copy, tree, error); },
            Qt::QueuedConnection);
    });
    return true;
}

// State is updated before any signal goes out, so a slot may start the same job again at once.
// After a failed read the partial menu is still stored and announced, with jobFailed coming first.
// A word copy other than 0 is not kept here; its listeners get it through wordMenuCopyReady.
void CatalogueService::jobDone(CatalogueKind kind, int copy, const QVector<MenuNode>& menu,
                               const QString& error) {
    if (kind == CatalogueKind::Sentence)
        m_sentenceMenu = menu;
    else if (copy == 0)
        m_wordMenu = menu;
    flagOf(kind, copy).store(false);
    --m_running;
    if (!error.isEmpty())
        emit jobFailed(kind, error);
    if (kind == CatalogueKind::Sentence) {
        emit sentenceMenuReady(menu);
    } else {
        emit wordMenuCopyReady(copy, menu);
        if (copy == 0)
            emit wordMenuReady(menu);
    }
    // Read again after the signals: if a slot has just started a job, jobsIdle waits for that one.
    if (m_running.load() == 0)
        emit jobsIdle();
}

QVector<MenuNode> CatalogueService::BuildSaveWordMenu(QString* error) {
    // Keeps catalogueReady() false for the length of the build.
    m_savingMenu = true;
    QVector<MenuNode> out = ::BuildSaveWordMenu(m_dbs.get(DbName::UserData), error);
    m_savingMenu = false;
    return out;
}

// Compares stored ciphertext directly, so encWord must be enciphered the same way as the DanCi
// column; a plain word would come back as Absent.
CatalogueService::Lookup CatalogueService::UserWordExists(const QString& unit, const QString& lesson,
                                                          const QString& encWord, QString* error) {
    Query q(m_dbs.get(DbName::UserData));
    q.setSql({QStringLiteral("select *"), QStringLiteral("From TB_Word"),
              QStringLiteral("Where ((DanCi=:dept1) and (Lesson=:dept2) and (Unit=:dept3))")});
    q.bind(QStringLiteral("dept1"), encWord);
    q.bind(QStringLiteral("dept2"), lesson);
    q.bind(QStringLiteral("dept3"), unit);
    if (!q.exec(error))
        return Lookup::Failed;
    return q.rowCount() > 0 ? Lookup::Present : Lookup::Absent;
}
