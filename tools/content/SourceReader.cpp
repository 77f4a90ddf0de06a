/*
 * Reads the content folder's tab-separated tables and the texts they refer to into a ContentSet.
 * ReadContent runs one reader per area; the table readers get their lines from ReadTsv, which
 * drops comments and blank lines and keeps the original line numbers. Problems are collected as
 * issues with file and line instead of stopping the run, so one pass can report many of them. A
 * line with the wrong number of fields is skipped, while many lesser faults are reported and the
 * entry is kept. ContentFiles separately lists the folder's files.
 */
#include "content/SourceReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

void issue(QVector<ContentIssue>* issues, const SourcePos& pos, const QString& message) {
    issues->append({pos, message});
}

SourcePos at(const QString& rel, const TsvLine& line) {
    return {rel, line.number};
}

QString field(const TsvLine& l, int i) {
    // ReadTsv cuts trailing empty fields, so an index past the end is normal and reads the same as
    // an empty field.
    return i < l.fields.size() ? l.fields.at(i) : QString();
}

bool validId(const QString& id) {
    // Static, so the pattern is compiled once. An empty id fails too, because at least one
    // character is needed.
    static const QRegularExpression re(QStringLiteral("^[a-z0-9_-]+$"));
    return re.match(id).hasMatch();
}

// IPA is stored as "[...]"; a source that already brackets it is taken as meant.
QString bareIpa(QString ipa) {
    ipa = ipa.trimmed();
    // Strips one matching pair only: "/haʊs/" gives "haʊs", while "[haʊs/" stays as it is. "[]"
    // becomes empty and is then reported as missing IPA.
    if (ipa.size() >= 2 &&
        ((ipa.front() == u'[' && ipa.back() == u']') || (ipa.front() == u'/' && ipa.back() == u'/')))
        ipa = ipa.mid(1, ipa.size() - 2).trimmed();
    return ipa;
}

// Numbered pinyin is read by the Latin pinyin voice: Han characters in it would be read letter by letter.
bool looksLikePinyin(const QString& s) {
    for (QChar c : s) {
        // Checks only that no character lies in these Han ranges; it does not check that the text
        // is well-formed pinyin.
        const char16_t u = c.unicode();
        if ((u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF))
            return false;
    }
    return true;
}

QStringList tsvFiles(const QString& dir) {
    QDir d(dir);
    if (!d.exists())
        return {};
    QStringList names = d.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    // The order of names decides the order of books, and which file opens a book that a later file
    // continues, so it has to be the same on each run.
    names.sort();
    return names;
}

// Complains about every required field that is empty, and about Han characters in the pinyin.
void requireFields(const SourcePos& pos, std::initializer_list<std::pair<const QString*, const char*>> fields,
                   const QString& pinyin, QVector<ContentIssue>* issues) {
    // Only reports; the caller still stores the entry. Optional fields such as part of speech,
    // forms and spoken text are not passed in and may be empty.
    for (const auto& [value, what] : fields)
        if (value->isEmpty())
            issue(issues, pos, QStringLiteral("the %1 is empty").arg(QLatin1String(what)));
    // The pinyin is also in the list above, so the emptiness test leaves an empty one with a
    // single issue.
    if (!pinyin.isEmpty() && !looksLikePinyin(pinyin))
        issue(issues, pos, QStringLiteral("the pinyin field holds Chinese characters"));
}

