/*
 * Converts Chinese text to numbered pinyin through a table of readings. Accepted lines of the
 * readings file go from parse into add, which also records the longest key; convert uses that
 * length as its search limit, so the readings must be in place before a conversion. convert cuts
 * the text into pieces, passes the syllables through VoicePinyin when the voiced form is wanted,
 * and joins the pieces again with blanks. The run number on each syllable carries the phrase
 * borders from the cutting to the tone changes.
 */
#include "core/HanziPinyin.h"

#include <QFile>
#include <QStringList>
#include <QVector>
#include <algorithm>

#include "core/Pinyin.h"

namespace {

struct Piece {
    enum Kind { Syllable, Sign, Text } kind;
    QString text;
    char32_t han = 0; // Syllable: its character
    int run = 0;      // Syllable: syllables of one run read as one phrase (一/不 changes)
};

// Full-width forms as ASCII; the CJK signs the voice pauses at as ASCII signs;
// quotes and brackets that only mark text as a blank.
char32_t plain(char32_t u) {
    // Full-width forms lie 0xFEE0 above their ASCII twins: the comma U+FF0C becomes 0x2C.
    if (u >= 0xFF01 && u <= 0xFF5E)
        return u - 0xFEE0;
    switch (u) {
    case U'。':
    case U'…':
        return U'.';
    case U'、':
    case U'—':
        return U',';
    case 0x3000:
    case U'·':
    case U'「':
    case U'」':
    case U'『':
    case U'』':
    case U'《':
    case U'》':
    case U'〈':
    case U'〉':
    case U'【':
    case U'】':
    case U'〔':
    case U'〕':
    case U'“':
    case U'”':
    case U'‘':
    case U'’':
        return U' ';
    default:
        return u;
    }
}

// Tells convert which characters attach to the word before them. Blanks and control characters
// below 0x21 are no signs.
bool isAsciiSign(char32_t u) {
    return u < 0x80 && u > 0x20 &&
           !((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'));
}

// A missing tone digit, one outside 1 to 5 or a stray digit refuses the whole reading, as does a
// wrong count: 银行 with "yin2" has 2 characters but 1 syllable.
bool validReading(const QVector<char32_t>& han, const QString& pinyin) {
    QStringList problems;
    const QVector<PinyinSyllable> syl = PinyinSyllables(pinyin, &problems);
    return problems.isEmpty() && !syl.isEmpty() && syl.size() == han.size();
}

} // namespace

bool HanziPinyin::load(const QString& path, QString* error) {
    // Cleared before the file is opened, so a failed load leaves no old readings behind. parse
    // itself only adds to the table.
    m_readings.clear();
    m_longest = 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (parse(f.readAll()) == 0) {
        if (error)
            *error = QStringLiteral("no reading in %1").arg(path);
        return false;
    }
    return true;
}

int HanziPinyin::parse(const QByteArray& utf8) {
    int n = 0;
    for (const QByteArray& line : utf8.split('\n')) {
        if (line.startsWith('#'))
            continue;
        const int tab = int(line.indexOf('\t'));
        // Skips lines without a tab (-1) and lines with nothing before it (0).
        if (tab <= 0)
            continue;
        const QString han = QString::fromUtf8(line.left(tab)).trimmed();
        const QString pinyin = QString::fromUtf8(line.mid(tab + 1)).simplified();
        const QVector<char32_t> chars = HanCharacters(han);
        // The first test refuses text mixed with other characters: "A卡" has 2 code points but 1
        // Han character.
        if (chars.size() != han.toUcs4().size() || !validReading(chars, pinyin))
            continue;
        add(han, pinyin);
        // Counts accepted lines, so a repeated text counts twice although its later reading
        // replaces the earlier one.
        ++n;
    }
    return n;
}

void HanziPinyin::add(const QString& han, const QString& pinyin) {
    m_readings.insert(han, pinyin.simplified());
    // Measured in code points, because a character above U+FFFF takes two QChars and convert steps
    // through UCS-4.
    m_longest = std::max(m_longest, int(han.toUcs4().size()));
}

QString HanziPinyin::pinyin(const QString& text) const {
    return convert(text, false);
}

QString HanziPinyin::voicePinyin(const QString& text) const {
    return convert(text, true);
}

QString HanziPinyin::convert(const QString& text, bool voiced) const {
    const QList<uint> ucs = text.toUcs4();
    const int n = int(ucs.size());
    QVector<Piece> pieces;
    int run = 0;
    for (int i = 0; i < n;) {
        const char32_t u = ucs[i];
        if (!IsHanCharacter(u)) {
            const char32_t p = plain(u);
            // A blank, or a quote or bracket turned into one, leaves run as it is, so the
            // syllables on both sides still count as one phrase for the tone changes.
            if (QChar::isSpace(p)) {
                pieces.append({Piece::Text, QStringLiteral(" ")});
            } else {
                ++run; // a sign or a Latin word ends the phrase
                pieces.append({isAsciiSign(p) ? Piece::Sign : Piece::Text, QString::fromUcs4(&p, 1)});
            }
            ++i;
            continue;
        }
        // A key is sought only within unbroken Han characters, so no phrase reaches across a sign
        // or a blank.
        int end = i;
        while (end < n && IsHanCharacter(ucs[end]))
            ++end;
        bool found = false;
        // Longest first: with 银行 in the table it is found before 银 alone is tried, and 行 gets its
        // reading from the phrase. With an empty table m_longest is 0 and the loop does not run.
        for (int len = std::min(m_longest, end - i); len >= 1 && !found; --len) {
            const QString key =
                QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData() + i), len);
            const auto it = m_readings.constFind(key);
            if (it == m_readings.constEnd())
                continue;
            const QStringList syllables = it->split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // One piece per character, so that VoicePinyin can pair characters and syllables.
            for (int k = 0; k < len; ++k)
                pieces.append({Piece::Syllable, syllables.value(k), char32_t(ucs[i + k]), run});
            i += len;
            found = true;
        }
        if (!found) { // not in the table: left out, and the phrase ends here
            ++run;
            ++i;
        }
    }

