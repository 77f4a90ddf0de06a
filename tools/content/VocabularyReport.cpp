/*
 * Compares the vocabulary of the sentence books with that of the word books, counts the distinct
 * words of the word books, and turns both results into one tab-separated text.
 * SentenceWordsNotTaught first gathers all taught words in reduced form through taughtStems, then
 * puts every sentence word through the same latinWords and stems steps, so the two sides can only
 * meet if both are cut alike. CountWords is independent of that matching and compares whole
 * entries. VocabularyReport only formats what the two return. Results follow the order of the
 * books, not the order of a hash, so the same content gives the same report.
 */
#include "content/VocabularyReport.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Digits, blanks, punctuation and Chinese characters end a word, so "E-Mail" gives "E" and "Mail".
QStringList latinWords(const QString& text) {
    static const QRegularExpression word(QStringLiteral("\\p{Latin}+"));
    QStringList out;
    auto it = word.globalMatch(text);
    while (it.hasNext())
        out.append(it.next().captured(0));
    return out;
}

// The word and what is left of it without one usual ending.
QStringList stems(const QString& lower) {
    // The order of the endings does not matter, because each one is tried on the full word and all
    // results are kept.
    static const QStringList endings{QStringLiteral("test"), QStringLiteral("tet"), QStringLiteral("ten"),
                                     QStringLiteral("est"),  QStringLiteral("ern"), QStringLiteral("nen"),
                                     QStringLiteral("en"),   QStringLiteral("er"),  QStringLiteral("es"),
                                     QStringLiteral("em"),   QStringLiteral("st"),  QStringLiteral("et"),
                                     QStringLiteral("te"),   QStringLiteral("e"),   QStringLiteral("n"),
                                     QStringLiteral("s"),    QStringLiteral("t")};
    QStringList out{lower};
    // At least two letters must remain, so "es" yields only itself. "machtest" yields "machtest",
    // "mach" (-test), "macht" (-est), "machte" (-st) and "machtes" (-t).
    for (const QString& e : endings)
        if (lower.size() - e.size() >= 2 && lower.endsWith(e))
            out.append(lower.chopped(e.size()));
    return out;
}

// Stores the reduced forms as well as the full words. That lets two inflected forms meet: a taught
// "Kinder" leaves "kind", and so does "Kindes" in a sentence.
QSet<QString> taughtStems(const ContentSet& set) {
    QSet<QString> out;
    auto add = [&](const QString& text) {
        for (const QString& w : latinWords(text))
            for (const QString& s : stems(w.toLower()))
                out.insert(s);
    };
    // Articles and "sich" count as taught with the nouns and verbs that carry them.
    for (const BookSrc& b : set.wordBooks)
        for (const UnitSrc& u : b.units)
            for (const LessonSrc& l : u.lessons)
                for (const WordItem& w : l.words) {
                    add(w.german);
                    add(w.forms);
                    add(w.spoken);
                }
    return out;
}

} // namespace

QVector<UntaughtWord> SentenceWordsNotTaught(const ContentSet& set) {
    const QSet<QString> taught = taughtStems(set);
    QVector<UntaughtWord> out;
    QHash<QString, int> index; // lower case -> entry of out
    for (const BookSrc& b : set.sentenceBooks)
        for (const UnitSrc& u : b.units)
            for (const LessonSrc& l : u.lessons)
                for (const SentenceItem& s : l.sentences) {
                    // Holds the words already handled in this sentence, so a repeated word raises
                    // the count by one per sentence and not per occurrence.
                    QSet<QString> inThis;
                    for (const QString& w : latinWords(s.german)) {
                        const QString lower = w.toLower();
                        // Single letters are passed over, such as the "E" split off from "E-Mail".
                        if (lower.size() < 2 || inThis.contains(lower))
                            continue;
                        inThis.insert(lower);
                        bool known = false;
                        // One shared form is enough to make the word known.
                        for (const QString& st : stems(lower))
                            known = known || taught.contains(st);
                        if (known)
                            continue;
                        auto it = index.constFind(lower);
                        if (it == index.constEnd()) {
                            index.insert(lower, int(out.size()));
                            // The spelling and place of the first use are kept. Later uses in
                            // other case find the same lower-case key and only raise the count.
                            out.append({w, s.pos, 1});
                        } else {
                            ++out[*it].count;
                        }
                    }
                }
    return out;
}

// A word's first book only records its place in first; the second book opens a shared entry with
// both places, and further books append theirs. A word in three books thus adds 3 to entries, 1 to
// distinct and one shared entry with three places.
WordCount CountWords(const ContentSet& set) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    WordCount out;
    QHash<QString, int> index; // German TAB part of speech -> entry of shared, or -1
    QHash<QString, SourcePos> first;
    for (const BookSrc& b : set.wordBooks) {
        QSet<QString> inThisBook;
        for (const UnitSrc& u : b.units)
            for (const LessonSrc& l : u.lessons)
                for (const WordItem& w : l.words) {
                    ++out.entries;
                    // Runs of blanks become one space, so spacing inside an entry does not make it
                    // a different word. The copy is needed because replace() changes its string.
                    const QString german = QString(w.german).replace(blanks, QStringLiteral(" "));
                    const QString key = german + u'\t' + w.partOfSpeech;
                    // A repeat within the book still counts in entries but must not add a second
                    // place for the same book.
                    if (inThisBook.contains(key))
                        continue;
                    inThisBook.insert(key);
                    const auto it = first.constFind(key);
                    if (it == first.constEnd()) {
                        first.insert(key, w.pos);
                        ++out.distinct;
                        continue;
                    }
                    const int at = index.value(key, -1);
                    if (at < 0) {
                        index.insert(key, int(out.shared.size()));
                        out.shared.append({german, w.partOfSpeech, {*it, w.pos}});
                    } else {
                        out.shared[at].places.append(w.pos);
                    }
                }
    }
    return out;
}

QString VocabularyReport(const WordCount& count, const QVector<UntaughtWord>& words) {
    QString text = QStringLiteral("# %1 word entries, %2 distinct words (German and part of speech); "
                                  "%3 of them in more than one book (word, places)\n")
                       .arg(count.entries)
                       .arg(count.distinct)
                       .arg(count.shared.size());
    for (const SharedWord& s : count.shared) {
        QStringList places;
        for (const SourcePos& p : s.places)
            places << QStringLiteral("content/") + p.text();
        // The three texts go into one arg() call so that a "%1" inside an entry is not taken for a
        // placeholder.
        text +=
            QStringLiteral("%1 (%2)\t%3\n").arg(s.german, s.partOfSpeech, places.join(QStringLiteral(", ")));
    }
    text += QStringLiteral("# %1 sentence words not taught in any word book (word, sentences, first use)\n")
                .arg(words.size());
    // Chained arg() calls work here because the words come from latinWords and hold letters only,
    // never a "%".
    for (const UntaughtWord& w : words)
        text += QStringLiteral("%1\t%2\tcontent/%3\n").arg(w.word).arg(w.count).arg(w.first.text());
    return text;
}
