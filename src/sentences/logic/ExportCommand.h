#pragma once
#include <QStringList>

class QTextStream;

namespace sentences {

// `vokabro --export-mp3 BOOK [--lesson LESSON] [--out DIR] [--home DIR]`: makes the MP3
// and lyric files of one lesson, or of every lesson of the book, with MP3 making's
// settings and without a window. Registered as the MP3 making module's command.

// Runs the command (a QCoreApplication exists). Messages go to err, each file made to
// out. 0 when every file was made, 1 on a failure, 2 on wrong arguments.
int RunExportCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace sentences
