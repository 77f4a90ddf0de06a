#pragma once
#include <QString>
#include <QVector>

#include "content/ContentModel.h"

// A word of the sentence books that no word book teaches.
struct UntaughtWord {
    QString word; // as first written in a sentence
    SourcePos first;
    int count = 0; // sentences that use it
};

// The sentence words that no word book teaches, in order of first use. Matching is
// naive: lower case; a word book entry teaches the words of its German (article and
// "sich" included), of its forms and of its spoken text, and every form that differs
// from one of those only by a usual German ending (-e, -en, -er, -es, -st, -t, -te …).
QVector<UntaughtWord> SentenceWordsNotTaught(const ContentSet& set);

// The report as text: a heading line and one line per word ("word<TAB>count<TAB>place").
QString UntaughtReport(const QVector<UntaughtWord>& words);
