/*
 * Both helpers answer from the context handed to the constructor.
 */
#include "app/ModuleFrame.h"

#include "app/AppContext.h"

Services& ModuleFrame::services() const {
    return m_ctx.services();
}

bool ModuleFrame::isCurrentModule() const {
    return m_ctx.moduleCode == moduleCode();
}
