#pragma once
// Helpers of the tests that look at where the learner's files go.
#include "store/Database.h"

#include <QStringList>

class AppPaths;
struct StoreKeys;

// Every entry under dir with its size and modification time, sorted: equal lists mean nothing was written.
QStringList TreeSnapshot(const QString& dir);
// count(*) of a table, -1 when it cannot be read.
int TableRowCount(const DatabaseBinding& binding, const QString& table);
// Saves a word to the user's library ("我的单词" / "我的单词第1组") through the store, as the save-word menu
// does.
bool SaveUserWord(const AppPaths& paths, const StoreKeys& keys, const QString& danCi, const QString& yinBiao,
                  const QString& ciXing, const QString& ciYi, QString* error);
