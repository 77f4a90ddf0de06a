#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace pronunciation {

// One line of the alphabet: the capital (empty for ß), the small letter and the
// letter's name in phonetic spelling, as on its three buttons.
struct AlphabetRow {
    QString capital;
    QString small;
    QString name;
    // The GermanLetter key every button of the line plays: the capital, or the
    // small letter where there is no capital (ß).
    QString key() const { return capital.isEmpty() ? small : capital; }
};

// The 30 lines in table order: three column groups of ten.
const QVector<AlphabetRow>& Alphabet();

// The alphabet's button rule: any caption of a line (capital, small or name)
// gives the key of the row it plays; empty for a caption of no line.
QString LetterForButton(const QString& caption);

// One group of phonetic-symbol buttons: its label and its rows of captions.
struct SymbolGroup {
    QString label;
    QVector<QStringList> rows;
};

// The 48 symbol buttons in their four groups. Captions are standard IPA (length
// mark ː, diphthongs with the non-syllabic mark, ɡ) as the content stores them.
const QVector<SymbolGroup>& SymbolGroups();
QStringList AllSymbols();

// The PhoneticVoice/WordSample key of a button caption. The captions are the keys;
// a caption in the older notation (ASCII colon for length, "ɑe" "ɑo" "ɔø" for the
// diphthongs, ASCII g, ɑ and ɶ for a and œ) is mapped onto the same row, so a
// content file that kept either spelling still finds its row (see SymbolKeyCandidates).
QString SymbolKey(const QString& caption);
// Every spelling the row of `caption` may be stored under, the standard one first.
QStringList SymbolKeyCandidates(const QString& caption);

// What a click on a letter or symbol does to the two waveform panels: the same
// one again keeps the learner's recording (lower panel) for comparison; another
// one clears both.
struct PanelClearing {
    bool upper = true;
    bool lower = true;
};
PanelClearing PanelsToClear(const QString& current, const QString& chosen);

} // namespace pronunciation
