/*
 * Splits numbered pinyin into syllables and applies the tone changes of 一 and 不. VoicePinyin takes
 * the characters from HanCharacters and the syllables from PinyinSyllables, pairs them by
 * position, and rewrites single tone digits in a copy of the pinyin. The functions share no
 * changing state, so calls do not depend on one another.
 */
#include "core/Pinyin.h"

namespace {

bool isPinyinLetter(QChar c) {
    const char16_t u = c.unicode();
    // The colon counts as a letter so that "nu:3", with u: for ü, stays one syllable.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == u'ü' || u == u'Ü' || u == u'ê' ||
           u == u'Ê' || u == ':';
}

} // namespace

bool IsHanCharacter(char32_t u) {
    return (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0x20000 && u <= 0x3134F) || u == 0x3007; // 〇
}

namespace {

bool isDigitWord(char32_t u) {
    static const std::u32string digits = U"零〇一二三四五六七八九十";
    return digits.find(u) != std::u32string::npos;
}

// Measure words after 周一 that make it "once a week" rather than Monday.
bool isCountWord(char32_t u) {
    static const std::u32string words = U"次个天回遍趟";
    return words.find(u) != std::u32string::npos;
}

} // namespace

QVector<PinyinSyllable> PinyinSyllables(const QString& pinyin, QStringList* problems) {
    QVector<PinyinSyllable> out;
    int i = 0;
    const int n = int(pinyin.size());
    while (i < n) {
        if (!isPinyinLetter(pinyin[i])) {
            if (pinyin[i].isDigit() && problems)
                problems->append(QStringLiteral("the tone digit \"%1\" follows no syllable").arg(pinyin[i]));
            ++i;
            continue;
        }
        PinyinSyllable s;
        s.start = i;
        // The tone digit ends a syllable, so "ni3hao3" gives two syllables even without a blank.
        while (i < n && isPinyinLetter(pinyin[i]))
            s.letters += pinyin[i++];
        if (i < n && pinyin[i].isDigit()) {
            const int d = pinyin[i].digitValue();
            // The digit is consumed even when it is outside 1 to 5; otherwise the next pass would
            // report it again as a stray one.
            ++i;
            if (d >= 1 && d <= 5)
                s.tone = d;
            else if (problems)
                problems->append(
                    QStringLiteral("\"%1%2\" has a tone digit outside 1 to 5").arg(s.letters).arg(d));
        } else if (problems) {
            problems->append(QStringLiteral("\"%1\" has no tone digit").arg(s.letters));
        }
        s.length = i - s.start;
        out.append(s);
    }
    return out;
}

QVector<char32_t> HanCharacters(const QString& text) {
    QVector<char32_t> out;
    for (char32_t u : text.toUcs4())
        if (IsHanCharacter(u))
            out.append(u);
    return out;
}

QString VoicePinyin(const QString& chinese, const QString& pinyin) {
    const QVector<char32_t> han = HanCharacters(chinese);
    const QVector<PinyinSyllable> syl = PinyinSyllables(pinyin);
    if (han.size() != syl.size())
        return pinyin;
    const int n = int(syl.size());
    // Syllables i and i+1 belong to one phrase when only blanks lie between them.
    auto joined = [&](int i) {
        // False outside the list, so callers may pass -1, and the last syllable has no following
        // one to change it.
        if (i < 0 || i + 1 >= n)
            return false;
        const int from = syl[i].start + syl[i].length;
        return pinyin.mid(from, syl[i + 1].start - from).trimmed().isEmpty();
    };
    auto is = [&](int i, const char* letters, int tone) {
        return syl[i].tone == tone &&
               syl[i].letters.compare(QLatin1String(letters), Qt::CaseInsensitive) == 0;
    };
    QString out = pinyin;
    // Overwrites the last character of the syllable, so the syllable must have a tone digit; is()
    // has checked that before each call. One character replaces one, which keeps the offsets in
    // syl valid for out.
    auto setTone = [&](int i, int tone) { out[syl[i].start + syl[i].length - 1] = QChar(u'0' + tone); };
    for (int i = 0; i < n; ++i) {
        if (!joined(i))
            continue;
        // Read from syl, not from out, so a change already made does not influence the next
        // decision.
        const int next = syl[i + 1].tone;
        if (han[i] == U'不' && is(i, "bu", 4)) {
            if (next == 4)
                setTone(i, 2);
        } else if (han[i] == U'一' && is(i, "yi", 1)) {
            // 0 when nothing precedes in the same phrase; it matches none of the tests below.
            const char32_t before = joined(i - 1) ? han[i - 1] : 0;
            const char32_t after = han[i + 1];
            // 周一去 keeps yi1 as a weekday, but in 周一次 the count word 次 (ci4) lets 一 become yi2.
            const bool counting = before == U'第' || before == U'期' ||
                                  (before == U'周' && !isCountWord(after)) || isDigitWord(before) ||
                                  isDigitWord(after) || after == U'月' || after == U'号';
            // Tone 5 is neutral and 0 means no valid tone digit; both leave yi1.
            if (counting || next < 1 || next > 4)
                continue;
            // 一个 (ge4) gets yi2, 一天 (tian1) gets yi4.
            setTone(i, next == 4 ? 2 : 4);
        }
    }
    return out;
}
