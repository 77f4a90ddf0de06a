/*
 * Writes the program's database files, one per role, so that a finished file appears under its
 * final name in one step. A create call opens a ".part" file beside the target, starts a
 * transaction and runs the schema; the add calls check or encipher their values and pass them to
 * insert(), which reuses prepared statements. finishSlot() commits, closes, flushes and renames
 * the file, or deletes it if anything failed. All roles share the keys, the ciphers and the last
 * error text, but each has its own slot, so a failure in one file does not stop the others.
 */
#include "store/ContentWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

#include "store/Database.h"

namespace {

// IDs rise in the order of insertion, and the menus read their rows by ID, so the order of the add
// calls is the order the learner sees.
const QString kId = QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT");

// The word (c) and sentence (j) tables have the same shape. Names are unique within one family: a
// lesson name used again under another unit makes the insert fail, while the same name may stand
// in both families.
QStringList catalogueSchema() {
    QStringList s;
    for (const char* p : {"c", "j"}) {
        const QString x = QLatin1String(p);
        s << QStringLiteral("CREATE TABLE TB_%1Book (%2, Book TEXT NOT NULL UNIQUE, DBFileName TEXT);")
                 .arg(x, kId)
          << QStringLiteral("CREATE TABLE TB_%1Unit (%2, Book TEXT, Unit TEXT NOT NULL UNIQUE);").arg(x, kId)
          << QStringLiteral("CREATE TABLE TB_%1Lesson (%2, Unit TEXT, Lesson TEXT NOT NULL);").arg(x, kId)
          << QStringLiteral("CREATE INDEX TB_%1Unit_Book ON TB_%1Unit(Book);").arg(x)
          << QStringLiteral("CREATE INDEX TB_%1Lesson_Unit ON TB_%1Lesson(Unit);").arg(x)
          // Rows are found by the group name alone.
          << QStringLiteral("CREATE UNIQUE INDEX TB_%1Lesson_Lesson ON TB_%1Lesson(Lesson);").arg(x);
    }
    return s;
}

// Shared by the word books and the user database. wordColumns() lists the same columns for the
// inserts, so a change here has to be made there too.
const QString kWordCols = QStringLiteral("DanCi TEXT, YinBiao TEXT, CiXing TEXT, CiYi TEXT, Sound_Vk BLOB, "
                                         "Sound_Chi BLOB, Lesson TEXT, Unit TEXT, Book TEXT");

// BianXing holds the forms in plain text: umlauts cannot go through the GBK cipher of CiYi.
QStringList wordBookSchema() {
    return {QStringLiteral("CREATE TABLE TB_Word (%1, %2, BianXing TEXT);").arg(kId, kWordCols),
            QStringLiteral("CREATE INDEX TB_Word_Lesson ON TB_Word(Lesson);")};
}

// Sentences here carry the lesson name alone; unit and book are found through the catalogue
// tables. The user's sentence table adds both columns.
QStringList sentenceBookSchema() {
    return {
        QStringLiteral("CREATE TABLE TB_Sentence (%1, JuZi TEXT, JuYi TEXT, Sound_Vk BLOB, Sound_Chi BLOB, "
                       "Lesson TEXT);")
            .arg(kId),
        QStringLiteral("CREATE INDEX TB_Sentence_Lesson ON TB_Sentence(Lesson);")};
}

// Differs from the catalogue: there is no Book table, each lesson row also names its book, and
// unit names are not declared unique. Lesson names are still unique per family.
QStringList userSchema() {
    QStringList s;
    for (const char* p : {"c", "j"}) {
        const QString x = QLatin1String(p);
        s << QStringLiteral("CREATE TABLE TB_%1Unit (%2, Book TEXT, Unit TEXT);").arg(x, kId)
          << QStringLiteral("CREATE TABLE TB_%1Lesson (%2, Book TEXT, Unit TEXT, Lesson TEXT);").arg(x, kId)
          << QStringLiteral("CREATE INDEX TB_%1Lesson_Unit ON TB_%1Lesson(Unit);").arg(x)
          // Rows are found by the group name alone.
          << QStringLiteral("CREATE UNIQUE INDEX TB_%1Lesson_Lesson ON TB_%1Lesson(Lesson);").arg(x);
    }
    s << QStringLiteral("CREATE TABLE TB_Word (%1, %2);").arg(kId, kWordCols)
      << QStringLiteral("CREATE INDEX TB_Word_Lesson ON TB_Word(Lesson);")
      << QStringLiteral("CREATE TABLE TB_Sentence (%1, JuZi TEXT, JuYi TEXT, Sound_Vk BLOB, Sound_Chi BLOB, "
                        "Lesson TEXT, Unit TEXT, Book TEXT);")
             .arg(kId)
      << QStringLiteral("CREATE INDEX TB_Sentence_Lesson ON TB_Sentence(Lesson);");
    return s;
}

// Table names become part of the SQL text and cannot be bound as values, so callers' names are
// compared with a fixed list first.
bool isTreeTable(const QString& t) {
    return t == QLatin1String("Introduction_TV") || t == QLatin1String("Quorela_TV");
}

bool isDocTable(const QString& t) {
    return t == QLatin1String("Introduction_Data") || t == QLatin1String("NevoriaCJ_Data");
}

QString cat(CatalogueKind k) {
    return k == CatalogueKind::Word ? QStringLiteral("c") : QStringLiteral("j");
}

} // namespace