    if (voiced) {
        // The tone changes work on the syllables alone, runs kept apart by a comma.
        QString han, pin;
        int lastRun = -1;
        for (const Piece& p : pieces) {
            if (p.kind != Piece::Syllable)
                continue;
            if (lastRun >= 0) {
                // The comma in pin is what blocks a tone change: 一个 gives "yi1 ge4" and becomes
                // "yi2 ge4", while 一，个 gives "yi1, ge4" and stays.
                han += p.run == lastRun ? QStringLiteral(" ") : QStringLiteral("，");
                pin += p.run == lastRun ? QStringLiteral(" ") : QStringLiteral(", ");
            }
            han += QString::fromUcs4(&p.han, 1);
            pin += p.text;
            lastRun = p.run;
        }
        const QString changed = VoicePinyin(han, pin);
        const QVector<PinyinSyllable> syl = PinyinSyllables(changed);
        int k = 0;
        for (Piece& p : pieces)
            if (p.kind == Piece::Syllable && k < syl.size()) {
                // VoicePinyin replaces tone digits in place, so the syllables come back in the
                // same order and k pairs them with the pieces.
                p.text = changed.mid(syl[k].start, syl[k].length);
                ++k;
            }
    }

    QString out;
    Piece::Kind last = Piece::Text;
    for (const Piece& p : pieces) {
        switch (p.kind) {
        case Piece::Syllable:
            if (!out.isEmpty() && !out.endsWith(QLatin1Char(' ')))
                out += QLatin1Char(' ');
            out += p.text;
            break;
        case Piece::Sign:
            // Drops the blank left by an earlier piece, so a sign sits directly on what precedes
            // it and "……" comes out as "..".
            if (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            out += p.text + QLatin1Char(' ');
            break;
        case Piece::Text:
            // A blank is added only after a syllable; the letters of a Latin word are separate
            // pieces and must stay together.
            if (p.text != QLatin1String(" ") && last == Piece::Syllable)
                out += QLatin1Char(' ');
            out += p.text;
            break;
        }
        last = p.kind;
    }
    // Removes the blank after a final sign and merges doubled ones.
    return out.simplified();
}

QByteArray HanziPinyin::Serialise(const QMap<QString, QString>& readings) {
    // The heading starts with "#", so parse skips it.
    QByteArray out = "# Readings of Han characters and phrases: text, TAB, numbered pinyin.\n";
    for (auto it = readings.begin(); it != readings.end(); ++it)
        out += it.key().toUtf8() + '\t' + it.value().toUtf8() + '\n';
    return out;
}
