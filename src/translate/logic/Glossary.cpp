/*
 * Builds a word list from word-book databases and uses it to explain a text word by word.
 * GlossaryBooks picks the databases, LoadGlossary feeds their rows to add, and gloss splits a text
 * with Words and runs lookup on each distinct word. Entries sit in one vector; two hashes hold
 * positions in it under lower-case keys, one for head words and one for forms. The first entry to
 * claim a key keeps it, so the order of the books decides between duplicates.
 */
#include "translate/logic/Glossary.h"

#include "store/Database.h"
#include "store/FieldCipher.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace translate {

namespace {

bool IsArticle(const QString& w) {
    static const QSet<QString> articles{QStringLiteral("der"), QStringLiteral("die"), QStringLiteral("das")};
    return articles.contains(w);
}

// Endings stripped from a word of a text, longest first, and what the dictionary
// form may then end in.
const QStringList& Endings() {
    static const QStringList e{QStringLiteral("test"), QStringLiteral("tet"), QStringLiteral("ten"),
                               QStringLiteral("est"),  QStringLiteral("em"),  QStringLiteral("en"),
                               QStringLiteral("er"),   QStringLiteral("es"),  QStringLiteral("st"),
                               QStringLiteral("te"),   QStringLiteral("et"),  QStringLiteral("e"),
                               QStringLiteral("n"),    QStringLiteral("s"),   QStringLiteral("t")};
    return e;
}

} // namespace

// The article goes only when another word follows, so an entry that is just "die" keeps its head
// word. The comparison is case-sensitive: "Der Hund" stays whole.
QString Glossary::HeadWord(const QString& danCi) {
    const QStringList parts = danCi.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() >= 2 && IsArticle(parts.first()))
        return parts.mid(1).join(QLatin1Char(' '));
    return danCi.simplified();
}

QStringList Glossary::Words(const QString& text) {
    // A hyphen belongs to a word only between letters: "E-Mail" stays whole, "Haupt- und" gives
    // "Haupt" and "und".
    static const QRegularExpression word(QStringLiteral("[\\p{L}]+(?:-[\\p{L}]+)*"));
    QStringList out;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        // Chinese text is not glossed word by word.
        if (std::any_of(w.begin(), w.end(), [](QChar c) { return c.unicode() >= 0x2E80; }))
            continue;
        out << w;
    }
    return out;
}

QStringList Glossary::FormWords(const QString& bianXing) {
    QStringList out;
    // Chinese has to go before Words runs, which drops a whole run of letters if one is Chinese:
    // "复数Hunde" would lose "Hunde". The en dash stays for the split below.
    QString text = bianXing;
    // Only the German part: "复数：die Hunde" -> "die Hunde".
    text.replace(QRegularExpression(QStringLiteral("[^\\p{Latin}\\s\\-–(),;]+")), QStringLiteral(" "));
    // Principal parts "fahren (fährt) – fuhr – ist gefahren": the "hat"/"ist" that
    // opens the last part is the auxiliary, not a form of this verb.
    const QStringList parts = text.split(QChar(0x2013));
    for (int p = 0; p < parts.size(); ++p) {
        QStringList words = Words(parts[p]);
        // In "haben (hat) – hatte – hat gehabt" only the third part's "hat" goes, leaving haben,
        // hat, hatte, gehabt. A third part of one word is kept as it is.
        if (p == 2 && words.size() > 1 &&
            (words.first() == QLatin1String("hat") || words.first() == QLatin1String("ist")))
            words.removeFirst();
        for (const QString& w : words)
            if (!IsArticle(w))
                out << w;
    }
    return out;
}

void Glossary::add(const QString& danCi, const QString& ciXing, const QString& ciYi,
                   const QString& bianXing) {
    const QString head = HeadWord(danCi);
    if (head.isEmpty())
        return;
    // The hashes store positions because an append can move the entries; for the same reason a
    // pointer from lookup holds only until the next add.
    const int index = int(m_entries.size());
    m_entries.append({danCi.simplified(), ciXing.trimmed(), ciYi.trimmed()});
    // Writes back the position already stored when the head word is known, so a later duplicate
    // does not replace the first.
    m_heads.insert(head.toLower(), m_heads.value(head.toLower(), index));
    for (const QString& f : FormWords(bianXing))
        if (!m_forms.contains(f.toLower()))
            m_forms.insert(f.toLower(), index);
}

const Glossary::Entry* Glossary::find(const QString& key) const {
    if (auto it = m_heads.constFind(key); it != m_heads.constEnd())
        return &m_entries[*it];
    return nullptr;
}

