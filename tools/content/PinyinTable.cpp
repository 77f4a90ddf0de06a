/*
 * Builds a map from Chinese characters and short phrases to numbered pinyin, from a Unihan
 * readings file and the pinyin carried by the word and sentence books. ReadMandarinReadings fills
 * a hash of single characters, which PinyinTableReadings takes together with the parsed content.
 * That function cuts the content into runs of Han characters, counts their readings in three
 * tallies and lays the results over the file's readings, from general to specific. Phrases have to
 * come last, because they are compared with the finished single-character entries.
 */
#include "content/PinyinTable.h"

#include <QFile>
#include <QStringList>
#include <QVector>
#include <bzlib.h>
#include <cstdio>
#include <memory>

#include "core/Pinyin.h"
#include "store/FieldCipher.h"

namespace {

// Decompresses the file block by block. Text is returned only when rc ends as BZ_STREAM_END, so a
// truncated or damaged file gives an error and never a partial text.
QByteArray readBz2(const QString& path, QString* error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(QFile::encodeName(path).constData(), "rb"),
                                               &std::fclose);
    if (!file) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return {};
    }
    int rc = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&rc, file.get(), 0, 0, nullptr, 0);
    QByteArray out;
    char buf[65536];
    // A failed open leaves rc different from BZ_OK, so the loop is skipped and the check after it
    // reports the code.
    while (rc == BZ_OK) {
        const int n = BZ2_bzRead(&rc, bz, buf, int(sizeof buf));
        // The final block arrives together with BZ_STREAM_END, so its bytes have to be kept for
        // that code as well.
        if (n > 0 && (rc == BZ_OK || rc == BZ_STREAM_END))
            out.append(buf, n);
    }
    int closeRc = BZ_OK;
    BZ2_bzReadClose(&closeRc, bz);
    if (rc != BZ_STREAM_END) {
        *error = QStringLiteral("%1 is not a complete bzip2 file (error %2)").arg(path).arg(rc);
        return {};
    }
    return out;
}

// One syllable as the content writes it, in one spelling: lower case, ü as v.
QString normalSyllable(const PinyinSyllable& s) {
    QString letters = s.letters.toLower();
    // These replacements rely on the lower-casing above: "Lü" and "lu:" with tone 4 both become
    // "lv4" and so count as one reading in the tallies.
    letters.replace(QStringLiteral("u:"), QStringLiteral("v"));
    letters.replace(QChar(u'ü'), QLatin1Char('v'));
    letters.replace(QChar(u'ê'), QLatin1Char('e'));
    return letters + QString::number(s.tone);
}

bool fitsGbk(char32_t c) {
    bool ok = false;
    FieldCipher::toCodePage(QString::fromUcs4(&c, 1), CodePage::Gbk, &ok);
    return ok;
}

// Readings counted over the content; the most frequent wins, the first seen on a tie.
class Votes {
public:
    // Counts one vote. A new reading goes to the end of the list, so list order is the order of
    // first appearance, which winner() uses to settle ties.
    void add(const QString& key, const QString& reading) {
        Entry& e = m_entries[key];
        const int at = int(e.readings.indexOf(reading));
        if (at < 0) {
            e.readings.append(reading);
            e.counts.append(1);
        } else {
            ++e.counts[at];
        }
    }
    QString winner(const QString& key) const {
        const auto it = m_entries.constFind(key);
        if (it == m_entries.constEnd())
            return {};
        int best = 0;
        for (int i = 1; i < it->counts.size(); ++i)
            if (it->counts[i] > it->counts[best])
                best = i;
        return it->readings[best];
    }
    QStringList keys() const { return m_entries.keys(); }
    // The winner when it holds more than half of at least `least` votes.
    QString clearWinner(const QString& key, int least) const {
        const auto it = m_entries.constFind(key);
        if (it == m_entries.constEnd())
            return {};
        int total = 0;
        for (int n : it->counts)
            total += n;
        const QString w = winner(key);
        const int n = it->counts[it->readings.indexOf(w)];
        // Comparing doubled votes avoids rounding: with least = 3, two votes of three pass (4 >
        // 3), while two of four do not (4 > 4 is false).
        return total >= least && 2 * n > total ? w : QString();
    }

private:
    // readings[i] has counts[i] votes. add() grows both lists together and an entry holds at least
    // one reading, so winner() may start from index 0.
    struct Entry {
        QStringList readings;
        QVector<int> counts;
    };
    QHash<QString, Entry> m_entries;
};

