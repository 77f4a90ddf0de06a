/*
 * Reads and changes the learner's own units, groups and entries, for words and sentences alike;
 * tablesOf picks the tables and columns by kind. Changes follow one path: check the input, open a
 * Transaction, test for names already taken, write, commit, and only then emit a signal. Leaving
 * early at any point rolls everything back. Entries are found by group name alone, so much of the
 * code keeps group names unique across units. Texts and meanings are stored encrypted, names as
 * plain text, and the last database error is kept in m_error.
 */
#include "store/UserLibrary.h"

#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/FieldCipher.h"

namespace {

// Table and column names by book: constants of the program, never outside input.
struct Tables {
    // The first five are put into SQL text with arg(), which does no escaping, so they must remain
    // constants. textWhat and meaningWhat are only words for refusal messages.
    QString unit, lesson, rows, text, meaning, textWhat, meaningWhat;
};

// The two tables are built once and live until the program ends, so callers can hold the returned
// reference.
const Tables& tablesOf(CatalogueKind kind) {
    static const Tables word{QStringLiteral("TB_cUnit"), QStringLiteral("TB_cLesson"),
                             QStringLiteral("TB_Word"),  QStringLiteral("DanCi"),
                             QStringLiteral("CiYi"),     QStringLiteral("单词"),
                             QStringLiteral("词意")};
    static const Tables sentence{QStringLiteral("TB_jUnit"),    QStringLiteral("TB_jLesson"),
                                 QStringLiteral("TB_Sentence"), QStringLiteral("JuZi"),
                                 QStringLiteral("JuYi"),        QStringLiteral("句子"),
                                 QStringLiteral("句意")};
    return kind == CatalogueKind::Word ? word : sentence;
}

LibraryResult result(LibraryResult::Code code, LibraryResult::Field field = LibraryResult::NoField,
                     const QString& message = {}) {
    LibraryResult r;
    r.code = code;
    r.field = field;
    r.message = message;
    return r;
}

QString takenMessage(const QString& name) {
    return QStringLiteral("『 ") + name + QStringLiteral(" 』已经存在，请重新输入！");
}

// A character as the learner can recognise it in a message.
QString shown(const QString& ch) {
    // toUcs4 joins a surrogate pair into one code point. Control and format characters would be
    // invisible in a message and are written as a code padded to four digits: a tab becomes
    // U+0009, a zero-width space U+200B. Anything else is shown as it is.
    const uint cp = ch.isEmpty() ? 0 : ch.toUcs4().value(0);
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || QChar::category(char32_t(cp)) == QChar::Other_Format)
        return QStringLiteral("U+") + QString::number(cp, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return ch;
}

// The names are given without the colon that they carry in the SQL text.
void bindAll(Query& q, std::initializer_list<std::pair<const char*, QVariant>> values) {
    for (const auto& [name, v] : values)
        q.bind(QLatin1String(name), v);
}

// One statement with its values bound (every value from outside goes in as a parameter).
bool run(Query& q, const QStringList& sql, std::initializer_list<std::pair<const char*, QVariant>> values,
         QString* err) {
    q.setSql(sql);
    bindAll(q, values);
    return q.exec(err);
}

// The unit row and the group row of the user's book of a kind.
bool insertUnit(Query& q, CatalogueKind kind, const QString& unit, QString* err) {
    // Only the table name is placed with arg(); the book and the unit go in as parameters. The
    // function does not commit, so it belongs inside a caller's Transaction, as insertGroup does.
    return run(
        q, {QStringLiteral("insert into %1 (Book, Unit) values (:dept1, :dept2)").arg(tablesOf(kind).unit)},
        {{"dept1", UserBookOf(kind)}, {"dept2", unit}}, err);
}

bool insertGroup(Query& q, CatalogueKind kind, const QString& unit, const QString& group, QString* err) {
    return run(q,
               {QStringLiteral("insert into %1 (Book, Unit, Lesson) values (:dept1, :dept2, :dept3)")
                    .arg(tablesOf(kind).lesson)},
               {{"dept1", UserBookOf(kind)}, {"dept2", unit}, {"dept3", group}}, err);
}

} // namespace

// BEGIN IMMEDIATE takes the write lock at once, so a change never half-applies
// next to a catalogue job reading the same file; anything not committed rolls back.
class UserLibrary::Transaction {
public:
    // When BEGIN fails, m_open stays false and the destructor has nothing to roll back. Callers
    // must therefore test isOpen() before writing, or their statements would run outside a
    // transaction.
    explicit Transaction(Database& db) : m_db(db) {
        m_open = m_db.exec(QStringLiteral("BEGIN IMMEDIATE"), &m_error);
    }
    // Makes every early return in the methods below an undo, for refusals as well as for database
    // errors, without a rollback call at each of them.
    ~Transaction() {
        if (m_open)
            m_db.rollback();
    }
    bool isOpen() const { return m_open; }
    bool commit() {
        if (!m_open)
            return false;
        if (!m_db.commit(&m_error))
            return false; // the destructor rolls back
        // Cleared only after the commit has succeeded; from here on the destructor leaves the
        // database alone.
        m_open = false;
        return true;
    }
    QString error() const { return m_error; }

private:
    Database& m_db;
    bool m_open = false;
    QString m_error;
};

UserLibrary::UserLibrary(Database& user, const CipherSet& ciphers, QObject* parent)
    : QObject(parent), m_db(user), m_ciphers(ciphers) {}

QString UserLibrary::RenamedUnitGroup(const QString& group, const QString& oldUnit, const QString& newUnit) {
    // Only the leading unit name: "1第12组" of unit "1" keeps its "12".
    const QString own = group.startsWith(oldUnit, Qt::CaseSensitive) ? group.mid(oldUnit.size()) : group;
    // With unit "1" renamed to "2", "1第12组" becomes "2第12组". A group that does not begin with the
    // unit name keeps its whole name behind the new one, so "第3组" becomes "2第3组". Two groups can
    // meet this way, which refuseRenamedGroupClash looks for.
    return newUnit + own;
}

