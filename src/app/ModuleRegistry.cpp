/*
 * Keeps the module descriptors in one list sorted by group and position, and the status-bar
 * commands in another in the order they were added. Lookups walk the lists and hand out pointers
 * into them, so a pointer must not be kept across a later add or remove. Creating a module goes
 * through the factory in its descriptor.
 */
#include "app/ModuleRegistry.h"

#include "app/ModuleFrame.h"

#include <algorithm>

void ModuleRegistry::add(ModuleDescriptor d) {
    remove(d.code);
    // The search finds the first descriptor that sorts after the new one: with (1,1) and (1,3)
    // present, (1,2) goes in before (1,3). An equal group and position lands behind the older
    // entry, which at() then still returns.
    const auto before = std::find_if(m_modules.begin(), m_modules.end(), [&](const ModuleDescriptor& m) {
        return m.group > d.group || (m.group == d.group && m.position > d.position);
    });
    m_modules.insert(before, std::move(d));
}

void ModuleRegistry::remove(int code) {
    m_modules.removeIf([code](const ModuleDescriptor& m) { return m.code == code; });
}

const ModuleDescriptor* ModuleRegistry::find(int code) const {
    for (const ModuleDescriptor& m : m_modules)
        if (m.code == code)
            return &m;
    return nullptr;
}

const ModuleDescriptor* ModuleRegistry::at(int group, int position) const {
    for (const ModuleDescriptor& m : m_modules)
        if (m.group == group && m.position == position)
            return &m;
    return nullptr;
}

const ModuleDescriptor* ModuleRegistry::atHomeSlot(int slot) const {
    // Descriptors with a slot of 0 or less are never matched here.
    if (slot <= 0)
        return nullptr;
    for (const ModuleDescriptor& m : m_modules)
        if (m.homeSlot == slot)
            return &m;
    return nullptr;
}

bool ModuleRegistry::available(int code) const {
    const ModuleDescriptor* d = find(code);
    return d && d->available();
}

ModuleFrame* ModuleRegistry::create(int code, AppContext& ctx, ModuleHost& host, QWidget* parent) const {
    const ModuleDescriptor* d = find(code);
    if (!d || !d->factory)
        return nullptr;
    return d->factory(*d, ctx, host, parent);
}

void ModuleRegistry::addCommand(ShellCommand command) {
    m_commands.removeIf([&](const ShellCommand& c) { return c.buttonName == command.buttonName; });
    m_commands.append(std::move(command));
}

const ShellCommand* ModuleRegistry::command(const QString& buttonName) const {
    for (const ShellCommand& c : m_commands)
        if (c.buttonName == buttonName)
            return &c;
    return nullptr;
}
