#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

class Database;

// The document trees and documents of Grammar (Introduction_TV / Introduction_Data for
// the speech sounds, Quorela_TV / NevoriaCJ_Data for grammar). Titles are bound as
// parameters, so a title with a quote finds its document.
struct DocumentTreeNode {
    QString key, parent, caption; // Key, Parent, List
};

// Nodes in stored (ID) order; an unknown table name reads nothing (false).
bool LoadDocumentTree(Database& grammar, const QString& table, QVector<DocumentTreeNode>* nodes,
                      QString* error = nullptr);
// The document (HTML bytes) whose Title equals title; false when there is none.
bool LookupDocument(Database& grammar, const QString& table, const QString& title, QByteArray* data,
                    QString* error = nullptr);
