#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// Where an entry came from, so that every complaint names the file and line.
struct SourcePos {
    QString file; // relative to the content folder, e.g. "words/01-basis.tsv"
    int line = 0;
    QString text() const { return line > 0 ? QStringLiteral("%1:%2").arg(file).arg(line) : file; }
};

struct WordItem {
    SourcePos pos;
    QString id, german, ipa, partOfSpeech, meaning, pinyin;
    QString forms;  // plural or principal parts, shown beside the meaning (never part of the German)
    QString spoken; // German text the voice reads instead of `german`
};

struct SentenceItem {
    SourcePos pos;
    QString id, german, chinese, pinyin, spoken;
};

struct LessonSrc {
    SourcePos pos;
    QString name;
    QVector<WordItem> words;
    QVector<SentenceItem> sentences;
};

struct UnitSrc {
    SourcePos pos;
    QString name;
    QVector<LessonSrc> lessons;
};

enum class BookKind { Words, Sentences };

struct BookSrc {
    SourcePos pos;
    BookKind kind = BookKind::Words;
    QString name, fileName; // fileName: the database file in data/
    QVector<UnitSrc> units;
    int entryCount() const {
        int n = 0;
        for (const UnitSrc& u : units)
            for (const LessonSrc& l : u.lessons)
                n += kind == BookKind::Words ? l.words.size() : l.sentences.size();
        return n;
    }
};

struct LetterSrc {
    SourcePos pos;
    QString letter, small, name, spoken;
};

struct SymbolSrc {
    SourcePos pos;
    QString symbol, group, spoken, explainFile; // spoken: espeak-ng input ([[...]] phonemes allowed)
    QString explainHtml;
};

struct SampleSrc {
    SourcePos pos;
    QString symbol, id, word, chinese;
    QString spoken; // what the voice reads instead of word (empty: the word)
};

struct DocNode {
    SourcePos pos;
    QString key, parent, caption, documentFile;
    QString html;
};

struct DocTree {
    QString folder; // "introduction" or "grammar"
    QVector<DocNode> nodes;
};

struct VoiceSampleSrc {
    SourcePos pos;
    QString fileName, language, text; // language "de" or "zh" (numbered pinyin)
};

// Everything read from the content folder.
struct ContentSet {
    QVector<BookSrc> wordBooks, sentenceBooks;
    QVector<LetterSrc> letters;
    QVector<SymbolSrc> symbols;
    QVector<SampleSrc> samples;
    DocTree introduction{QStringLiteral("introduction"), {}}, grammar{QStringLiteral("grammar"), {}};
    QVector<VoiceSampleSrc> voiceSamples;
    QStringList helpFiles; // relative to help/
};

// One complaint about the sources.
struct ContentIssue {
    SourcePos pos;
    QString message;
    QString text() const { return pos.text() + QStringLiteral(": ") + message; }
};