// One file being written. It exists from create() until finishSlot() or discard().
struct ContentWriter::Slot {
    QString finalPath;
    QString partPath;
    std::unique_ptr<Database> db;
    // The queries work on db, so they have to go before it. finishSlot() and discard() clear them
    // first, and the member order does the same on destruction, since members are destroyed in
    // reverse.
    QHash<QString, std::shared_ptr<Query>> inserts; // prepared once per table and column set
    // Stays set once an error occurs: later inserts are refused, commits are skipped and the part
    // file is deleted at the end.
    bool failed = false;
};

ContentWriter::ContentWriter(const StoreKeys& keys) : m_keys(keys), m_ciphers(keys) {}

// Destroying the writer publishes whatever is still open and has not failed. To drop the files
// instead, call discard() before that.
ContentWriter::~ContentWriter() {
    finish();
}

// Records the message and marks the role's file as lost. Returns false so that callers can write
// "return fail(...)". Without an open slot just the message is kept.
bool ContentWriter::fail(Role role, const QString& e) {
    m_error = e;
    if (m_slots[role])
        m_slots[role]->failed = true;
    return false;
}

// Opens the part file and leaves a transaction running for the inserts that follow. A file still
// open under the same role is finished first, which puts it in place under its own name.
bool ContentWriter::create(Role role, const QString& path, const QByteArray& password,
                           const QStringList& schema) {
    finishSlot(role);
    auto slot = std::make_unique<Slot>();
    slot->finalPath = path;
    slot->partPath = path + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Leftovers of an interrupted run must go, because CREATE TABLE would fail on tables that
    // already exist.
    QFile::remove(slot->partPath);
    QFile::remove(slot->partPath + QStringLiteral("-journal"));
    slot->db = std::make_unique<Database>(
        DatabaseBinding{QFileInfo(path).fileName(), slot->partPath, password, true});
    // Stored before connecting, so that fail() finds the slot and can mark it.
    m_slots[role] = std::move(slot);
    Database& db = *m_slots[role]->db;
    QString err;
    // A failed build deletes the part file: no journal or sync is needed while writing.
    if (!db.connect(&err) ||
        !db.exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"), &err) ||
        !db.beginTransaction(&err))
        return fail(role, QStringLiteral("%1: %2").arg(path, err));
    for (const QString& stmt : schema)
        if (!db.exec(stmt, &err))
            return fail(role, QStringLiteral("%1: %2").arg(path, err));
    return true;
}

// Adds one row. columns and values must have the same length and order, since value i is bound to
// column i. The names go into the SQL text unescaped and must come from the code's own fixed sets.
bool ContentWriter::insert(Role role, const QString& table, const QStringList& columns,
                           const QVariantList& values) {
    Slot* s = m_slots[role].get();
    if (!s || !s->db)
        return fail(role, QStringLiteral("no open file for %1").arg(table));
    // Returns without a new message, so the error that spoiled this file is not overwritten by the
    // calls that follow it.
    if (s->failed)
        return false;
    // For example "TB_cUnit|Book,Unit". The same columns in another order make a second statement.
    const QString key = table + QLatin1Char('|') + columns.join(QLatin1Char(','));
    // A reference into the hash: a new key yields an empty pointer, and filling it below stores
    // the statement for the next row.
    auto& q = s->inserts[key];
    if (!q) {
        q = std::make_shared<Query>(*s->db);
        QStringList params;
        for (int i = 0; i < columns.size(); ++i)
            params << QStringLiteral(":v%1").arg(i);
        // Two columns Book and Unit give "INSERT INTO TB_cUnit (Book,Unit) VALUES (:v0,:v1)".
        q->setSql({QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QLatin1Char(',')), params.join(QLatin1Char(',')))});
    }
    // The statement is reused, so each value has to be bound again to replace the one from the row
    // before.
    for (int i = 0; i < values.size(); ++i)
        q->bind(QStringLiteral("v%1").arg(i), values[i]);
    QString err;
    if (!q->exec(&err))
        return fail(role, QStringLiteral("%1: %2").arg(table, err));
    return true;
}

