/*
 * Keeps review cards and a log of their answers in two SQLite tables and reads them back as cards,
 * log entries, counts and lean rows. The public reads and writes call open() first, which connects
 * and prepares the schema on demand, so callers need no set order. Writes run between BEGIN
 * IMMEDIATE and COMMIT and roll back on failure; insertCard() and writeAnswer() leave the
 * transaction to their callers. CheckReviewStore() works on the Database directly, without a
 * store, and replaces a file that cannot be used.
 */
#include "review/logic/ReviewStore.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

#include "store/Database.h"

namespace review {

namespace {

// One prepared statement; finalised on leaving scope.
class Stmt {
public:
    // A failed prepare or a null db leaves m_s null; row() and done() then answer false, so
    // callers see it as no row or a failed write.
    Stmt(sqlite3* db, const char* sql) : m_db(db) {
        if (db)
            sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr);
    }
    ~Stmt() { sqlite3_finalize(m_s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return m_s != nullptr; }
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_s, i, v); }
    void bind(int i, int v) { sqlite3_bind_int(m_s, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(m_s, i, v); }
    void bind(int i, const QString& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since u is gone before the statement runs.
        // A null QString is bound as empty text rather than NULL, so it still fits the NOT NULL
        // columns.
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(m_s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void bindTime(int i, const QDateTime& t) {
        if (t.isValid())
            bind(i, t.toMSecsSinceEpoch());
        else
            sqlite3_bind_null(m_s, i);
    }
    bool row() { return m_s && sqlite3_step(m_s) == SQLITE_ROW; }
    bool done() { return m_s && sqlite3_step(m_s) == SQLITE_DONE; }
    qint64 i64(int c) const { return sqlite3_column_int64(m_s, c); }
    int i32(int c) const { return sqlite3_column_int(m_s, c); }
    double f(int c) const { return sqlite3_column_double(m_s, c); }
    QString text(int c) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_s, c));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_s, c)) : QString();
    }
    QDateTime time(int c) const {
        // sqlite3_column_int64 reads NULL as 0, which would come out as the start of 1970, so NULL
        // is tested first.
        if (sqlite3_column_type(m_s, c) == SQLITE_NULL)
            return {};
        return QDateTime::fromMSecsSinceEpoch(i64(c));
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_s = nullptr;
};

// Due and LastReview may be NULL, because a card without an answer has neither. The UNIQUE key
// allows one card per book, word and direction, which insertCard() relies on to skip duplicates.
// IF NOT EXISTS lets the script run on a file that already has the tables.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS ReviewCard(
  ID INTEGER PRIMARY KEY,
  Book TEXT NOT NULL, Word TEXT NOT NULL, Direction INTEGER NOT NULL,
  Transcription TEXT, PartOfSpeech TEXT, Meaning TEXT, Lesson TEXT, Unit TEXT,
  State INTEGER NOT NULL DEFAULT 0, Stability REAL NOT NULL DEFAULT 0, Difficulty REAL NOT NULL DEFAULT 0,
  Due INTEGER, LastReview INTEGER, Step INTEGER NOT NULL DEFAULT 0, Reps INTEGER NOT NULL DEFAULT 0,
  Lapses INTEGER NOT NULL DEFAULT 0, ScheduledDays INTEGER NOT NULL DEFAULT 0, Created INTEGER NOT NULL,
  UNIQUE(Book, Word, Direction));
CREATE INDEX IF NOT EXISTS ReviewCardDue ON ReviewCard(State, Due);
CREATE TABLE IF NOT EXISTS ReviewLog(
  ID INTEGER PRIMARY KEY,
  Card INTEGER NOT NULL REFERENCES ReviewCard(ID),
  Time INTEGER NOT NULL, Grade INTEGER NOT NULL, ElapsedDays INTEGER NOT NULL,
  StateBefore INTEGER NOT NULL, StabilityBefore REAL NOT NULL, DifficultyBefore REAL NOT NULL,
  StateAfter INTEGER NOT NULL, StabilityAfter REAL NOT NULL, DifficultyAfter REAL NOT NULL,
  ScheduledDays INTEGER NOT NULL, Module TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS ReviewLogTime ON ReviewLog(Time);
)";

