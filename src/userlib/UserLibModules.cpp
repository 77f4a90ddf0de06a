/*
 * Describes the user word and user sentence modules and registers them with the shell, together
 * with the backup and restore commands. Both commands run through runBackup, which builds the flow
 * anew for each call from the services it is handed.
 */
#include "userlib/UserLibModules.h"

#include <QDate>

#include "app/AppContext.h"
#include "app/Services.h"
#include "store/Database.h"
#include "store/KeyFile.h"
#include "store/UserDatabaseCheck.h"
#include "store/UserLibrary.h"
#include "userlib/HostDialogs.h"
#include "userlib/UserLibraryFrames.h"

namespace userlib {

namespace {
// The frame class is the template argument because the factory is made from the type; the rest is
// plain data. Captions and glyphs are decoded as UTF-8, as they hold Chinese text.
template <class Frame>
ModuleDescriptor describe(int code, const char* name, int position, const char* caption, const char* glyph) {
    ModuleDescriptor d;
    d.code = code;
    d.name = QString::fromLatin1(name);
    d.group = 4;
    d.position = position;
    d.caption = QString::fromUtf8(caption);
    d.glyph = QString::fromUtf8(glyph);
    d.factory = FrameFactory<Frame>();
    return d;
}

void runBackup(AppContext& ctx, ModuleHost& host, bool restore) {
    Services& services = ctx.services();
    // Declared before the flow, which calls back into it and so must be destroyed first.
    HostBackupUi ui(services, host);
    BackupFlow flow(services.settings(), services.paths(), services.databases().keys().dbPassword, ui);
    if (!restore) {
        flow.backup(QDate::currentDate());
        return;
    }
    // The menus and any open list follow the restored units and groups at once.
    if (flow.restore().outcome != BackupFlow::Outcome::Done)
        return;
    // Reached only when the restore is done; a restore that ended otherwise announces nothing.
    services.userLibrary().announceReplaced();
    // The database is asked for after the restore, so the check sees the restored groups. An empty
    // notice means no box.
    const QString clashes = GroupNameClashNotice(services.databases().get(DbName::UserData));
    if (!clashes.isEmpty())
        host.ask(QMessageBox::Warning, clashes, QMessageBox::Ok);
}
} // namespace

ModuleDescriptor UserWordModule() {
    return describe<TUserWordFrame>(14, "UserWordFrame", 3, "用户单词", "词");
}

ModuleDescriptor UserSentenceModule() {
    return describe<TUserSentenceFrame>(15, "UserSentenceFrame", 4, "用户句子", "句");
}

QVector<ShellCommand> BackupCommands() {
    return {
        {QStringLiteral("Backups_SpeedButton"), [](AppContext& c, ModuleHost& h) { runBackup(c, h, false); }},
        {QStringLiteral("Restore_SpeedButton"), [](AppContext& c, ModuleHost& h) { runBackup(c, h, true); }}};
}

void Register(ModuleRegistry& registry) {
    registry.add(UserWordModule());
    registry.add(UserSentenceModule());
    // The vector is a temporary that lives until the loop ends, so its commands can be moved out.
    for (ShellCommand& c : BackupCommands())
        registry.addCommand(std::move(c));
}

} // namespace userlib
