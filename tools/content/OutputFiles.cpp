/*
 * Writes the content set, keys and recordings out as the program's data files below outDir, and
 * computes SHA-1 digests of what goes into them. A database writer opens a ContentWriter on one
 * file, adds rows while ok stays true, and hands the outcome to done(), which finishes or discards
 * the file. Files that are plain bytes go through WriteBytes instead. The identity functions walk
 * the same content as the writers, so a field newly stored by a writer must also be hashed in its
 * identity, or a change to it would leave the digest as it was.
 */
#include "content/OutputFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "content/Tones.h"
#include "store/ContentWriter.h"
#include "store/Database.h"

namespace {

// Feeds values into one SHA-1 digest and ends each with the byte 0x1f. Without that separator "ab"
// then "c" would hash the same as "a" then "bc", and text moved between neighbouring fields would
// go unnoticed.
class Hasher {
public:
    Hasher& operator<<(const QString& s) {
        m_h.addData(s.toUtf8());
        m_h.addData("\x1f");
        return *this;
    }
    Hasher& operator<<(const QByteArray& b) {
        m_h.addData(b);
        m_h.addData("\x1f");
        return *this;
    }
    QByteArray hex() const { return m_h.result().toHex(); }

private:
    QCryptographicHash m_h{QCryptographicHash::Sha1};
};

QString dataPath(const OutputContext& ctx, const QString& name) {
    return QDir(ctx.outDir).filePath(QStringLiteral("data/") + name);
}

CatalogueKind kindOf(const BookSrc& b) {
    return b.kind == BookKind::Words ? CatalogueKind::Word : CatalogueKind::Sentence;
}

// Common end of the database writers. If a row failed, or finish() fails, the writer's error is
// copied out before discard() is called. It overwrites *error, so a caller with a message of its
// own must return without coming here.
bool done(ContentWriter& w, bool ok, QString* error) {
    if (ok && w.finish())
        return true;
    *error = w.lastError();
    w.discard();
    return false;
}

// A negative handle stands for "no recording" and gives empty bytes, so callers can pass the -1
// default of a failed lookup straight in.
QByteArray sound(const OutputContext& ctx, int handle) {
    return handle < 0 ? QByteArray() : ctx.recordings.bytes(handle);
}

} // namespace

QByteArray KeysIdentity(const ContentKeys& keys) {
    Hasher h;
    h << keys.keys.dbPassword.toHex() << keys.keys.cuPassword.toHex() << keys.keys.wordKey.toHex()
      << keys.keys.sentenceKey.toHex();
    return h.hex();
}

// Covers just the two values that WriteCuDb depends on by name, so a new word or sentence key
// leaves this digest unchanged.
QByteArray CuIdentity(const ContentKeys& keys) {
    Hasher h;
    h << keys.keys.cuPassword.toHex() << keys.appId;
    return h.hex();
}

// The words "catalogue", "book", "unit" and "lesson" are hashed along with the names to fix the
// level of each name. A lesson turned into a unit of the same name therefore gives a different
// digest, although the list of names is the same.
QByteArray CatalogueIdentity(const OutputContext& ctx, const ContentSet& set) {
    Hasher h;
    h << KeysIdentity(ctx.keys);
    for (const QVector<BookSrc>* books : {&set.wordBooks, &set.sentenceBooks}) {
        h << QStringLiteral("catalogue");
        for (const BookSrc& b : *books) {
            h << QStringLiteral("book") << b.name << b.fileName;
            for (const UnitSrc& u : b.units) {
                h << QStringLiteral("unit") << u.name;
                for (const LessonSrc& l : u.lessons)
                    h << QStringLiteral("lesson") << l.name;
            }
        }
    }
    return h.hex();
}

