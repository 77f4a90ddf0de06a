// Temporary stand-ins so the library links while the real code lands.
#include "store/Catalogue.h"
#include "store/ContentWriter.h"
#include "store/LessonFill.h"
#include "store/ProgressCopy.h"
#include "store/WorkTable.h"

// The kind is ignored: each one gets the same empty name, so names cannot tell the kinds apart
// here.
QString WorkTableName(WorkTableKind) { return {}; }
bool WorkTableHoldsWords(WorkTableKind) { return true; }
// Both overloads give an empty script, so a caller that runs the statements in a loop runs none.
QStringList WorkTableScript(WorkTableKind) { return {}; }
QStringList WorkTableScript(WorkTableKind, const QString&) { return {}; }
// Only the members are set; no statement is run on the database here.
WorkTable::WorkTable(Database& memory, QString table, QObject* parent) : QObject(parent), m_db(memory), m_table(table) {}
// create, open, exists and refresh answer false, so a caller that tests them stops before it reads
// a row.
bool WorkTable::create(WorkTableKind) { return false; }
bool WorkTable::open() { return false; }
bool WorkTable::exists() const { return false; }
bool WorkTable::refresh() { return false; }
void WorkTable::close() {}
void WorkTable::first() {}
void WorkTable::next() {}
void WorkTable::prior() {}
void WorkTable::last() {}
bool WorkTable::moveTo(int) { return false; }
// The readers agree with each other whatever column is asked for: an invalid QVariant, empty text
// and bytes, and isNull true.
QVariant WorkTable::value(const QString&) const { return {}; }
QString WorkTable::text(const QString&) const { return {}; }
QByteArray WorkTable::blob(const QString&) const { return {}; }
bool WorkTable::isNull(const QString&) const { return true; }
QVariantMap WorkTable::currentRow() const { return {}; }
QVariantMap WorkTable::row(int) const { return {}; }
bool WorkTable::setValue(const QString&, const QVariant&) { return false; }
// Signals "nothing appended" by 0, where the other changing calls around it report false.
int WorkTable::append(const QVariantMap&) { return 0; }
bool WorkTable::deleteCurrent() { return false; }
bool WorkTable::moveCurrentToEnd() { return false; }
void WorkTable::beginUpdate() {}
void WorkTable::endUpdate() {}

// Empty whatever n is: for n = 5 the result holds no entries, so a caller must loop over its size
// and not over n.
std::vector<int> VisitingOrder(int, bool, std::mt19937*) { return {}; }
// Returns 0 without writing *error or touching the target, so the caller sees zero rows and no
// reason.
int FillLesson(Database&, WorkTable&, WorkTableKind, const QString&, bool, const CipherSet&, QString*, std::mt19937*) { return 0; }
// These four share their signatures with the definitions in ProgressCopy.cpp. C++ allows one
// definition of each in a program, so only one of the two files can be linked in.
bool SaveProgressCopy(Database&, const QString&, Database&, const QString&, QString*) { return false; }
bool RestoreProgressCopy(Database&, const QString&, Database&, const QString&, QString*) { return false; }
bool ProgressTableExists(Database&, const QString&) { return false; }
bool DropProgressTable(Database&, const QString&) { return false; }

// Unlike its neighbours this one answers by its argument: Word gives UserWordBook(), any other
// kind UserSentenceBook().
QString UserBookOf(CatalogueKind k) { return k == CatalogueKind::Word ? UserWordBook() : UserSentenceBook(); }
QVector<MenuNode> BuildLessonMenu(const DatabaseBinding&, const DatabaseBinding&, CatalogueKind, const CataloguePosition*, QString*) { return {}; }
QVector<MenuNode> BuildSaveWordMenu(Database&, QString*) { return {}; }
CatalogueService::CatalogueService(Databases& dbs, const CipherSet& c, QObject* parent) : QObject(parent), m_dbs(dbs), m_ciphers(c) {}
CatalogueService::~CatalogueService() = default;
// Hands back a value-initialised SwitchResult, so what it tells the caller rests on the defaults
// in that type's declaration.
SwitchResult CatalogueService::SwitchBookDatabase(CatalogueKind, const QString&) { return {}; }
// Neither job starter starts anything, so waitForJobs has nothing to wait for and returns at once.
bool CatalogueService::startWordJob(const CataloguePosition*) { return false; }
bool CatalogueService::startSentenceJob(const CataloguePosition*) { return false; }
QVector<MenuNode> CatalogueService::BuildSaveWordMenu() { return {}; }
bool CatalogueService::UserWordExists(const QString&, const QString&, const QString&) { return false; }
bool CatalogueService::SaveUserWord(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&, QString*) { return false; }
void CatalogueService::waitForJobs() {}

// Completes the nested type before the constructor and destructor below, which need it complete if
// a member owns a Slot through a smart pointer.
struct ContentWriter::Slot {};
// Both members are built from the one StoreKeys, so the ciphers and the kept keys belong together.
ContentWriter::ContentWriter(const StoreKeys& keys) : m_keys(keys), m_ciphers(keys) {}
ContentWriter::~ContentWriter() = default;
// finish reports false and discard does nothing, as none of the calls below opens a file or queues
// a row.
bool ContentWriter::finish() { return false; }
void ContentWriter::discard() {}
bool ContentWriter::createMenuDb(const QString&) { return false; }
bool ContentWriter::addBook(CatalogueKind, const QString&, const QString&) { return false; }
bool ContentWriter::addUnit(CatalogueKind, const QString&, const QString&) { return false; }
bool ContentWriter::addLesson(CatalogueKind, const QString&, const QString&) { return false; }
bool ContentWriter::createWordBookDb(const QString&) { return false; }
bool ContentWriter::addWord(const WordEntry&) { return false; }
bool ContentWriter::createSentenceBookDb(const QString&) { return false; }
bool ContentWriter::addSentence(const SentenceEntry&) { return false; }
bool ContentWriter::createUserDb(const QString&) { return false; }
bool ContentWriter::addUserUnit(CatalogueKind, const QString&) { return false; }
bool ContentWriter::addUserLesson(CatalogueKind, const QString&, const QString&) { return false; }
bool ContentWriter::addUserWord(const WordEntry&) { return false; }
bool ContentWriter::addUserSentence(const SentenceEntry&) { return false; }
bool ContentWriter::createVoiceDb(const QString&) { return false; }
bool ContentWriter::addLetter(const QString&, const QByteArray&) { return false; }
bool ContentWriter::addPhonetic(const QString&, const QByteArray&, const QString&) { return false; }
bool ContentWriter::addWordSample(const QString&, const QString&, const QString&, const QByteArray&) { return false; }
bool ContentWriter::createGrammarDb(const QString&) { return false; }
bool ContentWriter::addTreeNode(const QString&, const QString&, const QString&, const QString&) { return false; }
bool ContentWriter::addDocument(const QString&, const QString&, const QString&) { return false; }
bool ContentWriter::createResourceDb(const QString&) { return false; }
bool ContentWriter::addIcon(const QByteArray&) { return false; }
bool ContentWriter::addPicture(const QByteArray&) { return false; }
bool ContentWriter::createTempDb(const QString&) { return false; }
bool ContentWriter::createCuDb(const QString&, const QString&) { return false; }
bool ContentWriter::beginBatch() { return false; }
bool ContentWriter::commitBatch() { return false; }
