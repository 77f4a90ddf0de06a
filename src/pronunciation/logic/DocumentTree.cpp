/*
 * Turns flat table rows into a topic tree and fetches the document that belongs to a caption.
 * load() checks the connection and both tables, reads the rows and passes them to BuildTree(),
 * which links them by key and places each row exactly once, even when parents form a cycle.
 * document() queries on demand and keeps nothing.
 */
#include "pronunciation/logic/DocumentTree.h"

#include "pronunciation/logic/PronunciationContent.h"
#include "store/Database.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace pronunciation {

namespace {

void Fill(TreeNode& node, const QMultiHash<QString, int>& childrenOf, const QVector<TreeRow>& rows,
          QSet<int>& placed) {
    // The hash doesn't return values in insertion order; sorting the row indices restores table
    // order among siblings.
    QList<int> kids = childrenOf.values(node.key);
    std::sort(kids.begin(), kids.end());
    for (int i : kids) {
        if (placed.contains(i))
            continue;
        // Marked before descending, so a cycle that leads back to this row finds it placed and the
        // recursion ends.
        placed.insert(i);
        TreeNode child{rows[i].key, rows[i].caption, node.level + 1, {}};
        Fill(child, childrenOf, rows, placed);
        node.children.push_back(std::move(child));
    }
}

} // namespace

QVector<TreeNode> BuildTree(const QVector<TreeRow>& rows) {
    // Tells whether a parent exists at all. Repeated keys are allowed: whichever node with that
    // key is filled first takes the children, and later ones find them already placed.
    QHash<QString, int> byKey;
    for (int i = 0; i < rows.size(); ++i)
        if (!byKey.contains(rows[i].key))
            byKey.insert(rows[i].key, i);
    QMultiHash<QString, int> childrenOf;
    for (int i = 0; i < rows.size(); ++i)
        if (byKey.contains(rows[i].parent) && rows[i].parent != rows[i].key)
            childrenOf.insert(rows[i].parent, i);

    QVector<TreeNode> top;
    QSet<int> placed;
    for (int i = 0; i < rows.size(); ++i) {
        // Skips rows that have a real parent; a row naming itself as parent counts as top-level.
        if (byKey.contains(rows[i].parent) && rows[i].parent != rows[i].key)
            continue;
        placed.insert(i);
        TreeNode node{rows[i].key, rows[i].caption, 0, {}};
        Fill(node, childrenOf, rows, placed);
        top.push_back(std::move(node));
    }
    // Rows left over sit on a cycle of parents: show them at the top rather than lose them.
    for (int i = 0; i < rows.size(); ++i) {
        // Say C has parent D and D has parent C: the first pass reaches neither. Here C goes to
        // the top, Fill() puts D below it, and D's child C is skipped as already placed.
        if (placed.contains(i))
            continue;
        placed.insert(i);
        TreeNode node{rows[i].key, rows[i].caption, 0, {}};
        Fill(node, childrenOf, rows, placed);
        top.push_back(std::move(node));
    }
    return top;
}

DocumentBook::DocumentBook(Database& grammar, Kind kind) : m_db(grammar), m_kind(kind) {}

QString DocumentBook::treeTable() const {
    return m_kind == Introduction ? QStringLiteral("Introduction_TV") : QStringLiteral("Quorela_TV");
}

QString DocumentBook::documentTable() const {
    return m_kind == Introduction ? QStringLiteral("Introduction_Data") : QStringLiteral("NevoriaCJ_Data");
}

bool DocumentBook::load() {
    // Cleared first, so a failed load leaves an empty tree and not the previous one.
    m_tree.clear();
    m_problem.clear();
    const QString file = QFileInfo(m_db.binding().path).fileName();
    const QString shown = file.isEmpty() ? QStringLiteral("GData.dat") : file;
    QString err;
    if (!m_db.isConnected() && !m_db.connect(&err)) {
        m_problem = ContentProblemText(shown, err);
        return false;
    }
    // Checked before the query, so that the message can name the missing table.
    for (const QString& table : {treeTable(), documentTable()}) {
        if (!m_db.tableExists(table)) {
            m_problem = ContentProblemText(shown, QStringLiteral("缺少表 %1").arg(table));
            return false;
        }
    }
    Query q(m_db);
    // A table name can't be a bound value, so it is inserted as text; it comes from the two
    // literals in treeTable(). Key is quoted because it is an SQL keyword, and the rowid order is
    // what BuildTree() keeps.
    q.setSql({QStringLiteral("select \"Key\", Parent, List From %1 Order by rowid").arg(treeTable())});
    if (!q.exec(&err)) {
        m_problem = ContentProblemText(shown, err);
        return false;
    }
    QVector<TreeRow> rows;
    rows.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r)
        rows.push_back({q.text(r, QStringLiteral("Key")), q.text(r, QStringLiteral("Parent")),
                        q.text(r, QStringLiteral("List"))});
    m_tree = BuildTree(rows);
    return true;
}

QString DocumentBook::document(const QString& caption) {
    Query q(m_db);
    q.setSql(
        {QStringLiteral("Select Data From %1").arg(documentTable()), QStringLiteral("Where Title=:title")});
    q.bind(QStringLiteral("title"), caption);
    // A failed query and an unknown title both give an empty string; if a title occurs more than
    // once, the first row returned is used.
    if (!q.exec() || q.rowCount() == 0)
        return {};
    return QString::fromUtf8(q.blob(0, QStringLiteral("Data")));
}

} // namespace pronunciation