// ReadCard() fetches by position, from ID at 0 to Created at 18, so a column added or moved here
// must be moved there too.
constexpr const char* kCardColumns =
    "ID, Book, Word, Direction, Transcription, PartOfSpeech, Meaning, Lesson, Unit, State, Stability, "
    "Difficulty, Due, LastReview, Step, Reps, Lapses, ScheduledDays, Created";

StoredCard ReadCard(const Stmt& s) {
    StoredCard c;
    c.id = s.i64(0);
    c.word.book = s.text(1);
    c.word.word = s.text(2);
    // Stored numbers are forced into a known range before the cast: a direction other than 1
    // becomes 0, and below a state of 7 becomes 3.
    c.word.direction = lesson::ReviewDirection(s.i32(3) == 1 ? 1 : 0);
    c.word.transcription = s.text(4);
    c.word.partOfSpeech = s.text(5);
    c.word.meaning = s.text(6);
    c.word.lesson = s.text(7);
    c.word.unit = s.text(8);
    c.memory.state = CardState(std::clamp(s.i32(9), 0, 3));
    c.memory.stability = s.f(10);
    c.memory.difficulty = s.f(11);
    c.memory.due = s.time(12);
    c.memory.lastReview = s.time(13);
    c.memory.step = s.i32(14);
    c.memory.reps = s.i32(15);
    c.memory.lapses = s.i32(16);
    c.memory.scheduledDays = s.i32(17);
    c.created = s.time(18);
    return c;
}

QList<StoredCard> ReadCards(Stmt& s) {
    QList<StoredCard> out;
    while (s.row())
        out.append(ReadCard(s));
    return out;
}

// Returns an owning buffer; callers use constData() inside the same full expression that prepares
// the statement, while the temporary still lives.
QByteArray Sql(const char* tail) {
    return QByteArray("SELECT ") + kCardColumns + " FROM ReviewCard " + tail;
}

void MoveAside(const QString& path) {
    // The journals move with the main file. Left behind, an old -wal or -journal beside a fresh
    // database could be taken by SQLite for that file's own.
    for (const char* tail : {"", "-wal", "-shm", "-journal"}) {
        const QString from = path + QLatin1String(tail);
        if (!QFileInfo::exists(from))
            continue;
        const QString to = path + QStringLiteral(".damaged") + QLatin1String(tail);
        QFile::remove(to);
        QFile::rename(from, to);
    }
}

} // namespace

ReviewStore::ReviewStore(Database& db) : m_db(db) {}
ReviewStore::~ReviewStore() = default;

bool ReviewStore::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(m_db.handle(), sql, nullptr, nullptr, &err) == SQLITE_OK)
        return true;
    m_error = QString::fromUtf8(err ? err : "sqlite error");
    sqlite3_free(err);
    return false;
}

bool ReviewStore::open() {
    // The connection is checked too, since the Database can be disconnected from outside. A new
    // connection needs ensureSchema() again, because synchronous, foreign_keys and
    // wal_autocheckpoint hold per connection, not in the file.
    if (m_ready && m_db.isConnected())
        return true;
    m_ready = false;
    QString err;
    if (!m_db.connect(&err)) {
        m_error = err;
        return false;
    }
    m_ready = ensureSchema();
    return m_ready;
}

void ReviewStore::close() {
    m_ready = false;
    m_db.disconnect();
}

bool ReviewStore::ensureSchema() {
    sqlite3* db = m_db.handle();
    // Write-ahead: a commit is one append, and a killed process leaves the last one whole.
    // The log is folded into the file every 100 pages, so no single answer waits long for it.
    if (!exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA "
              "wal_autocheckpoint=100;"))
        return false;
    const int version = ReviewFileVersion(db);
    if (version > ReviewSchemaVersion) {
        m_error = QStringLiteral("复习记录文件由较新版本的Vokabro建立，本版本不能修改它。");
        return false;
    }
    if (version == ReviewSchemaVersion)
        return true;
    // Tables and version number are committed together. If the process dies in between, the file
    // keeps its old version and the next open() runs the script again.
    if (!exec("BEGIN IMMEDIATE"))
        return false;
    if (!exec(kSchema) || !exec("PRAGMA user_version=1") || !exec("COMMIT")) {
        exec("ROLLBACK");
        return false;
    }
    return true;
}

