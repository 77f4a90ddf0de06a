/*
 * Builds the descriptors through which the application can list and open four modules. Each
 * function fills a fresh descriptor with its identity, place, caption and glyph, adds a factory
 * for the frame class to create, and returns it by value, so no state is shared between calls.
 */
#include "pronunciation/PronunciationModules.h"

#include "pronunciation/DocumentFrame.h"
#include "pronunciation/VoiceFrames.h"
#include "pronunciation/logic/ScoreCommand.h"

namespace pronunciation {

ModuleDescriptor SpeechSoundModule() {
    ModuleDescriptor d;
    d.code = 1;
    d.name = QStringLiteral("VoiceFrame1");
    d.group = 0;
    d.position = 1;
    d.caption = QStringLiteral("德语语音");
    d.glyph = QStringLiteral("音");
    d.factory = FrameFactory<TVoiceFrame1>();
    // The command is carried by the descriptor and needs no frame: the lambda passes its arguments
    // straight to RunScoreCommand and hands back the result.
    d.commands = {{QStringLiteral("--score-pronunciation"), QStringLiteral("示范录音 跟读录音"),
                   QStringLiteral("比较跟读录音和示范录音（WAV 或 MP3），打印 0–100 的相似度和评语。"),
                   [](const QStringList& args) { return RunScoreCommand(args); }}};
    return d;
}

namespace {
// Shared by the alphabet and symbol modules, so a change here resizes both.
const QSize kLetterPanel(804, 626);
} // namespace

ModuleDescriptor AlphabetModule() {
    ModuleDescriptor d;
    d.code = 2;
    d.name = QStringLiteral("VoiceFrame2");
    d.group = 0;
    d.position = 2;
    d.caption = QStringLiteral("德语字母");
    d.glyph = QStringLiteral("字");
    d.fixedSize = kLetterPanel;
    d.factory = FrameFactory<TVoiceFrame2>();
    return d;
}

ModuleDescriptor SymbolModule() {
    ModuleDescriptor d;
    d.code = 3;
    d.name = QStringLiteral("VoiceFrame3");
    d.group = 0;
    d.position = 3;
    d.caption = QStringLiteral("字母拼合");
    d.glyph = QStringLiteral("拼");
    d.fixedSize = kLetterPanel;
    d.factory = FrameFactory<TVoiceFrame3>();
    return d;
}

ModuleDescriptor GrammarModule() {
    ModuleDescriptor d;
    // Code and position differ here (11 and 4), unlike in the other three descriptors, so neither
    // may be derived from the other.
    d.code = 11;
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
