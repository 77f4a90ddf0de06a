/*
 * Checks a whole content set and returns the problems as a list, each with its source position,
 * without changing the set or stopping at the first one. CheckContent() passes one issue list
 * through the book, pronunciation and tree checks, and UniqueNames objects carry the names seen so
 * far; how long such an object lives decides how widely a name must be unique. ContentWarnings()
 * is a separate pass that looks only for empty books, units and lessons.
 */
#include "content/CatalogueCheck.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringEncoder>

namespace {

// Remembers the first place of each name and reports later ones.
class UniqueNames {
public:
    // The issue list is borrowed, not owned, and must outlive this object.
    UniqueNames(QVector<ContentIssue>* issues, QString what, Qt::CaseSensitivity cs = Qt::CaseSensitive)
        : m_issues(issues), m_what(std::move(what)), m_cs(cs) {}
    void add(const QString& name, const SourcePos& pos) {
        if (name.isEmpty())
            return;
        const QString key = m_cs == Qt::CaseSensitive ? name : name.toLower();
        auto it = m_seen.constFind(key);
        if (it != m_seen.constEnd()) {
            // The first position stays in the map, so a third use of a name also points back to
            // the first. Empty names never get this far and so never clash.
            m_issues->append(
                {pos, QStringLiteral("%1 \"%2\" is already used at %3").arg(m_what, name, it->text())});
            return;
        }
        m_seen.insert(key, pos);
    }

private:
    QVector<ContentIssue>* m_issues;
    QString m_what;
    Qt::CaseSensitivity m_cs;
    QHash<QString, SourcePos> m_seen;
};

// An encoding that this Qt build does not offer makes every text fail, instead of letting
// unchecked text through. An empty string fits any encoding that is offered.
bool fits(const char* codec, const QString& s) {
    QStringEncoder enc(codec, QStringConverter::Flag::Stateless);
    if (!enc.isValid())
        return false;
    // encode() converts lazily; storing the result in a QByteArray forces the conversion, so
    // hasError() below must come after it.
    const QByteArray bytes = enc.encode(s);
    return !enc.hasError() && !bytes.contains('\0');
}

// Entries must be in lower case, because the lookup lowers the book's file name first.
const QStringList& fixedFiles() {
    static const QStringList names{QStringLiteral("m_data.dat"),   QStringLiteral("u_data.dat"),
                                   QStringLiteral("voicedb.dat"),  QStringLiteral("gdata.dat"),
                                   QStringLiteral("resource.dat"), QStringLiteral("tempdb.dat"),
                                   QStringLiteral("vkcuvar.dat"),  QStringLiteral("keys.ini")};
    return names;
}

// Runs once for each list of books. Ids and file names are shared between the runs through the
// caller's objects, while book and unit names are compared only within one list.
void checkBooks(const QVector<BookSrc>& books, const QString& userBook, UniqueNames* ids, UniqueNames* files,
                QVector<ContentIssue>* issues) {
    // The first book decides the wording for the whole list, so a list is expected to hold one
    // kind.
    const bool words = !books.isEmpty() && books.first().kind == BookKind::Words;
    UniqueNames bookNames(issues, QStringLiteral("book name"));
    UniqueNames unitNames(issues,
                          words ? QStringLiteral("word unit name") : QStringLiteral("sentence unit name"));
    // Allows no path separators and no leading dot: "a1.dat" and "A1.DAT" pass, ".dat" and
    // "x/a1.dat" do not.
    static const QRegularExpression fileRe(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]*\\.dat$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const BookSrc& b : books) {
        if (b.name == userBook)
            issues->append(
                {b.pos, QStringLiteral("\"%1\" is the user's own book and cannot be content").arg(b.name)});
        bookNames.add(b.name, b.pos);
        // A book may leave its file name empty; then neither the pattern nor uniqueness is
        // checked.
        if (!b.fileName.isEmpty()) {
            if (!fileRe.match(b.fileName).hasMatch())
                issues->append(
                    {b.pos, QStringLiteral("database file name \"%1\" must be a plain name ending in .dat")
                                .arg(b.fileName)});
            else if (fixedFiles().contains(b.fileName.toLower()))
                issues->append(
                    {b.pos, QStringLiteral("database file name \"%1\" is reserved").arg(b.fileName)});
            files->add(b.fileName, b.pos);
        }
        // Created anew for each book, so two books may share a lesson name, but two units of the
        // same book may not.
        UniqueNames lessonNames(issues, QStringLiteral("lesson name (in book \"%1\")").arg(b.name));
        for (const UnitSrc& u : b.units) {
            unitNames.add(u.name, u.pos);
            for (const LessonSrc& l : u.lessons) {
                lessonNames.add(l.name, l.pos);
                for (const WordItem& w : l.words) {
                    ids->add(w.id, w.pos);
                    if (!FitsWindows1252(w.german))
                        issues->append(
                            {w.pos, QStringLiteral("German \"%1\" does not fit Windows-1252").arg(w.german)});
                    if (!FitsGbk(w.meaning))
                        issues->append(
                            {w.pos, QStringLiteral("meaning \"%1\" does not fit GBK").arg(w.meaning)});
                }
                for (const SentenceItem& s : l.sentences) {
                    ids->add(s.id, s.pos);
                    if (!FitsWindows1252(s.german))
                        issues->append(
                            {s.pos, QStringLiteral("German \"%1\" does not fit Windows-1252").arg(s.german)});
                    if (!FitsGbk(s.chinese))
                        issues->append(
                            {s.pos, QStringLiteral("Chinese \"%1\" does not fit GBK").arg(s.chinese)});
                }
            }
        }
    }
}

