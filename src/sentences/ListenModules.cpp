/*
 * Fills in the descriptors through which the two listening tools present themselves: their place
 * in group 2, caption, glyph, menus and frame factory. Both take word and sentence lessons, and
 * the second also brings a command-line export.
 */
#include "sentences/ListenModules.h"

#include "sentences/VoiceOutFrame.h"
#include "sentences/VoiceRepeatFrame.h"
#include "sentences/logic/ExportCommand.h"

#include <QTextStream>
#include <cstdio>

namespace sentences {

ModuleDescriptor RepeaterModule() {
    ModuleDescriptor d;
    d.code = 8;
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
    d.code = 9;
    d.name = QStringLiteral("VoiceOutFrame");
    d.group = 2;
    d.position = 2;
    d.caption = QStringLiteral("MP3制作");
    d.glyph = QStringLiteral("M");
    d.wordMenu = true;
    d.sentenceMenu = true;
    d.factory = FrameFactory<TVoiceOutFrame>();
    d.commands = {{QStringLiteral("--export-mp3"), QStringLiteral("书名 [--lesson 课程名] [--out 文件夹]"),
                   QStringLiteral("按“MP3制作”的设置，把一课（或整本书的每一课）制成 MP3 和 LRC 歌词文件。"),
                   [](const QStringList& args) {
                       // The streams live only for this call and flush to stdout and stderr when
                       // they are destroyed on return. RunExportCommand's result is passed on
                       // unchanged.
                       QTextStream out(stdout), err(stderr);
                       return RunExportCommand(args, out, err);
                   }}};
    return d;
}

} // namespace sentences
