#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

class Database;

namespace pronunciation {

// One row of a document tree table (Introduction_TV, Quorela_TV).
struct TreeRow {
    QString key;
    QString parent;
    QString caption;
};

struct TreeNode {
    QString key;
    QString caption;
    int level = 0;
    QVector<TreeNode> children;
};

// The tree of the rows: a row's parent is the row whose key equals its Parent;
// rows whose parent matches no row (or that would close a cycle) are top-level.
// Siblings keep table order.
QVector<TreeNode> BuildTree(const QVector<TreeRow>& rows);

// The document trees of the Grammar database: speech-sound introductions
// (Introduction_TV / Introduction_Data) and grammar (Quorela_TV / NevoriaCJ_Data).
class DocumentBook {
public:
    enum Kind { Introduction, GrammarBook };
    DocumentBook(Database& grammar, Kind kind);

    // Reads the tree. False (with problem()) when the database or its tables are
    // missing or damaged; an empty tree of an intact database is true.
    bool load();
    const QVector<TreeNode>& tree() const { return m_tree; }
    QString problem() const { return m_problem; }
    // The shallowest level whose nodes show a document (1 introductions, 2 grammar).
    int documentLevel() const { return m_kind == Introduction ? 1 : 2; }
    // The Data of the row whose Title is the caption (bound, so any caption finds
    // its row); empty when there is none.
    QString document(const QString& caption);

    QString treeTable() const;
    QString documentTable() const;

private:
    Database& m_db;
    Kind m_kind;
    QVector<TreeNode> m_tree;
    QString m_problem;
};

} // namespace pronunciation
