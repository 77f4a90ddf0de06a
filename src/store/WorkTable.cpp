/*
 * Builds, walks and edits the SQLite working tables behind WorkTable. The free functions turn a
 * kind into a table name and a creation script; create() runs that script, while open() and
 * refresh() read an existing table through loadIds(). The object keeps just the ordered IDs and
 * the column names in memory, and values are fetched from the database by ID when asked for. Edits
 * change the database first and the ID list after that has succeeded, then report through
 * notifyContents() and setCurrent(), which hold their signals back between beginUpdate() and
 * endUpdate().
 */
#include "store/WorkTable.h"

#include <sqlite3.h>

#include "store/Database.h"

namespace {

// Doubles inner quotes so that a name stays one SQL identifier: a"b becomes "a""b". Table and
// column names cannot be bound as parameters, so they go into the SQL text this way.
QString quoted(const QString& ident) {
    QString s = ident;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

// The name does not tell the kind, since some kinds share one: a table called WordTextTemp may
// hold words or sentences.
QString WorkTableName(WorkTableKind kind) {
    switch (kind) {
    case WorkTableKind::WordTemp:
    case WorkTableKind::WordTempReview:
        return QStringLiteral("WordTemp");
    case WorkTableKind::WordMiniTemp:
        return QStringLiteral("WordMiniTemp");
    case WorkTableKind::SoundTemp:
        return QStringLiteral("SoundTemp");
    case WorkTableKind::TextTemp:
        return QStringLiteral("TextTemp");
    case WorkTableKind::WordTextTempWords:
    case WorkTableKind::WordTextTempSentences:
        return QStringLiteral("WordTextTemp");
    }
    return {};
}

bool WorkTableHoldsWords(WorkTableKind kind) {
    return kind != WorkTableKind::TextTemp && kind != WorkTableKind::WordTextTempSentences;
}

QStringList WorkTableScript(WorkTableKind kind) {
    return WorkTableScript(kind, WorkTableName(kind));
}

QStringList WorkTableScript(WorkTableKind kind, const QString& table) {
    // WideString and STRING are both TEXT here (UTF-8 holds every text); the lengths
    // are kept as declared sizes for the reader, SQLite does not cut. Word tables also
    // carry BianXing, the word's forms shown beside the meaning.
    QStringList s;
    // The drop makes the script repeatable: a table left from an earlier run loses its rows and
    // its old columns.
    s << QStringLiteral("Drop table if exists %1;").arg(table)
      << QStringLiteral("Create table %1(").arg(table)
      << QStringLiteral("  ID INTEGER PRIMARY KEY AUTOINCREMENT,");
    switch (kind) {
    case WorkTableKind::WordTemp:
    case WorkTableKind::WordTempReview:
    case WorkTableKind::WordMiniTemp:
    case WorkTableKind::SoundTemp:
        s << QStringLiteral("  DanCi VARCHAR(200),") << QStringLiteral("  YinBiao VARCHAR(200),")
          << QStringLiteral("  CiXing VARCHAR(10),") << QStringLiteral("  CiYi VARCHAR(200),")
          << QStringLiteral("  BianXing VARCHAR(200),") << QStringLiteral("  Sound_Vk BLOB,")
          << QStringLiteral("  Sound_Chi BLOB,") << QStringLiteral("  Lesson VARCHAR(50),")
          << QStringLiteral("  Unit VARCHAR(50),") << QStringLiteral("  Book VARCHAR(50),")
          << QStringLiteral("  GD_Flag CHAR(1)");
        break;
    case WorkTableKind::TextTemp:
        s << QStringLiteral("  JuZi VARCHAR(800),") << QStringLiteral("  JuYi VARCHAR(800),")
          << QStringLiteral("  Sound_Vk BLOB,") << QStringLiteral("  Sound_Chi BLOB,")
          << QStringLiteral("  Lesson VARCHAR(50),") << QStringLiteral("  SoundCode VARCHAR(50)");
        break;
    case WorkTableKind::WordTextTempWords:
    case WorkTableKind::WordTextTempSentences:
        // Both kinds use the same default table name but differ in these leading columns; the
        // sound, lesson and code columns after them are common.
        if (kind == WorkTableKind::WordTextTempWords)
            s << QStringLiteral("  DanCi VARCHAR(200),") << QStringLiteral("  YinBiao VARCHAR(200),")
              << QStringLiteral("  CiXing VARCHAR(10),") << QStringLiteral("  CiYi VARCHAR(200),")
              << QStringLiteral("  BianXing VARCHAR(200),");
        else
            s << QStringLiteral("  JuZi VARCHAR(800),") << QStringLiteral("  JuYi VARCHAR(800),");
        s << QStringLiteral("  Sound_Vk BLOB,") << QStringLiteral("  Sound_Chi BLOB,")
          << QStringLiteral("  Lesson VARCHAR(50),") << QStringLiteral("  SoundCode VARCHAR(50)");
        break;
    }
    // The closing select finds no rows in the new table; create() needs it for the column names.
    s << QStringLiteral("  );") << QStringLiteral("select * from %1;").arg(table);
    return s;
}

// Keeps a reference to the database, which must therefore outlive this object. Nothing is read
// until create() or open().
WorkTable::WorkTable(Database& memory, QString table, QObject* parent)
    : QObject(parent), m_db(memory), m_table(std::move(table)) {}

bool WorkTable::create(WorkTableKind kind) {
    Query q(m_db);
    q.setSql(WorkTableScript(kind, m_table));
    if (!q.execScript(&m_error)) {
        // A failed script may already have dropped the old table, so the remembered IDs are
        // forgotten too.
        close();
        return false;
    }
    m_columns = q.columnNames();
    m_ids.clear();
    m_cur = 0;
    notifyContents();
    // m_cur is already 0, so without force setCurrent() would see no move and send nothing about
    // the new table.
    setCurrent(0, true);
    return true;
}

bool WorkTable::exists() const {
    return m_db.tableExists(m_table);
}

// Fills m_ids and m_columns and leaves m_cur and the signals to the caller. When the ID query
// fails, m_ids still holds the earlier list, which lets refresh() fail without losing its place.
bool WorkTable::loadIds() {
    Query q(m_db);
    q.setSql({QStringLiteral("select ID from %1 order by ID").arg(quoted(m_table))});
    if (!q.exec(&m_error))
        return false;
    m_ids.resize(q.rowCount());
    for (int i = 0; i < q.rowCount(); ++i)
        m_ids[i] = q.value(i, 0).toLongLong();
    // "where 0" matches no row, so this gives the column names even for an empty table. If it
    // fails, the earlier names stay and the load still counts as done.
    Query c(m_db);
    c.setSql({QStringLiteral("select * from %1 where 0").arg(quoted(m_table))});
    if (c.exec(&m_error))
        m_columns = c.columnNames();
    return true;
}

bool WorkTable::open() {
    if (!loadIds()) {
        m_ids.clear();
        m_columns.clear();
        return false;
    }
    m_cur = 0;
    notifyContents();
    setCurrent(0, true);
    return true;
}

bool WorkTable::refresh() {
    const qint64 id = currentId();
    const int old = m_cur;
    if (!loadIds())
        return false;
    // The row is looked up by ID because its position may have shifted. If it is gone, the old
    // position is cut to the new list: index 4 with three rows left becomes 2, and with none left
    // 0.
    int idx = m_ids.indexOf(id);
    if (idx < 0)
        idx = qBound(0, old, qMax(0, int(m_ids.size()) - 1));
    // Set before notifyContents(), so that a slot reading the current row has an index that fits
    // the new list.
    m_cur = idx;
    notifyContents();
    setCurrent(idx, true);
    return true;
}

// Sends no signal, so whoever shows the rows has to be told by the caller.
void WorkTable::close() {
    m_ids.clear();
    m_cur = 0;
}

// The index is clamped first: next() on the last of three rows asks for 3, gets 2 and, as that is
// no change, sends nothing. force sends the signal at an unchanged index too, for when another row
// may now stand there.
void WorkTable::setCurrent(int index, bool force) {
    if (m_ids.isEmpty())
        index = 0;
    else
        index = qBound(0, index, int(m_ids.size()) - 1);
    if (index == m_cur && !force)
        return;
    m_cur = index;
    // During an update just the fact of a move is kept; endUpdate() sends the position reached by
    // then.
    if (m_updateDepth > 0)
        m_pendingCurrent = true;
    else
        emit currentChanged(recNo());
}

void WorkTable::notifyContents() {
    if (m_updateDepth > 0)
        m_pendingContents = true;
    else
        emit contentsChanged();
}

void WorkTable::first() {
    setCurrent(0);
}
void WorkTable::next() {
    setCurrent(m_cur + 1);
}
void WorkTable::prior() {
    setCurrent(m_cur - 1);
}
void WorkTable::last() {
    setCurrent(int(m_ids.size()) - 1);
}

// A valid number returns true even if it is the current row already, though no signal goes out
// then.
bool WorkTable::moveTo(int recNo) {
    if (recNo < 1 || recNo > m_ids.size())
        return false;
    setCurrent(recNo - 1);
    return true;
}

// An unknown column, a failed query and a row that is gone all give an invalid QVariant. m_error
// is mutable so that this const method can record the reason for the first two.
QVariant WorkTable::read(qint64 id, const QString& column) const {
    // A quoted unknown name would read back as a string literal: check it first.
    if (!m_columns.contains(column, Qt::CaseInsensitive)) {
        m_error = QStringLiteral("no column %1 in %2").arg(column, m_table);
        return {};
    }
    Query q(m_db);
    q.setSql({QStringLiteral("select %1 from %2 where ID=:id").arg(quoted(column), quoted(m_table))});
    q.bind(QStringLiteral("id"), id);
    if (!q.exec(&m_error) || q.rowCount() == 0)
        return {};
    return q.value(0, 0);
}

QVariant WorkTable::value(const QString& column) const {
    if (m_ids.isEmpty())
        return {};
    return read(m_ids[m_cur], column);
}

QString WorkTable::text(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    // Bytes are taken as UTF-8; blob() encodes text the same way in the other direction.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QByteArray WorkTable::blob(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}

bool WorkTable::isNull(const QString& column) const {
    return value(column).isNull();
}

// Reads the whole row without moving the current one. A row deleted by outside SQL since the last
// load gives an empty map.
QVariantMap WorkTable::row(int recNo) const {
    if (recNo < 1 || recNo > m_ids.size())
        return {};
    Query q(m_db);
    q.setSql({QStringLiteral("select * from %1 where ID=:id").arg(quoted(m_table))});
    q.bind(QStringLiteral("id"), m_ids[recNo - 1]);
    QVariantMap out;
    if (!q.exec(&m_error) || q.rowCount() == 0)
        return out;
    const QStringList cols = q.columnNames();
    for (int c = 0; c < cols.size(); ++c)
        out.insert(cols[c], q.value(0, c));
    return out;
}

QList<QVariantMap> WorkTable::allRows(const QStringList& columns) const {
    QList<QVariantMap> out;
    QStringList cols;
    for (const QString& c : columns) {
        // Checked for the same reason as in read(). One unknown name gives an empty list, not rows
        // that lack a column.
        if (!m_columns.contains(c, Qt::CaseInsensitive)) {
            m_error = QStringLiteral("no column %1 in %2").arg(c, m_table);
            return out;
        }
        cols << quoted(c);
    }
    Query q(m_db);
    q.setSql({QStringLiteral("select %1 from %2 order by ID")
                  .arg(cols.isEmpty() ? QStringLiteral("*") : cols.join(QLatin1Char(',')), quoted(m_table))});
    if (!q.exec(&m_error))
        return out;
    const QStringList names = q.columnNames();
    out.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r) {
        QVariantMap m;
        for (int c = 0; c < names.size(); ++c)
            m.insert(names[c], q.value(r, c));
        out.append(m);
    }
    return out;
}

QVariantMap WorkTable::currentRow() const {
    return row(recNo());
}

bool WorkTable::setValue(const QString& column, const QVariant& value) {
    if (m_ids.isEmpty()) {
        m_error = QStringLiteral("no current row");
        return false;
    }
    Query q(m_db);
    q.setSql({QStringLiteral("update %1 set %2=:v where ID=:id").arg(quoted(m_table), quoted(column))});
    q.bind(QStringLiteral("v"), value);
    q.bind(QStringLiteral("id"), m_ids[m_cur]);
    if (!q.exec(&m_error))
        return false;
    // The position is unchanged, so currentChanged is not sent.
    notifyContents();
    return true;
}

int WorkTable::append(const QVariantMap& values) {
    QStringList cols, params;
    Query q(m_db);
    int i = 0;
    // Here and in the binding loop below, i also counts the skipped ID key, so the placeholders
    // agree. The map is sorted by key: CiYi, DanCi, ID and Lesson give p0, p1 and p3 in both
    // places.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i) {
        if (it.key().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue; // IDs are the table's: they give the order
        cols << quoted(it.key());
        params << QStringLiteral(":p%1").arg(i);
    }
    // SQL does not accept an empty column list, so a map without usable keys takes the "default
    // values" form.
    if (cols.isEmpty())
        q.setSql({QStringLiteral("insert into %1 default values").arg(quoted(m_table))});
    else
        q.setSql({QStringLiteral("insert into %1 (%2)").arg(quoted(m_table), cols.join(QLatin1Char(','))),
                  QStringLiteral("values (%1)").arg(params.join(QLatin1Char(',')))});
    i = 0;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i)
        if (it.key().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
            q.bind(QStringLiteral("p%1").arg(i), it.value());
    if (!q.exec(&m_error))
        return 0;
    const qint64 id = q.lastInsertId();
    // Without column names nothing has been loaded yet; loadIds() brings them in together with the
    // rows already there.
    if (m_columns.isEmpty())
        loadIds();
    // New IDs are past every other, so the row is the last.
    if (m_ids.isEmpty() || m_ids.last() < id)
        m_ids.append(id);
    else
        loadIds();
    notifyContents();
    setCurrent(m_ids.indexOf(id), true);
    return recNo();
}

bool WorkTable::deleteCurrent() {
    if (m_ids.isEmpty()) {
        m_error = QStringLiteral("no current row");
        return false;
    }
    Query q(m_db);
    q.setSql({QStringLiteral("delete from %1 where ID=:id").arg(quoted(m_table))});
    q.bind(QStringLiteral("id"), m_ids[m_cur]);
    if (!q.exec(&m_error))
        return false;
    m_ids.remove(m_cur);
    notifyContents();
    // The following ID has slid into this index, so the same index now means the next row; after
    // the last row was deleted, the clamp steps back by one.
    setCurrent(m_cur, true);
    return true;
}

bool WorkTable::moveCurrentToEnd() {
    if (m_ids.isEmpty()) {
        m_error = QStringLiteral("no current row");
        return false;
    }
    const qint64 id = m_ids[m_cur];
    // Past both the last row and the AUTOINCREMENT counter, which is then raised so the
    // next append still lands after this row.
    Query q(m_db);
    // With IDs 1, 2, 3 and the counter at 5, because rows 4 and 5 were deleted, this gives 6.
    // coalesce is needed because SQLite's two-argument max() is null when either argument is null.
    q.setSql({QStringLiteral("select max(coalesce((select max(ID) from %1),0),"
                             " coalesce((select seq from sqlite_sequence where name=:t),0)) + 1")
                  .arg(quoted(m_table))});
    q.bind(QStringLiteral("t"), m_table);
    if (!q.exec(&m_error) || q.rowCount() == 0)
        return false;
    const qint64 newId = q.value(0, 0).toLongLong();
    Query u(m_db);
    u.setSql({QStringLiteral("update %1 set ID=:n where ID=:id;").arg(quoted(m_table)),
              QStringLiteral("update sqlite_sequence set seq=:n where name=:t;")});
    u.bind(QStringLiteral("n"), newId);
    u.bind(QStringLiteral("id"), id);
    u.bind(QStringLiteral("t"), m_table);
    if (!u.execScript(&m_error))
        return false;
    // One ID leaves and one joins, so the length stays the same: 1, 2, 3 with ID 2 current becomes
    // 1, 3, 6, and index 1 now holds 3.
    const bool wasLast = m_cur == m_ids.size() - 1;
    m_ids.remove(m_cur);
    m_ids.append(newId);
    notifyContents();
    setCurrent(wasLast ? int(m_ids.size()) - 1 : m_cur, true);
    return true;
}

// Pairs may be nested; signals stay held until the outermost endUpdate().
void WorkTable::beginUpdate() {
    ++m_updateDepth;
}

void WorkTable::endUpdate() {
    // A surplus call is ignored, which keeps the depth from falling below zero.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    // Each flag is cleared before its signal, so a slot that runs an update of its own does not
    // send the same news twice. Contents go before position, as they do outside an update.
    if (m_pendingContents) {
        m_pendingContents = false;
        emit contentsChanged();
    }
    if (m_pendingCurrent) {
        m_pendingCurrent = false;
        emit currentChanged(recNo());
    }
}
