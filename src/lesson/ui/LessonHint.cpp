/*
 * Turns a point of the lesson link into screen coordinates and has the host show a balloon there.
 */
#include "lesson/ui/LessonHint.h"

#include <QWidget>

#include "app/ModuleHost.h"

namespace lesson {

void ShowLessonLinkHint(ModuleHost& host, const QWidget* link, QPoint at) {
    if (!link->isVisible())
        return;
    host.showBalloonHint(link->mapToGlobal(at), QStringLiteral("提示："),
                         QStringLiteral("点击这里，选择学习课程！"), 5000);
}

} // namespace lesson
