/*
 * Opens SQLite files on demand and runs SQL on them, with the rows of each result copied into
 * memory. A Database holds a binding (path, password, whether to create) and at most one
 * connection, which its first use opens. A Query refers to a Database and connects it when run, so
 * callers need no separate connect step; it must not outlive that Database. Databases keeps the
 * named set: bindAll() gives most names their files, and rebind() points a name at another file.
 * An SQL error is stored in the query and in its Database, besides the optional err argument.
 */
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "core/AppPaths.h"
#include "store/KeyFile.h"

#define VK_CIPHER_PAGE "8192"

namespace {

// The message is that of the latest call on the connection, so callers fetch it before
// sqlite3_close(). db can be null when the open could not even allocate a handle.
QString sqliteError(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
}

bool setKey(sqlite3* db, const QByteArray& password) {
    if (password.isEmpty())
        return true;
    // Only the length decides the form: any 32-byte password becomes 64 hex digits taken as the
    // key itself. For another length the hex text is the passphrase, not the bytes behind it:
    // "abc" is keyed as "616263", and another tool opening the file must use that text.
    QByteArray sql;
    if (password.size() == 32) {
        // A 256-bit raw key skips the password derivation (fast connects on every thread).
        sql = "PRAGMA key = \"x'" + password.toHex() + "'\";";
    } else {
        // Passphrase: the hex form keeps any byte out of the SQL text.
        sql = "PRAGMA key = \"" + password.toHex() + "\";";
    }
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    // Every keyed file is written and read with these settings. Larger cipher pages:
    // the per-page set-up dominates with 1 KB pages on sound blobs. No page HMAC: it
    // triples the time to read a lesson's sounds, and the files only need to be unreadable
    // without the key (whoever can alter them holds Keys.ini beside them anyway); a wrong
    // key still fails at the first read.
    return sqlite3_exec(db, "PRAGMA cipher_page_size = " VK_CIPHER_PAGE "; PRAGMA cipher_use_hmac = OFF;",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

Database::Database(DatabaseBinding binding) : m_binding(std::move(binding)) {}

Database::~Database() {
    disconnect();
}

// Does nothing when already connected, so exec() and Query::run() call it before each use. m_db is
// set only after the file was opened, keyed and read, so a non-null m_db means a usable
// connection, and a failed attempt leaves it null for the next call to try again.
bool Database::connect(QString* err) {
    if (m_db)
        return true;
    auto fail = [&](const QString& e) {
        m_lastError = e;
        if (err)
            *err = e;
        return false;
    };
    const bool inMemory = m_binding.path == QLatin1String(":memory:");
    if (m_binding.path.isEmpty())
        return fail(QStringLiteral("%1: 未绑定数据库文件").arg(m_binding.name));
    if (!inMemory && !m_binding.createIfMissing && !QFileInfo(m_binding.path).isFile())
        return fail(QStringLiteral("%1: 数据库文件不存在: %2").arg(m_binding.name, m_binding.path));

    // FULLMUTEX puts SQLite in serialized mode, where it takes its own lock around calls on this
    // connection. Without the CREATE flag, opening never makes a new file.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (inMemory || m_binding.createIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const QByteArray path = inMemory ? QByteArray(":memory:") : QFile::encodeName(m_binding.path);
    if (sqlite3_open_v2(path.constData(), &db, flags, nullptr) != SQLITE_OK) {
        // Copied before the close, because the text belongs to the handle. A failed open usually
        // still yields a handle, which has to be closed too.
        const QString e = sqliteError(db);
        sqlite3_close(db);
        return fail(QStringLiteral("%1: 无法打开 %2: %3").arg(m_binding.name, m_binding.path, e));
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    if (!setKey(db, m_binding.password)) {
        const QString e = sqliteError(db);
        sqlite3_close(db);
        return fail(QStringLiteral("%1: 密钥设置失败: %2").arg(m_binding.name, e));
    }
    // The key only shows at the first read: read now so a wrong password or a file
    // that is not a database fails here, clearly.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Code and message are both read before the close frees the handle. NOTADB is what a wrong
        // key gives, since the wrongly deciphered first page has no valid header; other codes keep
        // SQLite's own message.
        const int code = sqlite3_errcode(db);
        const QString e = sqliteError(db);
        sqlite3_close(db);
        if (code == SQLITE_NOTADB)
            return fail(
                QStringLiteral("%1: 密码错误或不是数据库文件: %2").arg(m_binding.name, m_binding.path));
        return fail(QStringLiteral("%1: 数据库无法读取: %2").arg(m_binding.name, e));
    }
    m_db = db;
    m_lastError.clear();
    return true;
}

void Database::disconnect() {
    if (!m_db)
        return;
    // Statements still prepared by queries keep the connection busy; close_v2 defers until they finish.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// Opens nothing: the next use connects with the new binding. The Database object stays the same,
// so queries that refer to it carry on and prepare their statement again on the new connection.
void Database::rebind(DatabaseBinding binding) {
    disconnect();
    m_binding = std::move(binding);
}

// Runs one or more statements without bindings and drops any rows they return; a Query is needed
// for values or results.
bool Database::exec(const QString& sql, QString* err) {
    if (!connect(err))
        return false;
    char* msg = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        // SQLite allocates msg, so it is copied first and then released with sqlite3_free(), which
        // accepts null.
        m_lastError = QString::fromUtf8(msg ? msg : "error");
        sqlite3_free(msg);
        if (err)
            *err = m_lastError;
        return false;
    }
    return true;
}

// Ignores ASCII case, so "tb_check" finds TB_Check. False also covers a failed connection or
// query; the Database's last error tells these apart from a missing table.
bool Database::tableExists(const QString& table) {
    Query q(*this);
    q.setSql({QStringLiteral("select name from sqlite_master"),
              QStringLiteral("where type='table' and lower(name)=lower(:dept1)")});
    q.bind(QStringLiteral("dept1"), table);
    return q.exec() && q.rowCount() > 0;
}

Database& Database::memory() {
    // One connection for the whole process, made at the first call. Its tables live only as long
    // as the connection, so disconnecting it empties it; disconnectAll() does not reach it, as it
    // is not in m_dbs.
    static Database mem(DatabaseBinding{DbName::Memory, QStringLiteral(":memory:"), {}, true});
    return mem;
}

// ---------------------------------------------------------------- Query

Query::Query(Database& db) : m_db(db) {}

Query::~Query() {
    close();
}

void Query::setSql(const QStringList& lines) {
    // The cached statement belongs to the old text, so it goes first. Finalizing it before m_binds
    // is cleared also matters because it may still point at blob bytes held there.
    close();
    m_sql = lines.join(QLatin1Char('\n'));
    m_binds.clear();
}

void Query::bind(const QString& name, const QVariant& value) {
    // ":dept1" and "dept1" are the same key, and a second bind of it replaces the first. Values
    // stay for later runs until setSql() clears them.
    m_binds.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

// Frees the statement and the rows but keeps the SQL and the bindings, so the query can be run
// again.
void Query::close() {
    if (m_cached) {
        sqlite3_finalize(m_cached);
        m_cached = nullptr;
    }
    m_rows.clear();
    m_columns.clear();
    m_columnIndex.clear();
}

bool Query::fail(const QString& e, QString* err) {
    m_error = e;
    m_db.setLastError(e);
    if (err)
        *err = e;
    return false;
}

static bool bindValue(sqlite3_stmt* st, int idx, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, idx) == SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        // The bytes stay alive in the query's bindings until the next run re-binds:
        // no copy of sound blobs.
        const QByteArray* b = static_cast<const QByteArray*>(v.constData());
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying. It points into the
        // variant inside m_binds, so that map must not change while the statement is being
        // stepped.
        return sqlite3_bind_blob64(st, idx, b->constData(), sqlite3_uint64(b->size()), SQLITE_STATIC) ==
               SQLITE_OK;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(st, idx, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(st, idx, v.toDouble()) == SQLITE_OK;
    default: {
        // t dies when this block ends, so SQLITE_TRANSIENT has SQLite take its own copy. Types
        // without a case above are stored as their toString() text.
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text64(st, idx, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8) == SQLITE_OK;
    }
    }
}

bool Query::exec(QString* err) {
    return run(false, err);
}

bool Query::execScript(QString* err) {
    return run(true, err);
}

// Runs the text statement by statement: prepare, bind by name, step to the end, copy the rows. A
// text with a single statement leaves it in m_cached, so later runs skip the prepare and only
// reset and bind again. In a script, a failure stops the loop, and statements already run are not
// rolled back here.
bool Query::run(bool script, QString* err) {
    m_rows.clear();
    m_columns.clear();
    m_columnIndex.clear();
    m_changes = 0;
    m_error.clear();
    QString cerr;
    if (!m_db.connect(&cerr)) {
        if (m_cached) {
            sqlite3_finalize(m_cached);
            m_cached = nullptr;
        }
        return fail(cerr, err);
    }
    sqlite3* db = m_db.handle();
    // A cached statement belongs to the connection it was prepared on.
    if (m_cached && sqlite3_db_handle(m_cached) != db) {
        // The comparison can be relied on because sqlite3_close_v2() keeps a closed connection
        // allocated while this statement exists, so a new connection cannot have the same address.
        sqlite3_finalize(m_cached);
        m_cached = nullptr;
    }

    // Must outlive the loop: tail, next and end all point into these bytes.
    const QByteArray all = m_sql.toUtf8();
    const char* tail = all.constData();
    const char* const end = all.constData() + all.size();
    bool first = true;
    while (tail < end) {
        sqlite3_stmt* st = nullptr;
        const char* next = nullptr;
        const bool reuse = first && m_cached;
        if (reuse) {
            st = m_cached;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            // Only a lone statement is ever cached, so the whole text counts as consumed and the
            // loop ends after this pass.
            next = end;
        } else {
            if (sqlite3_prepare_v2(db, tail, int(end - tail), &st, &next) != SQLITE_OK)
                return fail(sqliteError(db), err);
            if (!st) { // only blanks or a comment left
                tail = next;
                continue;
            }
        }
        // Anything but blanks after the first statement counts as more text, even a comment. Text
        // skipped before it does not matter, as first is still true then.
        const bool single = first && !reuse && QByteArray(next, int(end - next)).trimmed().isEmpty();
        first = false;
        if (!script && !single && !reuse) {
            // Reached before the first step, so exec() refuses a text of several statements
            // without having run any of them.
            sqlite3_finalize(st);
            return fail(QStringLiteral("several statements: use execScript"), err);
        }
        // SQLite numbers parameters from 1, and a name used twice in the text has one index. A
        // plain "?" has no name and is skipped; like a name without a value in m_binds, it stays
        // NULL.
        const int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            const char* pname = sqlite3_bind_parameter_name(st, i);
            if (!pname)
                continue;
            // SQLite reports the name with its prefix, such as ":dept1", while m_binds holds
            // "dept1".
            const QString key = QString::fromUtf8(pname + 1);
            auto it = m_binds.constFind(key);
            if (it == m_binds.constEnd()) {
                // Names compare without regard to case, like the rest of SQL.
                for (auto j = m_binds.constBegin(); j != m_binds.constEnd(); ++j)
                    if (j.key().compare(key, Qt::CaseInsensitive) == 0) {
                        it = j;
                        break;
                    }
            }
            if (it != m_binds.constEnd() && !bindValue(st, i, it.value())) {
                if (st != m_cached)
                    sqlite3_finalize(st);
                return fail(sqliteError(db), err);
            }
        }
        const int cols = sqlite3_column_count(st);
        // Statements without columns leave the earlier rows alone, so a script ends with the rows
        // of its last statement that has columns: "select 1; select 2; delete from t" leaves the
        // row holding 2.
        if (cols > 0) {
            m_rows.clear();
            m_columns.clear();
            m_columnIndex.clear();
            for (int c = 0; c < cols; ++c) {
                const QString name = QString::fromUtf8(sqlite3_column_name(st, c));
                m_columns << name;
                // When names repeat, the first column keeps the name: for "select a.ID, b.id",
                // "id" gives column 0, and the second is reached only by its number.
                if (!m_columnIndex.contains(name.toLower()))
                    m_columnIndex.insert(name.toLower(), c);
            }
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QVector<QVariant> row(cols);
            for (int c = 0; c < cols; ++c) {
                // The type is that of the stored value, not of the declared column, so one column
                // can give different types from row to row. NULL leaves the variant invalid.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL:
                    break;
                case SQLITE_INTEGER:
                    row[c] = QVariant(qint64(sqlite3_column_int64(st, c)));
                    break;
                case SQLITE_FLOAT:
                    row[c] = QVariant(sqlite3_column_double(st, c));
                    break;
                case SQLITE_BLOB: {
                    const void* p = sqlite3_column_blob(st, c);
                    row[c] = QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, c)));
                    break;
                }
                default: {
                    // Text is fetched before its length, because fetching may convert the value
                    // and change the byte count.
                    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    row[c] = QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, c)));
                    break;
                }
                }
            }
            m_rows.append(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            const QString e = sqliteError(db);
            if (st == m_cached)
                sqlite3_reset(st);
            else
                sqlite3_finalize(st);
            return fail(e, err);
        }
        m_changes += sqlite3_changes(db);
        m_lastInsertId = sqlite3_last_insert_rowid(db);
        if (single) {
            // Reset at once, so the kept statement does not hold its read lock on the file between
            // runs.
            sqlite3_reset(st);
            m_cached = st;
        } else if (st == m_cached) {
            sqlite3_reset(st);
        } else {
            sqlite3_finalize(st);
        }
        tail = next;
    }
    return true;
}

