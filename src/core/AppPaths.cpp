#include "core/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

AppPaths AppPaths::fromArguments(const QStringList& args, const QString& executableDir) {
    for (int i = 0; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--home"))
            return AppPaths(QDir(args[i + 1]).absolutePath());
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--home=")))
            return AppPaths(QDir(a.mid(7)).absolutePath());
    const QString env = qEnvironmentVariable("VOKABRO_HOME");
    if (!env.isEmpty())
        return AppPaths(QDir(env).absolutePath());
    return AppPaths(QDir(executableDir).absolutePath());
}

// File names are compared without regard to case: an existing "temp" serves for "Temp".
static QString lookup(const QString& dir, const QString& name) {
    const QString exact = dir + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir + QLatin1Char('/') + e;
    return exact;
}

QString AppPaths::file(const QString& name) const { return lookup(m_home, name); }

QString AppPaths::dataFile(const QString& name) const { return lookup(dataDir(), name); }

bool AppPaths::ensureTemp() const {
    const QString t = tempDir();
    return QFileInfo(t).isDir() || QDir().mkpath(t);
}