// Ends one file and frees its role, whatever the outcome. Returns true for a role that is not
// open, so finishing twice does no harm.
bool ContentWriter::finishSlot(Role role) {
    std::unique_ptr<Slot> s = std::move(m_slots[role]);
    if (!s)
        return true;
    // Statements are released before the connection they belong to is closed.
    s->inserts.clear();
    bool ok = !s->failed;
    QString err;
    if (ok && s->db && !s->db->commit(&err)) {
        ok = false;
        m_error = QStringLiteral("%1: %2").arg(s->finalPath, err);
    }
    // The connection must be closed before the file is flushed and renamed, so that nothing is
    // written through it afterwards.
    if (s->db)
        s->db->disconnect();
    s->db.reset();
    if (ok) {
        // SQLite was told not to sync, so the data is flushed here, ahead of the rename. Otherwise
        // a power cut could leave the final name on a file whose contents never reached the disk.
        QFile f(s->partPath);
        if (f.open(QIODevice::ReadWrite)) {
            ::fsync(f.handle());
            f.close();
        }
        // rename(2) replaces an older file in one step: readers see the old or the new one.
        if (::rename(QFile::encodeName(s->partPath).constData(),
                     QFile::encodeName(s->finalPath).constData()) != 0) {
            ok = false;
            m_error = QStringLiteral("%1: cannot rename into place").arg(s->finalPath);
        }
    }
    // Removes the part file alone; an older file under the final name stays as it was.
    if (!ok)
        QFile::remove(s->partPath);
    return ok;
}

bool ContentWriter::finish() {
    bool ok = true;
    // finishSlot() stands on the left of && so that it runs for each role even after a failure. If
    // the second of three files fails, the third is still put in place and the result is false.
    for (int r = 0; r < RoleCount; ++r)
        ok = finishSlot(Role(r)) && ok;
    return ok;
}

// Drops the open files without committing. Files already renamed into place by an earlier finish
// are not touched.
void ContentWriter::discard() {
    for (auto& s : m_slots) {
        if (!s)
            continue;
        s->inserts.clear();
        s->db.reset();
        QFile::remove(s->partPath);
        s.reset();
    }
}

bool ContentWriter::beginBatch() {
    return true; // every file is already written in one transaction
}

// Commits what each healthy file holds and opens the next transaction at once, because insert()
// and finishSlot() count on one being open. The rows are still in the part file: they reach the
// final name through finishSlot(), and a later failure or discard() loses them too.
bool ContentWriter::commitBatch() {
    bool ok = true;
    for (int r = 0; r < RoleCount; ++r) {
        Slot* s = m_slots[r].get();
        if (!s || !s->db || s->failed)
            continue;
        QString err;
        if (!s->db->commit(&err) || !s->db->beginTransaction(&err))
            ok = fail(Role(r), err);
    }
    return ok;
}

// ---- Menu_Data

bool ContentWriter::createMenuDb(const QString& path) {
    return create(Menu, path, m_keys.dbPassword, catalogueSchema());
}

// dbFileName must be a plain file name: SwitchBookDatabase refuses an empty one or one containing
// a slash or backslash.
bool ContentWriter::addBook(CatalogueKind kind, const QString& book, const QString& dbFileName) {
    return insert(Menu, QStringLiteral("TB_%1Book").arg(cat(kind)),
                  {QStringLiteral("Book"), QStringLiteral("DBFileName")}, {book, dbFileName});
}

bool ContentWriter::addUnit(CatalogueKind kind, const QString& book, const QString& unit) {
    return insert(Menu, QStringLiteral("TB_%1Unit").arg(cat(kind)),
                  {QStringLiteral("Book"), QStringLiteral("Unit")}, {book, unit});
}