void checkTree(const DocTree& tree, QVector<ContentIssue>* issues) {
    UniqueNames keys(issues, QStringLiteral("tree key"));
    UniqueNames captions(issues, QStringLiteral("caption"));
    QHash<QString, bool> known;
    for (const DocNode& n : tree.nodes) {
        keys.add(n.key, n.pos);
        captions.add(n.caption, n.pos);
        known.insert(n.key, true);
    }
    // A second pass is needed because a child may be listed before its parent. Nodes with an empty
    // parent are accepted as they are.
    for (const DocNode& n : tree.nodes)
        if (!n.parent.isEmpty() && !known.contains(n.parent))
            issues->append({n.pos, QStringLiteral("parent key \"%1\" is not in the tree").arg(n.parent)});
}

} // namespace

bool FitsWindows1252(const QString& s) {
    return fits("windows-1252", s);
}
bool FitsGbk(const QString& s) {
    return fits("GBK", s);
}

QVector<ContentIssue> CheckContent(const ContentSet& set) {
    QVector<ContentIssue> issues;
    UniqueNames ids(&issues, QStringLiteral("id"));
    // File names are compared without regard to case, so "A1.dat" in one book clashes with
    // "a1.DAT" in another, even between word and sentence books.
    UniqueNames files(&issues, QStringLiteral("database file name"), Qt::CaseInsensitive);
    checkBooks(set.wordBooks, QStringLiteral("用户词库"), &ids, &files, &issues);
    checkBooks(set.sentenceBooks, QStringLiteral("用户句子"), &ids, &files, &issues);

    UniqueNames letters(&issues, QStringLiteral("letter"));
    for (const LetterSrc& l : set.letters)
        letters.add(l.letter, l.pos);
    UniqueNames symbols(&issues, QStringLiteral("symbol"));
    // Must be filled before the samples are looked at, since each sample has to name a symbol from
    // this set.
    QHash<QString, bool> knownSymbols;
    for (const SymbolSrc& s : set.symbols) {
        symbols.add(s.symbol, s.pos);
        knownSymbols.insert(s.symbol, true);
    }
    for (const SampleSrc& s : set.samples) {
        // This is the object already used for the books, so a sample may not reuse the id of a
        // word or sentence.
        ids.add(s.id, s.pos);
        if (!knownSymbols.contains(s.symbol))
            issues.append(
                {s.pos, QStringLiteral("symbol \"%1\" is not in pronunciation/symbols.tsv").arg(s.symbol)});
    }
    // Each tree gets its own name sets, so the introduction and the grammar may use the same keys
    // and captions.
    checkTree(set.introduction, &issues);
    checkTree(set.grammar, &issues);
    UniqueNames samples(&issues, QStringLiteral("voice-sample file"), Qt::CaseInsensitive);
    for (const VoiceSampleSrc& v : set.voiceSamples)
        samples.add(v.fileName, v.pos);
    return issues;
}

QVector<ContentIssue> ContentWarnings(const ContentSet& set) {
    QVector<ContentIssue> out;
    for (const QVector<BookSrc>* books : {&set.wordBooks, &set.sentenceBooks})
        for (const BookSrc& b : *books) {
            // An empty book gives this one warning only, as the loops below then have nothing to
            // visit.
            if (b.units.isEmpty())
                out.append({b.pos, QStringLiteral("book \"%1\" has no units").arg(b.name)});
            for (const UnitSrc& u : b.units) {
                if (u.lessons.isEmpty())
                    out.append({u.pos, QStringLiteral("unit \"%1\" has no lessons").arg(u.name)});
                for (const LessonSrc& l : u.lessons)
                    if (l.words.isEmpty() && l.sentences.isEmpty())
                        out.append({l.pos, QStringLiteral("lesson \"%1\" is empty").arg(l.name)});
            }
        }
    return out;
}
