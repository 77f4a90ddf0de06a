/*
 * Builds the paths from the running program's folder, not the working directory, so the
 * QCoreApplication must already exist.
 */
#include "core/PrivateLibrary.h"

#include <QCoreApplication>

QStringList PrivateLibraryCandidates(const char* fileName) {
    const QString dir = QCoreApplication::applicationDirPath();
    const QString file = QLatin1String(fileName);
    return {dir + QLatin1Char('/') + file, dir + QStringLiteral("/../" VK_PRIVATE_LIB_DIR "/") + file,
            dir + QStringLiteral("/../bin/") + file};
}
