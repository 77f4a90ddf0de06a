/*
 * Runs the user library against a real data file in a temporary directory and checks names,
 * groups, entries, sounds, signals and rollback. A new file is written before each test function
 * and each data row, so a case starts from the same units and groups and must add the entries it
 * needs. Changes go through the library, and results are read back through it too. Where the
 * stored columns matter, plain SQL looks at the tables directly. Refusals are checked from two
 * sides: the code or message returned, and the data that must have stayed as it was.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "store/ContentWriter.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/UserLibrary.h"
#include "support/StoreFixture.h"

namespace {
// The two books live in separate tables of one file: TB_cUnit, TB_cLesson and TB_Word for words,
// TB_jUnit, TB_jLesson and TB_Sentence for sentences. Equal unit or group names in both books are
// therefore independent.
const auto W = CatalogueKind::Word;
const auto S = CatalogueKind::Sentence;
} // namespace

// The user word and sentence books on a fresh u_Data.dat written by the content writer:
//   words:     "Alpha" ("Alpha第1组", "Alpha第2组"), "Beta" ("Beta第1组")
//   sentences: "Alpha" ("Alpha第1组")
class TestUserLibrary : public QObject {
    Q_OBJECT
private slots:
    void init();
    void renamedUnitGroupRule_data();
    void renamedUnitGroupRule();
    void namingRules_data();
    void namingRules();
    void newUnitComesWithFirstGroup();
    void renameUnitCascades();
    void renameGroupMovesItsRows();
    void renameUnitKeepsNumberedGroupsApart();
    void renameUnitRefusesClashingGroups();
    void groupNameOfAnotherUnitIsNamed_data();
    void groupNameOfAnotherUnitIsNamed();
    void newUnitsFirstGroupOfAnotherUnit();
    void newFileKeepsGroupNamesUnique();
    void renameGroupKeepsRowsWhereOwnPartRepeatsInUnit();
    void deleteUnitRemovesGroupsAndRows();
    void lastUnitIsKept();
    void deleteGroupRemovesOrEmpties();
    void entriesRoundTrip();
    void duplicateCheck();
    void quoteInEveryName();
    void codePageRefusal_data();
    void codePageRefusal();
    void mixedNameIsStorable();
    void changeSignals();
    void failedStepRollsBackWholeChange();
    void soundsStoredKeepTranscription();
    void modifyingDropsSoundsMadeForTheOldText_data();
    void modifyingDropsSoundsMadeForTheOldText();

private:
    // Reads a single number around the library, so a test can check columns that the library's own
    // readers do not return. Bind keys are given without the colon that the SQL text carries: "d"
    // fills ":d".
    int count(const QString& sql, const QVariantMap& binds = {});
    // One directory serves the whole run and is deleted with the test object.
    QTemporaryDir m_dir;
    // The writer, the database password and the ciphers all take their keys from here. With
    // differing keys the file could not be opened, or its text not be matched.
    StoreKeys m_keys = TestKeys();
    // The order of these three matters: members are destroyed in reverse, so the library goes
    // before the ciphers and the database it was built on.
    std::unique_ptr<Database> m_db;
    std::unique_ptr<CipherSet> m_ciphers;
    std::unique_ptr<UserLibrary> m_lib;
};

// A check that fails in here ends init(), and Qt Test then skips the test function, so no test
// runs on a half-built fixture.
void TestUserLibrary::init() {
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("u_Data.dat"));
    QFile::remove(path);
    m_lib.reset();
    m_db.reset();
    {
        // The inner block ends the writer's life before Database opens the same file below.
        ContentWriter w(m_keys);
        QVERIFY(w.createUserDb(path));
        // Units are added before the groups that name them. The order also counts: tests expect
        // units() to give "Alpha" before "Beta".
        QVERIFY(w.addUserUnit(W, QStringLiteral("Alpha")) && w.addUserUnit(W, QStringLiteral("Beta")));
        QVERIFY(w.addUserLesson(W, QStringLiteral("Alpha"), QStringLiteral("Alpha第1组")));
        QVERIFY(w.addUserLesson(W, QStringLiteral("Alpha"), QStringLiteral("Alpha第2组")));
        QVERIFY(w.addUserLesson(W, QStringLiteral("Beta"), QStringLiteral("Beta第1组")));
        QVERIFY(w.addUserUnit(S, QStringLiteral("Alpha")));
        QVERIFY(w.addUserLesson(S, QStringLiteral("Alpha"), QStringLiteral("Alpha第1组")));
        // The earlier calls only report true or false; this one also prints the writer's error
        // text, which helps when the file could not be completed.
        QVERIFY2(w.finish(), qPrintable(w.lastError()));
    }
    // The database is opened first because the library takes both it and the ciphers.
    m_db = std::make_unique<Database>(DatabaseBinding{DbName::UserData, path, m_keys.dbPassword, false});
    m_ciphers = std::make_unique<CipherSet>(m_keys);
    m_lib = std::make_unique<UserLibrary>(*m_db, *m_ciphers);
}

int TestUserLibrary::count(const QString& sql, const QVariantMap& binds) {
    Query q(*m_db);
    q.setSql({sql});
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    // A statement that fails gives -1, which no count can be. Returning 0 would let a misspelt
    // table name pass the tests that expect no rows.
    if (!q.exec())
        return -1;
    // A count(*) always yields exactly one row, so row 0, column 0 exists once the statement has
    // run.
    return int(q.value(0, 0).toLongLong());
}

void TestUserLibrary::renamedUnitGroupRule_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("oldUnit");
    QTest::addColumn<QString>("newUnit");
    QTest::addColumn<QString>("expected");
    // The normal case: taking "U1" off the front leaves the own part "第1组", which is put behind
    // "Neu".
    QTest::newRow("first group") << "U1第1组"
                                 << "U1"
                                 << "Neu"
                                 << "Neu第1组";
    // "Extra" does not begin with "U1", so nothing is cut off and the whole name counts as the own
    // part.
    QTest::newRow("own part without the unit name") << "Extra"
                                                    << "U1"
                                                    << "Neu"
                                                    << "NeuExtra";
    // Cutting the front leaves "xU1", giving "NxU1". Replacing every occurrence would give "NxN"
    // and change text the learner typed.
    QTest::newRow("only the leading unit name replaced") << "U1xU1"
                                                         << "U1"
                                                         << "N"
                                                         << "NxU1";
    // Digits of the unit name stand in the group's own part too.
    QTest::newRow("digit unit, first group") << "1第1组"
                                             << "1"
                                             << "L"
                                             << "L第1组";
    // Replacing every "1" would turn this into "L第L2组"; cutting the one leading "1" keeps the
    // number 12 whole.
    QTest::newRow("digit unit, twelfth group") << "1第12组"
                                               << "1"
                                               << "L"
                                               << "L第12组";
    // The own part "u1" differs from the unit name in case alone. A replacement that ignores case
    // would give "NN".
    QTest::newRow("letter case respected") << "U1u1"
                                           << "U1"
                                           << "N"
                                           << "Nu1";
    // With an empty own part the new unit name is all that remains.
    QTest::newRow("only the unit name") << "U1"
                                        << "U1"
                                        << "N"
                                        << "N";
}

// The rule is a static function on strings, so it is checked here without the library object. The
// tests that rename units check that groups and their rows both follow it.
void TestUserLibrary::renamedUnitGroupRule() {
    QFETCH(QString, group);
    QFETCH(QString, oldUnit);
    QFETCH(QString, newUnit);
    QFETCH(QString, expected);
    QCOMPARE(UserLibrary::RenamedUnitGroup(group, oldUnit, newUnit), expected);
}

// One change on the fixture, its outcome and the word book's shape afterwards
// ("unit: group, group; unit: group").
void TestUserLibrary::namingRules_data() {
    // "op" picks the library call, "unit" and "group" name the existing target, and "name" is the
    // text as typed. Adding a unit needs no target, adding a group or renaming a unit needs no
    // group; those cells stay empty.
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shape");

    // Kept as int because the "code" column is declared as int.
    const int ok = LibraryResult::Ok, taken = LibraryResult::Taken, empty = LibraryResult::Empty,
              same = LibraryResult::Unchanged;
    // The untouched word book. Refused and unchanged rows expect exactly this text, and successful
    // additions of a unit append to it, which also fixes that new units come last.
    const QString start = "Alpha: Alpha第1组, Alpha第2组; Beta: Beta第1组";
    QTest::newRow("add unit") << "addUnit"
                              << ""
                              << ""
                              << "Gamma" << ok << "" << start + "; Gamma: Gamma第1组";
    QTest::newRow("add unit trimmed") << "addUnit"
                                      << ""
                                      << ""
                                      << "  Gamma  " << ok << "" << start + "; Gamma: Gamma第1组";
    // The blanks inside the brackets belong to the message and are not the typed ones: "第2组",
    // typed without blanks below, is shown the same way. The name was trimmed before it was
    // compared.
    QTest::newRow("add unit taken") << "addUnit"
                                    << ""
                                    << ""
                                    << " Beta " << taken << "『 Beta 』已经存在，请重新输入！" << start;
    // Blanks alone count as empty because trimming comes before the check.
    QTest::newRow("add unit empty") << "addUnit"
                                    << ""
                                    << ""
                                    << "   " << empty << "单元名称不能为空！" << start;
    // Unit names are compared with their letter case, so "beta" is a new unit beside "Beta".
    QTest::newRow("add unit other case") << "addUnit"
                                         << ""
                                         << ""
                                         << "beta" << ok << "" << start + "; beta: beta第1组";
    // The stored group name is the unit name followed directly by the typed text, with no
    // separator: "Beta" and "Teil B" make "BetaTeil B".
    QTest::newRow("add group") << "addGroup"
                               << "Beta"
                               << ""
                               << "Teil B" << ok << ""
                               << "Alpha: Alpha第1组, Alpha第2组; Beta: Beta第1组, BetaTeil B";
    // The typed "第2组" becomes "Alpha第2组" for the comparison, while the message shows just what was
    // typed.
    QTest::newRow("add group taken") << "addGroup"
                                     << "Alpha"
                                     << ""
                                     << "第2组" << taken << "『 第2组 』已经存在，请重新输入！" << start;
    QTest::newRow("add group empty") << "addGroup"
                                     << "Alpha"
                                     << ""
                                     << " " << empty << "组名称不能为空！" << start;
    // The group is renamed together with its unit, otherwise "Beta第1组" would be left under
    // "Delta".
    QTest::newRow("rename unit") << "renameUnit"
                                 << "Beta"
                                 << ""
                                 << "Delta" << ok << ""
                                 << "Alpha: Alpha第1组, Alpha第2组; Delta: Delta第1组";
    // The trimmed name is the unit's own current name. This must come out as Unchanged with no
    // message, not as Taken, although such a unit does exist.
    QTest::newRow("rename unit to itself") << "renameUnit"
                                           << "Beta"
                                           << ""
                                           << " Beta " << same << "" << start;
    QTest::newRow("rename unit taken") << "renameUnit"
                                       << "Beta"
                                       << ""
                                       << "Alpha" << taken << "『 Alpha 』已经存在，请重新输入！" << start;
    QTest::newRow("rename unit empty") << "renameUnit"
                                       << "Beta"
                                       << ""
                                       << "" << empty << "单元名称不能为空！" << start;
    QTest::newRow("rename group") << "renameGroup"
                                  << "Alpha"
                                  << "Alpha第2组"
                                  << "Zwei" << ok << ""
                                  << "Alpha: Alpha第1组, AlphaZwei; Beta: Beta第1组";
    // "第2组" completes to the group's present name "Alpha第2组", so nothing is to be done. The
    // comparison with the group itself has to come before the one with its siblings.
    QTest::newRow("rename group to its own text") << "renameGroup"
                                                  << "Alpha"
                                                  << "Alpha第2组"
                                                  << "第2组" << same << "" << start;
    QTest::newRow("rename group to a sibling")
        << "renameGroup"
        << "Alpha"
        << "Alpha第2组"
        << "第1组" << taken << "『 第1组 』已经存在，请重新输入！" << start;
    QTest::newRow("rename group empty") << "renameGroup"
                                        << "Alpha"
                                        << "Alpha第2组"
                                        << "  " << empty << "组名称不能为空！" << start;
}

// After the call the whole word book is compared, not just the item concerned, so a side effect on
// another unit or group fails the row too.
void TestUserLibrary::namingRules() {
    QFETCH(QString, op);
    QFETCH(QString, unit);
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, shape);

    // The last branch takes whatever the others do not, so a new operation in the data table needs
    // a branch of its own or it would run as a group rename.
    LibraryResult r;
    if (op == "addUnit")
        r = m_lib->addUnit(W, name);
    else if (op == "addGroup")
        r = m_lib->addGroup(W, unit, name);
    else if (op == "renameUnit")
        r = m_lib->renameUnit(W, unit, name);
    else
        r = m_lib->renameGroup(W, unit, group, name);
    QCOMPARE(int(r.code), code);
    QCOMPARE(r.message, message);

    QStringList parts;
    // Builds the text of the "shape" column from what the library lists, in its order. The order
    // of units and groups is thereby part of the check.
    for (const QString& u : m_lib->units(W))
        parts << u + ": " + m_lib->groups(W, u).join(", ");
    QCOMPARE(parts.join("; "), shape);
    // The sentence book is separate: its unit "Alpha" is never touched.
    QCOMPARE(m_lib->units(S), QStringList{"Alpha"});
    QCOMPARE(m_lib->groups(S, "Alpha"), QStringList{"Alpha第1组"});
}

void TestUserLibrary::newUnitComesWithFirstGroup() {
    // Run on the sentence book, since the naming table covers adding a unit to the word book
    // alone.
    const LibraryResult r = m_lib->addUnit(S, "Beta");
    // The result itself is tested as a truth value: true for a change that was made, false for a
    // refusal.
    QVERIFY(r);
    QCOMPARE(r.name, QString("Beta"));
    QCOMPARE(m_lib->units(S), (QStringList{"Alpha", "Beta"}));
    QCOMPARE(m_lib->groups(S, "Beta"), QStringList{"Beta第1组"});
    // Checks the columns of the row itself. The book label must be the one for sentences and the
    // unit must be filled in, which the list of group names alone would not show.
    QCOMPARE(
        count("select count(*) from TB_jLesson where Book='用户句子' and Unit='Beta' and Lesson='Beta第1组'"),
        1);
    QCOMPARE(count("select count(*) from TB_jUnit where Book='用户句子' and Unit='Beta'"), 1);
}

void TestUserLibrary::renameUnitCascades() {
    // A group whose own part holds the unit name in another case, and one whose stored
    // name lacks the unit name (an old or imported row).
    QVERIFY(m_lib->addGroup(W, "Alpha", "alpha"));
    // Written with plain SQL because addGroup would store "AlphaExtra", and the case needs a group
    // name without the unit in front.
    QVERIFY(m_db->exec("insert into TB_cLesson (Book, Unit, Lesson) values ('用户词库', 'Alpha', 'Extra')"));
    const QStringList oldGroups{"Alpha第1组", "Alpha第2组", "Alphaalpha", "Extra"};
    QCOMPARE(m_lib->groups(W, "Alpha"), oldGroups);
    // Every group gets one entry with its own number, so rows that end up in the wrong group after
    // the rename can be told apart.
    for (int i = 0; i < oldGroups.size(); ++i)
        QVERIFY(m_lib->addEntry(W, "Alpha", oldGroups[i], {"Wort " + QString::number(i), "名", "词"}));
    QVERIFY(m_lib->addEntry(W, "Beta", "Beta第1组", {"bleibt", "", "留下"}));

    QVERIFY(m_lib->renameUnit(W, "Alpha", "Omega"));

    // Four different outcomes of one rule: two plain groups, "Alphaalpha" losing its capitalised
    // front only, and "Extra" gaining the unit name it lacked.
    const QStringList newGroups{"Omega第1组", "Omega第2组", "Omegaalpha", "OmegaExtra"};
    QCOMPARE(m_lib->units(W), (QStringList{"Omega", "Beta"}));
    QCOMPARE(m_lib->groups(W, "Omega"), newGroups);
    QVERIFY(m_lib->groups(W, "Alpha").isEmpty());
    for (int i = 0; i < newGroups.size(); ++i) {
        // Entries are looked up by group name, so a row whose stored group name did not change
        // along with its group would be missing here.
        const QVector<UserEntry> rows = m_lib->entries(W, newGroups[i]);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].text, "Wort " + QString::number(i));
    }
    // Four groups with one entry each make four rows. Their Unit column has to follow as well,
    // which a lookup by group name would not reveal.
    QCOMPARE(count("select count(*) from TB_Word where Unit='Omega'"), 4);
    QCOMPARE(count("select count(*) from TB_Word where Unit='Alpha'"), 0);
    QCOMPARE(m_lib->entries(W, "Beta第1组").size(), 1);
    // The sentence book's unit of the same name is another unit.
    QCOMPARE(m_lib->units(S), QStringList{"Alpha"});
}

// With the unit name "1", the digits of the group numbers look like the unit name. If they were
// replaced as well, "1第12组" would become "L第L2组"; the words in groups 2 and 12 show that each row
// stays with its group.
void TestUserLibrary::renameUnitKeepsNumberedGroupsApart() {
    QVERIFY(m_lib->addUnit(W, "1"));
    QVERIFY(m_lib->addGroup(W, "1", "第2组"));
    QVERIFY(m_lib->addGroup(W, "1", "第12组"));
    QVERIFY(m_lib->addEntry(W, "1", "1第2组", {"zwei", "", "二"}));
    QVERIFY(m_lib->addEntry(W, "1", "1第12组", {"zwölf", "", "十二"}));
    QVERIFY(m_lib->renameUnit(W, "1", "L"));
    QCOMPARE(m_lib->groups(W, "L"), (QStringList{"L第1组", "L第2组", "L第12组"}));
    QCOMPARE(m_lib->entries(W, "L第2组").value(0).text, QString("zwei"));
    QCOMPARE(m_lib->entries(W, "L第12组").value(0).text, QString("zwölf"));
    // One row and no more: the words of groups 2 and 12 have not run together.
    QCOMPARE(m_lib->entries(W, "L第12组").size(), 1);
}

// Unit "Beta" renamed "AlphaX" would give its group the name of Alpha's group
// "AlphaX第1组": refused, nothing changed.
void TestUserLibrary::renameUnitRefusesClashingGroups() {
    // Stored as "AlphaX第1组", the very name that "Beta第1组" would get if "Beta" became "AlphaX". No
    // unit is called "AlphaX", so a check of unit names alone would let the rename through.
    QVERIFY(m_lib->addGroup(W, "Alpha", "X第1组"));
    QVERIFY(m_lib->addEntry(W, "Beta", "Beta第1组", {"bleibt", "", "留下"}));
    const LibraryResult r = m_lib->renameUnit(W, "Beta", "AlphaX");
    QCOMPARE(int(r.code), int(LibraryResult::Taken));
    QVERIFY2(r.message.contains("AlphaX第1组") && r.message.contains("Alpha"), qPrintable(r.message));
    QCOMPARE(m_lib->units(W), (QStringList{"Alpha", "Beta"}));
    QCOMPARE(m_lib->groups(W, "Beta"), QStringList{"Beta第1组"});
    QCOMPARE(m_lib->entries(W, "Beta第1组").size(), 1);
    // Since rows are found by group name, an entry here would mean that Beta's word had slipped
    // into Alpha's group.
    QCOMPARE(m_lib->entries(W, "AlphaX第1组").size(), 0);
}

// A group name of the unit itself is refused with the typed text; one that only another
// unit holds (unit "A1" has "A1第1组", unit "A" adds "1第1组") names that unit, since it
// is not in the list the learner sees.
void TestUserLibrary::groupNameOfAnotherUnitIsNamed_data() {
    QTest::addColumn<QString>("op");
    // The part typed behind the unit name "A". "第1组" completes to A's own first group, while
    // "1第1组" completes to "A1第1组", the first group of unit "A1".
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("message");
    QTest::newRow("add, own unit") << "add"
                                   << "第1组"
                                   << "『 第1组 』已经存在，请重新输入！";
    QTest::newRow("add, other unit") << "add"
                                     << "1第1组"
                                     << "『 A1第1组 』已是单元『 A1 』的组名，请重新输入！";
    QTest::newRow("rename, own unit") << "rename"
                                      << "第1组"
                                      << "『 第1组 』已经存在，请重新输入！";
    QTest::newRow("rename, other unit") << "rename"
                                        << "1第1组"
                                        << "『 A1第1组 』已是单元『 A1 』的组名，请重新输入！";
}

void TestUserLibrary::groupNameOfAnotherUnitIsNamed() {
    QFETCH(QString, op);
    QFETCH(QString, own);
    QFETCH(QString, message);
    // Both units bring their first group with them. "Zwei" adds a group "AZwei" for the rename
    // rows to work on; it is there in the add rows too, so one expected list fits all of them.
    QVERIFY(m_lib->addUnit(W, "A"));
    QVERIFY(m_lib->addUnit(W, "A1"));
    QVERIFY(m_lib->addGroup(W, "A", "Zwei"));
    const LibraryResult r =
        op == "add" ? m_lib->addGroup(W, "A", own) : m_lib->renameGroup(W, "A", "AZwei", own);
    // Both kinds of clash give the same code; the message alone tells them apart.
    QCOMPARE(int(r.code), int(LibraryResult::Taken));
    QCOMPARE(r.message, message);
    // The group to be renamed must still carry its old name, and in the add rows no third group
    // may have appeared.
    QCOMPARE(m_lib->groups(W, "A"), (QStringList{"A第1组", "AZwei"}));
    QCOMPARE(m_lib->groups(W, "A1"), QStringList{"A1第1组"});
}

// A new unit whose first group's name another unit's group carries: that unit is named.
void TestUserLibrary::newUnitsFirstGroupOfAnotherUnit() {
    // "Alpha" with "X第1组" and "AlphaX" with "第1组" join to the same text, because no separator
    // stands between unit and own part.
    QVERIFY(m_lib->addGroup(W, "Alpha", "X第1组"));
    const LibraryResult r = m_lib->addUnit(W, "AlphaX");
    QCOMPARE(int(r.code), int(LibraryResult::Taken));
    QCOMPARE(r.message, QString("『 AlphaX第1组 』已是单元『 Alpha 』的组名，请重新输入！"));
    // The unit name itself was free. The clash lies in the first group, and the unit must not be
    // left behind without it.
    QCOMPARE(m_lib->units(W), (QStringList{"Alpha", "Beta"}));
}

// Rows are found by the group name alone: a new file holds no two groups of one name.
void TestUserLibrary::newFileKeepsGroupNamesUnique() {
    // The insert uses another book and another unit but a group name already present in both
    // tables. It has to be the database that refuses it, on the group name alone, since the
    // library is not involved.
    for (const char* table : {"TB_cLesson", "TB_jLesson"}) {
        QString err;
        QVERIFY2(
            !m_db->exec(
                QString("insert into %1 (Book, Unit, Lesson) values ('x', 'Gamma', 'Alpha第1组')").arg(table),
                &err),
            table);
    }
    // With all names distinct the list of clashes is empty.
    QCOMPARE(UserLibrary::ClashingGroups(*m_db, W), QStringList());
}

void TestUserLibrary::renameGroupMovesItsRows() {
    QVERIFY(m_lib->addEntry(W, "Alpha", "Alpha第2组", {"eins", "", "一"}));
    QVERIFY(m_lib->addEntry(W, "Alpha", "Alpha第2组", {"zwei", "", "二"}));
    QVERIFY(m_lib->addEntry(W, "Alpha", "Alpha第1组", {"drei", "", "三"}));
    // The typed text is trimmed and completed with the unit name. The result carries the full
    // stored name, which a caller needs to find the group again.
    const LibraryResult r = m_lib->renameGroup(W, "Alpha", "Alpha第2组", " Zahlen ");
    QVERIFY(r);
    QCOMPARE(r.name, QString("AlphaZahlen"));
    QCOMPARE(m_lib->entries(W, "AlphaZahlen").size(), 2);
    QCOMPARE(m_lib->entries(W, "Alpha第2组").size(), 0);
    // The sibling's entry stays where it was: the move goes by the full group name, not by the
    // unit.
    QCOMPARE(m_lib->entries(W, "Alpha第1组").size(), 1);
    // The rows take the new group name and keep their unit.
    QCOMPARE(count("select count(*) from TB_Word where Unit='Alpha' and Lesson='AlphaZahlen'"), 2);
}

// The unit name "Lektion1" ends with the own part "1": replacing the own part inside
// the whole name would give "LektionXX" for the rows and "Lektion1X" for the group,
// cutting the rows off. They follow their group.
void TestUserLibrary::renameGroupKeepsRowsWhereOwnPartRepeatsInUnit() {
    // The added group is stored as "Lektion11", the unit name followed by "1".
    QVERIFY(m_lib->addUnit(W, "Lektion1"));
    QVERIFY(m_lib->addGroup(W, "Lektion1", "1"));
    QVERIFY(m_lib->addEntry(W, "Lektion1", "Lektion11", {"Haus", "名", "房子"}));
    QVERIFY(m_lib->renameGroup(W, "Lektion1", "Lektion11", "X"));
    QCOMPARE(m_lib->groups(W, "Lektion1"), (QStringList{"Lektion1第1组", "Lektion1X"}));
    QCOMPARE(m_lib->entries(W, "Lektion1X").size(), 1);
}

// The sentence entry uses the same unit and group names as the deleted word unit, so a deletion
// reaching into the other book would show.
void TestUserLibrary::deleteUnitRemovesGroupsAndRows() {
    QVERIFY(m_lib->addEntry(W, "Alpha", "Alpha第1组", {"eins", "", "一"}));
    QVERIFY(m_lib->addEntry(W, "Alpha", "Alpha第2组", {"zwei", "", "二"}));
    QVERIFY(m_lib->addEntry(W, "Beta", "Beta第1组", {"drei", "", "三"}));
    QVERIFY(m_lib->addEntry(S, "Alpha", "Alpha第1组", {"Ein Satz.", "", "一句话。"}));

    QVERIFY(m_lib->deleteUnit(W, "Alpha"));

    QCOMPARE(m_lib->units(W), QStringList{"Beta"});
    QCOMPARE(count("select count(*) from TB_cLesson where Unit='Alpha'"), 0);
    QCOMPARE(count("select count(*) from TB_Word where Unit='Alpha'"), 0);
    // Counts without a filter: only Beta's row may be left, whatever unit or group a stray row
    // might carry.
    QCOMPARE(count("select count(*) from TB_Word"), 1);
    QCOMPARE(m_lib->entries(S, "Alpha第1组").size(), 1);
}

// Deleting "Alpha" is allowed because "Beta" remains; the same call on "Beta" would leave the book
// without a unit and is refused.
void TestUserLibrary::lastUnitIsKept() {
    QVERIFY(m_lib->deleteUnit(W, "Alpha"));
    const LibraryResult r = m_lib->deleteUnit(W, "Beta");
    QCOMPARE(r.code, LibraryResult::LastUnit);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(m_lib->units(W), QStringList{"Beta"});
    QCOMPARE(m_lib->groups(W, "Beta"), QStringList{"Beta第1组"});
    // With one unit left, an unknown name must still give NotFound. Whether the unit exists is
    // thus decided before whether it is the last.
    QCOMPARE(m_lib->deleteUnit(W, "Nirgends").code, LibraryResult::NotFound);
}

void TestUserLibrary::deleteGroupRemovesOrEmpties() {
    QVERIFY(m_lib->addEntry(W, "Alpha", "Alpha第1组", {"eins", "", "一"}));
    QVERIFY(m_lib->addEntry(W, "Alpha", "Alpha第2组", {"zwei", "", "二"}));
    QVERIFY(m_lib->addEntry(W, "Beta", "Beta第1组", {"drei", "", "三"}));

    // Alpha has two groups, so this one really goes, and its rows with it. The sibling and its
    // entry must stay.
    QVERIFY(m_lib->deleteGroup(W, "Alpha", "Alpha第2组"));
    QCOMPARE(m_lib->groups(W, "Alpha"), QStringList{"Alpha第1组"});
    QCOMPARE(count("select count(*) from TB_Word where Lesson='Alpha第2组'"), 0);
    QCOMPARE(m_lib->entries(W, "Alpha第1组").size(), 1);

    // The only group of a unit is emptied and stays.
    QVERIFY(m_lib->deleteGroup(W, "Beta", "Beta第1组"));
    QCOMPARE(m_lib->groups(W, "Beta"), QStringList{"Beta第1组"});
    QCOMPARE(m_lib->entries(W, "Beta第1组").size(), 0);
}

void TestUserLibrary::entriesRoundTrip() {
    // All three fields are trimmed at their ends, while the blank inside "die Straße" is kept.
    const LibraryResult a = m_lib->addEntry(W, "Alpha", "Alpha第1组", {"  die Straße ", " 名 ", " 街道 "});
    QVERIFY(a);
    // The returned id is what later calls use to modify, delete or read this entry.
    QVERIFY(a.id > 0);
    QVERIFY(m_lib->addEntry(W, "Alpha", "Alpha第1组", {"schön", "", "美丽的"}));
    QVector<UserEntry> rows = m_lib->entries(W, "Alpha第1组");
    QCOMPARE(rows.size(), 2);
    // Entries come back in the order in which they were added.
    QCOMPARE(rows[0].id, a.id);
    QCOMPARE(rows[0].text, QString("die Straße"));
    QCOMPARE(rows[0].partOfSpeech, QString("名"));
    QCOMPARE(rows[0].meaning, QString("街道"));
    QVERIFY(!rows[0].hasGermanSound && !rows[0].hasChineseSound);
    // Stored enciphered, with the book, unit and group of the row.
    QCOMPARE(
        count("select count(*) from TB_Word where DanCi=:d and CiYi=:c and Book='用户词库' and Unit='Alpha'",
              {{"d", m_ciphers->encDanCi("die Straße")}, {"c", m_ciphers->encCiYi("街道")}}),
        1);

    // Modifying keeps the id, so the same entry is read back below with its new part of speech and
    // meaning.
    QVERIFY(m_lib->modifyEntry(W, a.id, "Alpha", "Alpha第1组", {"die Straße", "名词", "马路"}));
    QCOMPARE(m_lib->entry(W, a.id)->meaning, QString("马路"));
    QCOMPARE(m_lib->entry(W, a.id)->partOfSpeech, QString("名词"));
    QVERIFY(m_lib->deleteEntry(W, a.id));
    // Reading an id that is gone gives an empty result rather than an entry with blank fields, so
    // callers have to test it before they use it.
    QVERIFY(!m_lib->entry(W, a.id));
    QCOMPARE(m_lib->entries(W, "Alpha第1组").size(), 1);
    // Deleting twice is reported and does not pass as a success.
    QCOMPARE(m_lib->deleteEntry(W, a.id).code, LibraryResult::NotFound);

    // Empty text or meaning: nothing stored, the field to focus named.
    QCOMPARE(m_lib->addEntry(W, "Alpha", "Alpha第1组", {" ", "", "空"}).field, LibraryResult::Text);
    QCOMPARE(m_lib->addEntry(W, "Alpha", "Alpha第1组", {"leer", "", "  "}).field, LibraryResult::Meaning);
    QCOMPARE(m_lib->entries(W, "Alpha第1组").size(), 1);

    // Sentences have no part of speech. The text handed in is dropped without a refusal and reads
    // back empty.
    const LibraryResult s = m_lib->addEntry(S, "Alpha", "Alpha第1组", {"Wie geht's?", "ignored", "你好吗？"});
    QVERIFY(s);
    const UserEntry se = *m_lib->entry(S, s.id);
    QCOMPARE(se.text, QString("Wie geht's?"));
    QCOMPARE(se.meaning, QString("你好吗？"));
    QVERIFY(se.partOfSpeech.isEmpty());
    // Searching by enciphered text works because the same sentence enciphers to the same bytes
    // each time. The library's own text would not be found in the column in plain form.
    QCOMPARE(count("select count(*) from TB_Sentence where JuZi=:j and Book='用户句子'",
                   {{"j", m_ciphers->encJuZi("Wie geht's?")}}),
             1);
}

void TestUserLibrary::duplicateCheck() {
    QVERIFY(m_lib->addEntry(W, "Alpha", "Alpha第1组", {"gehen", "动", "去"}));
    // The typed text is trimmed before the comparison, as it is when an entry is stored; otherwise
    // blanks would hide a duplicate.
    QVERIFY(m_lib->entryExists(W, "Alpha第1组", " gehen "));
    QVERIFY(!m_lib->entryExists(W, "Alpha第2组", "gehen")); // another group: no duplicate
    QVERIFY(!m_lib->entryExists(W, "Alpha第1组", "Gehen")); // compared exactly
    QVERIFY(!m_lib->entryExists(S, "Alpha第1组", "gehen")); // the other book
    // The library does not refuse a duplicate: the learner confirmed it.
    QVERIFY(m_lib->addEntry(W, "Alpha", "Alpha第1组", {"gehen", "动", "走"}));
    QCOMPARE(m_lib->entries(W, "Alpha第1组").size(), 2);
    // A text no code page holds was never stored: no duplicate, no failure.
    QVERIFY(!m_lib->entryExists(W, "Alpha第1组", "łódź"));
}

void TestUserLibrary::quoteInEveryName() {
    // A quote placed straight into an SQL text would end the string there. Unit, group, word, part
    // of speech and meaning all carry one here, and every operation is run with them.
    const QString unit = "Peter's \"Wörter\"";
    const QString own = "O'Neills 第1组'";
    QVERIFY(m_lib->addUnit(W, unit));
    QVERIFY(m_lib->unitTaken(W, unit));
    QCOMPARE(m_lib->addUnit(W, unit).code, LibraryResult::Taken);
    const LibraryResult g = m_lib->addGroup(W, unit, own);
    QVERIFY(g);
    // The name is kept character for character, quotes included.
    QCOMPARE(g.name, unit + own);
    QVERIFY(m_lib->groupTaken(W, unit + own));
    QCOMPARE(m_lib->addGroup(W, unit, own).code, LibraryResult::Taken);
    QVERIFY(m_lib->addEntry(W, unit, unit + own, {"geht's", "'v'", "它'的"}));
    QVERIFY(m_lib->entryExists(W, unit + own, "geht's"));
    QCOMPARE(m_lib->entries(W, unit + own).value(0).meaning, QString("它'的"));

    // The new name has a quote as well, so the rename meets one on both sides, in the value looked
    // for and in the value written.
    const QString unit2 = "Anna's";
    QVERIFY(m_lib->renameUnit(W, unit, unit2));
    QCOMPARE(m_lib->groups(W, unit2), (QStringList{unit2 + "第1组", unit2 + own}));
    QVERIFY(m_lib->renameGroup(W, unit2, unit2 + own, "it's"));
    QCOMPARE(m_lib->entries(W, unit2 + "it's").size(), 1);
    // The unit still has its first group, so this group is removed and not merely emptied.
    QVERIFY(m_lib->deleteGroup(W, unit2, unit2 + "it's"));
    QVERIFY(m_lib->deleteUnit(W, unit2));
    QCOMPARE(m_lib->units(W), (QStringList{"Alpha", "Beta"}));
    // The fixture has no entries, and the one added here went with its group.
    QCOMPARE(count("select count(*) from TB_Word"), 0);
}

void TestUserLibrary::codePageRefusal_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pos");
    QTest::addColumn<QString>("meaning");
    // The field the result must point to, so that the right input can get the focus.
    QTest::addColumn<int>("field");
    // The character the message must name: the first in the text that cannot be stored.
    QTest::addColumn<QString>("named");

    QTest::newRow("Polish letter in a German word") << "add" << int(W) << "Złoty"
                                                    << ""
                                                    << "兹罗提" << int(LibraryResult::Text) << "ł";
    // "房" is fine in a meaning but not in a German word: the fields have different character sets.
    QTest::newRow("Chinese in a German word") << "add" << int(W) << "Haus房"
                                              << ""
                                              << "房子" << int(LibraryResult::Text) << "房";
    // This character takes two UTF-16 units in a QString. The message has to name both together,
    // since half a pair is no character.
    QTest::newRow("outside GBK in a meaning") << "add" << int(W) << "Lächeln"
                                              << ""
                                              << "微笑😀" << int(LibraryResult::Meaning) << "😀";
    // The reverse of the Chinese word: "ö" is stored in a German word but refused in a meaning.
    QTest::newRow("umlaut in a meaning") << "add" << int(W) << "Öl"
                                         << ""
                                         << "油ö" << int(LibraryResult::Meaning) << "ö";
    QTest::newRow("part of speech") << "add" << int(W) << "Kuss"
                                    << "한"
                                    << "吻" << int(LibraryResult::PartOfSpeech) << "한";
    // Several letters here cannot be stored; "ę" comes first and is the one named.
    QTest::newRow("sentence") << "add" << int(S) << "Dziękuję, łódź."
                              << ""
                              << "谢谢" << int(LibraryResult::Text) << "ę";
    QTest::newRow("sentence meaning") << "add" << int(S) << "Danke."
                                      << ""
                                      << "谢谢 한" << int(LibraryResult::Meaning) << "한";
    QTest::newRow("modify keeps the old row") << "modify" << int(W) << "Złoty"
                                              << ""
                                              << "兹罗提" << int(LibraryResult::Text) << "ł";
    // Names have a field value of their own, shared by units and groups.
    QTest::newRow("unit name") << "unit" << int(W) << "Łódź"
                               << ""
                               << "" << int(LibraryResult::Name) << "Ł";
    QTest::newRow("group name") << "group" << int(W) << "Teil ł"
                                << ""
                                << "" << int(LibraryResult::Name) << "ł";
    QTest::newRow("renamed unit") << "renameUnit" << int(S) << "한국어"
                                  << ""
                                  << "" << int(LibraryResult::Name) << "한";
}

void TestUserLibrary::codePageRefusal() {
    QFETCH(QString, op);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, pos);
    QFETCH(QString, meaning);
    QFETCH(int, field);
    QFETCH(QString, named);
    const auto k = CatalogueKind(kind);
    // Stored before the spies exist, so its signal is not counted. It is the row that must
    // survive, and the target for the modify case.
    const LibraryResult first = m_lib->addEntry(k, "Alpha", "Alpha第1组", {"alt", "", "旧"});
    QVERIFY(first);
    QSignalSpy structure(m_lib.get(), &UserLibrary::structureChanged);
    QSignalSpy entries(m_lib.get(), &UserLibrary::entriesChanged);

    LibraryResult r;
    if (op == "add")
        r = m_lib->addEntry(k, "Alpha", "Alpha第1组", {text, pos, meaning});
    else if (op == "modify")
        r = m_lib->modifyEntry(k, first.id, "Alpha", "Alpha第1组", {text, pos, meaning});
    else if (op == "unit")
        r = m_lib->addUnit(k, text);
    else if (op == "group")
        r = m_lib->addGroup(k, "Alpha", text);
    else
        r = m_lib->renameUnit(k, "Alpha", text);

    QCOMPARE(r.code, LibraryResult::Unstorable);
    QCOMPARE(int(r.field), field);
    // Here the brackets hold the character without blanks, unlike the message for a name that is
    // taken.
    QVERIFY2(r.message.contains("『" + named + "』"), qPrintable(r.message));
    QVERIFY(r.message.contains("无法保存"));
    // Nothing written, nothing announced.
    QCOMPARE(m_lib->entries(k, "Alpha第1组").size(), 1);
    // For the modify case this shows that the old text was not partly overwritten.
    QCOMPARE(m_lib->entry(k, first.id)->text, QString("alt"));
    // The fixture has two word units and one sentence unit, and "Alpha" has two groups among the
    // words and one among the sentences.
    QCOMPARE(m_lib->units(k).size(), k == W ? 2 : 1);
    QCOMPARE(m_lib->groups(k, "Alpha").size(), k == W ? 2 : 1);
    QCOMPARE(structure.count() + entries.count(), 0);
}

void TestUserLibrary::mixedNameIsStorable() {
    // German and Chinese in one name: each character fits one of the code pages.
    QVERIFY(m_lib->addUnit(W, "Übungen 第一课 €"));
    QVERIFY(m_lib->addGroup(W, "Übungen 第一课 €", "Straße 二"));
    // Index 0 is the first group that came with the unit; the added one follows at index 1.
    QCOMPARE(m_lib->groups(W, "Übungen 第一课 €").value(1), QString("Übungen 第一课 €Straße 二"));
}

void TestUserLibrary::changeSignals() {
    QSignalSpy structure(m_lib.get(), &UserLibrary::structureChanged);
    QSignalSpy entries(m_lib.get(), &UserLibrary::entriesChanged);
    // Adding a unit writes a unit and its first group but is announced once, as one change.
    QVERIFY(m_lib->addUnit(S, "Neu"));
    QCOMPARE(structure.count(), 1);
    // Taking the signal out empties the spy, so the count further down starts again from zero.
    QCOMPARE(structure.takeFirst().value(0).value<CatalogueKind>(), S);
    QVERIFY(m_lib->addGroup(W, "Alpha", "x"));
    QVERIFY(m_lib->renameGroup(W, "Alpha", "Alphax", "y"));
    QVERIFY(m_lib->renameUnit(W, "Beta", "Gamma"));
    QVERIFY(m_lib->deleteUnit(W, "Gamma"));
    // One signal for each of the four calls above: add group, rename group, rename unit, delete
    // unit.
    QCOMPARE(structure.count(), 4);
    QCOMPARE(entries.count(), 0);
    const LibraryResult e = m_lib->addEntry(W, "Alpha", "Alpha第1组", {"Wort", "", "词"});
    QCOMPARE(entries.count(), 1);
    // The second argument is the full name of the group concerned, so a view can tell whether its
    // own list is affected.
    QCOMPARE(entries.at(0).value(1).toString(), QString("Alpha第1组"));
    QVERIFY(m_lib->modifyEntry(W, e.id, "Alpha", "Alpha第1组", {"Wort", "", "字"}));
    QVERIFY(m_lib->deleteEntry(W, e.id));
    // Adding, modifying and deleting the entry gave one signal each, and none of them counts as a
    // change of structure.
    QCOMPARE(entries.count(), 3);
    QCOMPARE(structure.count(), 4);
    // Refused changes announce nothing.
    QCOMPARE(m_lib->addUnit(W, "Alpha").code, LibraryResult::Taken);
    QCOMPARE(m_lib->renameGroup(W, "Alpha", "Alpha第1组", "第1组").code, LibraryResult::Unchanged);
    QCOMPARE(structure.count(), 4);
}

// A step that fails half-way (here a trigger refusing the last write) leaves nothing of
// the change behind.
void TestUserLibrary::failedStepRollsBackWholeChange() {
    QVERIFY(m_lib->addEntry(W, "Beta", "Beta第1组", {"bleibt", "", "留下"}));
    // The first trigger stops addUnit at its group row, the second stops renameUnit at the unit
    // row. Neither touches TB_Word, so entries can still be added at the end.
    QVERIFY(m_db->exec(
        "CREATE TRIGGER refuseLesson BEFORE INSERT ON TB_cLesson BEGIN SELECT RAISE(ABORT, 'nein'); END;"
        "CREATE TRIGGER refuseUnit BEFORE UPDATE ON TB_cUnit BEGIN SELECT RAISE(ABORT, 'nein'); END;"));
    QSignalSpy structure(m_lib.get(), &UserLibrary::structureChanged);

    LibraryResult r = m_lib->addUnit(W, "Gamma");
    QCOMPARE(r.code, LibraryResult::Failed);
    // The database's own error text reaches the message, so the cause of a failure is not lost.
    QVERIFY(r.message.contains("nein"));
    // A unit row without its group would show up here as "Gamma".
    QCOMPARE(m_lib->units(W), (QStringList{"Alpha", "Beta"}));

    r = m_lib->renameUnit(W, "Beta", "Delta");
    QCOMPARE(r.code, LibraryResult::Failed);
    // Group names, the entry's group and the entry's unit are checked one by one, since the rename
    // changes each of them in a write of its own kind.
    QCOMPARE(m_lib->groups(W, "Beta"), QStringList{"Beta第1组"});
    QCOMPARE(m_lib->entries(W, "Beta第1组").size(), 1);
    QCOMPARE(count("select count(*) from TB_Word where Unit='Delta'"), 0);
    // Neither failed change was announced, so listeners do not reload for nothing.
    QCOMPARE(structure.count(), 0);
    // The connection is usable afterwards (no transaction left open).
    QVERIFY(m_lib->addEntry(W, "Beta", "Beta第1组", {"weiter", "", "继续"}));
}

void TestUserLibrary::soundsStoredKeepTranscription() {
    const LibraryResult a = m_lib->addEntry(W, "Alpha", "Alpha第1组", {"Haus", "名", "房子"});
    // The arguments after the id are the German sound, the Chinese sound and the transcription.
    QVERIFY(m_lib->storeSounds(W, a.id, "VK", "CHI", "haʊs"));
    UserEntry e = *m_lib->entry(W, a.id);
    QVERIFY(e.hasGermanSound && e.hasChineseSound);
    QCOMPARE(e.transcription, QString("haʊs"));
    // A recording replaces the German sound only; a transcription already there stays.
    QVERIFY(m_lib->storeSounds(W, a.id, "MINE", QByteArray(), "andere"));
    QCOMPARE(m_lib->germanSound(W, a.id), QByteArray("MINE"));
    QCOMPARE(m_lib->entry(W, a.id)->transcription, QString("haʊs"));
    // The empty byte array passed for the Chinese sound means "leave it as it is". The bytes
    // stored first are still found.
    QCOMPARE(count("select count(*) from TB_Word where Sound_Chi=:c", {{"c", QByteArray("CHI")}}), 1);
    // An id without an entry is reported as a failure. The transcription may be left out of the
    // call.
    QVERIFY(!m_lib->storeSounds(W, 9999, "X", "Y"));
}

// A sound or transcription made for a word or meaning that changed is dropped; the
// rest stays (the voices are made again for what changed).
void TestUserLibrary::modifyingDropsSoundsMadeForTheOldText_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<bool>("german"); // German sound and transcription kept
    QTest::addColumn<bool>("chinese");
    // The test hands in "形" as the part of speech for every row, where "名" was stored. Here that
    // is the only difference, and it costs no sound.
    QTest::newRow("word: part of speech only") << int(W) << "Haus"
                                               << "房子" << true << true;
    // The new word invalidates the German side. The Chinese sound was made from the meaning, which
    // is the same, and stays.
    QTest::newRow("word: text") << int(W) << "Maus"
                                << "房子" << false << true;
    QTest::newRow("word: meaning") << int(W) << "Haus"
                                   << "老鼠" << true << false;
    QTest::newRow("word: both") << int(W) << "Maus"
                                << "老鼠" << false << false;
    // The typed text is trimmed before it is compared with the stored one, so added blanks do not
    // count as a change.
    QTest::newRow("word: blanks around the same text") << int(W) << "  Haus "
                                                       << "房子" << true << true;
    // Neither text nor meaning differs from what was stored, so both sounds are kept.
    QTest::newRow("sentence: text") << int(S) << "Haus"
                                    << "房子" << true << true;
    QTest::newRow("sentence: meaning") << int(S) << "Haus"
                                       << "老鼠" << true << false;
    QTest::newRow("sentence: text changed") << int(S) << "Maus!"
                                            << "房子" << false << true;
}

void TestUserLibrary::modifyingDropsSoundsMadeForTheOldText() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, meaning);
    QFETCH(bool, german);
    QFETCH(bool, chinese);
    const auto k = CatalogueKind(kind);
    // The sentence book has a single unit, so its first one is taken, and the entry goes into the
    // first group of the chosen unit.
    const QString unit = k == W ? "Alpha" : m_lib->units(S).value(0);
    const QString group = m_lib->groups(k, unit).value(0);
    const LibraryResult a = m_lib->addEntry(k, unit, group, {"Haus", "名", "房子"});
    QVERIFY(a);
    // Both sounds and the transcription are present before the change, so whatever is missing
    // afterwards was dropped by modifyEntry.
    QVERIFY(m_lib->storeSounds(k, a.id, "VK", "CHI", "[haʊs]"));
    QVERIFY(m_lib->modifyEntry(k, a.id, unit, group, {text, "形", meaning}));
    const UserEntry e = *m_lib->entry(k, a.id);
    QCOMPARE(e.hasGermanSound, german);
    QCOMPARE(e.hasChineseSound, chinese);
    // The transcription belongs to the German text and shares the fate of the German sound: kept
    // with it or emptied with it. It is checked for words only.
    if (k == W)
        QCOMPARE(e.transcription, german ? QString("[haʊs]") : QString());
}

// Runs under a QCoreApplication, so no display is needed. The include after it supplies the moc
// output, which a class with Q_OBJECT needs when it is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUserLibrary)
#include "test_user_library.moc"
