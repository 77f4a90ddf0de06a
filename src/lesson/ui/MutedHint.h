#pragma once
#include <QString>

class ModuleHost;
class QCheckBox;

namespace lesson {

// "关闭声音" is ticked by default: reading started with it ticked moves on in silence.
// The learner is told so once per opening of the module, with a balloon at the box.
class MutedStartHint {
public:
    static QString text() { return QStringLiteral("声音已关闭，取消勾选「关闭声音」即可听到朗读"); }
    void reset() { m_shown = false; }
    // True when the balloon was shown now (the box is ticked and it was not shown yet).
    bool showIfMuted(ModuleHost& host, const QCheckBox* muteBox);

private:
    bool m_shown = false;
};

} // namespace lesson