// Units and lessons are linked by name, with no foreign key. A lesson whose unit name matches no
// unit row is stored without an error but does not show up in the menu.
bool ContentWriter::addLesson(CatalogueKind kind, const QString& unit, const QString& lesson) {
    return insert(Menu, QStringLiteral("TB_%1Lesson").arg(cat(kind)),
                  {QStringLiteral("Unit"), QStringLiteral("Lesson")}, {unit, lesson});
}

// ---- books

static QVariant blobOrNull(const QByteArray& b) {
    // An empty recording is handed over as a null value, not as a blob of length zero.
    return b.isEmpty() ? QVariant() : QVariant(b);
}

// The check value: BookCheckText() under the book's column key (see BookCheckHolds).
static QString checkTable() {
    return QStringLiteral("CREATE TABLE TB_Check (%1, Value TEXT);").arg(kId);
}

// The check row is written once the schema has succeeded. It goes through the DanCi cipher because
// BookCheckHolds deciphers a word book's value with decDanCi.
bool ContentWriter::createWordBookDb(const QString& path) {
    return create(WordBook, path, m_keys.dbPassword, wordBookSchema() << checkTable()) &&
           insert(WordBook, QStringLiteral("TB_Check"), {QStringLiteral("Value")},
                  {m_ciphers.encDanCi(BookCheckText())});
}

// Enciphers the word and its meaning and lays the values out in the order of wordColumns(); the
// remaining texts go in plain. *out is filled when both succeed. A word containing "ő", which
// Windows-1252 lacks, gives the first message, and that message also wins when both texts fail.
static bool wordValues(const CipherSet& c, const WordEntry& w, const QString& book, QVariantList* out,
                       QString* err) {
    bool ok1 = false, ok2 = false;
    const QString d = c.encDanCi(w.danCi, &ok1);
    const QString y = c.encCiYi(w.ciYi, &ok2);
    if (!ok1 || !ok2) {
        *err = !ok1 ? QStringLiteral("'%1': not representable in Windows-1252").arg(w.danCi)
                    : QStringLiteral("'%1': not representable in GBK").arg(w.ciYi);
        return false;
    }
    *out = {d, w.yinBiao, w.ciXing, y, blobOrNull(w.soundVk), blobOrNull(w.soundChi), w.lesson, w.unit, book};
    return true;
}

static const QStringList& wordColumns() {
    static const QStringList cols{
        QStringLiteral("DanCi"),  QStringLiteral("YinBiao"),  QStringLiteral("CiXing"),
        QStringLiteral("CiYi"),   QStringLiteral("Sound_Vk"), QStringLiteral("Sound_Chi"),
        QStringLiteral("Lesson"), QStringLiteral("Unit"),     QStringLiteral("Book")};
    return cols;
}

// A word that cannot be enciphered fails the whole book, not just its own row: the slot is marked
// and the part file is deleted at the end.
bool ContentWriter::addWord(const WordEntry& w) {
    QVariantList v;
    QString err;
    if (!wordValues(m_ciphers, w, w.book, &v, &err))
        return fail(WordBook, err);
    // BianXing is added last in both the column list and the values, so the two stay in step. It
    // is kept out of wordColumns() because the user's TB_Word has no such column.
    static const QStringList cols = wordColumns() + QStringList{QStringLiteral("BianXing")};
    v << w.bianXing;
    return insert(WordBook, QStringLiteral("TB_Word"), cols, v);
}

// Same scheme as the word book, but the check value uses the JuZi cipher, which BookCheckHolds
// expects for sentences.
bool ContentWriter::createSentenceBookDb(const QString& path) {
    return create(SentenceBook, path, m_keys.dbPassword, sentenceBookSchema() << checkTable()) &&
           insert(SentenceBook, QStringLiteral("TB_Check"), {QStringLiteral("Value")},
                  {m_ciphers.encJuZi(BookCheckText())});
}

// Yields the five values both sentence tables share. Unit and book are left out, since a sentence
// book has no columns for them; addUserSentence appends them.
static bool sentenceValues(const CipherSet& c, const SentenceEntry& s, QVariantList* out, QString* err) {
    bool ok1 = false, ok2 = false;
    const QString z = c.encJuZi(s.juZi, &ok1);
    const QString y = c.encJuYi(s.juYi, &ok2);
    if (!ok1 || !ok2) {
        *err = !ok1 ? QStringLiteral("'%1': not representable in Windows-1252").arg(s.juZi)
                    : QStringLiteral("'%1': not representable in GBK").arg(s.juYi);
        return false;
    }
    *out = {z, y, blobOrNull(s.soundVk), blobOrNull(s.soundChi), s.lesson};
    return true;
}