// The word line: id, German, IPA, part of speech, meaning, pinyin[, forms[, spoken]].
void readWord(const TsvLine& l, const SourcePos& pos, LessonSrc* lesson, QVector<ContentIssue>* issues) {
    // Trailing empty fields are already gone: a line whose pinyin and later fields are empty
    // arrives with at most 5 fields and gets this message. With forms filled in, the same gap is
    // reported by requireFields instead.
    if (l.fields.size() < 6 || l.fields.size() > 8) {
        issue(issues, pos,
              QStringLiteral("a word line has 6 to 8 fields (id, German, IPA, part of speech, meaning, "
                             "pinyin[, forms[, spoken]]); found %1")
                  .arg(l.fields.size()));
        return;
    }
    WordItem w;
    w.pos = pos;
    w.id = field(l, 0);
    w.german = field(l, 1);
    // Brackets come off before the check below, so a field holding only "[]" counts as empty.
    w.ipa = bareIpa(field(l, 2));
    w.partOfSpeech = field(l, 3);
    w.meaning = field(l, 4);
    w.pinyin = field(l, 5);
    w.forms = field(l, 6);
    w.spoken = field(l, 7);
    requireFields(pos,
                  {{&w.german, "German word"},
                   {&w.ipa, "IPA"},
                   {&w.meaning, "Chinese meaning"},
                   {&w.pinyin, "pinyin of the meaning"}},
                  w.pinyin, issues);
    // Appended even when a required field was empty; the issue list is what tells the caller about
    // it.
    lesson->words.append(w);
}

// The sentence line: id, German, Chinese, pinyin[, spoken].
void readSentence(const TsvLine& l, const SourcePos& pos, LessonSrc* lesson, QVector<ContentIssue>* issues) {
    // Pinyin is the last required field, so without it and without spoken text the line has at
    // most 3 fields and is refused here.
    if (l.fields.size() < 4 || l.fields.size() > 5) {
        issue(issues, pos,
              QStringLiteral("a sentence line has 4 or 5 fields (id, German, Chinese, pinyin[, "
                             "spoken]); found %1")
                  .arg(l.fields.size()));
        return;
    }
    SentenceItem s;
    s.pos = pos;
    s.id = field(l, 0);
    s.german = field(l, 1);
    s.chinese = field(l, 2);
    s.pinyin = field(l, 3);
    s.spoken = field(l, 4);
    requireFields(pos,
                  {{&s.german, "German sentence"}, {&s.chinese, "Chinese sentence"}, {&s.pinyin, "pinyin"}},
                  s.pinyin, issues);
    lesson->sentences.append(s);
}

// Reads words/*.tsv or sentences/*.tsv. A later "@book" line equal to an earlier one (same name,
// same file) continues that book, so two writers can fill one book from two files; units and
// lessons are never continued: each file opens its own.
void readBooks(const QString& contentDir, BookKind kind, QVector<BookSrc>* books,
               QVector<ContentIssue>* issues) {
    const QString folder = kind == BookKind::Words ? QStringLiteral("words") : QStringLiteral("sentences");
    const QString dir = QDir(contentDir).filePath(folder);
    for (const QString& name : tsvFiles(dir)) {
        const QString rel = folder + u'/' + name;
        QVector<TsvLine> lines;
        if (!ReadTsv(QDir(dir).filePath(name), rel, &lines, issues))
            continue;
        // Indices, not pointers: books grows while the file is read.
        int book = -1, unit = -1, lesson = -1;
        // The three indices form the current position. Opening a level resets the levels below it,
        // and -1 means that nothing is open there in this file.
        for (const TsvLine& l : lines) {
            const QString head = field(l, 0);
            if (head == QLatin1String("@book")) {
                BookSrc b;
                b.pos = at(rel, l);
                b.kind = kind;
                b.name = field(l, 1);
                b.fileName = field(l, 2);
                if (b.name.isEmpty() || b.fileName.isEmpty())
                    issue(issues, b.pos, QStringLiteral("@book needs a name and a database file name"));
                book = -1;
                // A book without a name is never matched with an earlier one, so two nameless
                // @book lines stay two books. Any other match needs both name and file name to be
                // equal.
                for (int i = 0; i < books->size() && !b.name.isEmpty(); ++i)
                    if (books->at(i).name == b.name && books->at(i).fileName == b.fileName)
                        book = i;
                if (book < 0) {
                    books->append(b);
                    book = int(books->size()) - 1;
                }
                // Applies to a continued book as well: entries cannot fall into the last lesson of
                // the earlier file, since this file needs its own @unit and @lesson first.
                unit = lesson = -1;
            } else if (head == QLatin1String("@unit")) {
                // Skipping leaves unit at -1, so the lessons and entries below are reported in
                // turn until a @book and a @unit have been read.
                if (book < 0) {
                    issue(issues, at(rel, l), QStringLiteral("@unit before any @book"));
                    continue;
                }
                UnitSrc u;
                u.pos = at(rel, l);
                u.name = field(l, 1);
                if (u.name.isEmpty())
                    issue(issues, u.pos, QStringLiteral("@unit without a name"));
                (*books)[book].units.append(u);
                unit = int((*books)[book].units.size()) - 1;
                // Without this reset the old lesson index would be applied to the new unit, whose
                // lesson list is still empty.
                lesson = -1;
            } else if (head == QLatin1String("@lesson")) {
                if (unit < 0) {
                    issue(issues, at(rel, l), QStringLiteral("@lesson before any @unit"));
                    continue;
                }
                LessonSrc ls;
                ls.pos = at(rel, l);
                ls.name = field(l, 1);
                if (ls.name.isEmpty())
                    issue(issues, ls.pos, QStringLiteral("@lesson without a name"));
                (*books)[book].units[unit].lessons.append(ls);
                lesson = int((*books)[book].units[unit].lessons.size()) - 1;
            } else if (head.startsWith(u'@')) {
                // The position stays as it was, so entries after an unknown directive still go to
                // the lesson that is open.
                issue(issues, at(rel, l), QStringLiteral("unknown directive \"%1\"").arg(head));
            } else {
                // An open lesson implies an open unit and book, so testing this one index is
                // enough for the access below.
                if (lesson < 0) {
                    issue(issues, at(rel, l), QStringLiteral("entry before any @lesson"));
                    continue;
                }
                // This pointer lives for one line only. Nothing is added to the books, units or
                // lessons while it is in use, so it cannot dangle.
                LessonSrc* target = &(*books)[book].units[unit].lessons[lesson];
                const SourcePos pos = at(rel, l);
                // A malformed id is reported, but the line is still read, so its other problems
                // show up in the same run.
                if (!validId(head))
                    issue(issues, pos, QStringLiteral("id \"%1\" is not of the form [a-z0-9_-]+").arg(head));
                if (kind == BookKind::Words)
                    readWord(l, pos, target, issues);
                else
                    readSentence(l, pos, target, issues);
            }
        }
    }
}

