#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// Numbered pinyin as the content writes it: one syllable per Han character of the
// Chinese text, letters then a tone digit 1..5 ("zhuo1 zi5", "nv3"), punctuation and
// blanks between syllables.
struct PinyinSyllable {
    int start = 0;  // offset in the pinyin text
    int length = 0; // letters and tone digit
    QString letters;
    int tone = 0; // 1..5; 0 when the syllable has no tone digit
};

// The syllables in order. A run of letters without a tone digit, or with a digit
// outside 1..5, is still a syllable (tone 0) and is named in *problems.
QVector<PinyinSyllable> PinyinSyllables(const QString& pinyin, QStringList* problems = nullptr);

// A Han character (the CJK blocks and 〇).
bool IsHanCharacter(char32_t u);

// The Han characters of a text, in order (punctuation, Latin letters and digits are skipped).
QVector<char32_t> HanCharacters(const QString& text);

// The pinyin the Chinese voice reads: 不 (bu4) before a fourth tone becomes bu2; 一 (yi1)
// becomes yi2 before a fourth tone and yi4 before a first, second or third tone. 一 keeps
// yi1 where it counts or orders: at the end of a phrase, after 第 and in weekdays (星期一,
// 周一), beside another digit (十一, 一二三), in dates (一月, 一号) and before a neutral
// tone (唯一的). The syllables are matched to the Han characters of `chinese` one by one;
// when the counts differ the pinyin is returned as it is.
QString VoicePinyin(const QString& chinese, const QString& pinyin);
