/*
 * Copies a whole table, structure and rows, from one database into another, in either direction
 * between a memory and a disk database. Both public copy functions end in copyTable and differ in
 * which database is source and which is target. The target's structure comes from the source's own
 * CREATE statement, given the new name. Drop, create and inserts share one transaction of the
 * target, so a failure on the way leaves the previous target table as it was.
 */
#include "store/ProgressCopy.h"

#include <QRegularExpression>

#include "store/Database.h"

namespace {

// Makes a name usable as an SQL identifier: quotes inside it are doubled, so a"b becomes "a""b".
// Identifiers cannot be bound as parameters, which is why the statements below build them in
// through this.
QString quoted(const QString& ident) {
    QString s = ident;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool fail(QString* error, const QString& e) {
    if (error)
        *error = e;
    return false;
}

// The table's CREATE statement with another name: same columns, types and key.
QString createSqlAs(Database& db, const QString& table, const QString& newName) {
    Query q(db);
    q.setSql(
        {QStringLiteral("select sql from sqlite_master where type='table' and lower(name)=lower(:dept1)")});
    q.bind(QStringLiteral("dept1"), table);
    if (!q.exec() || q.rowCount() == 0)
        return {};
    QString sql = q.text(0, QStringLiteral("sql"));
    // The match ends at the opening parenthesis after the name, and the text behind it is kept
    // word for word. From create table T1 (ID integer, X text) the rest is ID integer, X text),
    // which goes behind the new head. A statement of another shape gives an empty string, on which
    // copyTable refuses.
    static const QRegularExpression head(QStringLiteral("^\\s*create\\s+table\\s+(\"[^\"]*\"|\\S+?)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    if (!m.hasMatch())
        return {};
    return QStringLiteral("CREATE TABLE %1 (").arg(quoted(newName)) + sql.mid(m.capturedEnd());
}

// Drops `to` in dst, creates it like `from` in src and copies every row in ID order,
// IDs included, in one transaction of dst.
bool copyTable(Database& src, const QString& from, Database& dst, const QString& to, QString* error) {
    QString err;
    if (!src.connect(&err) || !dst.connect(&err))
        return fail(error, err);
    if (!src.tableExists(from))
        return fail(error, QStringLiteral("表 %1 不存在").arg(from));
    const QString create = createSqlAs(src, from, to);
    if (create.isEmpty())
        return fail(error, QStringLiteral("表 %1 的结构无法读取").arg(from));

    Query rows(src);
    rows.setSql({QStringLiteral("select * from %1 order by ID").arg(quoted(from))});
    if (!rows.exec(&err))
        return fail(error, err);
    const QStringList cols = rows.columnNames();

    if (!dst.beginTransaction(&err))
        return fail(error, err);
    // Takes back the DROP as well, because SQLite keeps schema changes inside the transaction.
    auto abort = [&](const QString& e) {
        dst.rollback();
        return fail(error, e);
    };
    if (!dst.exec(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(quoted(to)), &err) ||
        !dst.exec(create, &err))
        return abort(err);
    // Parameters are named by column position (:c0, :c1), so a column name with spaces or quotes
    // never has to serve as a parameter name.
    QStringList qcols, params;
    for (int c = 0; c < cols.size(); ++c) {
        qcols << quoted(cols[c]);
        params << QStringLiteral(":c%1").arg(c);
    }
    Query ins(dst);
    ins.setSql({QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(quoted(to), qcols.join(QLatin1Char(',')), params.join(QLatin1Char(',')))});
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < cols.size(); ++c)
            ins.bind(QStringLiteral("c%1").arg(c), rows.value(r, c));
        if (!ins.exec(&err))
            return abort(err);
    }
    ins.close();
    if (!dst.commit(&err))
        return abort(err);
    return true;
}

} // namespace

bool SaveProgressCopy(Database& memory, const QString& memTable, Database& unfinished,
                      const QString& diskTable, QString* error) {
    if (!memory.tableExists(memTable))
        return fail(error, QStringLiteral("表 %1 不存在").arg(memTable));
    return copyTable(memory, memTable, unfinished, diskTable, error);
}

bool RestoreProgressCopy(Database& unfinished, const QString& diskTable, Database& memory,
                         const QString& memTable, QString* error) {
    return copyTable(unfinished, diskTable, memory, memTable, error);
}

bool ProgressTableExists(Database& db, const QString& table) {
    return db.tableExists(table);
}

bool DropProgressTable(Database& db, const QString& table) {
    return db.exec(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(quoted(table)));
}
