#pragma once
#include <QString>
#include <QVector>

#include "content/ContentModel.h"

// The rules of good word and sentence lines, checked mechanically (each problem names
// the line): one pinyin syllable per Han character of the meaning (words and
// sentences); a primary stress mark ˈ on every IPA word of two or more syllables and
// length marks as ː; an article on every noun unless its forms say "无冠词"; forms on
// every noun ("复数：die …", "无复数" or "只用复数", possibly after "无冠词；"); verb forms, when
// given, as "infinitive – past – hat/ist participle"; no German twice within a book (a
// word counts twice with the same part of speech).
QVector<ContentIssue> CheckLines(const ContentSet& set);

// Syllable nuclei of one IPA word: vowels not marked non-syllabic (U+032F), unmarked
// diphthongs (aɪ aʊ ɔʏ ɔɪ) counting once, and syllabic consonants (n̩ l̩ m̩).
int IpaSyllables(const QString& ipaWord);

// The problem with one word's IPA, or an empty text.
QString IpaProblem(const QString& ipa);
// The problem with a noun's or verb's German and forms, or an empty text.
QString FormsProblem(const WordItem& w);
// The problem with pinyin against the Chinese it spells, or an empty text.
QString PinyinProblem(const QString& chinese, const QString& pinyin);
