#pragma once
#include <QList>
#include <QString>
#include <QTemporaryDir>

// The import tests' workbooks and text tables, written by tests/userlib/sheets/make_sheets.py
// (openpyxl, xlwt) into a folder of their own; empty with *error set when the writers
// are missing.
class TestSheets {
public:
    bool make(QString* error);
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// An executable shell script `name` in dir with the given body (a stand-in helper program);
// empty when it cannot be written.
QString WriteShellScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body);

// The body of a stand-in .xls helper that never answers: it adds its process id to the
// file `pids` and sleeps.
QByteArray StuckHelperScript(const QString& pids);
// The process ids in such a file, in order.
QList<qint64> PidsIn(const QString& file);
// The process runs (a zombie nobody has reaped yet counts as ended).
bool ProcessAlive(qint64 pid);