// Covers the texts and both recordings of each entry in writing order, so reordering entries
// changes the digest too. Unit and lesson names are hashed once per lesson, as they are stored in
// the rows; a unit without lessons adds nothing, just as it adds no rows in WriteBook.
QByteArray BookIdentity(const OutputContext& ctx, const BookSrc& b) {
    Hasher h;
    h << KeysIdentity(ctx.keys) << b.name << b.fileName << QString::number(int(b.kind));
    for (const UnitSrc& u : b.units)
        for (const LessonSrc& l : u.lessons) {
            h << u.name << l.name;
            for (const WordItem& w : l.words) {
                const auto s = ctx.entrySounds.value(w.id);
                h << w.german << w.ipa << w.partOfSpeech << w.meaning << w.forms
                  << ctx.recordings.identity(s.first) << ctx.recordings.identity(s.second);
            }
            for (const SentenceItem& x : l.sentences) {
                const auto s = ctx.entrySounds.value(x.id);
                h << x.german << x.chinese << ctx.recordings.identity(s.first)
                  << ctx.recordings.identity(s.second);
            }
        }
    return h.hex();
}

// Recordings enter through their identity rather than their bytes. Letters and symbols are looked
// up in modelSounds under the prefixes "L:" and "S:", which keep the letter "a" apart from the
// symbol "a"; samples use the German recording of their entry.
QByteArray VoiceIdentity(const OutputContext& ctx, const ContentSet& set) {
    Hasher h;
    h << KeysIdentity(ctx.keys);
    for (const LetterSrc& l : set.letters)
        h << l.letter << ctx.recordings.identity(ctx.modelSounds.value(QStringLiteral("L:") + l.letter, -1));
    for (const SymbolSrc& s : set.symbols)
        h << s.symbol << s.explainHtml
          << ctx.recordings.identity(ctx.modelSounds.value(QStringLiteral("S:") + s.symbol, -1));
    for (const SampleSrc& s : set.samples)
        h << s.symbol << s.word << s.chinese << ctx.recordings.identity(ctx.entrySounds.value(s.id).first);
    return h.hex();
}

// Both trees are hashed node by node in list order, including the parent key, so moving a node to
// another parent changes the digest even when its text stays the same.
QByteArray GrammarIdentity(const OutputContext& ctx, const ContentSet& set) {
    Hasher h;
    h << KeysIdentity(ctx.keys);
    for (const DocTree* t : {&set.introduction, &set.grammar}) {
        h << t->folder;
        for (const DocNode& n : t->nodes)
            h << n.key << n.parent << n.caption << n.documentFile << n.html;
    }
    return h.hex();
}

bool WriteKeyFile(const OutputContext& ctx, QString* error) {
    if (WriteKeys(QDir(ctx.outDir).filePath(QStringLiteral("data")), ctx.keys.keys))
        return true;
    *error = QStringLiteral("cannot write the key file");
    return false;
}

// Adds parents before children: a book, then its units, each followed by its lessons. Because of
// "ok = ok && ...", the first failure stops all later calls to the writer, while the loops merely
// run out.
bool WriteCatalogue(const OutputContext& ctx, const ContentSet& set, QString* error) {
    ContentWriter w(ctx.keys.keys);
    bool ok = w.createMenuDb(dataPath(ctx, QStringLiteral("m_Data.dat")));
    for (const QVector<BookSrc>* books : {&set.wordBooks, &set.sentenceBooks})
        for (const BookSrc& b : *books) {
            ok = ok && w.addBook(kindOf(b), b.name, b.fileName);
            for (const UnitSrc& u : b.units) {
                ok = ok && w.addUnit(kindOf(b), b.name, u.name);
                for (const LessonSrc& l : u.lessons)
                    ok = ok && w.addLesson(kindOf(b), u.name, l.name);
            }
        }
    // The user's books come last in each menu; their units live in u_Data.dat.
    ok = ok && w.addBook(CatalogueKind::Word, UserWordBook(), QStringLiteral("u_Data.dat"));
    ok = ok && w.addBook(CatalogueKind::Sentence, UserSentenceBook(), QStringLiteral("u_Data.dat"));
    return done(w, ok, error);
}

