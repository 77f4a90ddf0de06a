#pragma once
#include <QPoint>

class ModuleHost;
class QWidget;

namespace lesson {

// "点击这里，选择学习课程！" for five seconds in a balloon at `at` (in the lesson link's
// own coordinates), while the link shows: how a newcomer learns where lessons are picked.
void ShowLessonLinkHint(ModuleHost& host, const QWidget* link, QPoint at);

} // namespace lesson
