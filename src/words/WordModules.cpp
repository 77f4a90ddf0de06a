/*
 * Fills in one descriptor per word module and returns it by value, with a factory for that
 * module's frame type.
 */
#include "words/WordModules.h"

#include "words/WordFrame01.h"
#include "words/WordFrame02.h"

namespace words {

ModuleDescriptor FirstMemoryModule() {
    ModuleDescriptor d;
    d.code = 4;
    d.name = QStringLiteral("WordFrame01");
    d.group = 1;
    d.position = 1;
    d.caption = QStringLiteral("单词初记");
    d.glyph = QStringLiteral("记");
    d.homeSlot = 2;
    d.wordMenu = true;
    d.saveWord = true;
    d.fullScreen = true;
    d.factory = FrameFactory<TWordFrame01>();
    return d;
}

ModuleDescriptor ReviewModule() {
    ModuleDescriptor d;
    d.code = 5;
    d.name = QStringLiteral("WordFrame02");
    d.group = 1;
    d.position = 2;
    d.caption = QStringLiteral("单词复习");
    d.glyph = QStringLiteral("复");
    // Home slots run opposite to positions: position 2 has slot 1 here, while position 1 has slot
    // 2 above.
    d.homeSlot = 1;
    d.wordMenu = true;
    d.saveWord = true;
    d.factory = FrameFactory<TWordFrame02>();
    return d;
}

} // namespace words