QString readText(const QString& path, bool* ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    // Sets *ok to false both when the file cannot be opened and when it is not valid UTF-8. In the
    // second case the decoded text is still returned, and the callers keep it alongside the issue.
    QStringDecoder dec(QStringDecoder::Utf8);
    QString s = dec.decode(f.readAll());
    *ok = !dec.hasError();
    return s;
}

void readPronunciation(const QString& contentDir, ContentSet* set, QVector<ContentIssue>* issues) {
    const QDir dir(QDir(contentDir).filePath(QStringLiteral("pronunciation")));
    // The folder and each of its three tables are optional; a missing one leaves its list empty
    // and raises no issue.
    if (!dir.exists())
        return;
    QVector<TsvLine> lines;
    const QString lettersRel = QStringLiteral("pronunciation/letters.tsv");
    if (QFile::exists(dir.filePath(QStringLiteral("letters.tsv"))) &&
        ReadTsv(dir.filePath(QStringLiteral("letters.tsv")), lettersRel, &lines, issues)) {
        for (const TsvLine& l : lines) {
            LetterSrc s{at(lettersRel, l), field(l, 0), field(l, 1), field(l, 2), field(l, 3)};
            // Exactly four fields are required because the spoken text comes last and must be
            // present.
            if (l.fields.size() != 4 || s.letter.isEmpty() || s.spoken.isEmpty()) {
                issue(issues, s.pos,
                      QStringLiteral("a letter line has 4 fields (letter, small, name, spoken text)"));
                continue;
            }
            set->letters.append(s);
        }
    }
    // ReadTsv appends to the list it is given, so without clearing it the letter lines would be
    // read again as symbols.
    lines.clear();
    const QString symbolsRel = QStringLiteral("pronunciation/symbols.tsv");
    if (QFile::exists(dir.filePath(QStringLiteral("symbols.tsv"))) &&
        ReadTsv(dir.filePath(QStringLiteral("symbols.tsv")), symbolsRel, &lines, issues)) {
        for (const TsvLine& l : lines) {
            SymbolSrc s{at(symbolsRel, l), field(l, 0), field(l, 1), field(l, 2), field(l, 3), {}};
            if (l.fields.size() != 4 || s.symbol.isEmpty() || s.spoken.isEmpty()) {
                issue(issues, s.pos,
                      QStringLiteral(
                          "a symbol line has 4 fields (symbol, group, espeak-ng input, explanation file)"));
                continue;
            }
            if (!s.explainFile.isEmpty()) {
                bool ok = false;
                const QString path = dir.filePath(QStringLiteral("explain/") + s.explainFile);
                s.explainHtml = readText(path, &ok);
                // A missing explanation is reported against the symbol's own line, and the symbol
                // is kept.
                if (!ok)
                    issue(issues, s.pos,
                          QStringLiteral("explanation pronunciation/explain/%1 is missing or not UTF-8")
                              .arg(s.explainFile));
            }
            set->symbols.append(s);
        }
    }
    lines.clear();
    const QString samplesRel = QStringLiteral("pronunciation/samples.tsv");
    if (QFile::exists(dir.filePath(QStringLiteral("samples.tsv"))) &&
        ReadTsv(dir.filePath(QStringLiteral("samples.tsv")), samplesRel, &lines, issues)) {
        for (const TsvLine& l : lines) {
            SampleSrc s{at(samplesRel, l), field(l, 0), field(l, 1), field(l, 2), field(l, 3), field(l, 4)};
            // The fifth field is optional. Only a wrong count, an empty symbol or an empty word
            // drops the line.
            if (l.fields.size() < 4 || l.fields.size() > 5 || s.symbol.isEmpty() || s.word.isEmpty()) {
                issue(issues, s.pos,
                      QStringLiteral("a sample line has 4 or 5 fields (symbol, id, German word, Chinese "
                                     "meaning, optional text the voice reads)"));
                continue;
            }
            // Unlike the test above, a bad or empty id is only reported, and the sample is kept.
            if (!validId(s.id))
                issue(issues, s.pos, QStringLiteral("id \"%1\" is not of the form [a-z0-9_-]+").arg(s.id));
            set->samples.append(s);
        }
    }
}

