/*
 * Prepares output folder paths and names without creating anything on disk.
 */
#include "lesson/OutputFolder.h"

#include <QDir>
#include <QFileInfo>

namespace lesson {

QString FolderWithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString NewFolderName(const QString& parent) {
    const QDir dir(parent);
    const QString base = QStringLiteral("新建文件夹");
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        // A plain file of that name counts as taken too, not just a folder.
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

} // namespace lesson
