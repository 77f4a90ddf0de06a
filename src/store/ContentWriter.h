#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>

#include "store/Catalogue.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"

struct WordEntry {
    QString danCi, yinBiao, ciXing, ciYi;
    QByteArray soundVk, soundChi;
    QString lesson, unit, book;
    QString bianXing{}; // forms (plural, principal parts), plain text; word books only
};

struct SentenceEntry {
    QString juZi, juYi;
    QByteArray soundVk, soundChi;
    QString lesson, unit, book;
};

// The store's write side: creates the database files with their tables, keyed with
// the passwords of the keys, and fills them; enciphered columns are enciphered here
// (callers pass plain text).
//
// Each create...() starts a file of one role (menu, word book, sentence book, user,
// voice, grammar, resource, temp, cu); it is written under "<path>.part" and renamed
// to <path> when complete: at finish(), at the next create of the same role, or in
// the destructor. A role whose writing failed is deleted instead, so a failed build
// never leaves a half-written file. CALL finish() BEFORE READING the files back.
class ContentWriter {
public:
    explicit ContentWriter(const StoreKeys& keys);
    ~ContentWriter(); // finish()
    ContentWriter(const ContentWriter&) = delete;
    ContentWriter& operator=(const ContentWriter&) = delete;

    QString lastError() const { return m_error; }

    // Completes every open file (commit, close, rename into place). False when one failed.
    bool finish();
    // Deletes every file not yet completed.
    void discard();

    // Menu_Data (m_Data.dat).
    bool createMenuDb(const QString& path);
    bool addBook(CatalogueKind kind, const QString& book, const QString& dbFileName);
    bool addUnit(CatalogueKind kind, const QString& book, const QString& unit);
    bool addLesson(CatalogueKind kind, const QString& unit, const QString& lesson);

    // A word book / a sentence book; each holds TB_Check, its check value (BookCheckHolds).
    bool createWordBookDb(const QString& path);
    bool addWord(const WordEntry& w);
    bool createSentenceBookDb(const QString& path);
    bool addSentence(const SentenceEntry& s);

    // User_Data (u_Data.dat): empty tables; the add... calls serve fixtures.
    bool createUserDb(const QString& path);
    bool addUserUnit(CatalogueKind kind, const QString& unit);
    bool addUserLesson(CatalogueKind kind, const QString& unit, const QString& lesson);
    bool addUserWord(const WordEntry& w);         // Book "用户词库" when empty
    bool addUserSentence(const SentenceEntry& s); // Book "用户句子" when empty

    // Foreign_Voice (VoiceDB.dat).
    bool createVoiceDb(const QString& path);
    bool addLetter(const QString& letter, const QByteArray& wav);
    bool addPhonetic(const QString& letter, const QByteArray& wav, const QString& explainHtml);
    bool addWordSample(const QString& letter, const QString& word, const QString& chinese,
                       const QByteArray& mp3);

    // Grammar (GData.dat): trees Introduction_TV, Quorela_TV; documents Introduction_Data, NevoriaCJ_Data
    // (HTML, UTF-8).
    bool createGrammarDb(const QString& path);
    bool addTreeNode(const QString& table, const QString& key, const QString& parent, const QString& caption);
    bool addDocument(const QString& table, const QString& title, const QString& html);

    // Resource_Data (Resource.dat).
    bool createResourceDb(const QString& path);
    bool addIcon(const QByteArray& bytes);
    bool addPicture(const QByteArray& jpeg);

    // UnFinishedDB (TempDB.dat, no password) and CuTable (VkCuVar.Dat, its own password).
    bool createTempDb(const QString& path);
    bool createCuDb(const QString& path, const QString& appId);

    // Bulk writes: every file is written in one transaction until it is completed;
    // commitBatch() commits what is written so far and goes on.
    bool beginBatch();
    bool commitBatch();

    const CipherSet& ciphers() const { return m_ciphers; }

private:
    struct Slot;
    enum Role { Menu, WordBook, SentenceBook, User, Voice, GrammarDb, Resource, Temp, Cu, RoleCount };
    bool create(Role role, const QString& path, const QByteArray& password, const QStringList& schema);
    bool insert(Role role, const QString& table, const QStringList& columns, const QVariantList& values);
    bool finishSlot(Role role);
    bool fail(Role role, const QString& e);

    StoreKeys m_keys;
    CipherSet m_ciphers;
    std::unique_ptr<Slot> m_slots[RoleCount];
    QString m_error;
};
