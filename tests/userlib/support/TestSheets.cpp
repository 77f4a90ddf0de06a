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
