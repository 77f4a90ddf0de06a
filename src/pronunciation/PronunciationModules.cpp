#include "pronunciation/PronunciationModules.h"

#include "pronunciation/DocumentFrame.h"

namespace pronunciation {

ModuleDescriptor SpeechSoundModule() {
    ModuleDescriptor d;
    d.code = TVoiceFrame1::kCode;
    d.name = QStringLiteral("VoiceFrame1");
    d.group = 0;
    d.position = 1;
    d.caption = QStringLiteral("德语语音");
    d.glyph = QStringLiteral("音");
    d.factory = FrameFactory<TVoiceFrame1>();
    return d;
}

ModuleDescriptor GrammarModule() {
    ModuleDescriptor d;
    d.code = TGrammarFrame::kCode;
    d.name = QStringLiteral("GrammarFrame");
    d.group = 2;
    d.position = 4;
    d.caption = QStringLiteral("语法学习");
    d.glyph = QStringLiteral("法");
    // Shown: the grammar book is part of the content.
    d.hiddenButton = false;
    d.factory = FrameFactory<TGrammarFrame>();
    return d;
}

} // namespace pronunciation