// Returns the first character that none of the pages can hold, or an empty string when the text is
// acceptable. The whole text is tried first, page by page; only when no single page takes it are
// the characters tried one at a time. A name is thus accepted if each character fits some page,
// even when no page fits them all.
QString UserLibrary::FirstUnstorable(const QString& text, std::initializer_list<CodePage> pages) {
    auto fits = [&](const QString& t) {
        for (CodePage cp : pages) {
            bool ok = false;
            FieldCipher::toCodePage(t, cp, &ok);
            if (ok)
                return true;
        }
        return false;
    };
    if (fits(text))
        return {};
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair counts as one character of length 2, so an emoji is tested and reported
        // whole instead of as two halves. The step at the loop's end adds len - 1, and the loop's
        // own increment adds the rest.
        const int len =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        if (!fits(ch))
            return ch;
        i += len - 1;
    }
    // Every character fits one of the pages (a name mixing German and Chinese).
    return {};
}

// Keeps the bare database error in m_error and returns it wrapped in a sentence for the learner.
// importEntries relies on m_error being set here when it words a failure with its row number.
LibraryResult UserLibrary::failed(const QString& error) {
    m_error = error;
    return result(LibraryResult::Failed, LibraryResult::NoField,
                  QStringLiteral("操作没有完成，用户资料库出错：") + error);
}

QString UserLibrary::encText(CatalogueKind kind, const QString& text, bool* ok) const {
    return kind == CatalogueKind::Word ? m_ciphers.encDanCi(text, ok) : m_ciphers.encJuZi(text, ok);
}

// Names are stored as plain text; they must still fit what the working tables and
// the lesson menus hold: each character German (1252) or Chinese (GBK).
LibraryResult UserLibrary::checkName(const QString& name, const QString& what) const {
    if (name.isEmpty())
        return result(LibraryResult::Empty, LibraryResult::Name, what + QStringLiteral("不能为空！"));
    // Passing two pages means that each character may come from either one, so a name mixing
    // umlauts and Chinese is accepted.
    const QString bad = FirstUnstorable(name, {CodePage::Win1252, CodePage::Gbk});
    if (bad.isEmpty())
        return result(LibraryResult::Ok);
    return result(LibraryResult::Unstorable, LibraryResult::Name,
                  what + QStringLiteral("中的字符『") + shown(bad) +
                      QStringLiteral("』无法保存，请重新输入！"));
}

// Validates and encrypts one entry before any transaction is opened. The order of the tests
// decides which field is reported when several are wrong: empty text, empty meaning, then
// characters that cannot be stored in text, part of speech and meaning. The output strings may be
// partly filled on a refusal, so callers use them only after an Ok result.
LibraryResult UserLibrary::checkEntry(CatalogueKind kind, const UserEntryInput& in, QString* encT,
                                      QString* encM, QString* pos) const {
    const Tables& t = tablesOf(kind);
    const QString text = in.text.trimmed();
    const QString meaning = in.meaning.trimmed();
    if (text.isEmpty())
        return result(LibraryResult::Empty, LibraryResult::Text);
    if (meaning.isEmpty())
        return result(LibraryResult::Empty, LibraryResult::Meaning);
    auto refuse = [](LibraryResult::Field f, const QString& what, const QString& ch) {
        return result(LibraryResult::Unstorable, f,
                      what + QStringLiteral("中的字符『") + shown(ch) +
                          QStringLiteral("』无法保存，请修改后再保存！"));
    };
    // The text must fit Windows-1252 alone and the meaning GBK alone, while the part of speech may
    // use either page. A Chinese character in the text is therefore refused even though it would
    // do in the meaning.
    QString bad = FirstUnstorable(text, {CodePage::Win1252});
    if (!bad.isEmpty())
        return refuse(LibraryResult::Text, t.textWhat, bad);
    *pos = kind == CatalogueKind::Word ? in.partOfSpeech.trimmed() : QString();
    // For a sentence the part of speech was set to empty, and an empty string has no character to
    // refuse, so no separate case is needed.
    bad = FirstUnstorable(*pos, {CodePage::Win1252, CodePage::Gbk});
    if (!bad.isEmpty())
        return refuse(LibraryResult::PartOfSpeech, QStringLiteral("词性"), bad);
    bad = FirstUnstorable(meaning, {CodePage::Gbk});
    if (!bad.isEmpty())
        return refuse(LibraryResult::Meaning, t.meaningWhat, bad);
    // Two flags rather than one, so that a refusal can point to the field whose encryption failed.
    bool ok1 = false, ok2 = false;
    *encT = encText(kind, text, &ok1);
    *encM = kind == CatalogueKind::Word ? m_ciphers.encCiYi(meaning, &ok2) : m_ciphers.encJuYi(meaning, &ok2);
    if (!ok1 || !ok2) // cannot happen after the checks above; never store an altered text
        return refuse(ok1 ? LibraryResult::Meaning : LibraryResult::Text, ok1 ? t.meaningWhat : t.textWhat,
                      ok1 ? meaning.left(1) : text.left(1));
    return result(LibraryResult::Ok);
}

// ---------------------------------------------------------------- reads

QStringList UserLibrary::units(CatalogueKind kind) {
    Query q(m_db);
    q.setSql({QStringLiteral("select *"), QStringLiteral("From %1").arg(tablesOf(kind).unit),
              QStringLiteral("Where Book=:dept1"), QStringLiteral("Order by ID")});
    q.bind(QStringLiteral("dept1"), BookOf(kind));
    QStringList out;
    // A failed query gives the same empty list as a book without units; only m_error tells the
    // reason. The same holds for groups() and entries().
    if (!q.exec(&m_error))
        return out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.text(r, QStringLiteral("Unit"));
    return out;
}

QStringList UserLibrary::groups(CatalogueKind kind, const QString& unit) {
    Query q(m_db);
    // Groups are selected by the unit name alone, without the book; the separate tables already
    // keep word groups and sentence groups apart.
    q.setSql({QStringLiteral("select *"), QStringLiteral("From %1").arg(tablesOf(kind).lesson),
              QStringLiteral("Where Unit=:dept1"), QStringLiteral("Order by ID")});
    q.bind(QStringLiteral("dept1"), unit);
    QStringList out;
    if (!q.exec(&m_error))
        return out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.text(r, QStringLiteral("Lesson"));
    return out;
}

