#pragma once
#include <QVector>

#include "app/ModuleDescriptor.h"
#include "app/ModuleRegistry.h"

// The user libraries' descriptors, and the backup and restore of the status bar.
namespace userlib {
ModuleDescriptor UserWordModule();      // 14 "UserWordFrame" 用户单词
ModuleDescriptor UserSentenceModule();  // 15 "UserSentenceFrame" 用户句子
QVector<ShellCommand> BackupCommands(); // "Backups_SpeedButton", "Restore_SpeedButton"
// Registers all of the above.
void Register(ModuleRegistry& registry);
} // namespace userlib
