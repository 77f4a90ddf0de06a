#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "sentences/logic/LessonExport.h"
#include "store/Catalogue.h"
#include "store/Database.h"

class CipherSet;
class WorkTable;

namespace sentences {

// The records of a working table (WordTextTemp) in its order.
QVector<ExportRecord> RecordsOfTable(const WorkTable& table, bool words);

// A lesson's records read from its book's file on a connection of its own (callable on a
// worker thread), in stored or random order, deciphered.
bool LoadLessonRecords(const DatabaseBinding& book, bool words, const QString& lesson, bool random,
                       const CipherSet& ciphers, QVector<ExportRecord>* out, QString* error);

// A book of the catalogue with every lesson of its units, in menu order.
struct BookLessons {
    QString book;
    bool words = true;
    DatabaseBinding file;
    QStringList lessons;
};
// Finds the book among the word books, then the sentence books; switches the book
// database of its kind to it. False with *error for the learner.
bool FindBookLessons(Databases& dbs, CatalogueService& catalogue, const QString& book, BookLessons* out,
                     QString* error);
// Only among the books of one kind.
bool FindBookLessons(Databases& dbs, CatalogueService& catalogue, const QString& book, bool words,
                     BookLessons* out, QString* error);

} // namespace sentences