bool ContentWriter::addSentence(const SentenceEntry& s) {
    QVariantList v;
    QString err;
    if (!sentenceValues(m_ciphers, s, &v, &err))
        return fail(SentenceBook, err);
    return insert(SentenceBook, QStringLiteral("TB_Sentence"),
                  {QStringLiteral("JuZi"), QStringLiteral("JuYi"), QStringLiteral("Sound_Vk"),
                   QStringLiteral("Sound_Chi"), QStringLiteral("Lesson")},
                  v);
}

// ---- User_Data

bool ContentWriter::createUserDb(const QString& path) {
    // Gets no TB_Check; BookCheckHolds accepts a file without that table.
    return create(User, path, m_keys.dbPassword, userSchema());
}

// The book name is fixed by the kind, not chosen by the caller: BuildSaveWordMenu finds the word
// units by exactly this name.
bool ContentWriter::addUserUnit(CatalogueKind kind, const QString& unit) {
    return insert(User, QStringLiteral("TB_%1Unit").arg(cat(kind)),
                  {QStringLiteral("Book"), QStringLiteral("Unit")}, {UserBookOf(kind), unit});
}

bool ContentWriter::addUserLesson(CatalogueKind kind, const QString& unit, const QString& lesson) {
    return insert(User, QStringLiteral("TB_%1Lesson").arg(cat(kind)),
                  {QStringLiteral("Book"), QStringLiteral("Unit"), QStringLiteral("Lesson")},
                  {UserBookOf(kind), unit, lesson});
}

// An empty book falls back to the user's word book. The entry's bianXing is not stored, as this
// table has no column for it.
bool ContentWriter::addUserWord(const WordEntry& w) {
    QVariantList v;
    QString err;
    if (!wordValues(m_ciphers, w, w.book.isEmpty() ? UserWordBook() : w.book, &v, &err))
        return fail(User, err);
    return insert(User, QStringLiteral("TB_Word"), wordColumns(), v);
}

bool ContentWriter::addUserSentence(const SentenceEntry& s) {
    QVariantList v;
    QString err;
    if (!sentenceValues(m_ciphers, s, &v, &err))
        return fail(User, err);
    // Appended in the order in which Unit and Book close the column list below.
    v << s.unit << (s.book.isEmpty() ? UserSentenceBook() : s.book);
    return insert(User, QStringLiteral("TB_Sentence"),
                  {QStringLiteral("JuZi"), QStringLiteral("JuYi"), QStringLiteral("Sound_Vk"),
                   QStringLiteral("Sound_Chi"), QStringLiteral("Lesson"), QStringLiteral("Unit"),
                   QStringLiteral("Book")},
                  v);
}

// ---- Foreign_Voice

bool ContentWriter::createVoiceDb(const QString& path) {
    return create(
        Voice, path, m_keys.dbPassword,
        {QStringLiteral("CREATE TABLE GermanLetter (%1, Letter TEXT, Sound BLOB);").arg(kId),
         QStringLiteral("CREATE TABLE PhoneticVoice (%1, Letter TEXT, Sound BLOB, Explain BLOB);").arg(kId),
         QStringLiteral("CREATE TABLE WordSample (%1, Letter TEXT, Word TEXT, Chinese TEXT, Sound BLOB);")
             .arg(kId),
         QStringLiteral("CREATE INDEX GermanLetter_Letter ON GermanLetter(Letter);"),
         QStringLiteral("CREATE INDEX PhoneticVoice_Letter ON PhoneticVoice(Letter);"),
         QStringLiteral("CREATE INDEX WordSample_Letter ON WordSample(Letter);")});
}

bool ContentWriter::addLetter(const QString& letter, const QByteArray& wav) {
    return insert(Voice, QStringLiteral("GermanLetter"), {QStringLiteral("Letter"), QStringLiteral("Sound")},
                  {letter, blobOrNull(wav)});
}

