/*
 * Decides by Qt's platform name and asks the display server only under xcb. Without VK_HAVE_XCB
 * that query is not compiled in, and xcb counts as having no translucency.
 */
#include "app/WindowTranslucency.h"

#include <QGuiApplication>
#include <QScreen>

#ifdef VK_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

// A compositing manager owns the selection _NET_WM_CM_S<screen>.
static bool x11CompositorRunning() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    // The screen number follows the last dot of DISPLAY: ":0.1" gives 1, and ":0" keeps 0.
    int screen = 0;
    if (const char* d = std::getenv("DISPLAY"))
        if (const char* dot = std::strrchr(d, '.'))
            screen = std::atoi(dot + 1);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The argument 1 means "only if it exists": the server then answers XCB_ATOM_NONE for a name
    // nobody has registered, so no manager can own it. Replies are allocated by xcb and must be
    // freed here.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    bool owned = false;
    if (atom->atom != XCB_ATOM_NONE) {
        if (xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr)) {
            owned = owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
        }
    }
    std::free(atom);
    return owned;
}
#endif

bool WindowTranslucencyAvailable() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
#ifdef VK_HAVE_XCB
        return x11CompositorRunning();
#else
        return false;
#endif
    }
    if (platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("windows") ||
        platform == QLatin1String("cocoa"))
        return true; // these always compose windows
    // offscreen, minimal, linuxfb, vnc, eglfs: no window compositing
    return false;
}
