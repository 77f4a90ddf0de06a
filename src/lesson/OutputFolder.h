#pragma once
#include <QString>

namespace lesson {

// An output folder as the folder dialog stores it: with a trailing "/" (the root stays "/").
QString FolderWithSeparator(const QString& path);

// "新建文件夹1", "新建文件夹2" …: the first name not taken in `parent`.
QString NewFolderName(const QString& parent);

} // namespace lesson
