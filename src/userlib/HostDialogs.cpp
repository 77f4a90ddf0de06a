/*
 * Carries the questions and messages of the library and backup code to the module host, which asks
 * them and returns the button pressed. Typed text and chosen files come back through the
 * question's `answer` pointer, which points to a local variable that lives until ask() returns.
 * The backup side also lets go of the user data on request.
 */
#include "userlib/HostDialogs.h"

#include "app/ModuleHost.h"
#include "app/Services.h"
#include "lesson/UserVoices.h"
#include "store/Catalogue.h"
#include "store/Database.h"

std::optional<QString> HostLibraryDialogs::askText(const QString& title, const QString& label) {
    QString typed;
    Question q;
    q.kind = Question::Kind::Text;
    q.icon = QMessageBox::NoIcon;
    q.title = title;
    q.label = label;
    q.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    q.parent = m_parent;
    q.answer = &typed;
    // Cancelling gives nullopt; OK on an empty field gives an empty string, so callers can tell
    // the two apart.
    if (m_host.ask(q) != QMessageBox::Ok)
        return std::nullopt;
    return typed;
}

bool HostLibraryDialogs::askYesNo(const QString& text) {
    return m_host.ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QStringLiteral("提示"),
                      m_parent) == QMessageBox::Yes;
}

void HostLibraryDialogs::tell(const QString& text) {
    m_host.ask(QMessageBox::Warning, text, QMessageBox::Ok, QStringLiteral("提示"), m_parent);
}

bool HostBackupUi::releaseUserData() {
    // Catalogue jobs read User_Data on their own connections: let them end first.
    m_services.catalogue().waitForJobs();
    // Comes after the wait, so that no catalogue job is still reading when the connections are
    // closed.
    m_services.databases().disconnectAll();
    return true;
}

void HostBackupUi::dropPendingWrites() {
    m_services.userVoices().dropPending();
}

static QString askFile(ModuleHost& host, Question::Kind kind, const QString& title, const QString& folder,
                       const QString& name) {
    QString chosen;
    Question q;
    q.kind = kind;
    q.title = title;
    q.folder = folder;
    q.text = name;
    q.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    q.answer = &chosen;
    // Cancelling gives an empty path, which callers must take as "no file".
    return host.ask(q) == QMessageBox::Ok ? chosen : QString();
}

QString HostBackupUi::askSaveFile(const QString& title, const QString& folder, const QString& proposedName) {
    return askFile(m_host, Question::Kind::SaveFile, title, folder, proposedName);
}

QString HostBackupUi::askOpenFile(const QString& title, const QString& folder) {
    return askFile(m_host, Question::Kind::OpenFile, title, folder, {});
}

bool HostBackupUi::askYesNo(const QString& text) {
    return m_host.ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void HostBackupUi::tell(const QString& text, bool problem) {
    m_host.ask(problem ? QMessageBox::Warning : QMessageBox::Information, text, QMessageBox::Ok);
}