int Query::columnIndex(const QString& column) const {
    return m_columnIndex.value(column.toLower(), -1);
}

// A row or column out of range gives an invalid variant. columnIndex() returns -1 for an unknown
// name, so a misspelt column reads as NULL, with no error.
QVariant Query::value(int row, int column) const {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[row][column];
}

QVariant Query::value(int row, const QString& column) const {
    return value(row, columnIndex(column));
}

// Bytes are decoded as UTF-8, since a text column may hold its value as a blob; blob() does the
// reverse. NULL gives an empty string, so use isNull() to tell the two apart.
QString Query::text(int row, const QString& column) const {
    const QVariant v = value(row, column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QByteArray Query::blob(int row, const QString& column) const {
    const QVariant v = value(row, column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

bool Query::isNull(int row, const QString& column) const {
    return value(row, column).isNull();
}

// ---------------------------------------------------------------- Databases

Databases::Databases() : m_keys(std::make_unique<StoreKeys>()) {
    // Each name gets its Database here, still without a path, so connecting before bindAll() or
    // rebind() fails with a message. Being held by pointer, the objects keep their address, and
    // references from get() stay good across a rebind.
    for (const QString& n :
         {DbName::ForeignVoice, DbName::MenuData, DbName::UserData, DbName::Grammar, DbName::ResourceData,
          DbName::UnFinishedDB, DbName::CuTable, DbName::WordData, DbName::SentenceData, DbName::Review})
        m_dbs.insert(n, std::make_shared<Database>(DatabaseBinding{n, {}, {}, false}));
}

Databases::~Databases() = default;

// Closes any open connection of the names in the table and opens none, so a missing file shows
// only at first use. WordData and SentenceData are not in the table: they stay as they were until
// rebind() gives them a book.
void Databases::bindAll(const AppPaths& paths, const StoreKeys& keys) {
    *m_keys = keys;
    m_dataDir = paths.dataDir();
    struct B {
        QString name, file;
        QByteArray password;
        bool create;
        bool learners; // the learner's own file: beside the content, or in the user's folder when installed
    };
    const B table[] = {
        {DbName::ForeignVoice, QStringLiteral("VoiceDB.dat"), keys.dbPassword, false, false},
        {DbName::MenuData, QStringLiteral("m_Data.dat"), keys.dbPassword, false, false},
        {DbName::UserData, QStringLiteral("u_Data.dat"), keys.dbPassword, false, true},
        {DbName::Grammar, QStringLiteral("GData.dat"), keys.dbPassword, false, false},
        {DbName::ResourceData, QStringLiteral("Resource.dat"), keys.dbPassword, false, false},
        // Progress is the program's own scratch: recreated when missing.
        {DbName::UnFinishedDB, QStringLiteral("TempDB.dat"), {}, true, true},
        {DbName::CuTable, QStringLiteral("VkCuVar.Dat"), keys.cuPassword, false, false},
        // The daily review's cards: the learner's own, made when missing.
        {DbName::Review, QStringLiteral("ReviewDB.dat"), {}, true, true},
    };
    for (const B& b : table)
        get(b.name).rebind(DatabaseBinding{
            b.name, b.learners ? paths.userFile(b.file) : paths.dataFile(b.file), b.password, b.create});
}

// Tries the exact name first, then a search without regard to case. For an unknown name the
// reference is good only until the next unknown name is asked for, as m_unknown is then replaced.
Database& Databases::get(const QString& name) {
    if (name.compare(DbName::Memory, Qt::CaseInsensitive) == 0)
        return Database::memory();
    auto it = m_dbs.find(name);
    if (it == m_dbs.end()) {
        for (auto j = m_dbs.begin(); j != m_dbs.end(); ++j)
            if (j.key().compare(name, Qt::CaseInsensitive) == 0)
                return *j.value();
        qCritical("Databases::get: unknown database name %s", qPrintable(name));
        // A fresh unbound connection each time, so nothing can bind it and make the name work.
        m_unknown =
            std::make_unique<Database>(DatabaseBinding{QStringLiteral("未知数据库 ") + name, {}, {}, false});
        return *m_unknown;
    }
    return *it.value();
}

// Makes sure the progress file can be used. True means it was healthy or was newly made where none
// existed. False with replaced set means a damaged file was moved aside and a fresh one works in
// its place; false without it means no usable file could be had.
bool Databases::checkProgressDatabase(QString* message, bool* replaced) {
    if (replaced)
        *replaced = false;
    Database& db = get(DbName::UnFinishedDB);
    const QString path = db.binding().path;
    auto healthy = [&db] {
        if (!db.connect())
            return false;
        // The query ends with this lambda, which finalizes its statement. Otherwise the disconnect
        // below would be deferred and the file would still be open at the rename.
        Query q(db);
        q.setSql({QStringLiteral("PRAGMA quick_check")});
        // quick_check gives a single row "ok" for a sound file and rows describing the problems
        // otherwise.
        return q.exec() && q.rowCount() > 0 && q.text(0, q.columnNames().value(0)) == QLatin1String("ok");
    };
    // Asked before healthy(), because connecting creates the file when it is missing.
    const bool wasMissing = !QFileInfo::exists(path);
    if (healthy()) {
        if (replaced)
            *replaced = wasMissing; // made just now: it holds no run
        return true;
    }
    db.disconnect();
    const bool existed = QFileInfo::exists(path);
    bool movedAside = false;
    if (existed) {
        const QString aside = path + QStringLiteral(".damaged");
        // QFile::rename() does not overwrite, so an older damaged copy has to go first; only the
        // latest one is kept.
        QFile::remove(aside);
        movedAside = QFile::rename(path, aside);
    }
    // If the rename failed, the damaged file is still at path, and a second try would only open it
    // again.
    if ((!existed || movedAside) && healthy()) {
        if (replaced)
            *replaced = true;
        if (message && existed)
            *message = QStringLiteral("学习进度文件已损坏，未完成的学习记录无法恢复。\n"
                                      "损坏的文件已改名为 %1，并已新建进度文件。")
                           .arg(QFileInfo(path).fileName() + QStringLiteral(".damaged"));
        return !existed;
    }
    db.disconnect();
    if (message)
        *message =
            QStringLiteral(
                "学习进度文件 %1 无法打开或建立，本次未完成的学习将无法保存。\n请检查数据文件夹是否可写。")
                .arg(QDir::toNativeSeparators(path));
    return false;
}

// Returns a copy and opens nothing. An unknown name gives an unbound binding without the log entry
// that get() writes.
DatabaseBinding Databases::binding(const QString& name) const {
    if (name.compare(DbName::Memory, Qt::CaseInsensitive) == 0)
        return Database::memory().binding();
    for (auto j = m_dbs.constBegin(); j != m_dbs.constEnd(); ++j)
        if (j.key().compare(name, Qt::CaseInsensitive) == 0)
            return j.value()->binding();
    return DatabaseBinding{name, {}, {}, false};
}

void Databases::rebind(const QString& name, const DatabaseBinding& binding) {
    DatabaseBinding b = binding;
    // The registered name wins over the one in the binding, so error messages show the name
    // callers use.
    b.name = name;
    get(name).rebind(b);
}

void Databases::disconnectAll() {
    for (auto& db : m_dbs)
        db->disconnect();
}

const StoreKeys& Databases::keys() const {
    return *m_keys;
}
