#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "content/ContentModel.h"

// One transcription notation for the word books and the pages that teach it:
// -en is written [ən] (never a syllabic n̩), ver- and er- as [fɛɐ̯] [ɛɐ̯] (never [fɐ]),
// the glottal stop is not written (the notation page explains where it is spoken),
// and a "sich" verb's IPA is that of the verb alone. A bare "[ʔ]" naming the sound on
// a page is allowed.
QString NotationProblem(const QString& ipa);

// A "sich" verb whose IPA transcribes "sich" too, or an empty text.
QString SichVerbProblem(const WordItem& w);

// Verbs of motion or change of state whose perfect takes "sein" (the infinitive exactly
// as a word book writes it; a "sich" verb is never one). Each of them needs its
// principal parts with "ist" ("reisen – reiste – ist gereist"), weak or strong.
const QStringList& SeinVerbs();
QString SeinVerbProblem(const WordItem& w);

// Every problem of the notation rules above: the word books' IPA, and the
// transcriptions in [...] of the introduction, the grammar and the symbol explanations
// (named by their file and line).
QVector<ContentIssue> CheckNotation(const ContentSet& set);