// What every word and sentence row shares: both recordings and its place in the
// catalogue. False (with the entry named) when a recording is missing.
template <class Entry, class Item>
static bool fillRow(const OutputContext& ctx, const Item& x, const BookSrc& b, const UnitSrc& u,
                    const LessonSrc& l, Entry& e, QString* error) {
    // The explicit default is needed: a plain default pair would be 0, 0, and sound() treats only
    // negative handles as missing. With -1 an entry without recordings ends up with empty bytes
    // and is caught below.
    const auto s = ctx.entrySounds.value(x.id, {-1, -1});
    e.soundVk = sound(ctx, s.first);
    e.soundChi = sound(ctx, s.second);
    e.lesson = l.name;
    e.unit = u.name;
    e.book = b.name;
    if (e.soundVk.isEmpty() || e.soundChi.isEmpty()) {
        *error = QStringLiteral("%1: a recording of \"%2\" is missing").arg(x.pos.text(), x.german);
        return false;
    }
    return true;
}

// Writes one row per word or sentence into a database whose layout follows the book's kind. After
// a failed add, the inner loops break before building another row, so the error reported is that
// of the writer.
bool WriteBook(const OutputContext& ctx, const BookSrc& b, QString* error) {
    ContentWriter w(ctx.keys.keys);
    const QString path = dataPath(ctx, b.fileName);
    bool ok = b.kind == BookKind::Words ? w.createWordBookDb(path) : w.createSentenceBookDb(path);
    for (const UnitSrc& u : b.units)
        for (const LessonSrc& l : u.lessons) {
            for (const WordItem& x : l.words) {
                if (!ok)
                    break;
                WordEntry e;
                e.danCi = x.german;
                // The content holds the bare IPA, and the brackets are added here: haʊs is stored
                // as [haʊs].
                e.yinBiao = QStringLiteral("[%1]").arg(x.ipa);
                e.ciXing = x.partOfSpeech;
                e.ciYi = x.meaning;
                e.bianXing = x.forms;
                // Returns directly instead of through done(), which would replace the message
                // naming the entry with the writer's last error.
                if (!fillRow(ctx, x, b, u, l, e, error))
                    return false;
                ok = w.addWord(e);
            }
            for (const SentenceItem& x : l.sentences) {
                if (!ok)
                    break;
                SentenceEntry e;
                e.juZi = x.german;
                e.juYi = x.chinese;
                if (!fillRow(ctx, x, b, u, l, e, error))
                    return false;
                ok = w.addSentence(e);
            }
        }
    return done(w, ok, error);
}

bool WriteUserDb(const OutputContext& ctx, QString* error) {
    ContentWriter w(ctx.keys.keys);
    return done(w, w.createUserDb(dataPath(ctx, QStringLiteral("u_Data.dat"))), error);
}

bool WriteTempDb(const OutputContext& ctx, QString* error) {
    ContentWriter w(ctx.keys.keys);
    return done(w, w.createTempDb(dataPath(ctx, QStringLiteral("TempDB.dat"))), error);
}

// Fills letters, symbols and sample words in turn, using the same lookup keys as VoiceIdentity. A
// missing recording is not checked here as it is in fillRow: empty bytes go to the writer, and its
// result decides.
bool WriteVoiceDb(const OutputContext& ctx, const ContentSet& set, QString* error) {
    ContentWriter w(ctx.keys.keys);
    bool ok = w.createVoiceDb(dataPath(ctx, QStringLiteral("VoiceDB.dat")));
    for (const LetterSrc& l : set.letters)
        ok = ok &&
             w.addLetter(l.letter, sound(ctx, ctx.modelSounds.value(QStringLiteral("L:") + l.letter, -1)));
    for (const SymbolSrc& s : set.symbols)
        ok = ok &&
             w.addPhonetic(s.symbol, sound(ctx, ctx.modelSounds.value(QStringLiteral("S:") + s.symbol, -1)),
                           s.explainHtml);
    for (const SampleSrc& s : set.samples)
        ok = ok && w.addWordSample(s.symbol, s.word, s.chinese,
                                   sound(ctx, ctx.entrySounds.value(s.id, {-1, -1}).first));
    return done(w, ok, error);
}

