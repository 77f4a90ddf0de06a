#include "support/TestSheets.h"

#include <QFile>
#include <QProcess>

bool TestSheets::make(QString* error) {
    const QString script =
        qEnvironmentVariable("VK_SOURCE_DIR") + QStringLiteral("/tests/userlib/sheets/make_sheets.py");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {script, m_dir.path()});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return false;
    }
    return true;
}

QString WriteShellScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body + "\n") < 0)
        return {};
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QByteArray StuckHelperScript(const QString& pids) {
    // exec replaces the shell and keeps its process id, so the id noted by $$ is that of the
    // sleeping process.
    return QStringLiteral("echo $$ >> '%1'\nexec sleep 600").arg(pids).toUtf8();
}

QList<qint64> PidsIn(const QString& file) {
    QFile f(file);
    QList<qint64> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out << line.trimmed().toLongLong();
    return out;
}

bool ProcessAlive(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    // The name in parentheses may itself contain a ")", so the last one counts. The state letter
    // follows after one space.
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.size() > close + 2 && stat[close + 2] != 'Z';
}
