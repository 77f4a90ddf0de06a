/*
 * Checks single entries of the content for form: IPA, noun and verb forms, and pinyin against its
 * Chinese text. The ...Problem functions look at one value or entry and return a message, or an
 * empty string when there is nothing to report. CheckLines runs them over all books, attaches the
 * source position to each message and also finds entries repeated within a book.
 */
#include "content/ContentRules.h"

#include <QHash>
#include <QRegularExpression>

#include "core/Pinyin.h"

namespace {

constexpr char16_t kNonSyllabic = 0x032F;   // combining inverted breve below: aɪ̯
constexpr char16_t kSyllabic = 0x0329;      // combining vertical line below: n̩
constexpr char16_t kSyllabicAbove = 0x030D; // the same mark above, for letters with a descender
constexpr char16_t kPrimaryStress = 0x02C8;

bool isVowel(QChar c) {
    static const QString vowels = QStringLiteral("aeiouyɛɪʊɔœøʏəɐæɑɒɜʌɨʉɯɤɵɶ");
    return vowels.contains(c);
}

// The range from 0300 to 036F includes the syllabic and non-syllabic marks above, so IpaSyllables
// meets them while it scans the marks after a letter.
bool isMark(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0300 && u <= 0x036F) || u == 0x02D0 || u == 0x02D1; // combining marks, ː ˑ
}

// Covers diphthongs written without the non-syllabic mark; other vowel pairs count as two
// syllables.
bool unmarkedDiphthong(QChar first, QChar second) {
    static const QStringList pairs{QStringLiteral("aɪ"), QStringLiteral("aʊ"), QStringLiteral("ɔʏ"),
                                   QStringLiteral("ɔɪ")};
    return pairs.contains(QString(first) + second);
}

QString forPos(const QString& pos) {
    return pos.isEmpty() ? QStringLiteral("-") : pos;
}

// The blank is part of the test, so a word that merely begins with "der" does not pass as having
// an article.
bool startsWithArticle(const QString& german) {
    return german.startsWith(QLatin1String("der ")) || german.startsWith(QLatin1String("die ")) ||
           german.startsWith(QLatin1String("das "));
}

} // namespace

// Counts vowels and syllabic consonants, less the second half of a diphthong. "ˈleːbn̩" gives 2,
// from e and the marked n; "haʊ̯s" gives 1, because the mark cancels ʊ.
int IpaSyllables(const QString& w) {
    int count = 0;
    QChar lastVowel;
    bool afterVowel = false; // only marks since the last vowel
    for (int i = 0; i < w.size(); ++i) {
        const QChar c = w[i];
        if (isMark(c))
            continue;
        // Marks that follow this letter.
        bool nonSyllabic = false, syllabic = false;
        for (int j = i + 1; j < w.size() && isMark(w[j]); ++j) {
            nonSyllabic = nonSyllabic || w[j].unicode() == kNonSyllabic;
            syllabic = syllabic || w[j].unicode() == kSyllabic || w[j].unicode() == kSyllabicAbove;
        }
        if (isVowel(c)) {
            // For "haʊs" without the mark, a is counted and ʊ is not, as "aʊ" is a listed pair.
            // The result is 1, the same as for the marked spelling.
            if (!nonSyllabic && !(afterVowel && unmarkedDiphthong(lastVowel, c)))
                ++count;
            lastVowel = c;
            afterVowel = true;
            continue;
        }
        // Any other character ends the vowel run, even a dot or a stress mark, so "a.ɪ" counts as
        // two syllables.
        afterVowel = false;
        if (syllabic)
            ++count;
    }
    return count;
}

// Wrong length and stress characters are looked for first: an apostrophe used as stress would
// otherwise be reported as a missing mark.
QString IpaProblem(const QString& ipa) {
    if (ipa.contains(u':'))
        return QStringLiteral("IPA \"%1\" marks length with \":\"; write \"ː\"").arg(ipa);
    if (ipa.contains(u'\'') || ipa.contains(u'ˊ') || ipa.contains(u'`') || ipa.contains(u'’'))
        return QStringLiteral("IPA \"%1\" marks stress with an apostrophe; write \"ˈ\" (U+02C8)").arg(ipa);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Each word of a phrase is judged alone, so one stressed word does not excuse another, and
    // words of one syllable need no mark. Empty IPA has no words and passes.
    for (const QString& word : ipa.split(blanks, Qt::SkipEmptyParts)) {
        const int n = IpaSyllables(word);
        if (n >= 2 && !word.contains(QChar(kPrimaryStress)))
            return QStringLiteral("IPA \"%1\": \"%2\" has %3 syllables but no stress mark ˈ")
                .arg(ipa, word)
                .arg(n);
    }
    return {};
}

