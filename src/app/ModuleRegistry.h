#pragma once
#include <QHash>
#include <functional>

class AppContext;
class ModuleFrame;
class QWidget;

// Module frames by code. The entry registers the factories of the modules it
// links; a navigation button whose code has none is shown disabled.
class ModuleRegistry {
public:
    using Factory = std::function<ModuleFrame*(AppContext&, QWidget*)>;

    static ModuleRegistry& instance();

    void registerModule(int code, Factory factory);
    void unregisterModule(int code);
    bool has(int code) const { return m_factories.contains(code); }
    // Null when no factory is registered for the code.
    ModuleFrame* create(int code, AppContext& ctx, QWidget* parent) const;

private:
    QHash<int, Factory> m_factories;
};
