#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class CipherSet;
struct DatabaseBinding;

namespace translate {

// The offline stand-in for the service: every German word of a text with the part
// of speech and meaning a word book gives it. Inflected forms are found through the
// book's forms column ("复数：die Hunde", "haben (hat) – hatte – hat gehabt") and by
// stripping common endings ("habe" -> "haben", "einen" -> "ein").
class Glossary {
public:
    struct Entry {
        QString word;   // as the book has it, "der Hund"
        QString ciXing; // part of speech
        QString ciYi;   // meaning
    };

    // Adds a book entry: its head word (without article), the words of its forms.
    void add(const QString& danCi, const QString& ciXing, const QString& ciYi, const QString& bianXing = {});
    int size() const { return int(m_entries.size()); }

    // The entry for a word of a text, or null; *direct false when it was found by an
    // ending stripped or through a form.
    const Entry* lookup(const QString& token, bool* direct = nullptr) const;

    // The German words of a text, in order (letters, umlauts and ß; hyphenated words whole).
    static QStringList Words(const QString& text);
    // "der Hund" -> "Hund"; "haben" -> "haben".
    static QString HeadWord(const QString& danCi);
    // The German words of a forms text.
    static QStringList FormWords(const QString& bianXing);

    // The whole glossary text: one heading line, then one line per distinct word.
    QString gloss(const QString& text) const;
    static QString Heading();

private:
    const Entry* find(const QString& key) const;
    QVector<Entry> m_entries;
    QHash<QString, int> m_heads; // lower-case head word -> first entry
    QHash<QString, int> m_forms; // lower-case form -> entry
};

// Reads TB_Word of each book (the word books and the learner's library), deciphering
// the word and the meaning. Books that do not open are skipped.
Glossary LoadGlossary(const QVector<DatabaseBinding>& books, const CipherSet& ciphers);

// The word books the catalogue lists (TB_cBook's DBFileName inside dataDir) and
// the learner's library, as bindings with the store's password.
QVector<DatabaseBinding> GlossaryBooks(const DatabaseBinding& menu, const QString& dataDir,
                                       const DatabaseBinding& user);

} // namespace translate
