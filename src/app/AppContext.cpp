/*
 * Forwards the path lookup to Services, which the header merely forward-declares.
 */
#include "app/AppContext.h"

#include "app/Services.h"

const AppPaths& AppContext::paths() const {
    return m_services.paths();
}