// Depends on the column names and aliases that entryColumns selects, so the two must be changed
// together. Sentences leave partOfSpeech and transcription at their defaults.
static UserEntry entryOf(const Query& q, int r, CatalogueKind kind, const CipherSet& c) {
    UserEntry e;
    e.id = q.value(r, QStringLiteral("ID")).toLongLong();
    if (kind == CatalogueKind::Word) {
        e.text = c.decDanCi(q.text(r, QStringLiteral("DanCi")));
        e.partOfSpeech = q.text(r, QStringLiteral("CiXing"));
        e.meaning = c.decCiYi(q.text(r, QStringLiteral("CiYi")));
        e.transcription = q.text(r, QStringLiteral("YinBiao"));
    } else {
        e.text = c.decJuZi(q.text(r, QStringLiteral("JuZi")));
        e.meaning = c.decJuYi(q.text(r, QStringLiteral("JuYi")));
    }
    // length() of a NULL sound is NULL, which converts to 0, so a missing sound and one of zero
    // bytes both count as absent.
    e.hasGermanSound = q.value(r, QStringLiteral("HasVk")).toLongLong() > 0;
    e.hasChineseSound = q.value(r, QStringLiteral("HasChi")).toLongLong() > 0;
    return e;
}

// The sounds are not read with the rows: only whether they are there.
static QString entryColumns(CatalogueKind kind) {
    return kind == CatalogueKind::Word
               ? QStringLiteral("select ID, DanCi, CiXing, CiYi, YinBiao, length(Sound_Vk) as HasVk, "
                                "length(Sound_Chi) as HasChi")
               : QStringLiteral(
                     "select ID, JuZi, JuYi, length(Sound_Vk) as HasVk, length(Sound_Chi) as HasChi");
}

QVector<UserEntry> UserLibrary::entries(CatalogueKind kind, const QString& group) {
    Query q(m_db);
    // Rows are matched by group name without the unit. If two units held a group of the same name,
    // their entries would appear mixed in both, which is why the methods below refuse such names.
    q.setSql({entryColumns(kind), QStringLiteral("From %1").arg(tablesOf(kind).rows),
              QStringLiteral("Where Lesson=:dept1"), QStringLiteral("Order by ID")});
    q.bind(QStringLiteral("dept1"), group);
    QVector<UserEntry> out;
    if (!q.exec(&m_error))
        return out;
    out.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r)
        out.append(entryOf(q, r, kind, m_ciphers));
    return out;
}

std::optional<UserEntry> UserLibrary::entry(CatalogueKind kind, qint64 id) {
    Query q(m_db);
    q.setSql({entryColumns(kind), QStringLiteral("From %1").arg(tablesOf(kind).rows),
              QStringLiteral("Where ID=:dept1")});
    q.bind(QStringLiteral("dept1"), id);
    // Both a failed query and an unknown ID give nullopt.
    if (!q.exec(&m_error) || q.rowCount() == 0)
        return std::nullopt;
    return entryOf(q, 0, kind, m_ciphers);
}

// Loads the sound of a single entry on demand. An empty result can mean no sound, no such ID or a
// failed query.
QByteArray UserLibrary::germanSound(CatalogueKind kind, qint64 id) {
    Query q(m_db);
    q.setSql({QStringLiteral("select Sound_Vk"), QStringLiteral("From %1").arg(tablesOf(kind).rows),
              QStringLiteral("Where ID=:dept1")});
    q.bind(QStringLiteral("dept1"), id);
    if (!q.exec(&m_error) || q.rowCount() == 0)
        return {};
    return q.blob(0, QStringLiteral("Sound_Vk"));
}

// Returns the number of matching rows, or -1 when the query fails. Callers that report errors test
// for a negative value before comparing, because -1 would otherwise read as "none found". Table
// and column go into the SQL text as they are and must come from tablesOf or a literal; only the
// value is bound.
static int countWhere(Database& db, const QString& table, const QString& column, const QString& value,
                      QString* err) {
    Query q(db);
    if (!run(q, {QStringLiteral("Select count(*) as N From %1 Where %2=:Parameter").arg(table, column)},
             {{"Parameter", value}}, err))
        return -1;
    return int(q.value(0, QStringLiteral("N")).toLongLong());
}

// A refusal when `value` stands in `column` of `table` already (the message names
// `shownName`), a failure when that cannot be read; an Ok result when it is free.
LibraryResult UserLibrary::refuseTaken(const QString& table, const QString& column, const QString& value,
                                       const QString& shownName) {
    QString err;
    // Called with the caller's transaction open: the write lock is held, so the name cannot be
    // taken by another connection between this test and the insert.
    const int taken = countWhere(m_db, table, column, value, &err);
    if (taken < 0)
        return failed(err);
    if (taken > 0)
        return result(LibraryResult::Taken, LibraryResult::Name, takenMessage(shownName));
    return result(LibraryResult::Ok);
}

// A group name is unique in the book. Held by the unit itself: the Part's message with
// the typed text; held by another unit: that unit is named, as the learner cannot see it.
LibraryResult UserLibrary::refuseGroupTaken(CatalogueKind kind, const QString& unit, const QString& group,
                                            const QString& own) {
    QStringList holders;
    QString err;
    if (!groupHolders(kind, group, &holders, &err))
        return failed(err);
    if (holders.isEmpty())
        return result(LibraryResult::Ok);
    // The unit's own holding is tested first, so when several units hold the name the learner gets
    // the message about the group they can see.
    if (holders.contains(unit))
        return result(LibraryResult::Taken, LibraryResult::Name, takenMessage(own));
    return result(LibraryResult::Taken, LibraryResult::Name,
                  QStringLiteral("『 %1 』已是单元『 %2 』的组名，请重新输入！").arg(group, holders.first()));
}

// Collects every unit that holds the group rather than one, since a file may contain the same name
// in several units. Names are appended, so the caller passes an empty list.
bool UserLibrary::groupHolders(CatalogueKind kind, const QString& group, QStringList* units, QString* err) {
    Query q(m_db);
    if (!run(q, {QStringLiteral("Select Unit From %1 Where Lesson=:Parameter").arg(tablesOf(kind).lesson)},
             {{"Parameter", group}}, err))
        return false;
    for (int r = 0; r < q.rowCount(); ++r)
        *units << q.text(r, QStringLiteral("Unit"));
    return true;
}

