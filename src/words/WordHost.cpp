/*
 * Gives the word modules the main window's two menus and a hint under a label, through free
 * functions. The main window is used only when its header is present at build time and
 * ctx.mainWindow is set. Otherwise the menu getters return null, which PopupMenu accepts, and the
 * hint becomes a tooltip.
 */
#include "words/WordHost.h"

#include "app/AppContext.h"

#include <QDialog>
#include <QMenu>
#include <QToolTip>
#include <QWidget>

#if __has_include("app/MainWindow.h")
#include "app/BalloonHint.h"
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

void ShowLessonHint(AppContext& ctx, QWidget* label)
{
    if (!label || !label->isVisible())
        return;
    // A label 90 wide and 20 high gives the point (30, 20), mapped to screen coordinates.
    const QPoint at = label->mapToGlobal(QPoint(label->width() / 3, label->height()));
    const QString title = QStringLiteral("提示：");
    const QString text = QStringLiteral("点击这里，选择学习课程！");
#ifdef VK_HAS_MAINWINDOW
    if (ctx.mainWindow && ctx.mainWindow->balloonHint()) {
        ctx.mainWindow->balloonHint()->showAt(at, title, text, 5000);
        return;
    }
#endif
    QToolTip::showText(at, title + QLatin1Char('\n') + text, label, QRect(), 5000);
}

void HideLessonHint(AppContext& ctx)
{
#ifdef VK_HAS_MAINWINDOW
    if (ctx.mainWindow && ctx.mainWindow->balloonHint())
        ctx.mainWindow->balloonHint()->hideHint();
#endif
    Q_UNUSED(ctx);
    // Runs even after hiding the balloon, because ShowLessonHint may have fallen back to a
    // tooltip.
    QToolTip::hideText();
}

} // namespace words