// Tries the exact head word, then the forms, then stripped endings, so a guess by ending never
// hides an exact match.
const Glossary::Entry* Glossary::lookup(const QString& token, bool* direct) const {
    const QString key = token.toLower();
    if (direct)
        *direct = true;
    if (const Entry* e = find(key))
        return e;
    if (direct)
        *direct = false;
    if (auto it = m_forms.constFind(key); it != m_forms.constEnd())
        return &m_entries[*it];
    // The first ending that leads to an entry wins: "einen" loses "en" and finds "ein" before "n"
    // could give "eine". At least two letters must remain, so "es" is not cut to "e".
    for (const QString& ending : Endings()) {
        if (key.size() - ending.size() < 2 || !key.endsWith(ending))
            continue;
        const QString stem = key.left(key.size() - ending.size());
        for (const QString& tail :
             {QString(), QStringLiteral("en"), QStringLiteral("n"), QStringLiteral("e")})
            if (const Entry* e = find(stem + tail))
                return e;
        // A stem may itself be a listed form: "Häusern" loses "n", and "häuser" leads to "das
        // Haus" if the book gives that plural.
        if (auto it = m_forms.constFind(stem); it != m_forms.constEnd())
            return &m_entries[*it];
    }
    return nullptr;
}

QString Glossary::Heading() {
    return QStringLiteral("【离线词汇表】无法使用在线翻译，以下是词库中逐词查到的词义，不是译文。");
}

QString Glossary::gloss(const QString& text) const {
    QStringList lines{Heading(), QString()};
    QSet<QString> seen;
    for (const QString& w : Words(text)) {
        if (seen.contains(w.toLower()))
            continue;
        // Lower case makes "Die" and "die" share one line, spelled as first met.
        seen.insert(w.toLower());
        bool direct = true;
        const Entry* e = lookup(w, &direct);
        if (!e) {
            lines << w + QStringLiteral("　（词库中没有）");
            continue;
        }
        QString line = w;
        // The arrow shows what the book adds: "Hund" gives "Hund → der Hund", while "haben" found
        // as "haben" gets none.
        if (!direct || HeadWord(e->word).compare(w, Qt::CaseInsensitive) != 0 || e->word != HeadWord(e->word))
            line += QStringLiteral(" → ") + e->word;
        line += QStringLiteral("　") +
                (e->ciXing.isEmpty() ? QString() : QStringLiteral("[%1] ").arg(e->ciXing)) +
                (e->ciYi.isEmpty() ? QStringLiteral("无") : e->ciYi);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

Glossary LoadGlossary(const QVector<DatabaseBinding>& books, const CipherSet& ciphers) {
    Glossary g;
    for (const DatabaseBinding& b : books) {
        Database db(b);
        if (!db.connect())
            continue;
        Query q(db);
        q.setSql({QStringLiteral("select *"), QStringLiteral("From TB_Word"), QStringLiteral("Order by ID")});
        if (!q.exec())
            continue;
        // The forms column is optional: inflected words of a book without it are found by endings
        // alone.
        const bool forms = q.columnNames().contains(QStringLiteral("BianXing"));
        for (int r = 0; r < q.rowCount(); ++r)
            g.add(ciphers.decDanCi(q.text(r, QStringLiteral("DanCi"))), q.text(r, QStringLiteral("CiXing")),
                  ciphers.decCiYi(q.text(r, QStringLiteral("CiYi"))),
                  forms ? q.text(r, QStringLiteral("BianXing")) : QString());
        db.disconnect();
    }
    return g;
}

// If the catalogue cannot be opened or queried, the learner's library is still returned. It goes
// last, so the word books win where both have a word.
QVector<DatabaseBinding> GlossaryBooks(const DatabaseBinding& menu, const QString& dataDir,
                                       const DatabaseBinding& user) {
    QVector<DatabaseBinding> out;
    Database db(menu);
    if (db.connect()) {
        Query q(db);
        q.setSql({QStringLiteral("select DBFileName"), QStringLiteral("From TB_cBook"),
                  QStringLiteral("Order by ID")});
        if (q.exec()) {
            const QDir data(dataDir);
            const QString userName = QFileInfo(user.path).fileName();
            for (int r = 0; r < q.rowCount(); ++r) {
                const QString name = q.text(r, QStringLiteral("DBFileName")).trimmed();
                // Plain names inside data only; the learner's library comes separately.
                if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                    name.startsWith(QLatin1Char('.')) || name.compare(userName, Qt::CaseInsensitive) == 0)
                    continue;
                // Name filters ignore case here, so a catalogue name in other letter case still
                // finds its file; the path takes the spelling on disk.
                const QStringList hits = data.entryList({name}, QDir::Files, QDir::Name | QDir::IgnoreCase);
                if (hits.isEmpty())
                    continue;
                DatabaseBinding b = menu;
                b.name = QStringLiteral("Glossary_%1").arg(r);
                b.path = data.filePath(hits.first());
                out << b;
            }
        }
        db.disconnect();
    }
    if (!user.path.isEmpty() && QFileInfo(user.path).isFile()) {
        DatabaseBinding b = user;
        b.name = QStringLiteral("Glossary_User");
        out << b;
    }
    return out;
}

} // namespace translate