// The unit's groups under their new names must not meet a group of another unit, nor
// each other (a group whose name lacks the unit name gets it in front).
LibraryResult UserLibrary::refuseRenamedGroupClash(CatalogueKind kind, const QString& unit,
                                                   const QString& newUnit) {
    const Tables& t = tablesOf(kind);
    Query mine(m_db);
    QString err;
    if (!run(mine, {QStringLiteral("select distinct Lesson From %1 Where Unit=:dept1").arg(t.lesson)},
             {{"dept1", unit}}, &err))
        return failed(err);
    Query other(m_db);
    // Groups of the unit itself are left out, because their old names disappear in the same
    // rename. The statement is set once and run again for each group with new values.
    other.setSql({QStringLiteral("Select Unit From %1 Where Lesson=:dept1 and Unit<>:dept2").arg(t.lesson)});
    QStringList renamed;
    for (int r = 0; r < mine.rowCount(); ++r) {
        const QString name = RenamedUnitGroup(mine.text(r, QStringLiteral("Lesson")), unit, newUnit);
        bindAll(other, {{"dept1", name}, {"dept2", unit}});
        if (!other.exec(&err))
            return failed(err);
        if (other.rowCount() > 0)
            return result(LibraryResult::Taken, LibraryResult::Name,
                          QStringLiteral("改名后的组名『 %1 』已是单元『 %2 』的组名，请重新输入！")
                              .arg(name, other.text(0, QStringLiteral("Unit"))));
        // Catches names that become equal only through the rename: unit "1" with groups "1A" and
        // "A", renamed to "2", would give "2A" twice. The names produced so far are collected in
        // renamed for this test.
        if (renamed.contains(name))
            return result(LibraryResult::Taken, LibraryResult::Name,
                          QStringLiteral("改名后单元中有两个组都叫『 %1 』，请重新输入！").arg(name));
        renamed << name;
    }
    return result(LibraryResult::Ok);
}

// An import fills the groups its rows name; one that another unit holds would take rows
// of this unit (an older file) or break the unique group names (a newer one).
LibraryResult UserLibrary::refuseImportGroupOfOtherUnit(CatalogueKind kind, const QString& unit,
                                                        const QString& group, bool* exists) {
    QStringList holders;
    QString err;
    if (!groupHolders(kind, group, &holders, &err))
        return failed(err);
    *exists = !holders.isEmpty();
    // One foreign holder is enough to refuse, even if the unit holds the group as well, since rows
    // are found by group name and would show up in both.
    for (const QString& holder : std::as_const(holders)) {
        if (holder != unit)
            return result(LibraryResult::Taken, LibraryResult::Name,
                          QStringLiteral("『 %1 』已是单元『 %2 』的组名，没有导入任何内容。"
                                         "请换一个单元名称，或先将单元『 %2 』的这个组改名。")
                              .arg(group, holder));
    }
    return result(LibraryResult::Ok);
}

// Lets a caller test the groups of an import beforehand and stops at the first refusal. It opens
// no transaction, so importEntries makes the same test again while it holds the write lock.
LibraryResult UserLibrary::checkImportGroups(CatalogueKind kind, const QString& unit,
                                             const QStringList& groups) {
    for (const QString& g : groups) {
        bool exists = false;
        if (LibraryResult r = refuseImportGroupOfOtherUnit(kind, unit, g, &exists); !r)
            return r;
    }
    return result(LibraryResult::Ok);
}

QStringList UserLibrary::ClashingGroups(Database& db, CatalogueKind kind) {
    Query q(db);
    // A name counts as clashing when it has more than one group row. Ordering by the lowest ID
    // lists clashes by their first appearance: a name at IDs 3 and 9 comes before one at 5 and 6.
    q.setSql({QStringLiteral("select Lesson, count(*) as N From %1").arg(tablesOf(kind).lesson),
              QStringLiteral("Group by Lesson Having count(*) > 1 Order by min(ID)")});
    QStringList out;
    if (!q.exec())
        return out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.text(r, QStringLiteral("Lesson"));
    return out;
}

// A committed change of units or groups: said to the menus, `name` handed back.
LibraryResult UserLibrary::structureDone(CatalogueKind kind, const QString& name) {
    LibraryResult r = result(LibraryResult::Ok);
    r.name = name;
    emit structureChanged(kind);
    return r;
}

bool UserLibrary::unitTaken(CatalogueKind kind, const QString& unit) {
    // A count that cannot be read (-1) also answers false here. addUnit and renameUnit do not
    // depend on this answer; they test again inside their transaction and report a failed read as
    // an error.
    return countWhere(m_db, tablesOf(kind).unit, QStringLiteral("Unit"), unit, &m_error) > 0;
}

bool UserLibrary::groupTaken(CatalogueKind kind, const QString& group) {
    return countWhere(m_db, tablesOf(kind).lesson, QStringLiteral("Lesson"), group, &m_error) > 0;
}

// Compares encrypted values in SQL instead of decrypting the rows, which relies on encText giving
// the same result for the same text. The text is trimmed because checkEntry trims before storing.
bool UserLibrary::entryExists(CatalogueKind kind, const QString& group, const QString& text) {
    bool ok = false;
    const QString enc = encText(kind, text.trimmed(), &ok);
    if (!ok)
        return false; // such a text was never stored
    const Tables& t = tablesOf(kind);
    Query q(m_db);
    q.setSql({QStringLiteral("select ID"), QStringLiteral("From %1").arg(t.rows),
              QStringLiteral("Where (Lesson=:dept1) and (%1=:dept2)").arg(t.text)});
    q.bind(QStringLiteral("dept1"), group);
    q.bind(QStringLiteral("dept2"), enc);
    return q.exec(&m_error) && q.rowCount() > 0;
}

// ---------------------------------------------------------------- units

