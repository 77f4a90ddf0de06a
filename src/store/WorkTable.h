#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

class Database;

enum class WorkTableKind {
    WordTemp,       // first memorisation, games; also WordMiniTemp, SoundTemp
    WordTempReview, // WordTemp as word review creates it
    WordMiniTemp,
    SoundTemp,
    TextTemp,
    WordTextTempWords,     // WordTextTemp with the word columns
    WordTextTempSentences, // WordTextTemp with the sentence columns
};

// The default table name of a kind ("WordTemp", "WordMiniTemp", "SoundTemp", "TextTemp", "WordTextTemp").
QString WorkTableName(WorkTableKind kind);
// True for the kinds with word columns (DanCi ...), false for sentence columns (JuZi ...).
bool WorkTableHoldsWords(WorkTableKind kind);
// The creation script as lines: drop (if exists), create, select. SQLite types:
// ID is INTEGER PRIMARY KEY AUTOINCREMENT (row order = ID order). The word kinds have
// BianXing (forms, plain text) after CiYi.
QStringList WorkTableScript(WorkTableKind kind);
QStringList WorkTableScript(WorkTableKind kind, const QString& table);

// A working table of MEMORY walked by a module: the current row, its 1-based
// number, moves, edits. Rows are ordered by ID. Signals are suppressed between
// beginUpdate() and endUpdate() (one of each is sent at the end).
class WorkTable : public QObject {
    Q_OBJECT
public:
    WorkTable(Database& memory, QString table, QObject* parent = nullptr);

    QString tableName() const { return m_table; }
    Database& database() const { return m_db; }

    bool create(WorkTableKind kind); // runs the script: a new empty table
    bool open();                     // an existing table; positioned on row 1
    bool exists() const;
    // Re-reads the row list after outside SQL changed the table; keeps the current row when it still exists.
    bool refresh();
    void close(); // forgets the rows (the table stays)

    int count() const { return m_ids.size(); }
    int recNo() const { return m_ids.isEmpty() ? 0 : m_cur + 1; }
    bool isEmpty() const { return m_ids.isEmpty(); }
    bool isFirst() const { return !m_ids.isEmpty() && m_cur == 0; }
    bool isLast() const { return !m_ids.isEmpty() && m_cur == m_ids.size() - 1; }
    qint64 currentId() const { return m_ids.isEmpty() ? -1 : m_ids[m_cur]; }

    void first();
    void next();  // stays on the last row
    void prior(); // stays on the first row
    void last();
    bool moveTo(int recNo); // 1-based; false when out of range

    QStringList columns() const { return m_columns; }
    QVariant value(const QString& column) const; // of the current row; invalid when empty
    QString text(const QString& column) const;   // null -> ""
    QByteArray blob(const QString& column) const;
    bool isNull(const QString& column) const;
    QVariantMap currentRow() const;
    QVariantMap row(int recNo) const;
    // Every row in order in one read (grids); only the given columns when not empty.
    QList<QVariantMap> allRows(const QStringList& columns = {}) const;
    bool setValue(const QString& column, const QVariant& value);

    // Appends a row (columns not given stay null; ID is assigned); it becomes current. Returns its recNo, 0
    // on failure.
    int append(const QVariantMap& values);
    // Deletes the current row; the next row becomes current, or the new last.
    bool deleteCurrent();
    // Gives the current row a new ID past the last: it becomes the last row. The row
    // that followed it becomes current (the same recNo); a row that was already last stays current.
    bool moveCurrentToEnd();

    void beginUpdate();
    void endUpdate();

    QString lastError() const { return m_error; }

signals:
    void currentChanged(int recNo);
    void contentsChanged();

private:
    bool loadIds();
    void setCurrent(int index, bool force = false);
    void notifyContents();
    QVariant read(qint64 id, const QString& column) const;

    Database& m_db;
    QString m_table;
    QStringList m_columns;
    QVector<qint64> m_ids;
    int m_cur = 0;
    int m_updateDepth = 0;
    bool m_pendingCurrent = false;
    bool m_pendingContents = false;
    mutable QString m_error;
};
