#include "store/Documents.h"

#include "store/Database.h"

namespace {

bool fail(QString* error, const QString& e) {
    if (error)
        *error = e;
    return false;
}

} // namespace

bool LoadDocumentTree(Database& grammar, const QString& table, QVector<DocumentTreeNode>* nodes,
                      QString* error) {
    // Table names cannot be bound: only the known ones are accepted.
    if (table != QLatin1String("Introduction_TV") && table != QLatin1String("Quorela_TV"))
        return fail(error, QStringLiteral("unknown tree table %1").arg(table));
    Query q(grammar);
    q.setSql({QStringLiteral("select \"Key\", Parent, List"), QStringLiteral("From %1").arg(table),
              QStringLiteral("Order by ID")});
    if (!q.exec(error))
        return false;
    if (nodes) {
        nodes->clear();
        for (int r = 0; r < q.rowCount(); ++r)
            nodes->append({q.text(r, QStringLiteral("Key")), q.text(r, QStringLiteral("Parent")),
                           q.text(r, QStringLiteral("List"))});
    }
    return true;
}

bool LookupDocument(Database& grammar, const QString& table, const QString& title, QByteArray* data,
                    QString* error) {
    if (table != QLatin1String("Introduction_Data") && table != QLatin1String("NevoriaCJ_Data"))
        return fail(error, QStringLiteral("unknown document table %1").arg(table));
    Query q(grammar);
    q.setSql({QStringLiteral("Select * From %1").arg(table), QStringLiteral("Where Title=:dept1"),
              QStringLiteral("Order by ID")});
    q.bind(QStringLiteral("dept1"), title);
    if (!q.exec(error))
        return false;
    if (q.rowCount() == 0)
        return fail(error, QStringLiteral("no document %1").arg(title));
    if (data)
        *data = q.blob(0, QStringLiteral("Data"));
    return true;
}