std::optional<StoredCard> ReviewStore::find(const QString& book, const QString& word,
                                            lesson::ReviewDirection d) {
    if (!open())
        return std::nullopt;
    Stmt s(m_db.handle(), Sql("WHERE Book=?1 AND Word=?2 AND Direction=?3").constData());
    s.bind(1, book);
    s.bind(2, word);
    s.bind(3, int(d));
    if (!s.row())
        return std::nullopt;
    return ReadCard(s);
}

std::optional<StoredCard> ReviewStore::card(qint64 id) {
    if (!open())
        return std::nullopt;
    Stmt s(m_db.handle(), Sql("WHERE ID=?1").constData());
    s.bind(1, id);
    if (!s.row())
        return std::nullopt;
    return ReadCard(s);
}

// Returns the id of the new card or of the one already there, whose texts and memory stay as they
// were. Must run inside the caller's transaction.
qint64 ReviewStore::insertCard(const CardWord& w, const QDateTime& now) {
    sqlite3* db = m_db.handle();
    {
        Stmt s(
            db,
            "INSERT OR IGNORE INTO ReviewCard(Book, Word, Direction, Transcription, PartOfSpeech, Meaning, "
            "Lesson, Unit, Created) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)");
        s.bind(1, w.book);
        s.bind(2, w.word);
        s.bind(3, int(w.direction));
        s.bind(4, w.transcription);
        s.bind(5, w.partOfSpeech);
        s.bind(6, w.meaning);
        s.bind(7, w.lesson);
        s.bind(8, w.unit);
        s.bindTime(9, now);
        // A duplicate is skipped and still ends in SQLITE_DONE. As nothing may have been inserted,
        // sqlite3_last_insert_rowid could name another row, so the id is looked up by key below.
        if (!s.done()) {
            m_error = QString::fromUtf8(sqlite3_errmsg(db));
            return 0;
        }
    }
    Stmt q(db, "SELECT ID FROM ReviewCard WHERE Book=?1 AND Word=?2 AND Direction=?3");
    q.bind(1, w.book);
    q.bind(2, w.word);
    q.bind(3, int(w.direction));
    return q.row() ? q.i64(0) : 0;
}

qint64 ReviewStore::ensure(const CardWord& word, const QDateTime& now) {
    if (!open() || !exec("BEGIN IMMEDIATE"))
        return 0;
    const qint64 id = insertCard(word, now);
    // A COMMIT that fails can leave the transaction open; without the ROLLBACK the next BEGIN
    // would fail.
    if (!id || !exec("COMMIT")) {
        exec("ROLLBACK");
        return 0;
    }
    return id;
}

// Updates the card first and logs the answer only if that worked; the caller's rollback undoes the
// update when the log row fails. The log's "after" columns come from the card's new memory, not
// from the entry's own fields, so card and log agree even if the caller left those unset.
bool ReviewStore::writeAnswer(qint64 card, const ReviewCard& after, const LogEntry& e) {
    sqlite3* db = m_db.handle();
    bool ok;
    {
        Stmt u(db,
               "UPDATE ReviewCard SET State=?2, Stability=?3, Difficulty=?4, Due=?5, LastReview=?6, Step=?7, "
               "Reps=?8, Lapses=?9, ScheduledDays=?10 WHERE ID=?1");
        u.bind(1, card);
        u.bind(2, int(after.state));
        u.bind(3, after.stability);
        u.bind(4, after.difficulty);
        u.bindTime(5, after.due);
        u.bindTime(6, after.lastReview);
        u.bind(7, after.step);
        u.bind(8, after.reps);
        u.bind(9, after.lapses);
        u.bind(10, after.scheduledDays);
        // An UPDATE that matches no row still ends in SQLITE_DONE. Requiring exactly one change
        // turns an unknown id into a failure, and no log row is written for it.
        ok = u.done() && sqlite3_changes(db) == 1;
    }
    if (ok) {
        Stmt l(db, "INSERT INTO ReviewLog(Card, Time, Grade, ElapsedDays, StateBefore, StabilityBefore, "
                   "DifficultyBefore, StateAfter, StabilityAfter, DifficultyAfter, ScheduledDays, Module) "
                   "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12)");
        l.bind(1, card);
        l.bindTime(2, e.time);
        l.bind(3, int(e.grade));
        l.bind(4, e.elapsedDays);
        l.bind(5, int(e.stateBefore));
        l.bind(6, e.stabilityBefore);
        l.bind(7, e.difficultyBefore);
        l.bind(8, int(after.state));
        l.bind(9, after.stability);
        l.bind(10, after.difficulty);
        l.bind(11, after.scheduledDays);
        l.bind(12, e.module);
        ok = l.done();
    }
    if (!ok)
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
    return ok;
}

