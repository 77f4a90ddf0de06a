#pragma once
#include <QString>
#include <QVector>
#include <functional>

#include "app/ModuleDescriptor.h"

class AppContext;
class ModuleHost;

// A status-bar button of the shell whose action a feature library supplies (the
// backup and restore of the user library): the button with that object name is
// enabled and, when clicked, runs the action on the home page (the shell has closed
// the open module first).
struct ShellCommand {
    QString buttonName;
    std::function<void(AppContext& ctx, ModuleHost& host)> run;
};

// The one module table of a run, owned by the entry and handed to the shell.
// Holds one descriptor per code; adding a descriptor whose code is present
// replaces it (a built module replaces the placeholder of a planned one).
class ModuleRegistry {
public:
    void add(ModuleDescriptor descriptor);
    void remove(int code);

    const ModuleDescriptor* find(int code) const;              // null when unknown
    const ModuleDescriptor* at(int group, int position) const; // the module on a navigation button
    const ModuleDescriptor* atHomeSlot(int slot) const;
    // Every descriptor, ordered by group and position.
    const QVector<ModuleDescriptor>& all() const { return m_modules; }

    // Known and built.
    bool available(int code) const;
    // Null when the code is unknown or has no factory.
    ModuleFrame* create(int code, AppContext& ctx, ModuleHost& host, QWidget* parent) const;

    // Status-bar actions (a later one for the same button replaces the earlier one).
    void addCommand(ShellCommand command);
    const ShellCommand* command(const QString& buttonName) const;

private:
    QVector<ModuleDescriptor> m_modules;
    QVector<ShellCommand> m_commands;
};