LibraryResult UserLibrary::addUnit(CatalogueKind kind, const QString& name) {
    const QString unit = name.trimmed();
    if (LibraryResult r = checkName(unit, QStringLiteral("单元名称")); !r)
        return r;
    const Tables& t = tablesOf(kind);
    // A new unit gets its first group in the same transaction, so it never exists without one.
    // Both names are therefore tested before either row is written.
    const QString group = GroupName(unit, FirstGroupPart());
    Transaction tx(m_db);
    if (!tx.isOpen())
        return failed(tx.error());
    QString err;
    if (LibraryResult r = refuseTaken(t.unit, QStringLiteral("Unit"), unit, unit); !r)
        return r;
    // The group name is unique in the book too: a group of another unit may already
    // carry it (unit "A" with group "A1第1组" and a new unit "A1").
    if (LibraryResult r = refuseGroupTaken(kind, unit, group, group); !r)
        return r;
    Query q(m_db);
    if (!insertUnit(q, kind, unit, &err))
        return failed(err);
    if (!insertGroup(q, kind, unit, group, &err))
        return failed(err);
    if (!tx.commit())
        return failed(tx.error());
    return structureDone(kind, unit);
}

LibraryResult UserLibrary::renameUnit(CatalogueKind kind, const QString& unit, const QString& newName) {
    const QString name = newName.trimmed();
    // An unchanged name must be caught before the test for taken names, which would find the unit
    // itself and refuse.
    if (name == unit)
        return result(LibraryResult::Unchanged, LibraryResult::Name);
    if (LibraryResult r = checkName(name, QStringLiteral("单元名称")); !r)
        return r;
    const Tables& t = tablesOf(kind);
    Transaction tx(m_db);
    if (!tx.isOpen())
        return failed(tx.error());
    QString err;
    if (LibraryResult r = refuseTaken(t.unit, QStringLiteral("Unit"), name, name); !r)
        return r;
    // Has to run before the updates below, as it works out the new group names from the old ones
    // still in the table.
    if (LibraryResult r = refuseRenamedGroupClash(kind, unit, name); !r)
        return r;

    // Rows and groups of the unit: the new unit name, and the new unit name in place of
    // the old one at the front of the group name. Rows are moved group by group (one
    // statement per distinct group name).
    for (const QString& table : {t.rows, t.lesson}) {
        // The distinct names are read from each table separately, so entries whose group has no
        // row in the group table are renamed too.
        Query lessons(m_db);
        if (!run(lessons,
                 {QStringLiteral("select distinct Lesson"), QStringLiteral("From %1").arg(table),
                  QStringLiteral("Where Unit=:dept1")},
                 {{"dept1", unit}}, &err))
            return failed(err);
        Query upd(m_db);
        // "is" instead of "=" because a comparison with NULL is never true in SQL; with "=" rows
        // without a group name would keep the old unit.
        upd.setSql({QStringLiteral("update %1 set Unit=:dept2, Lesson=:dept3").arg(table),
                    QStringLiteral("Where Unit=:dept1 and Lesson is :dept4")});
        for (int r = 0; r < lessons.rowCount(); ++r) {
            // Kept as a QVariant so that a NULL stays NULL when it is bound to dept4. As text it
            // is empty, and the new group name is then just the new unit name.
            const QVariant old = lessons.value(r, QStringLiteral("Lesson"));
            bindAll(upd, {{"dept1", unit},
                          {"dept2", name},
                          {"dept3", RenamedUnitGroup(old.toString(), unit, name)},
                          {"dept4", old}});
            if (!upd.exec(&err))
                return failed(err);
        }
    }
    const int rows = countWhere(m_db, t.unit, QStringLiteral("Unit"), unit, &err);
    if (rows < 0)
        return failed(err);
    if (rows == 1) {
        Query q(m_db);
        if (!run(q, {QStringLiteral("update %1 set Unit=:dept2 Where Unit=:dept1").arg(t.unit)},
                 {{"dept1", unit}, {"dept2", name}}, &err))
            return failed(err);
    }
    if (!tx.commit())
        return failed(tx.error());
    return structureDone(kind, name);
}

LibraryResult UserLibrary::deleteUnit(CatalogueKind kind, const QString& unit) {
    const Tables& t = tablesOf(kind);
    Transaction tx(m_db);
    if (!tx.isOpen())
        return failed(tx.error());
    QString err;
    // The number itself is needed further down and not only whether the unit exists, as a file may
    // hold several rows with this unit name.
    const int exists = countWhere(m_db, t.unit, QStringLiteral("Unit"), unit, &err);
    if (exists < 0)
        return failed(err);
    if (exists == 0)
        return result(LibraryResult::NotFound);
    Query all(m_db);
    if (!run(all, {QStringLiteral("select count(*) as N From %1 Where Book=:dept1").arg(t.unit)},
             {{"dept1", BookOf(kind)}}, &err))
        return failed(err);
    // Compares with the number of rows that would go. With 3 unit rows and 1 of this name the unit
    // can be deleted; with 2 rows that both carry the name, 2 <= 2 refuses, because nothing would
    // be left.
    if (all.value(0, QStringLiteral("N")).toLongLong() <= exists)
        return result(LibraryResult::LastUnit, LibraryResult::NoField,
                      QStringLiteral("最后一个单元不能删除！"));
    Query q(m_db);
    // Entries, groups and the unit row go in one transaction, so no failure can leave entries
    // whose unit is gone. All three tables have a Unit column, which lets one statement serve for
    // each.
    for (const QString& table : {t.rows, t.lesson, t.unit}) {
        if (!run(q, {QStringLiteral("delete From %1 Where Unit=:Param1").arg(table)}, {{"Param1", unit}},
                 &err))
            return failed(err);
    }
    if (!tx.commit())
        return failed(tx.error());
    emit structureChanged(kind);
    return result(LibraryResult::Ok);
}

// ---------------------------------------------------------------- groups

