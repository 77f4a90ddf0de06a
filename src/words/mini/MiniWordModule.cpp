#include "words/mini/MiniWordModule.h"

#include "words/mini/MiniForm.h"

namespace miniword {

ModuleDescriptor MiniWordModule() {
    ModuleDescriptor d;
    d.code = 6;
    d.name = QStringLiteral("MiniForm");
    d.group = 1;
    d.position = 3;
    d.caption = QStringLiteral("迷你单词");
    d.glyph = QStringLiteral("迷");
    d.homeSlot = 3;
    d.wordMenu = true; // its own copy: it shows beside the work area's module
    d.placement = ModulePlacement::SeparateWindow;
    d.factory = FrameFactory<TMiniForm>();
    return d;
}

} // namespace miniword
