#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "store/Catalogue.h"
#include "store/FieldCipher.h"

class Database;

// One word or sentence of the user's books, deciphered. For sentences
// partOfSpeech and transcription stay empty.
struct UserEntry {
    qint64 id = 0;
    QString text;          // DanCi / JuZi
    QString partOfSpeech;  // CiXing
    QString meaning;       // CiYi / JuYi
    QString transcription; // YinBiao
    bool hasGermanSound = false;
    bool hasChineseSound = false;
};

// What the learner typed for an entry (trimmed by the library).
struct UserEntryInput {
    QString text;
    QString partOfSpeech;
    QString meaning;
};

// One row of a spreadsheet import: the group it goes to (stored name) and its cells,
// taken as they stand. sheetRow (1-based) names the row in a failure message.
struct ImportedEntry {
    QString group;
    QString text;
    QString partOfSpeech;
    QString meaning;
    int sheetRow = 0;
};

// What a word taken from a book brings along besides the typed fields (empty: none).
struct UserEntryExtras {
    QString transcription;   // YinBiao, "[...]"
    QByteArray germanSound;  // Sound_Vk, a whole MP3 image
    QByteArray chineseSound; // Sound_Chi
};

// What a modification that changes the text keeps of what was made for the old text.
struct KeepOnNewText {
    bool germanSound = false;   // Sound_Vk
    bool transcription = false; // YinBiao
};

// The outcome of one change of the library. message is what the learner is to be
// told (empty when nothing is to be shown, e.g. an empty word only moves the focus).
struct LibraryResult {
    enum Code { Ok, Empty, Taken, Unchanged, Unstorable, LastUnit, NotFound, Failed };
    enum Field { NoField, Text, PartOfSpeech, Meaning, Name };
    Code code = Ok;
    Field field = NoField;
    QString message;
    QString name;  // the stored name (unit or group) after a successful change
    qint64 id = 0; // the entry written
    explicit operator bool() const { return code == Ok; }
};

// The learner's own words ("用户词库": TB_cUnit, TB_cLesson, TB_Word) and sentences
// ("用户句子": TB_jUnit, TB_jLesson, TB_Sentence) in User_Data. Every change runs in
// one transaction, with bound parameters only, and is announced after it is committed. Lives on the UI
// thread.
//
// Naming: unit names are unique within a book; a group's stored name is the unit
// name followed by the group's own part (a new unit comes with "第1组"); group names
// are unique within a book because rows are found by the group name alone.
class UserLibrary : public QObject {
    Q_OBJECT
public:
    UserLibrary(Database& user, const CipherSet& ciphers, QObject* parent = nullptr);

    static QString BookOf(CatalogueKind kind) { return UserBookOf(kind); }
    static QString FirstGroupPart() { return QStringLiteral("第1组"); }
    // A group's stored name.
    static QString GroupName(const QString& unit, const QString& ownPart) { return unit + ownPart; }
    // A group's stored name after its unit was renamed: the old unit name at its start
    // (letter case respected) replaced by the new one, or the new one put in front.
    static QString RenamedUnitGroup(const QString& group, const QString& oldUnit, const QString& newUnit);
    // The first character (whole code point) of text that none of the code pages can
    // hold; empty when every character fits.
    static QString FirstUnstorable(const QString& text, std::initializer_list<CodePage> pages);
    // Group names that more than one group of the book carries (a file from before
    // they were kept unique); their rows cannot be told apart.
    static QStringList ClashingGroups(Database& db, CatalogueKind kind);

    // Reads, in ID order. Empty on a database failure (lastError() says why).
    QStringList units(CatalogueKind kind);
    QStringList groups(CatalogueKind kind, const QString& unit);
    QVector<UserEntry> entries(CatalogueKind kind, const QString& group);
    std::optional<UserEntry> entry(CatalogueKind kind, qint64 id);
    QByteArray germanSound(CatalogueKind kind, qint64 id);
    bool unitTaken(CatalogueKind kind, const QString& unit);
    bool groupTaken(CatalogueKind kind, const QString& group);
    // The duplicate check: the group already holds this (trimmed) word or sentence.
    bool entryExists(CatalogueKind kind, const QString& group, const QString& text);