LibraryResult UserLibrary::addGroup(CatalogueKind kind, const QString& unit, const QString& ownPart) {
    const QString own = ownPart.trimmed();
    // Tests only the part the learner typed. An empty part must be refused here, since joined with
    // the unit name it would no longer look empty.
    if (LibraryResult r = checkName(own, QStringLiteral("组名称")); !r)
        return r;
    const Tables& t = tablesOf(kind);
    const QString group = GroupName(unit, own);
    Transaction tx(m_db);
    if (!tx.isOpen())
        return failed(tx.error());
    QString err;
    const int unitRows = countWhere(m_db, t.unit, QStringLiteral("Unit"), unit, &err);
    if (unitRows < 0)
        return failed(err);
    // Stops a group from being created under a unit that does not exist, for example one deleted
    // since the list was shown.
    if (unitRows == 0)
        return result(LibraryResult::NotFound);
    if (LibraryResult r = refuseGroupTaken(kind, unit, group, own); !r)
        return r;
    Query q(m_db);
    if (!insertGroup(q, kind, unit, group, &err))
        return failed(err);
    if (!tx.commit())
        return failed(tx.error());
    return structureDone(kind, group);
}

LibraryResult UserLibrary::renameGroup(CatalogueKind kind, const QString& unit, const QString& group,
                                       const QString& ownPart) {
    const QString own = ownPart.trimmed();
    const QString name = GroupName(unit, own);
    // Compares full names, since group is the stored name while ownPart is only the typed piece.
    // Without this the test for taken names would find the group itself.
    if (name == group)
        return result(LibraryResult::Unchanged, LibraryResult::Name);
    if (LibraryResult r = checkName(own, QStringLiteral("组名称")); !r)
        return r;
    const Tables& t = tablesOf(kind);
    Transaction tx(m_db);
    if (!tx.isOpen())
        return failed(tx.error());
    QString err;
    // Looks up the full name but passes the typed part along, which is what the message shows when
    // this unit already has the group.
    if (LibraryResult r = refuseGroupTaken(kind, unit, name, own); !r)
        return r;
    // The rows take exactly the group's new name: they are found by it alone.
    Query q(m_db);
    if (!run(q, {QStringLiteral("update %1 set Lesson=:dept2 Where Lesson=:dept1").arg(t.rows)},
             {{"dept1", group}, {"dept2", name}}, &err))
        return failed(err);
    const int rows = countWhere(m_db, t.lesson, QStringLiteral("Lesson"), group, &err);
    if (rows < 0)
        return failed(err);
    if (rows == 1) {
        if (!run(q, {QStringLiteral("update %1 set Lesson=:dept2 Where Lesson=:dept1").arg(t.lesson)},
                 {{"dept1", group}, {"dept2", name}}, &err))
            return failed(err);
    }
    if (!tx.commit())
        return failed(tx.error());
    return structureDone(kind, name);
}

LibraryResult UserLibrary::deleteGroup(CatalogueKind kind, const QString& unit, const QString& group) {
    const Tables& t = tablesOf(kind);
    Transaction tx(m_db);
    if (!tx.isOpen())
        return failed(tx.error());
    QString err;
    Query q(m_db);
    if (!run(q, {QStringLiteral("delete From %1 Where Lesson=:Param1").arg(t.rows)}, {{"Param1", group}},
             &err))
        return failed(err);
    // Counts the unit's groups, not the rows with this name. With two groups the row is removed
    // below; with one it stays and only its entries are gone, so a unit keeps at least one group.
    const int groups = countWhere(m_db, t.lesson, QStringLiteral("Unit"), unit, &err);
    if (groups < 0)
        return failed(err);
    // The only group of a unit is emptied, never removed.
    if (groups > 1) {
        if (!run(q, {QStringLiteral("delete From %1 Where Unit=:Param2 and Lesson=:Param1").arg(t.lesson)},
                 {{"Param1", group}, {"Param2", unit}}, &err))
            return failed(err);
    }
    if (!tx.commit())
        return failed(tx.error());
    // Both signals are sent because either can matter alone: for a unit's only group the structure
    // stays the same, yet its entries have disappeared.
    emit structureChanged(kind);
    emit entriesChanged(kind, group);
    return result(LibraryResult::Ok);
}

// ---------------------------------------------------------------- entries

LibraryResult UserLibrary::addEntry(CatalogueKind kind, const QString& unit, const QString& group,
                                    const UserEntryInput& in, const UserEntryExtras& extras) {
    QString encT, encM, pos;
    // Checked and encrypted before the write lock is taken, so bad input never holds up another
    // connection.
    if (LibraryResult r = checkEntry(kind, in, &encT, &encM, &pos); !r)
        return r;
    if (unit.isEmpty() || group.isEmpty())
        return result(LibraryResult::NotFound);
    const Tables& t = tablesOf(kind);
    Transaction tx(m_db);
    if (!tx.isOpen())
        return failed(tx.error());
    QString err;
    Query q(m_db);
    if (kind == CatalogueKind::Word) {
        // Only what a book word brings along is written; the rest stays null as for a typed word.
        QString columns = QStringLiteral("DanCi, CiXing, CiYi, Book, Unit, Lesson");
        QString values = QStringLiteral(":dept1, :dept2, :dept3, :dept4, :dept5, :dept6");
        // The column and placeholder lists grow together, one pair for each extra that is present.
        // With only a German sound the statement gets ", Sound_Vk" and ", :dept8", while dept7 and
        // dept9 do not appear in it.
        const std::pair<const char*, const char*> optional[] = {
            {"YinBiao", "dept7"}, {"Sound_Vk", "dept8"}, {"Sound_Chi", "dept9"}};
        // Same order as in optional, since both are read with the same index. The transcription is
        // trimmed, so one made of spaces counts as not given.
        const QVariant extra[] = {extras.transcription.trimmed(), extras.germanSound, extras.chineseSound};
        for (int i = 0; i < 3; ++i) {
            const bool given =
                i == 0 ? !extras.transcription.trimmed().isEmpty() : !extra[i].toByteArray().isEmpty();
            if (!given)
                continue;
            columns += QStringLiteral(", ") + QLatin1String(optional[i].first);
            values += QStringLiteral(", :") + QLatin1String(optional[i].second);
        }
        q.setSql({QStringLiteral("insert into TB_Word (%1)").arg(columns),
                  QStringLiteral("values (%1)").arg(values)});
        bindAll(q, {{"dept1", encT},
                    {"dept2", pos},
                    {"dept3", encM},
                    {"dept4", BookOf(kind)},
                    {"dept5", unit},
                    {"dept6", group}});
        // Binds just the extras whose placeholder was added above, so the bound names match those
        // in the statement.
        for (int i = 0; i < 3; ++i)
            if (values.contains(QStringLiteral(":") + QLatin1String(optional[i].second)))
                q.bind(QLatin1String(optional[i].second), extra[i]);
    } else {
        q.setSql(
            {QStringLiteral("insert into %1 (%2, %3, Book, Unit, Lesson)").arg(t.rows, t.text, t.meaning),
             QStringLiteral("values (:dept1, :dept3, :dept4, :dept5, :dept6)")});
        bindAll(
            q,
            {{"dept1", encT}, {"dept3", encM}, {"dept4", BookOf(kind)}, {"dept5", unit}, {"dept6", group}});
    }
    if (!q.exec(&err))
        return failed(err);
    // Read directly after the insert: the value belongs to the connection, and a slot reacting to
    // the signal below could insert something else.
    const qint64 id = q.lastInsertId();
    if (!tx.commit())
        return failed(tx.error());
    LibraryResult r = result(LibraryResult::Ok);
    r.id = id;
    emit entriesChanged(kind, group);
    return r;
}