void readTree(const QString& contentDir, DocTree* tree, QVector<ContentIssue>* issues) {
    // tree->folder has to be set before the call, since both the table path and the document paths
    // are built from it.
    const QDir dir(QDir(contentDir).filePath(QStringLiteral("documents/") + tree->folder));
    const QString rel = QStringLiteral("documents/%1/tree.tsv").arg(tree->folder);
    if (!QFile::exists(dir.filePath(QStringLiteral("tree.tsv"))))
        return;
    QVector<TsvLine> lines;
    if (!ReadTsv(dir.filePath(QStringLiteral("tree.tsv")), rel, &lines, issues))
        return;
    for (const TsvLine& l : lines) {
        DocNode n{at(rel, l), field(l, 0), field(l, 1), field(l, 2), field(l, 3), {}};
        // The parent field may be empty, and whether it names an existing key is not checked here.
        // The fourth field is optional, so a node can be a caption without a document.
        if (l.fields.size() < 3 || l.fields.size() > 4 || n.key.isEmpty() || n.caption.isEmpty()) {
            issue(issues, n.pos,
                  QStringLiteral("a tree line has 3 or 4 fields (key, parent, caption[, document])"));
            continue;
        }
        if (!n.documentFile.isEmpty()) {
            bool ok = false;
            n.html = readText(dir.filePath(n.documentFile), &ok);
            // The node stays in the tree when its document cannot be read, so nodes naming it as
            // parent still find it.
            if (!ok)
                issue(issues, n.pos,
                      QStringLiteral("document documents/%1/%2 is missing or not UTF-8")
                          .arg(tree->folder, n.documentFile));
        }
        tree->nodes.append(n);
    }
}

