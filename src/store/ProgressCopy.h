#pragma once
#include <QString>

class Database;

// Copies a working table whole (every column, the ID order and values, GD_Flag) to
// UnFinishedDB under diskTable, replacing one that exists. Nothing is done (false)
// when memTable does not exist. The disk table is replaced in one transaction.
bool SaveProgressCopy(Database& memory, const QString& memTable, Database& unfinished,
                      const QString& diskTable, QString* error = nullptr);
// The reverse: drops memTable and re-creates it from diskTable with the same rows in the same order.
bool RestoreProgressCopy(Database& unfinished, const QString& diskTable, Database& memory,
                         const QString& memTable, QString* error = nullptr);
bool ProgressTableExists(Database& db, const QString& table);
bool DropProgressTable(Database& db, const QString& table);
