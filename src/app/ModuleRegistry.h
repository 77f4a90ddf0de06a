#pragma once
#include <QVector>

#include "app/ModuleDescriptor.h"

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

private:
    QVector<ModuleDescriptor> m_modules;
};
