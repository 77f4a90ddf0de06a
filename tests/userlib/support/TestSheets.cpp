#include "support/TestSheets.h"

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
