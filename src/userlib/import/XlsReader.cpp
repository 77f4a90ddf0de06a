/*
 * Reads Excel 97-2003 workbooks in a separate helper process, so that a crash on a damaged file
 * ends the helper and not the program. run() starts one helper per reading, collects its standard
 * output and has ParseXlsStream() turn it into names and a sheet. open() reads the first sheet
 * along with the names and keeps it for readSheet(); other sheets cost another helper run.
 * Readings may go on in several threads, and helperMutex guards what they share: the path override
 * and the list of end flags.
 */
#include "userlib/import/XlsReader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "userlib/import/XlsStream.h"

namespace {

// Not recursive: code that holds it must not call another function here that locks it. run()
// therefore calls HelperPath() and endHelpersOnQuit() without holding it.
QMutex helperMutex;
QString helperOverride;

// The end flags of the readings under way (guarded by helperMutex).
QList<std::atomic_bool*> runningHelpers;

// Keeps a reading's end flag where EndRunningHelpers() finds it while the helper runs.
class RunningHelper {
public:
    RunningHelper() {
        QMutexLocker lock(&helperMutex);
        runningHelpers.append(&ended);
    }
    // Leaves the list under the same mutex that EndRunningHelpers() holds, so a flag cannot be
    // raised after it is gone. This runs on each way out of run().
    ~RunningHelper() {
        QMutexLocker lock(&helperMutex);
        runningHelpers.removeOne(&ended);
    }
    std::atomic_bool ended{false};
};

// The first reading under an application makes its quit end the helpers still reading.
void endHelpersOnQuit() {
    // The QPointer turns null when the application is destroyed, so a later application gets its
    // own connection, while a repeated call under the same one adds none.
    static QPointer<QCoreApplication> hooked;
    QMutexLocker lock(&helperMutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || hooked == app)
        return;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, &XlsReader::EndRunningHelpers,
                     Qt::DirectConnection);
    hooked = app;
}

const QString kHelperName = QStringLiteral("vokabro-xls");

QString brokenHelperMessage() {
    return QStringLiteral("读取这个Excel 97-2003工作簿时出错，读取已停止（文件可能已损坏）。"
                          "请在Excel或WPS中打开它，另存为.xlsx后再导入。");
}

} // namespace