bool ReviewStore::record(qint64 card, const ReviewCard& after, const LogEntry& e) {
    if (!open() || !exec("BEGIN IMMEDIATE"))
        return false;
    if (!writeAnswer(card, after, e) || !exec("COMMIT")) {
        exec("ROLLBACK");
        return false;
    }
    return true;
}

qint64 ReviewStore::recordAnswer(const CardWord& word, const ReviewCard& after, const LogEntry& entry,
                                 const CardWord* twin) {
    if (!open() || !exec("BEGIN IMMEDIATE"))
        return 0;
    // The answer's time serves as Created for cards made here. The twin gets no log row and, if
    // just made, stays in state 0, where newCards() finds it.
    const qint64 id = insertCard(word, entry.time);
    const bool ok = id != 0 && (!twin || insertCard(*twin, entry.time) != 0) && writeAnswer(id, after, entry);
    if (!ok || !exec("COMMIT")) {
        exec("ROLLBACK");
        return 0;
    }
    return id;
}

QList<StoredCard> ReviewStore::dueCards(const QDateTime& now) {
    if (!open())
        return {};
    // The rows come in no promised order; PlanToday() ranks them itself.
    Stmt s(m_db.handle(), Sql("WHERE State<>0 AND Due<=?1").constData());
    s.bind(1, now.toMSecsSinceEpoch());
    return ReadCards(s);
}

QList<StoredCard> ReviewStore::newCards(int limit) {
    // A negative LIMIT means no limit in SQLite, so without this test -1 would return all new
    // cards.
    if (!open() || limit <= 0)
        return {};
    Stmt s(m_db.handle(), Sql("WHERE State=0 ORDER BY Created, ID LIMIT ?1").constData());
    s.bind(1, limit);
    return ReadCards(s);
}

QList<StoredCard> ReviewStore::allCards() {
    if (!open())
        return {};
    Stmt s(m_db.handle(), Sql("ORDER BY ID").constData());
    return ReadCards(s);
}

