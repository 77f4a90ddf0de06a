#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "content/ContentModel.h"

// One line of a TSV source: its number and its fields (trimmed of blanks).
struct TsvLine {
    int number = 0;
    QStringList fields;
};

// Reads a UTF-8 TSV file: drops a BOM, CRs, blank lines and "#" comments.
// Undecodable lines become issues (file and line named).
bool ReadTsv(const QString& path, const QString& relName, QVector<TsvLine>* lines,
             QVector<ContentIssue>* issues);

// Reads the whole content folder into *set. Problems of form (missing fields, bad
// ids, lines out of place, missing documents) are appended to *issues; folders that
// do not exist yet simply give nothing. Catalogue rules are checked separately
// (CatalogueCheck.h).
void ReadContent(const QString& contentDir, ContentSet* set, QVector<ContentIssue>* issues);

// The files of the content folder that the build depends on, relative, sorted.
QStringList ContentFiles(const QString& contentDir);