// The explanation is stored as UTF-8 bytes in a BLOB column, so a reader has to decode it as
// UTF-8.
bool ContentWriter::addPhonetic(const QString& letter, const QByteArray& wav, const QString& explainHtml) {
    return insert(Voice, QStringLiteral("PhoneticVoice"),
                  {QStringLiteral("Letter"), QStringLiteral("Sound"), QStringLiteral("Explain")},
                  {letter, blobOrNull(wav), explainHtml.toUtf8()});
}

bool ContentWriter::addWordSample(const QString& letter, const QString& word, const QString& chinese,
                                  const QByteArray& mp3) {
    return insert(Voice, QStringLiteral("WordSample"),
                  {QStringLiteral("Letter"), QStringLiteral("Word"), QStringLiteral("Chinese"),
                   QStringLiteral("Sound")},
                  {letter, word, chinese, blobOrNull(mp3)});
}

// ---- Grammar

bool ContentWriter::createGrammarDb(const QString& path) {
    // Key is an SQL keyword, so the column name is written in double quotes here and again in the
    // insert of addTreeNode.
    QStringList s;
    for (const char* t : {"Introduction_TV", "Quorela_TV"})
        s << QStringLiteral("CREATE TABLE %1 (%2, \"Key\" TEXT, Parent TEXT, List TEXT);")
                 .arg(QLatin1String(t), kId);
    for (const char* t : {"Introduction_Data", "NevoriaCJ_Data"})
        s << QStringLiteral("CREATE TABLE %1 (%2, Title TEXT, Data BLOB);").arg(QLatin1String(t), kId)
          << QStringLiteral("CREATE INDEX %1_Title ON %1(Title);").arg(QLatin1String(t));
    return create(GrammarDb, path, m_keys.dbPassword, s);
}

// An unknown table name counts as a failure of the whole grammar file, which is then not put in
// place.
bool ContentWriter::addTreeNode(const QString& table, const QString& key, const QString& parent,
                                const QString& caption) {
    if (!isTreeTable(table))
        return fail(GrammarDb, QStringLiteral("unknown tree table %1").arg(table));
    return insert(GrammarDb, table,
                  {QStringLiteral("\"Key\""), QStringLiteral("Parent"), QStringLiteral("List")},
                  {key, parent, caption});
}

// Follows the same rule for table names as addTreeNode; the HTML is stored as UTF-8 bytes.
bool ContentWriter::addDocument(const QString& table, const QString& title, const QString& html) {
    if (!isDocTable(table))
        return fail(GrammarDb, QStringLiteral("unknown document table %1").arg(table));
    return insert(GrammarDb, table, {QStringLiteral("Title"), QStringLiteral("Data")},
                  {title, html.toUtf8()});
}

// ---- Resource_Data

bool ContentWriter::createResourceDb(const QString& path) {
    return create(Resource, path, m_keys.dbPassword,
                  {QStringLiteral("CREATE TABLE ICO (%1, ICO BLOB);").arg(kId),
                   QStringLiteral("CREATE TABLE PIC (%1, PIC BLOB);").arg(kId)});
}

// Icons have no name column, so a row is told apart by its ID: in the new table the first call
// gets 1, the second 2. The order of calls therefore matters, and pictures work the same way.
bool ContentWriter::addIcon(const QByteArray& bytes) {
    return insert(Resource, QStringLiteral("ICO"), {QStringLiteral("ICO")}, {bytes});
}

bool ContentWriter::addPicture(const QByteArray& jpeg) {
    return insert(Resource, QStringLiteral("PIC"), {QStringLiteral("PIC")}, {jpeg});
}

// ---- UnFinishedDB, CuTable

bool ContentWriter::createTempDb(const QString& path) {
    // No tables: the progress store creates them. The version stamp makes SQLite write the header.
    return create(Temp, path, {}, {QStringLiteral("PRAGMA user_version = 1;")});
}

// Writes its single row and finishes the file at once, so it stands under its final name on return
// without waiting for finish(). When a step fails, the marked slot stays open until a later
// finish() or discard() removes the part file.
bool ContentWriter::createCuDb(const QString& path, const QString& appId) {
    if (!create(Cu, path, m_keys.cuPassword,
                {QStringLiteral("CREATE TABLE CuTable (%1, APPID TEXT);").arg(kId)}))
        return false;
    if (!insert(Cu, QStringLiteral("CuTable"), {QStringLiteral("APPID")}, {appId}))
        return false;
    return finishSlot(Cu);
}