LibraryResult UserLibrary::modifyEntry(CatalogueKind kind, qint64 id, const QString& unit,
                                       const QString& group, const UserEntryInput& in, KeepOnNewText keep) {
    // The same checks as for a new entry, so a change cannot bring in a text that addEntry would
    // refuse.
    QString encT, encM, pos;
    if (LibraryResult r = checkEntry(kind, in, &encT, &encM, &pos); !r)
        return r;
    const Tables& t = tablesOf(kind);
    Transaction tx(m_db);
    if (!tx.isOpen())
        return failed(tx.error());
    QString err;
    Query q(m_db);
    // Sentences have no CiXing column, so for them this piece of the statement is empty and dept2
    // is not bound.
    const QString posSet = kind == CatalogueKind::Word ? QStringLiteral("CiXing=:dept2, ") : QString();
    // A sound or transcription made for the old text no longer fits a changed one (the
    // right-hand sides see the row as it was).
    const QString stale =
        QStringLiteral("Sound_Vk=case when %1=:dept1 or :keepVk then Sound_Vk end, "
                       "Sound_Chi=case when %2=:dept3 then Sound_Chi end")
            .arg(t.text, t.meaning) +
        (kind == CatalogueKind::Word
             ? QStringLiteral(", YinBiao=case when DanCi=:dept1 or :keepYb then YinBiao else '' end")
             : QString());
    // For a word this begins "update TB_Word set DanCi=:dept1, CiXing=:dept2, CiYi=:dept3". In the
    // last part a CASE without ELSE yields NULL, which clears a sound that no longer fits. The
    // German sound depends on the text and the Chinese one on the meaning: changing only the
    // meaning keeps Sound_Vk and clears Sound_Chi, unless the meaning encrypts to the stored
    // value. A transcription is emptied to '' rather than NULL.
    q.setSql(
        {QStringLiteral("update %1 set %2=:dept1, %3%4=:dept3, Book=:dept4, Unit=:dept5, Lesson=:dept6, %5")
             .arg(t.rows, t.text, posSet, t.meaning, stale),
         QStringLiteral("Where ID=:dept7")});
    bindAll(q, {{"dept1", encT},
                {"dept3", encM},
                {"dept4", BookOf(kind)},
                {"dept5", unit},
                {"dept6", group},
                {"dept7", id},
                {"keepVk", int(keep.germanSound)}});
    // These two placeholders are in the statement for words only.
    if (kind == CatalogueKind::Word) {
        q.bind(QStringLiteral("dept2"), pos);
        q.bind(QStringLiteral("keepYb"), int(keep.transcription));
    }
    if (!q.exec(&err))
        return failed(err);
    // SQLite counts a matched row as changed even if its values stay the same, so 0 means that no
    // row has this ID and not that nothing was edited.
    if (q.changes() == 0)
        return result(LibraryResult::NotFound);
    if (!tx.commit())
        return failed(tx.error());
    LibraryResult r = result(LibraryResult::Ok);
    r.id = id;
    emit entriesChanged(kind, group);
    return r;
}

LibraryResult UserLibrary::deleteEntry(CatalogueKind kind, qint64 id) {
    const Tables& t = tablesOf(kind);
    Transaction tx(m_db);
    if (!tx.isOpen())
        return failed(tx.error());
    QString err;
    Query q(m_db);
    // The group is read first because the signal needs it and the row is gone after the delete.
    // Both statements run in one transaction, so the row cannot move to another group in between.
    if (!run(q, {QStringLiteral("select Lesson From %1 Where ID=:dept1").arg(t.rows)}, {{"dept1", id}}, &err))
        return failed(err);
    if (q.rowCount() == 0)
        return result(LibraryResult::NotFound);
    const QString group = q.text(0, QStringLiteral("Lesson"));
    if (!run(q, {QStringLiteral("delete From %1 Where ID=:dept1").arg(t.rows)}, {{"dept1", id}}, &err))
        return failed(err);
    if (!tx.commit())
        return failed(tx.error());
    emit entriesChanged(kind, group);
    return result(LibraryResult::Ok);
}

