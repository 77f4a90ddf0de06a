#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class AppPaths;
struct StoreKeys;

// A database name bound to its file and password. Copyable: a worker thread
// opens its own Database from it.
struct DatabaseBinding {
    QString name;
    QString path;        // empty: not bound (connect fails)
    QByteArray password; // empty: a plain file (UnFinishedDB). 32 bytes: used as the raw 256-bit key.
    bool createIfMissing = false; // only for files the program owns (UnFinishedDB)
};

// One connection. Connects lazily (Query::exec connects when needed). A missing
// file is an error and is never created (unless createIfMissing); a wrong
// password or a file that is not a database fails at connect with a clear error.
class Database {
public:
    explicit Database(DatabaseBinding binding = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool connect(QString* err = nullptr);
    void disconnect();
    bool isConnected() const { return m_db != nullptr; }
    // Disconnects and binds to another file (SwitchBookDatabase).
    void rebind(DatabaseBinding binding);
    const DatabaseBinding& binding() const { return m_binding; }
    QString name() const { return m_binding.name; }
    sqlite3* handle() const { return m_db; }
    QString lastError() const { return m_lastError; }

    // Runs one or more statements without parameters or results (connects when needed).
    bool exec(const QString& sql, QString* err = nullptr);
    bool beginTransaction(QString* err = nullptr) { return exec(QStringLiteral("BEGIN"), err); }
    bool commit(QString* err = nullptr) { return exec(QStringLiteral("COMMIT"), err); }
    bool rollback() { return exec(QStringLiteral("ROLLBACK")); }
    bool tableExists(const QString& table);

    // The process-wide in-memory database MEMORY (UI thread only).
    static Database& memory();

    // Internal: for Query.
    void setLastError(const QString& e) { m_lastError = e; }

private:
    DatabaseBinding m_binding;
    sqlite3* m_db = nullptr;
    QString m_lastError;
};

// A query given as lines with named parameters (":dept1" etc.). Every row of
// the result is read into memory at exec; values by row (0-based) and column name
// (case-insensitive).
class Query {
public:
    explicit Query(Database& db);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setSql(const QStringList& lines); // closes the query and clears bindings
    QString sql() const { return m_sql; }
    // Named parameter without the colon. QString -> text, QByteArray -> blob,
    // null QVariant -> NULL, integers -> integer. Bindings persist over exec calls.
    void bind(const QString& name, const QVariant& value);
    void clearBindings() { m_binds.clear(); }

    // One statement (repeated exec of the same SQL reuses the prepared statement).
    bool exec(QString* err = nullptr);
    // Several statements; the result is that of the last statement that returns rows.
    bool execScript(QString* err = nullptr);

    int rowCount() const { return m_rows.size(); }
    QStringList columnNames() const { return m_columns; }
    int columnIndex(const QString& column) const; // -1 when absent
    QVariant value(int row, const QString& column) const;
    QVariant value(int row, int column) const;
    QString text(int row, const QString& column) const; // null -> ""
    QByteArray blob(int row, const QString& column) const;
    bool isNull(int row, const QString& column) const;
    qint64 lastInsertId() const { return m_lastInsertId; }
    int changes() const { return m_changes; }
    QString lastError() const { return m_error; }
    void close(); // drops the result and the prepared statement

private:
    bool run(bool script, QString* err);
    bool fail(const QString& e, QString* err);

    Database& m_db;
    QString m_sql;
    QHash<QString, QVariant> m_binds;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;
    QVector<QVector<QVariant>> m_rows;
    sqlite3_stmt* m_cached = nullptr; // prepared single statement of m_sql
    qint64 m_lastInsertId = 0;
    int m_changes = 0;
    QString m_error;
};

// The named databases of the main window.
class Databases {
public:
    Databases();
    ~Databases();

    // Binds Foreign_Voice, Menu_Data, User_Data, Grammar, Resource_Data,
    // UnFinishedDB (no password), CuTable (its own password); Word_Data and
    // Sentence_Data exist unbound until the catalogue re-points them.
    void bindAll(const AppPaths& paths, const StoreKeys& keys);

    // An unknown name is a programming error: it is reported and answered with a
    // database whose every query fails, never registered under that name.
    Database& get(const QString& name);
    DatabaseBinding binding(const QString& name) const;
    void rebind(const QString& name, const DatabaseBinding& binding);
    void disconnectAll(); // MEMORY stays
    Database& memory() { return Database::memory(); }

    // Opens UnFinishedDB and checks it. A damaged file is moved aside as
    // "TempDB.dat.damaged" and a fresh one created. Returns false when the stored
    // runs were lost or cannot be kept; *message then says so for the learner.
    // *replaced: the file now open is a new, empty one (damaged or missing before),
    // so whatever the settings say is stored there is gone.
    bool checkProgressDatabase(QString* message, bool* replaced = nullptr);

    QString dataDir() const { return m_dataDir; }
    const StoreKeys& keys() const;

private:
    QString m_dataDir;
    std::unique_ptr<StoreKeys> m_keys;
    QHash<QString, std::shared_ptr<Database>> m_dbs;
    std::unique_ptr<Database> m_unknown;
};

// Names of the databases.
namespace DbName {
inline const QString ForeignVoice = QStringLiteral("Foreign_Voice");
inline const QString MenuData = QStringLiteral("Menu_Data");
inline const QString UserData = QStringLiteral("User_Data");
inline const QString Grammar = QStringLiteral("Grammar");
inline const QString ResourceData = QStringLiteral("Resource_Data");
inline const QString UnFinishedDB = QStringLiteral("UnFinishedDB");
inline const QString CuTable = QStringLiteral("CuTable");
inline const QString WordData = QStringLiteral("Word_Data");
inline const QString SentenceData = QStringLiteral("Sentence_Data");
// The daily review's cards and log (ReviewDB.dat), the program's own plain file.
inline const QString Review = QStringLiteral("Review_Data");
inline const QString Memory = QStringLiteral("MEMORY");
} // namespace DbName