struct Run {
    QVector<char32_t> han;
    QStringList syllables;
};

// The Han runs of a text (Han characters with at most blanks between them) with
// their syllables; none when the pinyin does not match the characters one to one.
QVector<Run> runsOf(const QString& chinese, const QString& pinyin) {
    QStringList problems;
    const QVector<PinyinSyllable> syl = PinyinSyllables(pinyin, &problems);
    // Syllables are handed out by position below, so one missing or extra syllable would shift all
    // that follow; the whole text is dropped instead.
    if (!problems.isEmpty() || syl.size() != HanCharacters(chinese).size())
        return {};
    QVector<Run> runs(1);
    // k counts syllables over the whole text and is not reset when a new run starts.
    int k = 0;
    for (char32_t u : chinese.toUcs4()) {
        if (IsHanCharacter(u)) {
            runs.last().han.append(u);
            runs.last().syllables.append(normalSyllable(syl[k++]));
        } else if (!QChar::isSpace(u) && !runs.last().han.isEmpty()) {
            // Punctuation or a Latin letter closes the run, so no phrase reaches across it. The
            // emptiness test keeps several such characters in a row from opening empty runs.
            runs.append(Run());
        }
    }
    // A text that ends in punctuation, or has no Han character, leaves an empty run at the end.
    if (runs.last().han.isEmpty())
        runs.removeLast();
    return runs;
}

} // namespace

QString DefaultUnihanReadings() {
    return QStringLiteral("/usr/share/unicode/Unihan_Readings.txt.bz2");
}

QString NumberedSyllable(const QString& marked) {
    int tone = 5;
    QString letters;
    // Decomposition splits a marked vowel into its letter and combining marks: "lǜ" becomes l, u,
    // diaeresis, grave, which gives "lv" and tone 4. Without a tone mark the tone stays 5.
    for (QChar c : marked.normalized(QString::NormalizationForm_D)) {
        switch (c.unicode()) {
        case 0x0304:
            tone = 1;
            break; // macron
        case 0x0301:
            tone = 2;
            break; // acute
        case 0x030C:
            tone = 3;
            break; // caron
        case 0x0300:
            tone = 4;
            break;   // grave
        case 0x0308: // diaeresis: ü
            // The diaeresis follows its letter directly after decomposition, so the u to be turned
            // into v is the last letter collected.
            if (!letters.endsWith(QLatin1Char('u')))
                return {};
            letters.chop(1);
            letters += QLatin1Char('v');
            break;
        case 0x0302:
            break; // ê reads as e
        default:
            if (c < QLatin1Char('a') || c > QLatin1Char('z'))
                return {};
            letters += c;
        }
    }
    return letters.isEmpty() ? QString() : letters + QString::number(tone);
}

bool ReadMandarinReadings(const QString& path, QHash<char32_t, QString>* out, QString* error) {
    QByteArray text;
    if (path.endsWith(QLatin1String(".bz2"), Qt::CaseInsensitive)) {
        text = readBz2(path, error);
        if (text.isEmpty())
            return false;
    } else {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot open %1").arg(path);
            return false;
        }
        text = f.readAll();
    }
    out->clear();
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split('\t');
        // A usable line is "U+XXXX", the field name and the value, separated by tabs; comments and
        // other Unihan fields fail this test.
        if (f.size() < 3 || f[1] != "kMandarin" || !f[0].startsWith("U+"))
            continue;
        bool ok = false;
        const char32_t c = char32_t(f[0].mid(2).toUInt(&ok, 16));
        const QString first =
            QString::fromUtf8(f[2]).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        // NumberedSyllable accepts only a to z as base letters, hence the lower-casing before the
        // call.
        const QString reading = NumberedSyllable(first.toLower());
        if (ok && !reading.isEmpty() && fitsGbk(c))
            out->insert(c, reading);
    }
    if (out->isEmpty()) {
        *error = QStringLiteral("%1 holds no kMandarin reading").arg(path);
        return false;
    }
    return true;
}