// Imports all rows or none: the first row that fails ends the method, and the Transaction rolls
// back the unit, groups and entries written so far. The unit is created if it is missing, and
// groups are created as rows name them; existing ones of this unit are added to.
LibraryResult UserLibrary::importEntries(CatalogueKind kind, const QString& unit,
                                         const QVector<ImportedEntry>& rows,
                                         const std::function<void(int)>& progress) {
    if (LibraryResult r = checkName(unit, QStringLiteral("单元名称")); !r)
        return r;
    const Tables& t = tablesOf(kind);
    const bool word = kind == CatalogueKind::Word;
    Transaction tx(m_db);
    if (!tx.isOpen())
        return failed(tx.error());
    QString err;
    const int unitRows = countWhere(m_db, t.unit, QStringLiteral("Unit"), unit, &err);
    if (unitRows < 0)
        return failed(err);
    Query q(m_db);
    if (unitRows == 0) {
        if (!insertUnit(q, kind, unit, &err))
            return failed(err);
    }
    // Words a failure with the row number from the sheet, so the learner can find the cell, and
    // keeps the bare reason in m_error. Returning its result leaves the method and thereby undoes
    // the import.
    auto rowFailed = [&](const ImportedEntry& e, const QString& why) {
        m_error = why;
        return result(LibraryResult::Failed, LibraryResult::NoField,
                      QStringLiteral("第 %1 行导入失败，没有导入任何内容：%2").arg(e.sheetRow).arg(why));
    };
    // Group names already dealt with. With rows in groups A, A and B the checks run twice, not
    // three times, and after the commit the list tells which groups to announce.
    QStringList known;
    bool newGroups = unitRows == 0;
    Query insert(m_db);
    insert.setSql(
        {word ? QStringLiteral("insert into TB_Word (DanCi, CiXing, CiYi, Book, Unit, Lesson)")
              : QStringLiteral("insert into %1 (%2, %3, Book, Unit, Lesson)").arg(t.rows, t.text, t.meaning),
         word ? QStringLiteral("values (:dept1, :dept2, :dept3, :dept4, :dept5, :dept6)")
              : QStringLiteral("values (:dept1, :dept3, :dept4, :dept5, :dept6)")});
    for (int i = 0; i < rows.size(); ++i) {
        const ImportedEntry& e = rows[i];
        if (!known.contains(e.group)) {
            if (LibraryResult r = checkName(e.group, QStringLiteral("组名称")); !r)
                return rowFailed(e, r.message);
            bool exists = false;
            // A name held by another unit is reported as it is, since that message already says
            // what to do. Any other refusal is a database error, whose text failed() has just put
            // into m_error.
            if (LibraryResult r = refuseImportGroupOfOtherUnit(kind, unit, e.group, &exists); !r)
                return r.code == LibraryResult::Taken ? r : rowFailed(e, m_error);
            // A group that already stands in this unit is reused, and the new rows are added
            // behind its present entries in ID order.
            if (!exists) {
                if (!insertGroup(q, kind, unit, e.group, &err))
                    return rowFailed(e, err);
                newGroups = true;
            }
            known << e.group;
        }
        bool ok1 = false, ok2 = false;
        const QString encT = encText(kind, e.text, &ok1);
        const QString encM = word ? m_ciphers.encCiYi(e.meaning, &ok2) : m_ciphers.encJuYi(e.meaning, &ok2);
        // Stops the whole import rather than skipping the row; ok1 decides whether the message
        // names the text or the meaning.
        if (!ok1 || !ok2) // the caller lists such cells first; never store an altered text
            return rowFailed(e, (ok1 ? t.meaningWhat : t.textWhat) + QStringLiteral("中有无法保存的字符"));
        bindAll(
            insert,
            {{"dept1", encT}, {"dept3", encM}, {"dept4", BookOf(kind)}, {"dept5", unit}, {"dept6", e.group}});
        if (word)
            insert.bind(QStringLiteral("dept2"), e.partOfSpeech);
        if (!insert.exec(&err))
            return rowFailed(e, err);
        // Reports after each full hundred, as index 99 is the 100th row: 250 rows give 100 and 200
        // here, and 250 after the commit.
        if (progress && (i % 100 == 99))
            progress(i + 1);
    }
    if (!tx.commit())
        return failed(tx.error());
    if (progress)
        progress(int(rows.size()));
    // Signals wait until the commit, so a failed import announces nothing. The menus are told only
    // if a unit or group was added, while each group named by the rows has its entries announced.
    if (newGroups)
        emit structureChanged(kind);
    for (const QString& g : known)
        emit entriesChanged(kind, g);
    return result(LibraryResult::Ok);
}

// Adds sounds to an existing entry without touching what is not supplied. A null array keeps the
// stored sound through coalesce, and a transcription is written only where the stored one is NULL
// or empty, so one already there is never replaced.
bool UserLibrary::storeSounds(CatalogueKind kind, qint64 id, const QByteArray& german,
                              const QByteArray& chinese, const QString& transcriptionIfEmpty) {
    const Tables& t = tablesOf(kind);
    Transaction tx(m_db);
    if (!tx.isOpen()) {
        m_error = tx.error();
        return false;
    }
    Query q(m_db);
    QString sql = QStringLiteral("update %1 set Sound_Vk=coalesce(:dept1, Sound_Vk), "
                                 "Sound_Chi=coalesce(:dept2, Sound_Chi)")
                      .arg(t.rows);
    // Sentences have no YinBiao column, so the transcription is ignored for them. The flag also
    // guards the binding of dept3, which otherwise is not in the statement.
    const bool ipa = kind == CatalogueKind::Word && !transcriptionIfEmpty.isEmpty();
    if (ipa)
        sql += QStringLiteral(", YinBiao=case when coalesce(YinBiao, '')='' then :dept3 else YinBiao end");
    q.setSql({sql, QStringLiteral("Where ID=:dept4")});
    // isNull and not isEmpty decides: the null array is the sign for "leave as it is".
    q.bind(QStringLiteral("dept1"), german.isNull() ? QVariant() : QVariant(german));
    q.bind(QStringLiteral("dept2"), chinese.isNull() ? QVariant() : QVariant(chinese));
    if (ipa)
        q.bind(QStringLiteral("dept3"), transcriptionIfEmpty);
    q.bind(QStringLiteral("dept4"), id);
    // Evaluated from left to right, so the commit is reached only when the update ran and found
    // the ID. In the other cases the destructor rolls back.
    if (!q.exec(&m_error) || q.changes() == 0 || !tx.commit()) {
        if (m_error.isEmpty())
            m_error = tx.error();
        return false;
    }
    // The caller gives only the ID, so the group for the signal is looked up. The sounds are
    // already committed here; if this read fails, the signal carries an empty group name and the
    // method still returns true.
    Query g(m_db);
    g.setSql({QStringLiteral("select Lesson From %1 Where ID=:dept1").arg(t.rows)});
    g.bind(QStringLiteral("dept1"), id);
    emit entriesChanged(kind, g.exec() && g.rowCount() ? g.text(0, QStringLiteral("Lesson")) : QString());
    return true;
}

// Writes nothing and tells listeners to reload both books, which is needed when the data changed
// other than through the methods above.
void UserLibrary::announceReplaced() {
    emit structureChanged(CatalogueKind::Word);
    emit structureChanged(CatalogueKind::Sentence);
}
