#pragma once
#include <QPoint>

class AppContext;
class QMenu;
class QWidget;

// The few things the word modules need of the main window, kept in one place.
namespace words {
QMenu* HostWordLessonMenu(AppContext& ctx);
QMenu* HostSaveWordMenu(AppContext& ctx);
void PopupMenu(QMenu* menu, const QPoint& globalPos);
} // namespace words