// Later layers overwrite earlier ones: the file's readings, then the content's majority readings,
// then readings of characters standing alone. The tallies come from hashes in no fixed order, but
// within a layer each key is written once, so the result does not depend on it.
QMap<QString, QString> PinyinTableReadings(const QHash<char32_t, QString>& characters,
                                           const ContentSet& set) {
    constexpr int kLongest = 4;
    Votes alone, phrases, anywhere;
    auto collect = [&](const QString& chinese, const QString& pinyin) {
        for (const Run& r : runsOf(chinese, pinyin)) {
            const int n = int(r.han.size());
            if (n == 1)
                alone.add(QString::fromUcs4(&r.han[0], 1), r.syllables[0]);
            for (int i = 0; i < n; ++i) {
                anywhere.add(QString::fromUcs4(&r.han[i], 1), r.syllables[i]);
                // Takes the phrases of two to four characters at each start: a run of three gives
                // 1-2, 1-3 and 2-3.
                for (int len = 2; len <= kLongest && i + len <= n; ++len)
                    phrases.add(QString::fromUcs4(r.han.constData() + i, len),
                                r.syllables.mid(i, len).join(QLatin1Char(' ')));
            }
        }
    };
    for (const BookSrc& b : set.wordBooks)
        for (const UnitSrc& u : b.units)
            for (const LessonSrc& l : u.lessons)
                for (const WordItem& w : l.words)
                    collect(w.meaning, w.pinyin);
    for (const BookSrc& b : set.sentenceBooks)
        for (const UnitSrc& u : b.units)
            for (const LessonSrc& l : u.lessons)
                for (const SentenceItem& s : l.sentences)
                    collect(s.chinese, s.pinyin);

    QMap<QString, QString> out;
    for (auto it = characters.begin(); it != characters.end(); ++it)
        out.insert(QString::fromUcs4(&it.key(), 1), it.value());
    // A character the content reads one way most of the time takes that reading (地 di4,
    // 长 chang2), unless it is a neutral tone, which belongs to the phrase it came in.
    for (const QString& c : anywhere.keys()) {
        // With no reading from the file to fall back on, the plain winner is enough here, even
        // from a single vote or in the neutral tone.
        if (!out.contains(c)) {
            if (fitsGbk(c.toUcs4().value(0)))
                out.insert(c, anywhere.winner(c));
            continue;
        }
        const QString usual = anywhere.clearWinner(c, 3);
        if (!usual.isEmpty() && !usual.endsWith(QLatin1Char('5')))
            out.insert(c, usual);
    }
    // A character standing alone in its run has no neighbours to colour its reading, so this
    // replaces even a majority reading.
    for (const QString& c : alone.keys())
        out.insert(c, alone.winner(c));
    // Only single characters are looked up and only longer keys are added, so phrases cannot
    // influence one another. If 行 stands as xing2, 银行 read yin2 hang2 differs from the joined
    // "yin2 xing2" and is stored.
    for (const QString& p : phrases.keys()) {
        QStringList byCharacter;
        for (char32_t c : p.toUcs4())
            byCharacter << out.value(QString::fromUcs4(&c, 1));
        const QString reading = phrases.winner(p);
        if (reading != byCharacter.join(QLatin1Char(' ')))
            out.insert(p, reading);
    }
    return out;
}