// Only nouns (名) and verbs (动) have rules here; other parts of speech pass with any forms.
QString FormsProblem(const WordItem& w) {
    const QString& f = w.forms;
    if (w.partOfSpeech == QStringLiteral("名")) {
        const bool noArticle = f.startsWith(QStringLiteral("无冠词；"));
        if (!noArticle && !startsWithArticle(w.german))
            return QStringLiteral("the noun \"%1\" has no article (der/die/das); a noun used without one has "
                                  "\"无冠词；\" at the start of its forms")
                .arg(w.german);
        // The prefix is four characters long, so "无冠词；无复数" leaves "无复数" for the pattern.
        const QString plural = noArticle ? f.mid(4) : f;
        static const QRegularExpression shape(QStringLiteral("^(复数：die \\S.*|无复数|只用复数)$"));
        if (f.isEmpty())
            return QStringLiteral(
                       "the noun \"%1\" has no forms: give \"复数：die …\", \"无复数\" or \"只用复数\"")
                .arg(w.german);
        if (!shape.match(plural).hasMatch())
            return QStringLiteral(
                       "the forms \"%1\" of the noun \"%2\" are not \"复数：die …\", \"无复数\" or "
                       "\"只用复数\" (after \"无冠词；\" for a noun without article)")
                .arg(f, w.german);
        return {};
    }
    // Verbs may leave their forms empty, unlike nouns.
    if (w.partOfSpeech == QStringLiteral("动") && !f.isEmpty()) {
        // "gehen – ging – ist gegangen" splits into three parts, and the last one must begin with
        // its auxiliary.
        const QString dash = QStringLiteral(" – ");
        const QStringList parts = f.split(dash);
        bool ok = parts.size() == 3;
        // Comparing with the trimmed part catches doubled blanks, and a dash left inside a part
        // shows one written without blanks around it.
        for (const QString& p : parts)
            ok = ok && !p.trimmed().isEmpty() && p == p.trimmed() && !p.contains(u'–');
        static const QRegularExpression perfect(QStringLiteral("^(hat|ist|hat/ist|ist/hat) \\S"));
        if (!ok || !perfect.match(parts.last()).hasMatch())
            return QStringLiteral(
                       "the forms \"%1\" of the verb \"%2\" are not \"infinitive – past – hat/ist "
                       "participle\" (three parts between \" – \", an en dash with a blank each side)")
                .arg(f, w.german);
    }
    return {};
}

// Expects one syllable for each Han character: three syllables for 你好 are refused. Faulty
// syllables are reported before the counts are compared, and only the first is named.
QString PinyinProblem(const QString& chinese, const QString& pinyin) {
    QStringList problems;
    const int syllables = int(PinyinSyllables(pinyin, &problems).size());
    const int han = int(HanCharacters(chinese).size());
    if (!problems.isEmpty())
        return QStringLiteral("pinyin \"%1\": %2").arg(pinyin, problems.first());
    if (syllables != han)
        return QStringLiteral("pinyin \"%1\" has %2 syllables but \"%3\" has %4 Han characters")
            .arg(pinyin)
            .arg(syllables)
            .arg(chinese)
            .arg(han);
    return {};
}

QVector<ContentIssue> CheckLines(const ContentSet& set) {
    QVector<ContentIssue> issues;
    // Lets the checks be called without testing their result: an empty message adds nothing.
    auto report = [&](const SourcePos& pos, const QString& problem) {
        if (!problem.isEmpty())
            issues.append({pos, problem});
    };
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const BookSrc& b : set.wordBooks) {
        // Starts afresh for each book, so the same word may appear in two books.
        QHash<QString, SourcePos> seen;
        for (const UnitSrc& u : b.units)
            for (const LessonSrc& l : u.lessons)
                for (const WordItem& w : l.words) {
                    report(w.pos, PinyinProblem(w.meaning, w.pinyin));
                    report(w.pos, IpaProblem(w.ipa));
                    report(w.pos, FormsProblem(w));
                    // Runs of blanks count as one, and the part of speech belongs to the key, so
                    // one spelling may appear as both noun and verb.
                    const QString key =
                        QString(w.german).replace(blanks, QStringLiteral(" ")) + u'\t' + w.partOfSpeech;
                    const auto it = seen.constFind(key);
                    // The first place stays in the table, so a third copy also points to the
                    // first.
                    if (it != seen.constEnd())
                        issues.append(
                            {w.pos, QStringLiteral("\"%1\" (%2) is already in book \"%3\" at %4")
                                        .arg(w.german, forPos(w.partOfSpeech), b.name, it->text())});
                    else
                        seen.insert(key, w.pos);
                }
    }
    for (const BookSrc& b : set.sentenceBooks) {
        QHash<QString, SourcePos> seen;
        for (const UnitSrc& u : b.units)
            for (const LessonSrc& l : u.lessons)
                for (const SentenceItem& s : l.sentences) {
                    report(s.pos, PinyinProblem(s.chinese, s.pinyin));
                    // Sentences have no part of speech, so the German text alone decides; case and
                    // punctuation still make a difference.
                    const QString key = QString(s.german).replace(blanks, QStringLiteral(" "));
                    const auto it = seen.constFind(key);
                    if (it != seen.constEnd())
                        issues.append({s.pos, QStringLiteral("\"%1\" is already in book \"%2\" at %3")
                                                  .arg(s.german, b.name, it->text())});
                    else
                        seen.insert(key, s.pos);
                }
    }
    return issues;
}
