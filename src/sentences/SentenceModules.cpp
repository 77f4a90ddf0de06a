/*
 * Describes the sentence reading module, which sits at position 4 of group 1, offers sentence
 * lessons only and has its full-screen flag set.
 */
#include "sentences/SentenceModules.h"

#include "sentences/TextFrame01.h"

namespace sentences {

ModuleDescriptor SentenceReadingModule() {
    ModuleDescriptor d;
    d.code = 7;
    d.name = QStringLiteral("TextFrame01");
    d.group = 1;
    d.position = 4;
    d.caption = QStringLiteral("朗读句子");
    d.glyph = QStringLiteral("读");
    d.homeSlot = 4;
    d.sentenceMenu = true;
    d.fullScreen = true;
    d.factory = FrameFactory<TTextFrame01>();
    return d;
}

} // namespace sentences
