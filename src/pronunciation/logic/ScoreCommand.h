#pragma once
#include <QStringList>

class QTextStream;

namespace pronunciation {

// `vokabro --score-pronunciation MODEL ATTEMPT`: compares a recording with a model
// sound (WAV or MP3) and prints the score and the verdict, without a window.
bool IsScoreCommand(const QStringList& args);

// Runs the command (a QCoreApplication exists): "SCORE VERDICT" on out, messages on
// err. 0 when scored, 1 when a file cannot be read, 2 on wrong arguments.
int RunScoreCommand(const QStringList& args, QTextStream& out, QTextStream& err);
// The same on stdout and stderr.
int RunScoreCommand(const QStringList& args);

} // namespace pronunciation