bool WriteGrammarDb(const OutputContext& ctx, const ContentSet& set, QString* error) {
    ContentWriter w(ctx.keys.keys);
    bool ok = w.createGrammarDb(dataPath(ctx, QStringLiteral("GData.dat")));
    // Pairs each tree with its own two tables, so that one loop serves both. The table names are
    // part of the stored format and must match what reads the database.
    const struct {
        const DocTree* tree;
        QString treeTable, docTable;
    } trees[] = {{&set.introduction, QStringLiteral("Introduction_TV"), QStringLiteral("Introduction_Data")},
                 {&set.grammar, QStringLiteral("Quorela_TV"), QStringLiteral("NevoriaCJ_Data")}};
    for (const auto& t : trees)
        for (const DocNode& n : t.tree->nodes) {
            ok = ok && w.addTreeNode(t.treeTable, n.key, n.parent, n.caption);
            // A node without a document file is a heading only: it gets a tree row but no document
            // row. The document is stored under the node's caption, not its key.
            if (!n.documentFile.isEmpty())
                ok = ok && w.addDocument(t.docTable, n.caption, n.html);
        }
    return done(w, ok, error);
}

// Unreadable or missing artwork is no failure here: the Make functions draw a replacement and
// leave a note, so both lists have their full length. The images are made before the database is
// created.
bool WriteResourceDb(const OutputContext& ctx, const QVector<ArtSource>& pictures,
                     const QVector<ArtSource>& icons, QStringList* notes, QString* error) {
    const QVector<QByteArray> pics = MakePictures(pictures, notes);
    const QVector<QByteArray> icos = MakeIcons(icons, notes);
    ContentWriter w(ctx.keys.keys);
    bool ok = w.createResourceDb(dataPath(ctx, QStringLiteral("Resource.dat")));
    for (const QByteArray& i : icos)
        ok = ok && w.addIcon(i);
    for (const QByteArray& p : pics)
        ok = ok && w.addPicture(p);
    return done(w, ok, error);
}

bool WriteCuDb(const OutputContext& ctx, QString* error) {
    ContentWriter w(ctx.keys.keys);
    return done(w, w.createCuDb(dataPath(ctx, QStringLiteral("VkCuVar.Dat")), ctx.keys.appId), error);
}

// Encodes silence as 44.1 kHz stereo at 128 kbps and names the file by its length: 5 seconds
// become MuteData/5.MP3.
bool WriteSilence(const OutputContext& ctx, int seconds, QString* error) {
    const QByteArray mp3 = EncodeMp3(Silence(seconds), 44100, 128, 2);
    if (mp3.isEmpty()) {
        *error = QStringLiteral("the MP3 encoder failed");
        return false;
    }
    return WriteBytes(ctx, QStringLiteral("MuteData/%1.MP3").arg(seconds), mp3, error);
}

// Empty input is refused first, as it most likely means that an earlier step produced nothing.
bool WriteBytes(const OutputContext& ctx, const QString& rel, const QByteArray& bytes, QString* error) {
    const QString path = QDir(ctx.outDir).filePath(rel);
    if (bytes.isEmpty()) {
        *error = QStringLiteral("nothing to write");
        return false;
    }
    QFile existing(path);
    // Comparing sizes first avoids reading a file that cannot match. A missing file has size 0 and
    // bytes is not empty here, so it falls through to writing.
    if (existing.size() == bytes.size() && existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    // The file must be closed before commit() renames the new one over it, since Windows refuses
    // to replace a file that is held open.
    existing.close();
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile f(path);
    // QSaveFile writes to a temporary file, so a failed open, short write or failed commit leaves
    // the previous file in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

// TempDB.dat is the one file opened without the database password; the name test ignores case.
bool UserFileOpens(const OutputContext& ctx, const QString& rel, QString* why) {
    const bool plain = rel.endsWith(QLatin1String("TempDB.dat"), Qt::CaseInsensitive);
    Database db(DatabaseBinding{QStringLiteral("check"), QDir(ctx.outDir).filePath(rel),
                                plain ? QByteArray() : ctx.keys.keys.dbPassword, false});
    Query q(db);
    // SQLite reads a file lazily, so a wrong key may not show on opening. Counting the rows of
    // sqlite_master forces a real read of the database.
    q.setSql({QStringLiteral("select count(*) from sqlite_master")});
    if (q.exec(why))
        return true;
    return false;
}
