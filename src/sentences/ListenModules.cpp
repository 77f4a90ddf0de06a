/*
 * Builds the descriptors that offer the two listening frames, both in group 2 and with the word
 * and sentence menus switched on. Each takes its code from its frame class, and the repeater alone
 * sets homeSlot; the other keeps the descriptor's default.
 */
#include "sentences/ListenModules.h"

#include "sentences/VoiceOutFrame.h"
#include "sentences/VoiceRepeatFrame.h"

namespace sentences {

ModuleDescriptor RepeaterModule() {
    ModuleDescriptor d;
    d.code = TVoiceRepeatFrame::kCode;
    d.name = QStringLiteral("VoiceRepeatFrame");
    d.group = 2;
    d.position = 1;
    d.caption = QStringLiteral("语音复读");
    d.glyph = QStringLiteral("听");
    d.homeSlot = 5;
    d.wordMenu = true;
    d.sentenceMenu = true;
    d.factory = FrameFactory<TVoiceRepeatFrame>();
    return d;
}

ModuleDescriptor VoiceOutModule() {
    ModuleDescriptor d;
    d.code = TVoiceOutFrame::kCode;
    d.name = QStringLiteral("VoiceOutFrame");
    d.group = 2;
    d.position = 2;
    d.caption = QStringLiteral("MP3制作");
    d.glyph = QStringLiteral("M");
    d.wordMenu = true;
    d.sentenceMenu = true;
    d.factory = FrameFactory<TVoiceOutFrame>();
    return d;
}

} // namespace sentences
