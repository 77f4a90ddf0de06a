/*
 * Turns the caption of a letter or symbol button into the keys its content is stored under, using
 * fixed tables built on first use. A letter caption is matched against the alphabet lines first
 * and the older letter names second, giving one key or an empty string. A symbol caption is
 * brought to its standard spelling by SymbolKey, and SymbolKeyCandidates adds the other spellings
 * to try. The tables are constant and returned by reference, so a call leaves nothing behind for
 * the next.
 */
#include "pronunciation/logic/PronunciationTables.h"

#include <QHash>

namespace pronunciation {

namespace {

// The literals must be decoded as UTF-8: read as Latin-1, ː and ß would become two characters each
// and match no caption.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Names the letters were given in an older phonetic spelling; a caption in that
// spelling still plays its letter.
const QHash<QString, QString>& LegacyLetterNames() {
    static const QHash<QString, QString> names = {
        {U("a:"), U("A")},       {U("be:"), U("B")},      {U("tse:"), U("C")},    {U("de:"), U("D")},
        {U("e:"), U("E")},       {U("ge:"), U("G")},      {U("ha:"), U("H")},     {U("i:"), U("I")},
        {U("ka:"), U("K")},      {U("ku:"), U("Q")},      {U("ɛr"), U("R")},      {U("te:"), U("T")},
        {U("u:"), U("U")},       {U("fao"), U("V")},      {U("ve:"), U("W")},     {U("iks"), U("X")},
        {U("ypsilɔn"), U("Y")},  {U("teɛt"), U("Z")},     {U("'ɛstsɛt"), U("ß")}, {U("a-umlaot"), U("Ä")},
        {U("o-umlaot"), U("Ö")}, {U("u-umlaot"), U("Ü")}, {U("pe:"), U("P")},     {U("o:"), U("O")},
    };
    return names;
}

// Standard IPA caption -> the older spelling of the same symbol.
const QHash<QString, QString>& LegacySymbols() {
    // SymbolKey searches this table backwards, so the older spellings must stay distinct; with a
    // duplicate its answer would depend on the hash order.
    static const QHash<QString, QString> symbols = {
        {U("iː"), U("i")},  {U("yː"), U("y")},  {U("eː"), U("e")},  {U("ɛː"), U("ɛ:")}, {U("øː"), U("ø")},
        {U("œ"), U("ɶ")},   {U("aː"), U("ɑ:")}, {U("a"), U("ɑ")},   {U("uː"), U("u")},  {U("oː"), U("o")},
        {U("aɪ̯"), U("ɑe")}, {U("aʊ̯"), U("ɑo")}, {U("ɔʏ̯"), U("ɔø")}, {U("ɡ"), U("g")},
    };
    return symbols;
}

} // namespace

const QVector<AlphabetRow>& Alphabet() {
    static const QVector<AlphabetRow> rows = {
        {U("A"), U("a"), U("aː")},       {U("B"), U("b"), U("beː")},  {U("C"), U("c"), U("tseː")},
        {U("D"), U("d"), U("deː")},      {U("E"), U("e"), U("eː")},   {U("F"), U("f"), U("ɛf")},
        {U("G"), U("g"), U("ɡeː")},      {U("H"), U("h"), U("haː")},  {U("I"), U("i"), U("iː")},
        {U("J"), U("j"), U("jɔt")},      {U("K"), U("k"), U("kaː")},  {U("L"), U("l"), U("ɛl")},
        {U("M"), U("m"), U("ɛm")},       {U("N"), U("n"), U("ɛn")},   {U("O"), U("o"), U("oː")},
        {U("P"), U("p"), U("peː")},      {U("Q"), U("q"), U("kuː")},  {U("R"), U("r"), U("ɛʁ")},
        {U("S"), U("s"), U("ɛs")},       {U("T"), U("t"), U("teː")},  {U("U"), U("u"), U("uː")},
        {U("V"), U("v"), U("faʊ̯")},      {U("W"), U("w"), U("veː")},  {U("X"), U("x"), U("ɪks")},
        {U("Y"), U("y"), U("ˈʏpsilɔn")}, {U("Z"), U("z"), U("tsɛt")}, {QString(), U("ß"), U("ɛsˈtsɛt")},
        {U("Ä"), U("ä"), U("ɛː")},       {U("Ö"), U("ö"), U("øː")},   {U("Ü"), U("ü"), U("yː")},
    };
    return rows;
}

QString LetterForButton(const QString& caption) {
    for (const AlphabetRow& row : Alphabet()) {
        // The ß line has an empty capital, so without the isEmpty() test an empty caption would
        // match it and play ß.
        if ((!row.capital.isEmpty() && caption == row.capital) || caption == row.small || caption == row.name)
            return row.key();
    }
    // Reached by "ɛr", for example: the R line is named "ɛʁ", so only the older names give "R". An
    // unknown caption yields an empty string.
    return LegacyLetterNames().value(caption);
}

const QVector<SymbolGroup>& SymbolGroups() {
    static const QVector<SymbolGroup> groups = {
        {U("元    音"),
         {{U("iː"), U("ɪ"), U("yː"), U("ʏ"), U("eː")},
          {U("ɛː"), U("ɛ"), U("øː"), U("œ"), U("ə")},
          {U("aː"), U("a"), U("uː"), U("ʊ"), U("oː")},
          {U("ɔ"), U("ɐ")}}},
        {U("复合元音"), {{U("aɪ̯"), U("aʊ̯"), U("ɔʏ̯")}}},
        {U("辅    音"),
         {{U("b"), U("p"), U("v"), U("f"), U("m"), U("n"), U("ŋ")},
          {U("d"), U("t"), U("z"), U("s"), U("ʒ"), U("ʃ"), U("ç")},
          {U("j"), U("ɡ"), U("k"), U("x"), U("r"), U("ʁ"), U("l")},
          {U("h")}}},
        {U("复合辅音"), {{U("pf"), U("ts"), U("tʃ"), U("ks"), U("kv"), U("dʒ")}}},
    };
    return groups;
}

QStringList AllSymbols() {
    QStringList all;
    // Groups, then rows, in table order: 17 + 3 + 22 + 6 = 48 captions.
    for (const SymbolGroup& g : SymbolGroups())
        for (const QStringList& row : g.rows)
            all += row;
    return all;
}

QString SymbolKey(const QString& caption) {
    const auto& legacy = LegacySymbols();
    for (auto it = legacy.begin(); it != legacy.end(); ++it)
        if (it.value() == caption)
            return it.key();
    // No older spelling matched, so the caption is already standard ("iː") or has just one form
    // ("ʃ").
    return caption;
}

QStringList SymbolKeyCandidates(const QString& caption) {
    const QString key = SymbolKey(caption);
    QStringList out{key};
    auto add = [&out](const QString& s) {
        // Symbols without an older spelling look up as empty, and several steps can produce the
        // same string; neither may enter the list.
        if (!s.isEmpty() && !out.contains(s))
            out << s;
    };
    add(caption);
    // Looked up by key, not caption, so either notation gets both spellings: "iː" gives iː, i, i:
    // and "ɑe" gives aɪ̯, ɑe, aɪ.
    add(LegacySymbols().value(key));
    // The same symbol with an ASCII colon for the length mark, or without the
    // non-syllabic mark of a diphthong.
    QString colon = key;
    // replace() and remove() edit the string in place, hence a separate copy of key for each
    // variant.
    add(colon.replace(QChar(0x02D0), QLatin1Char(':')));
    QString bare = key;
    add(bare.remove(QChar(0x032F)));
    return out;
}

PanelClearing PanelsToClear(const QString& current, const QString& chosen) {
    PanelClearing c;
    c.upper = true;
    c.lower = current != chosen;
    return c;
}

} // namespace pronunciation