void readVoiceSamples(const QString& contentDir, ContentSet* set, QVector<ContentIssue>* issues) {
    const QString path = QDir(contentDir).filePath(QStringLiteral("sounds/voice-samples.tsv"));
    const QString rel = QStringLiteral("sounds/voice-samples.tsv");
    QVector<TsvLine> lines;
    if (!QFile::exists(path) || !ReadTsv(path, rel, &lines, issues))
        return;
    for (const TsvLine& l : lines) {
        VoiceSampleSrc v{at(rel, l), field(l, 0), field(l, 1), field(l, 2)};
        // The language code is compared exactly, so "DE" is refused like any unknown code.
        if (l.fields.size() != 3 || v.text.isEmpty() ||
            (v.language != QLatin1String("de") && v.language != QLatin1String("zh"))) {
            issue(issues, v.pos, QStringLiteral("a voice-sample line has 3 fields (file name, de|zh, text)"));
            continue;
        }
        set->voiceSamples.append(v);
    }
}

} // namespace

// Returns false only when the file cannot be opened; lines with invalid UTF-8 are reported and
// left out, and the result is still true.
bool ReadTsv(const QString& path, const QString& relName, QVector<TsvLine>* lines,
             QVector<ContentIssue>* issues) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        issue(issues, {relName, 0}, QStringLiteral("cannot be read: %1").arg(f.errorString()));
        return false;
    }
    // Splitting bytes before decoding works because no multi-byte UTF-8 sequence contains a
    // newline byte. It confines a bad byte to its own line.
    const QList<QByteArray> raw = f.readAll().split('\n');
    for (int i = 0; i < raw.size(); ++i) {
        QByteArray bytes = raw.at(i);
        if (i == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // A new decoder for each line keeps the error state of one line from spoiling the next.
        QStringDecoder dec(QStringDecoder::Utf8);
        const QString text = dec.decode(bytes);
        if (dec.hasError()) {
            issue(issues, {relName, i + 1}, QStringLiteral("the line is not valid UTF-8"));
            continue;
        }
        // The comment sign must be the very first character; a line with a blank before "#" is
        // read as data.
        if (text.trimmed().isEmpty() || text.startsWith(u'#'))
            continue;
        TsvLine l;
        // Counts all raw lines, including the skipped ones, so the number matches what an editor
        // shows.
        l.number = i + 1;
        const QStringList parts = text.split(u'\t');
        for (const QString& p : parts)
            l.fields.append(p.trimmed());
        // Trailing empty fields (a stray tab at the end) carry nothing.
        while (l.fields.size() > 1 && l.fields.last().isEmpty())
            l.fields.removeLast();
        lines->append(l);
    }
    return true;
}

// Appends to *set and *issues without clearing them. The two trees are read by the same function
// and differ only in the DocTree they fill.
void ReadContent(const QString& contentDir, ContentSet* set, QVector<ContentIssue>* issues) {
    readBooks(contentDir, BookKind::Words, &set->wordBooks, issues);
    readBooks(contentDir, BookKind::Sentences, &set->sentenceBooks, issues);
    readPronunciation(contentDir, set, issues);
    readTree(contentDir, &set->introduction, issues);
    readTree(contentDir, &set->grammar, issues);
    readVoiceSamples(contentDir, set, issues);
    const QDir help(QDir(contentDir).filePath(QStringLiteral("help")));
    if (help.exists()) {
        QDirIterator it(help.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            set->helpFiles.append(help.relativeFilePath(it.next()));
        // The iterator gives no fixed order, so sorting makes the list the same on each run.
        set->helpFiles.sort();
    }
}

QStringList ContentFiles(const QString& contentDir) {
    QStringList out;
    const QDir root(contentDir);
    QDirIterator it(contentDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = root.relativeFilePath(it.next());
        // Tests each part of the relative path: "words/.git/x" is skipped because a folder name
        // starts with a dot, while "help/a.b.html" passes.
        if (rel.startsWith(u'.') || rel.contains(QLatin1String("/.")))
            continue; // editor and VCS droppings
        out.append(rel);
    }
    // Sorted for the same reason as the help files, so a caller sees a stable order for an
    // unchanged folder.
    out.sort();
    return out;
}
