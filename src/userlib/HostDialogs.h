#pragma once
#include "userlib/logic/BackupFlow.h"
#include "userlib/logic/LibraryDialogs.h"

class ModuleHost;
class QWidget;
class Services;

// The library flows' prompts and boxes, asked through the shell (tests answer them there).
class HostLibraryDialogs : public LibraryDialogs {
public:
    HostLibraryDialogs(ModuleHost& host, QWidget* parent) : m_host(host), m_parent(parent) {}
    std::optional<QString> askText(const QString& title, const QString& label) override;
    bool askYesNo(const QString& text) override;
    void tell(const QString& text) override;

private:
    ModuleHost& m_host;
    QWidget* m_parent;
};

// Backup and restore on the home page: the shell has closed the open module; this
// waits for the catalogue jobs and lets go of every database before the files are touched.
class HostBackupUi : public BackupUi {
public:
    HostBackupUi(Services& services, ModuleHost& host) : m_services(services), m_host(host) {}
    bool releaseUserData() override;
    void dropPendingWrites() override;
    QString askSaveFile(const QString& title, const QString& folder, const QString& proposedName) override;
    QString askOpenFile(const QString& title, const QString& folder) override;
    bool askYesNo(const QString& text) override;
    void tell(const QString& text, bool problem) override;

private:
    Services& m_services;
    ModuleHost& m_host;
};
