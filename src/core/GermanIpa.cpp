#include "core/GermanIpa.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool isVowelSign(QChar c) {
    static const QString vowels = QStringLiteral("aeiouyɑɐɛɜəɪɔœøʊʏæ");
    return vowels.contains(c);
}

// Consonant clusters a German syllable may begin with, longest first: a stress mark
// moves back over the longest of these that ends the consonants before its vowel.
const QStringList& onsets() {
    static const QStringList list = [] {
        QStringList l = {
            QStringLiteral("ʃtʁ"), QStringLiteral("ʃpʁ"), QStringLiteral("ʃpl"), QStringLiteral("pfl"),
            QStringLiteral("pfʁ"), QStringLiteral("ʃt"),  QStringLiteral("ʃp"),  QStringLiteral("ʃl"),
            QStringLiteral("ʃm"),  QStringLiteral("ʃn"),  QStringLiteral("ʃv"),  QStringLiteral("ʃʁ"),
            QStringLiteral("pf"),  QStringLiteral("ts"),  QStringLiteral("kv"),  QStringLiteral("kn"),
            QStringLiteral("ɡn"),  QStringLiteral("bʁ"),  QStringLiteral("pʁ"),  QStringLiteral("tʁ"),
            QStringLiteral("dʁ"),  QStringLiteral("kʁ"),  QStringLiteral("ɡʁ"),  QStringLiteral("fʁ"),
            QStringLiteral("vʁ"),  QStringLiteral("bl"),  QStringLiteral("pl"),  QStringLiteral("kl"),
            QStringLiteral("ɡl"),  QStringLiteral("fl"),  QStringLiteral("sl"),  QStringLiteral("sk"),
            QStringLiteral("sp"),  QStringLiteral("st"),
        };
        return l;
    }();
    return list;
}

// Moves each stress mark from before its vowel to before the syllable's onset.
QString stressBeforeSyllable(const QString& ipa) {
    QString out;
    for (qsizetype i = 0; i < ipa.size(); ++i) {
        const QChar c = ipa[i];
        if (c != QChar(0x02C8) && c != QChar(0x02CC)) {
            out += c;
            continue;
        }
        // The consonants right before the mark, back to a vowel, a space or the start.
        qsizetype start = out.size();
        while (start > 0 && !isVowelSign(out[start - 1]) && out[start - 1] != QLatin1Char(' ') &&
               out[start - 1] != QChar(0x02D0) && out[start - 1] != QChar(0x032F))
            --start;
        const QString run = out.mid(start);
        qsizetype take = 0;
        if (start == 0 || out[start - 1] == QLatin1Char(' ')) {
            take = run.size(); // a word's first syllable takes all its consonants
        } else {
            for (const QString& onset : onsets())
                if (run.endsWith(onset)) {
                    take = onset.size();
                    break;
                }
            if (take == 0 && !run.isEmpty())
                take = 1;
        }
        out.insert(out.size() - take, c);
    }
    return out;
}

} // namespace

QString TranscribedPart(const QString& german) {
    static const QRegularExpression article(QStringLiteral("^(der|die|das)\\s+(?=\\S)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString t = german.trimmed();
    const QString rest = QString(t).remove(article);
    // Only a noun drops its article: the rest starts with a capital letter.
    if (rest != t && !rest.isEmpty() && rest[0].isUpper())
        return rest;
    return t;
}

QString BookIpa(const QString& espeakIpa) {
    QString s = espeakIpa.trimmed();
    s.replace(QStringLiteral("ɑː"), QStringLiteral("aː"));
    s.replace(QStringLiteral("ɔø"), QStringLiteral("ɔʏ")); // espeak's eu
    s.replace(QChar(0x025C), QChar(0x0250));               // ɜ -> ɐ
    s.replace(QChar(0x027E), QChar(0x0281));               // ɾ -> ʁ
    for (const char* d : {"aɪ", "aʊ", "ɔʏ"}) {
        const QString plain = QString::fromUtf8(d);
        QString marked = plain + QChar(0x032F);
        // not twice when espeak already marks it
        s.replace(plain + QChar(0x032F), plain);
        s.replace(plain, marked);
    }
    return stressBeforeSyllable(s);
}
