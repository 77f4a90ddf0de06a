/*
 * Shows a balloon below a ticked and visible mute box, once until reset.
 */
#include "lesson/ui/MutedHint.h"

#include "app/ModuleHost.h"

#include <QCheckBox>

namespace lesson {

bool MutedStartHint::showIfMuted(ModuleHost& host, const QCheckBox* muteBox) {
    if (m_shown || !muteBox || !muteBox->isChecked() || !muteBox->isVisible())
        return false;
    // Set only past the tests above, so a hidden box does not use up the hint.
    m_shown = true;
    host.showBalloonHint(muteBox->mapToGlobal(QPoint(muteBox->width() / 3, muteBox->height())),
                         QStringLiteral("提示："), text(), 5000);
    return true;
}

} // namespace lesson
