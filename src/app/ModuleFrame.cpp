/*
 * Takes a module's code and name from its descriptor, and compares that code with the run's
 * context to tell whether the module is the current one.
 */
#include "app/ModuleFrame.h"

#include "app/AppContext.h"

ModuleFrame::ModuleFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent)
    : QFrame(parent), m_ctx(ctx), m_host(host), m_code(module.code), m_name(module.name) {
    setObjectName(m_name);
}

Services& ModuleFrame::services() const {
    return m_ctx.services();
}

bool ModuleFrame::isCurrentModule() const {
    return m_ctx.moduleCode == moduleCode();
}
