/*
 * Describes the two word games as modules: both belong to group 3, at positions 1 and 2, and each
 * descriptor carries the factory for its own frame class. Every call builds a fresh descriptor and
 * returns it by value.
 */
#include "games/GameModules.h"

#include "games/GameFrame1.h"
#include "games/GameFrame2.h"

namespace games {

ModuleDescriptor PuzzleModule() {
    ModuleDescriptor d;
    d.code = 12;
    d.name = QStringLiteral("GameFrame1");
    d.group = 3;
    d.position = 1;
    d.caption = QStringLiteral("单词拆图");
    d.glyph = QStringLiteral("拆");
    d.wordMenu = true;
    d.factory = FrameFactory<TGameFrame1>();
    return d;
}

ModuleDescriptor MatchingModule() {
    ModuleDescriptor d;
    d.code = 13;
    d.name = QStringLiteral("GameFrame2");
    d.group = 3;
    d.position = 2;
    d.caption = QStringLiteral("单词连线");
    d.glyph = QStringLiteral("连");
    d.wordMenu = true;
    d.factory = FrameFactory<TGameFrame2>();
    return d;
}

} // namespace games
