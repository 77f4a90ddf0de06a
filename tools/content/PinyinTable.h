#pragma once
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

#include "content/ContentModel.h"

// The reading table of the app's Hanzi-to-pinyin conversion (core/HanziPinyin.h):
// every character the field cipher's Chinese code page holds with its common reading,
// and the phrases of the content whose reading differs from reading them character
// by character, so that polyphones in common words read right.

// Where Debian's unicode-data package keeps the readings.
QString DefaultUnihanReadings();

// A tone-marked syllable as numbered pinyin: "zhōng" -> "zhong1", "lǜ" -> "lv4",
// "le" -> "le5". Empty when it holds anything but pinyin letters.
QString NumberedSyllable(const QString& marked);

// The kMandarin field of Unihan_Readings.txt (plain, or compressed as .bz2): the first
// reading of each character, numbered, for characters code page GBK holds.
bool ReadMandarinReadings(const QString& path, QHash<char32_t, QString>* out, QString* error);

// The table's readings: the characters; the content's characters missing there; the
// reading the content gives a character in most of at least three places, unless it
// is a neutral tone (地 di4 rather than Unihan's first "de"); the reading of a character
// the content uses on its own; and the content's phrases of two to four characters
// that read otherwise than their characters (银行 yin2 hang2). Runs of the content
// whose pinyin does not match their Han characters one to one are not used.
QMap<QString, QString> PinyinTableReadings(const QHash<char32_t, QString>& characters, const ContentSet& set);