QString XlsReader::HelperPath() {
    {
        QMutexLocker lock(&helperMutex);
        // An override is returned as it is; only the places below are checked for an executable
        // file.
        if (!helperOverride.isEmpty())
            return helperOverride;
    }
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (dir.isEmpty())
        return {};
    for (const QString& candidate : {dir + u'/' + kHelperName, dir + QStringLiteral("/../bin/") + kHelperName,
                                     dir + QStringLiteral("/../libexec/vokabro/") + kHelperName}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}

// Raises the flags and returns without waiting. Each run() sees its flag in its own wait loop and
// kills its helper there, because a QProcess belongs to the thread that uses it.
void XlsReader::EndRunningHelpers() {
    QMutexLocker lock(&helperMutex);
    for (std::atomic_bool* ended : std::as_const(runningHelpers))
        ended->store(true);
}

void XlsReader::SetHelperPath(const QString& path) {
    QMutexLocker lock(&helperMutex);
    helperOverride = path;
}

bool XlsReader::run(int index, QStringList* names, SheetData* sheet, QString* error) {
    const QString helper = HelperPath();
    if (helper.isEmpty()) {
        *error = QStringLiteral("缺少读取Excel 97-2003工作簿的程序 %1，请重新安装本程序。").arg(kHelperName);
        return false;
    }
    endHelpersOnQuit();
    RunningHelper running;
    QProcess p;
    // The helper's own reports (a sanitizer's, say) go where ours go; only its answer is read.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The helper finds end of input at once instead of waiting on the program's own.
    p.setStandardInputFile(QProcess::nullDevice());
    // The helper dies with this thread: a program ended by _exit or a crash leaves no
    // helper reading on. Only async-signal-safe calls here (between fork and exec).
    const pid_t parent = ::getpid();
    p.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the program ended before the line above
            ::_exit(127);
    });
    p.start(helper, {QString::number(index), m_path}, QIODevice::ReadOnly);
    if (!p.waitForStarted(10000)) {
        *error =
            QStringLiteral("无法启动读取Excel 97-2003工作簿的程序 %1：%2").arg(kHelperName, p.errorString());
        return false;
    }
    QByteArray answer;
    const QDeadlineTimer deadline(kTimeoutMs);
    bool tooMuch = false;
    auto cancelled = [this, &running] {
        return (m_cancelled && m_cancelled->load()) || running.ended.load();
    };
    // Waits in slices of at most 100 ms, so a raised flag is noticed soon. The blocking wait needs
    // no event loop, which lets this run on a worker thread.
    while (p.state() != QProcess::NotRunning && !deadline.hasExpired() && !cancelled()) {
        // QProcess drains the pipe while it waits, so the helper never blocks on a full pipe.
        p.waitForFinished(int(qMin<qint64>(deadline.remainingTime(), 100)));
        answer += p.readAllStandardOutput();
        if (answer.size() > kMaxAnswerBytes) {
            tooMuch = true;
            break;
        }
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        // Lets the killed process be collected before p is destroyed.
        p.waitForFinished(5000);
        *error = tooMuch       ? brokenHelperMessage()
                 : cancelled() ? QStringLiteral("读取已取消。")
                               : QStringLiteral("读取这个Excel 97-2003工作簿的时间过长，已停止读取。");
        return false;
    }
    // The helper may have written its last output just before it ended, after the loop's last
    // read. The size is therefore tested again below.
    answer += p.readAllStandardOutput();
    const bool exitedNormally = p.exitStatus() == QProcess::NormalExit;
    const int code = p.exitCode();
    XlsStreamContent content;
    QString why;
    // Exit codes 0 and 2 both come with an answer to parse; 2 marks a failure the helper may
    // explain itself. A crash, another code or an unparsable answer gets the general message.
    if (!exitedNormally || (code != 0 && code != 2) || answer.size() > kMaxAnswerBytes ||
        !ParseXlsStream(answer, &content, &why)) {
        qWarning("vokabro-xls failed on a workbook (%s, exit %d): %s", exitedNormally ? "exited" : "crashed",
                 code, qPrintable(why));
        *error = brokenHelperMessage();
        return false;
    }
    if (code == 2 || !content.error.isEmpty()) {
        *error = content.error.isEmpty() ? brokenHelperMessage() : content.error;
        return false;
    }
    if (content.names.isEmpty()) {
        *error = QStringLiteral("工作簿中没有工作表。");
        return false;
    }
    // Has to come before content.names is moved from.
    content.sheet.name = content.names.value(index);
    if (names)
        *names = std::move(content.names);
    if (sheet)
        *sheet = std::move(content.sheet);
    return true;
}

bool XlsReader::open(const QString& path, QString* error) {
    // Absolute, because readSheet() hands the path to a new helper later, when the working
    // directory may have changed.
    m_path = QFileInfo(path).absoluteFilePath();
    // Cleared first: run() fills the names only on success, so after a failed open readSheet()
    // refuses every index.
    m_names.clear();
    m_first.reset();
    SheetData first;
    if (!run(0, &m_names, &first, error))
        return false;
    m_first = std::move(first);
    return true;
}

bool XlsReader::readSheet(int index, SheetData* out, QString* error) {
    if (index < 0 || index >= m_names.size()) {
        *error = QStringLiteral("没有这个工作表。");
        return false;
    }
    if (index == 0 && m_first) {
        *out = std::move(*m_first);
        // The kept sheet is moved out, not copied, so it serves one request. Asking for sheet 0
        // again starts the helper anew.
        m_first.reset();
        return true;
    }
    return run(index, nullptr, out, error);
}