    // Units: a new unit with its group unit + "第1组"; a rename carries the new name
    // into every group and row of the unit; a delete removes its groups and rows, and
    // the last unit of a book is kept.
    LibraryResult addUnit(CatalogueKind kind, const QString& name);
    LibraryResult renameUnit(CatalogueKind kind, const QString& unit, const QString& newName);
    LibraryResult deleteUnit(CatalogueKind kind, const QString& unit);

    // Groups: ownPart is what the learner typed; the stored name is unit + ownPart.
    // A delete empties the group and removes it unless it is the unit's only group.
    LibraryResult addGroup(CatalogueKind kind, const QString& unit, const QString& ownPart);
    LibraryResult renameGroup(CatalogueKind kind, const QString& unit, const QString& group,
                              const QString& ownPart);
    LibraryResult deleteGroup(CatalogueKind kind, const QString& unit, const QString& group);

    // Entries: text and meaning are required; text the column's code page cannot
    // hold is refused with a message naming the character. Duplicates are not
    // refused here (the frame asks; see entryExists). A modification that changes
    // the text drops the German sound and the transcription, one that changes the
    // meaning the Chinese sound: they were made for the old text (unless `keep` says so).
    LibraryResult addEntry(CatalogueKind kind, const QString& unit, const QString& group,
                           const UserEntryInput& in, const UserEntryExtras& extras = {});
    LibraryResult modifyEntry(CatalogueKind kind, qint64 id, const QString& unit, const QString& group,
                              const UserEntryInput& in, KeepOnNewText keep = {});
    LibraryResult deleteEntry(CatalogueKind kind, qint64 id);

    // A spreadsheet import in one transaction: the unit and every missing group (in the
    // order the rows name them) are created, existing groups keep their rows, no
    // duplicate check. On any failure nothing is stored and the message names the
    // sheet row. progress(done) is called now and then (at most every 100 rows).
    LibraryResult importEntries(CatalogueKind kind, const QString& unit, const QVector<ImportedEntry>& rows,
                                const std::function<void(int)>& progress = {});
    // The groups an import into `unit` would fill: refused (Taken, naming the unit that holds
    // it) when another unit has a group of that name, as a group name is unique in the book.
    // importEntries checks the same; callers ask first so that nothing starts.
    LibraryResult checkImportGroups(CatalogueKind kind, const QString& unit, const QStringList& groups);

    // Sounds of an entry (whole MP3 images). A null array leaves that column as it is;
    // the transcription is written only when the row's is empty.
    bool storeSounds(CatalogueKind kind, qint64 id, const QByteArray& german, const QByteArray& chinese,
                     const QString& transcriptionIfEmpty = {});

    // The file was replaced (a restore): both books may be different now.
    void announceReplaced();

    QString lastError() const { return m_error; }

signals:
    // Units or groups of a book changed: the lesson menus rebuild, open frames reload.
    void structureChanged(CatalogueKind kind);
    // Words or sentences of a group changed (added, modified, deleted, sounds stored).
    void entriesChanged(CatalogueKind kind, const QString& group);

private:
    class Transaction;
    // Refuses an empty name and one the code pages cannot hold; `what` names it in the message.
    LibraryResult checkName(const QString& name, const QString& what) const;
    LibraryResult checkEntry(CatalogueKind kind, const UserEntryInput& in, QString* encText,
                             QString* encMeaning, QString* pos) const;
    LibraryResult failed(const QString& error);
    LibraryResult refuseTaken(const QString& table, const QString& column, const QString& value,
                              const QString& shownName);
    LibraryResult refuseGroupTaken(CatalogueKind kind, const QString& unit, const QString& group,
                                   const QString& own);
    LibraryResult refuseRenamedGroupClash(CatalogueKind kind, const QString& unit, const QString& newUnit);
    // The units holding a group of this name (more than one only in an older file).
    bool groupHolders(CatalogueKind kind, const QString& group, QStringList* units, QString* err);
    // Ok with *exists when `group` is free or held by `unit` only; Taken when another unit holds it.
    LibraryResult refuseImportGroupOfOtherUnit(CatalogueKind kind, const QString& unit, const QString& group,
                                               bool* exists);
    LibraryResult structureDone(CatalogueKind kind, const QString& name);
    QString encText(CatalogueKind kind, const QString& text, bool* ok) const;

    Database& m_db;
    const CipherSet& m_ciphers;
    QString m_error;
};
