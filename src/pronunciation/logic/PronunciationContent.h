#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

class Database;

namespace pronunciation {

struct SampleWord {
    QString word;
    QString chinese;
    QByteArray sound; // MP3 file image
};

struct SymbolEntry {
    bool found = false;
    QString key;         // the key the row was found under
    QByteArray sound;    // WAV file image
    QString explanation; // HTML
};

// The Foreign_Voice content of the alphabet and phonetic-symbol lessons. Every
// look-up binds its key as a parameter. A missing or damaged database is told
// apart from a letter without a row: problem() is non-empty then.
class PronunciationContent {
public:
    explicit PronunciationContent(Database& voice);

    // Opens the database and checks its three tables. False (with problem()) when
    // the file is missing, cannot be opened or lacks a table.
    bool check();
    QString problem() const { return m_problem; }

    // The model recording of a letter key (GermanLetter); empty when it has none.
    QByteArray letterSound(const QString& letter);
    // The row of a symbol button (PhoneticVoice), tried under every spelling of
    // its caption (SymbolKeyCandidates).
    SymbolEntry symbol(const QString& caption);
    // The sample words of a symbol key, in table order.
    QVector<SampleWord> samples(const QString& key);

private:
    Database& m_db;
    QString m_problem;
};

// The learner's message for a content database that is missing or damaged.
QString ContentProblemText(const QString& fileName, const QString& detail);

} // namespace pronunciation
