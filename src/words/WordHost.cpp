#include "words/WordHost.h"

#include "app/AppContext.h"

#include <QDialog>
#include <QMenu>

#if __has_include("app/MainWindow.h")
#include "app/MainWindow.h"
#define VK_HAS_MAINWINDOW 1
#endif

namespace words {

QMenu* HostWordLessonMenu(AppContext& ctx)
{
#ifdef VK_HAS_MAINWINDOW
    if (ctx.mainWindow)
        return ctx.mainWindow->wordLessonMenu();
#endif
    Q_UNUSED(ctx);
    return nullptr;
}

QMenu* HostSaveWordMenu(AppContext& ctx)
{
#ifdef VK_HAS_MAINWINDOW
    if (ctx.mainWindow)
        return ctx.mainWindow->saveWordMenu();
#endif
    Q_UNUSED(ctx);
    return nullptr;
}

void PopupMenu(QMenu* menu, const QPoint& globalPos)
{
    if (menu)
        menu->popup(globalPos);
}

} // namespace words
