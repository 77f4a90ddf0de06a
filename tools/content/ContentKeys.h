#pragma once
#include <QString>

#include "content/ContentModel.h"
#include "store/KeyFile.h"

// content/keys.ini: [Keys] as in data/Keys.ini, and [Translate] AppId (40 hex digits).
struct ContentKeys {
    StoreKeys keys;
    QString appId;
};

// False with an issue naming the file and line when a value is missing or malformed.
bool ReadContentKeys(const QString& path, const QString& relName, ContentKeys* out, ContentIssue* problem);
