#include "app/ModuleRegistry.h"

#include "app/ModuleFrame.h"

ModuleRegistry& ModuleRegistry::instance() {
    static ModuleRegistry registry;
    return registry;
}

void ModuleRegistry::registerModule(int code, Factory factory) {
    m_factories.insert(code, std::move(factory));
}

void ModuleRegistry::unregisterModule(int code) {
    m_factories.remove(code);
}

ModuleFrame* ModuleRegistry::create(int code, AppContext& ctx, QWidget* parent) const {
    auto it = m_factories.constFind(code);
    if (it == m_factories.constEnd() || !*it)
        return nullptr;
    return (*it)(ctx, parent);
}
