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
// The balloon "点击这里，选择学习课程！" at a third of the lesson label's width, below it.
void ShowLessonHint(AppContext& ctx, QWidget* lessonLabel);
void HideLessonHint(AppContext& ctx);
} // namespace words
