#pragma once
#include <QString>

namespace translate {

// Larger text files are refused: the memo would freeze the window for them.
constexpr qint64 MaxTextFileBytes = 4 * 1024 * 1024;

// A text file's content: UTF-8 (with or without byte-order mark), UTF-16 with a
// byte-order mark, otherwise GBK (files saved by Chinese editors). On failure
// "" and *error says why in Chinese.
QString ReadTextFile(const QString& path, QString* error);

} // namespace translate
