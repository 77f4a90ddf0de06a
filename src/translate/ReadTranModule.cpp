/*
 * Fills in the descriptor for reading translation, whose factory entry is what ties the module to
 * the TReadTranFrame class.
 */
#include "translate/ReadTranModule.h"

#include "translate/ReadTranFrame.h"

namespace translate {

ModuleDescriptor ReadTranModule() {
    ModuleDescriptor d;
    d.code = 10;
    d.name = QStringLiteral("ReadTranFrame");
    d.group = 2;
    d.position = 3;
    d.caption = QStringLiteral("阅读翻译");
    d.glyph = QStringLiteral("译");
    d.factory = FrameFactory<TReadTranFrame>();
    return d;
}

} // namespace translate