QList<LogEntry> ReviewStore::log(const QDateTime& from, const QDateTime& to) {
    QList<LogEntry> out;
    if (!open())
        return out;
    Stmt s(
        m_db.handle(),
        "SELECT Card, Time, Grade, ElapsedDays, StateBefore, StabilityBefore, DifficultyBefore, StateAfter, "
        "StabilityAfter, DifficultyAfter, ScheduledDays, Module FROM ReviewLog WHERE Time>=?1 AND Time<?2 "
        "ORDER BY Time, ID");
    // An invalid bound becomes the smallest or largest qint64, so one statement serves open and
    // closed ranges. As the upper bound is exclusive, adjoining ranges share no row.
    s.bind(1, from.isValid() ? from.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
    s.bind(2, to.isValid() ? to.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max());
    while (s.row()) {
        LogEntry e;
        e.card = s.i64(0);
        e.time = s.time(1);
        e.grade = Grade(std::clamp(s.i32(2), 1, 4));
        e.elapsedDays = s.i32(3);
        e.stateBefore = CardState(std::clamp(s.i32(4), 0, 3));
        e.stabilityBefore = s.f(5);
        e.difficultyBefore = s.f(6);
        e.stateAfter = CardState(std::clamp(s.i32(7), 0, 3));
        e.stabilityAfter = s.f(8);
        e.difficultyAfter = s.f(9);
        e.scheduledDays = s.i32(10);
        e.module = s.text(11);
        out.append(e);
    }
    return out;
}

ReviewStore::Counts ReviewStore::countsSince(const QDateTime& since, const QString& module) {
    Counts c;
    if (!open())
        return c;
    // In SQLite a comparison yields 1 or 0, so sum() counts matches; over no rows it yields NULL,
    // hence coalesce. Four answers with StateBefore 2, 2, 0, 1 and grades 1, 3, 3, 3 give total 4,
    // reviews 2, fresh 1 and lapses 1.
    Stmt s(m_db.handle(),
           "SELECT count(*), coalesce(sum(StateBefore=2),0), coalesce(sum(StateBefore=0),0), "
           "coalesce(sum(StateBefore=2 AND Grade=1),0) FROM ReviewLog WHERE Time>=?1 AND Module=?2");
    s.bind(1, since.toMSecsSinceEpoch());
    s.bind(2, module);
    if (s.row()) {
        c.total = s.i32(0);
        c.reviews = s.i32(1);
        c.fresh = s.i32(2);
        c.lapses = s.i32(3);
    }
    return c;
}

std::vector<ReviewStore::AnswerRow> ReviewStore::answersSince(const QDateTime& from) {
    std::vector<AnswerRow> out;
    if (!open())
        return out;
    Stmt s(m_db.handle(), "SELECT Time, Grade, StateBefore FROM ReviewLog WHERE Time>=?1 ORDER BY Time");
    s.bind(1, from.toMSecsSinceEpoch());
    while (s.row())
        out.push_back({s.i64(0), s.i32(1), s.i32(2)});
    return out;
}

std::vector<ReviewStore::MemoryRow> ReviewStore::memories() {
    std::vector<MemoryRow> out;
    if (!open())
        return out;
    Stmt s(m_db.handle(), "SELECT State, Stability, coalesce(Due, 0) FROM ReviewCard");
    while (s.row())
        out.push_back({s.i32(0), s.f(1), s.i64(2)});
    return out;
}

int ReviewStore::cardCount() {
    if (!open())
        return 0;
    Stmt s(m_db.handle(), "SELECT count(*) FROM ReviewCard");
    return s.row() ? s.i32(0) : 0;
}

QString CheckReviewStore(Database& db, bool* usable) {
    if (usable)
        *usable = false;
    const QString path = db.binding().path;
    if (path.isEmpty())
        return {};
    // Leaves the connection open on success. Version 0 passes without tables, as a file just
    // created has none until ensureSchema() runs; any other version must have them. Called again
    // below to judge the replacement file.
    auto healthy = [&db] {
        if (!db.connect())
            return false;
        sqlite3* h = db.handle();
        if (!ReviewFileIntact(h))
            return false;
        const int version = ReviewFileVersion(h);
        return version == 0 || ReviewFileHasTables(h);
    };
    if (healthy()) {
        const bool newer = ReviewFileVersion(db.handle()) > ReviewSchemaVersion;
        if (usable)
            *usable = !newer;
        if (newer)
            return QStringLiteral(
                       "复习记录文件 %1 由较新版本的Vokabro建立，本版本不会修改它，今日复习的答题不会记录。")
                .arg(QFileInfo(path).fileName());
        return {};
    }
    // The connection is closed before the files are renamed: Windows does not let an open database
    // file be renamed, and elsewhere SQLite would keep using the moved one.
    db.disconnect();
    // Asked before the move, since afterwards the path is gone. With no earlier file nothing was
    // lost, so a successful second try stays silent.
    const bool existed = QFileInfo::exists(path);
    MoveAside(path);
    if (healthy()) {
        if (usable)
            *usable = true;
        if (!existed)
            return {};
        return QStringLiteral("复习记录文件已损坏，以前的复习记录无法读取。\n"
                              "损坏的文件已改名为 %1，并已新建复习记录文件。")
            .arg(QFileInfo(path).fileName() + QStringLiteral(".damaged"));
    }
    db.disconnect();
    return QStringLiteral(
               "复习记录文件 %1 无法打开或建立，本次的复习将无法记录。\n请检查数据文件夹是否可写。")
        .arg(path);
}

} // namespace review
