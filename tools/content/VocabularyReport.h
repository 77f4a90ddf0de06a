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

// A word (German and part of speech) that more than one word book teaches.
struct SharedWord {
    QString german, partOfSpeech;
    QVector<SourcePos> places; // one per book, in book order
};

// How many different words the word books teach together, and which of them more than
// one book teaches (a word twice within one book is refused by the line rules).
struct WordCount {
    int entries = 0;
    int distinct = 0; // by German and part of speech
    QVector<SharedWord> shared;
};
WordCount CountWords(const ContentSet& set);

// The report as text: the word count with the words shared between books
// ("word (pos)<TAB>place, place"), then a heading line and one line per untaught word
// ("word<TAB>count<TAB>place").
QString VocabularyReport(const WordCount& count, const QVector<UntaughtWord>& words);
