/*
 * Tests the rules behind the user library's screens without a window: unit and group lists, saving
 * and deleting an entry, column widths, grid model and search. Before each test init() builds a
 * new fixture and opens a UserLibrary on it; most objects under test get that library and a
 * ScriptedDialogs. A test fills dlg.texts or dlg.answers, makes its call, then compares the
 * result, dlg.log and what the library holds. UnitGroupLists works as a chain, units first and
 * then the groups of the selected unit, and its Next value says which level to load afterwards.
 */
#include <QtTest>

#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/UserLibrary.h"
#include "support/ScriptedDialogs.h"
#include "support/UserLibFixture.h"
#include "userlib/logic/EntryEditor.h"
#include "userlib/logic/UnitGroupLists.h"
#include "userlib/logic/UserEntryModel.h"

namespace {
// The data tables carry the kind as int(W) or int(S), and the test functions turn it back with
// CatalogueKind(kind).
const auto W = CatalogueKind::Word;
const auto S = CatalogueKind::Sentence;
using Next = UnitGroupLists::Next;
} // namespace

// The frames' rules without widgets: the unit and group lists with their prompts, the
// entry panel's save and delete, the grid's columns and search.
class TestLibraryFlows : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so a row never
    // sees what an earlier row stored or deleted.
    void init();
    void loadChain();
    void addUnitAsksAgainUntilFree();
    void emptyOrCancelledNameStops();
    void renameUnitKeepsSelection();
    void deleteUnit_data();
    void deleteUnit();
    void lastUnitCannotBeDeleted();
    void groupFlows();
    void deleteOnlyGroupEmptiesIt();
    void selectionAfterDelete_data();
    void selectionAfterDelete();
    void saveAdding_data();
    void saveAdding();
    void saveModifying_data();
    void saveModifying();
    void soundOnSpellingChange_data();
    void soundOnSpellingChange();
    void refusedCharacterKeepsEditing();
    void deleteEntryAsks();
    void columnWidths_data();
    void columnWidths();
    void modelAndFind();

private:
    // The order of these members matters: they are destroyed from the last to the first, so the
    // library goes before the ciphers and the database it was made from, and the fixture with the
    // file goes after them.
    std::unique_ptr<UserLibFixture> fx;
    std::unique_ptr<Database> db;
    std::unique_ptr<CipherSet> ciphers;
    std::unique_ptr<UserLibrary> lib;
    // Kept by value across tests, therefore init() replaces it. Its log holds one string per
    // dialog, with the prefix "ask:" for a text prompt, "tell:" for a message and "question:" for
    // yes or no.
    ScriptedDialogs dlg;
};

void TestLibraryFlows::init() {
    // Library first, then database, and both before the fixture is replaced below: nothing may
    // still be using the old file when its fixture goes away.
    lib.reset();
    db.reset();
    // The tests count on this content: word units Reise and Küche, the single sentence unit
    // Alltag, and in Reise第1组 the rows der Koffer, die Fahrkarte and abfahren in that order. A
    // change to the fixture changes the row numbers and sizes expected here.
    fx = std::make_unique<UserLibFixture>();
    QString err;
    QVERIFY2(fx->build(&err), qPrintable(err));
    db = std::make_unique<Database>(
        DatabaseBinding{DbName::UserData, fx->userFile(), fx->keys.dbPassword, false});
    ciphers = std::make_unique<CipherSet>(fx->keys);
    lib = std::make_unique<UserLibrary>(*db, *ciphers);
    // Drops answers left unused and the log of the test before; the comparisons of a whole log
    // need an empty start.
    dlg = ScriptedDialogs();
}

// Loads units, then groups, as a frame would. Selecting a unit and loading its groups are two
// steps, so loadGroups() is called again after selectUnit(1) before the groups are read.
void TestLibraryFlows::loadChain() {
    UnitGroupLists lists(W, *lib, dlg);
    QVERIFY(lists.loadUnits());
    QCOMPARE(lists.units(), (QStringList{"Reise", "Küche"}));
    QCOMPARE(lists.unitIndex(), 0);
    QVERIFY(lists.canDeleteUnit());
    QVERIFY(lists.loadGroups());
    QCOMPARE(lists.groups(), (QStringList{"Reise第1组", "ReiseAm Bahnhof"}));
    QCOMPARE(lists.currentGroup(), QString("Reise第1组"));
    lists.selectUnit(1);
    QVERIFY(lists.loadGroups());
    QCOMPARE(lists.groups(), QStringList{"Küche第1组"});

    // An empty book: the chain stops with empty lists and nothing to act on.
    QVERIFY(lib->deleteUnit(S, "Alltag").code == LibraryResult::LastUnit);
    // The library refuses to delete the last unit, so the empty state can't be reached through it
    // and the rows are removed by SQL instead.
    QVERIFY(db->exec("delete from TB_jUnit; delete from TB_jLesson;"));
    UnitGroupLists empty(S, *lib, dlg);
    QVERIFY(!empty.loadUnits());
    QVERIFY(!empty.loadGroups());
    QVERIFY(!empty.canDeleteUnit() && !empty.canAddGroup() && !empty.canDeleteGroup());
    QCOMPARE(empty.addGroup(), Next::Nothing);
    // With no unit selected addGroup() has to give up before its prompt; a log entry here would
    // mean that the user was asked for a name that has nowhere to go.
    QVERIFY(dlg.log.isEmpty());
}

// The first scripted name is taken, so addUnit() tells so and prompts again within the same call;
// the second name is free and ends the loop. The new unit is appended and selected, and
// Next::Groups sends the caller on to loadGroups().
void TestLibraryFlows::addUnitAsksAgainUntilFree() {
    UnitGroupLists lists(W, *lib, dlg);
    lists.loadUnits();
    dlg.texts = {QString("Reise"), QString("Stadt")};
    QCOMPARE(lists.addUnit(), Next::Groups);
    QCOMPARE(dlg.log, (QStringList{"ask:请输入/单元名称", "tell:『 Reise 』已经存在，请重新输入！",
                                   "ask:请输入/单元名称"}));
    QCOMPARE(lists.units(), (QStringList{"Reise", "Küche", "Stadt"}));
    QCOMPARE(lists.currentUnit(), QString("Stadt"));
    QVERIFY(lists.loadGroups());
    // A new unit is not empty: it comes with a first group, named after the unit with 第1组 behind
    // it.
    QCOMPARE(lists.groups(), QStringList{"Stadt第1组"});
    QCOMPARE(lists.currentGroup(), QString("Stadt第1组"));
}

// Two ways to stop with the library unchanged. A name of spaces counts as empty and gets a message
// but no second prompt, unlike a taken name; a cancelled prompt ends without any message.
void TestLibraryFlows::emptyOrCancelledNameStops() {
    UnitGroupLists lists(W, *lib, dlg);
    lists.loadUnits();
    dlg.texts = {QString("  ")};
    QCOMPARE(lists.addUnit(), Next::Nothing);
    QCOMPARE(dlg.log, (QStringList{"ask:请输入/单元名称", "tell:单元名称不能为空！"}));
    dlg.log.clear();
    // nullopt stands for a cancelled prompt, as distinct from a text that is empty.
    dlg.texts = {std::nullopt};
    QCOMPARE(lists.renameUnit(), Next::Nothing);
    QCOMPARE(dlg.log, QStringList{"ask:单元名改名/新单元名称"});
    QCOMPARE(lists.units(), (QStringList{"Reise", "Küche"}));
}

void TestLibraryFlows::renameUnitKeepsSelection() {
    UnitGroupLists lists(W, *lib, dlg);
    lists.loadUnits();
    lists.selectUnit(1);
    // Used up over two calls: the first renameUnit() takes Küche, the unit's present name, and the
    // second takes Reise, which belongs to the other unit, and then Bad.
    dlg.texts = {QString("Küche"), QString("Reise"), QString("Bad")};
    // The same name: nothing happens, no further prompt.
    QCOMPARE(lists.renameUnit(), Next::Nothing);
    QCOMPARE(lists.renameUnit(), Next::Groups);
    QCOMPARE(dlg.log.filter("tell:"), QStringList{"tell:『 Reise 』已经存在，请重新输入！"});
    QCOMPARE(lists.units(), (QStringList{"Reise", "Bad"}));
    QCOMPARE(lists.unitIndex(), 1);
    lists.loadGroups();
    // Stored group names begin with the unit's name, so a rename must carry through to the groups:
    // Küche第1组 becomes Bad第1组.
    QCOMPARE(lists.groups(), QStringList{"Bad第1组"});
}

void TestLibraryFlows::deleteUnit_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");
    // The index stays where it was unless it falls off the end. Deleting 1 of three leaves 1,
    // which is now Stadt; deleting 2 leaves two units, so the selection steps back to 1.
    QTest::newRow("first") << 0 << true << QStringList{"Küche", "Stadt"} << 0;
    QTest::newRow("middle") << 1 << true << QStringList{"Reise", "Stadt"} << 1;
    QTest::newRow("last") << 2 << true << QStringList{"Reise", "Küche"} << 1;
    QTest::newRow("answered no") << 1 << false << QStringList{"Reise", "Küche", "Stadt"} << 1;
}

void TestLibraryFlows::deleteUnit() {
    QFETCH(int, selected);
    QFETCH(bool, yes);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);
    // The third unit is what makes a middle row possible. It is added before the lists are loaded,
    // so they show it.
    QVERIFY(lib->addUnit(W, "Stadt"));
    UnitGroupLists lists(W, *lib, dlg);
    lists.loadUnits();
    lists.selectUnit(selected);
    // Read before the call, because after the deletion the current unit is a different one and the
    // question must name the deleted one.
    const QString unit = lists.currentUnit();
    dlg.answers = {yes};
    QCOMPARE(lists.deleteUnit(), yes ? Next::Groups : Next::Nothing);
    QCOMPARE(dlg.log, QStringList{"question:确认要删除『 " + unit + " 』的所有数据吗？"});
    QCOMPARE(lists.units(), after);
    QCOMPARE(lists.unitIndex(), selectedAfter);
    // Compared with the library as well, so a list changed in memory alone would not pass.
    QCOMPARE(lib->units(W), after);
}

// The same rule as the library's LastUnit refusal, but applied earlier: deleteUnit() returns
// before it asks, so the user never confirms something that would then be refused.
void TestLibraryFlows::lastUnitCannotBeDeleted() {
    UnitGroupLists lists(S, *lib, dlg);
    lists.loadUnits();
    QVERIFY(!lists.canDeleteUnit());
    QCOMPARE(lists.deleteUnit(), Next::Nothing);
    QVERIFY(dlg.log.isEmpty());
    QCOMPARE(lib->units(S), QStringList{"Alltag"});
}

// One run in which each step builds on the one before: add a third group, rename the second,
// delete the first. The indexes below hold only in this order.
void TestLibraryFlows::groupFlows() {
    UnitGroupLists lists(W, *lib, dlg);
    lists.loadUnits();
    lists.loadGroups();
    // Add: the own part of a sibling is taken; the stored name is unit + text.
    dlg.texts = {QString("Am Bahnhof"), QString("Im Zug")};
    QCOMPARE(lists.addGroup(), Next::Entries);
    QCOMPARE(dlg.log, (QStringList{"ask:请输入/组名称", "tell:『 Am Bahnhof 』已经存在，请重新输入！",
                                   "ask:请输入/组名称"}));
    QCOMPARE(lists.groups(), (QStringList{"Reise第1组", "ReiseAm Bahnhof", "ReiseIm Zug"}));
    QCOMPARE(lists.currentGroup(), QString("ReiseIm Zug"));

    // Rename the group holding a word: the word follows.
    lists.selectGroup(1);
    // The log is cleared between steps so that each comparison covers the dialogs of its own step.
    dlg.log.clear();
    dlg.texts = {QString("")};
    QCOMPARE(lists.renameGroup(), Next::Nothing);
    QCOMPARE(dlg.log, (QStringList{"ask:组名改名/新组称", "tell:组名称不能为空！"}));
    dlg.texts = {QString("Gleis")};
    QCOMPARE(lists.renameGroup(), Next::Entries);
    QCOMPARE(lists.currentGroup(), QString("ReiseGleis"));
    // Entries are looked up by the full group name. The word that was in ReiseAm Bahnhof must be
    // found under ReiseGleis, or the rename would have cut it off from its group.
    QCOMPARE(lib->entries(W, "ReiseGleis").size(), 1);

    // Delete a group among several: removed, the next one selected.
    lists.selectGroup(0);
    dlg.log.clear();
    dlg.answers = {true};
    QCOMPARE(lists.deleteGroup(), Next::Entries);
    QCOMPARE(dlg.log, QStringList{"question:确认要删除『 Reise第1组 』的所有数据吗？"});
    QCOMPARE(lists.groups(), (QStringList{"ReiseGleis", "ReiseIm Zug"}));
    // Index 0 was deleted and two groups remain, so 0 stays selected and now means ReiseGleis.
    QCOMPARE(lists.groupIndex(), 0);
    QCOMPARE(lib->entries(W, "Reise第1组").size(), 0);
}

// A unit keeps at least one group. Deleting its only one removes the entries and leaves the group,
// still selected; the result is Next::Entries, as in the ordinary case, so that the caller shows
// the emptied grid.
void TestLibraryFlows::deleteOnlyGroupEmptiesIt() {
    UnitGroupLists lists(S, *lib, dlg);
    lists.loadUnits();
    lists.loadGroups();
    dlg.answers = {true};
    QCOMPARE(lists.deleteGroup(), Next::Entries);
    QCOMPARE(lists.groups(), QStringList{"Alltag第1组"});
    QCOMPARE(lists.groupIndex(), 0);
    QCOMPARE(lib->entries(S, "Alltag第1组").size(), 0);
}

void TestLibraryFlows::selectionAfterDelete_data() {
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("selected");
    // The second number counts what is left after the deletion. The result is the deleted index,
    // capped at the last remaining one: deleted 2 with 2 left gives 1, and deleted 0 with 0 left
    // gives -1 for no selection.
    QTest::newRow("first of three") << 0 << 2 << 0;
    QTest::newRow("middle") << 1 << 2 << 1;
    QTest::newRow("last") << 2 << 2 << 1;
    QTest::newRow("none left") << 0 << 0 << -1;
}

void TestLibraryFlows::selectionAfterDelete() {
    QFETCH(int, deleted);
    QFETCH(int, remaining);
    QFETCH(int, selected);
    QCOMPARE(UnitGroupLists::SelectionAfterDelete(deleted, remaining), selected);
}

// The last column is the complete list of dialogs expected. An empty list together with saved =
// false means a refusal without a message, where the focus alone shows which field is wrong.
void TestLibraryFlows::saveAdding_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("new word") << int(W) << " der Zug "
                              << "火车" << QList<bool>{} << true << QStringList{};
    QTest::newRow("duplicate, no") << int(W) << "der Koffer"
                                   << "箱子" << QList<bool>{false} << false
                                   << QStringList{
                                          "question:单词『der Koffer』已经存在，是否还要增加到单词库中？"};
    // The spaces at the end are cut before the search for duplicates, so this text meets the
    // stored der Koffer, and the question shows it without them.
    QTest::newRow("duplicate, yes") << int(W) << "der Koffer  "
                                    << "行李箱" << QList<bool>{true} << true
                                    << QStringList{
                                           "question:单词『der Koffer』已经存在，是否还要增加到单词库中？"};
    QTest::newRow("empty word") << int(W) << "  "
                                << "箱子" << QList<bool>{} << false << QStringList{};
    QTest::newRow("empty meaning") << int(W) << "die Bahn"
                                   << " " << QList<bool>{} << false << QStringList{};
    QTest::newRow("duplicate sentence, no")
        << int(S) << "Wo ist der Bahnhof?"
        << "火车站在哪？" << QList<bool>{false} << false
        << QStringList{"question:句子『Wo ist der Bahnhof?』已经存在，是否还要增加到句子库中？"};
}

void TestLibraryFlows::saveAdding() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, meaning);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, saved);
    QFETCH(QStringList, log);
    const auto k = CatalogueKind(kind);
    const QString unit = k == W ? "Reise" : "Alltag";
    const QString group = unit + "第1组";
    // Counted before saving, since the two kinds start with different numbers of entries.
    const int before = lib->entries(k, group).size();
    EntryEditor editor(k, *lib, dlg);
    editor.startAdding();
    dlg.answers = answers;
    const EntryEditor::SaveOutcome out = editor.save(unit, group, {text, "名", meaning});
    QCOMPARE(out.saved, saved);
    QCOMPARE(dlg.log, log);
    QCOMPARE(lib->entries(k, group).size(), before + (saved ? 1 : 0));
    // A refused or declined save leaves the editor in Adding, so the typed text can be corrected;
    // a stored one returns it to Browsing.
    QCOMPARE(editor.mode(), saved ? EntryEditor::Mode::Browsing : EntryEditor::Mode::Adding);
    if (saved)
        QCOMPARE(lib->entry(k, out.id)->text, text.trimmed());
    // The text is checked before the meaning, so with both fields empty the focus would be
    // expected on the text.
    if (text.trimmed().isEmpty())
        QCOMPARE(out.focus, LibraryResult::Text);
    else if (meaning.trimmed().isEmpty())
        QCOMPARE(out.focus, LibraryResult::Meaning);
}

// The rows all edit die Fahrkarte in Reise第1组. A changed spelling can raise two questions in a
// fixed order: first whether a duplicate may be saved, then whether the old German sound stays.
void TestLibraryFlows::saveModifying_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("meaning only") << "die Fahrkarte"
                                  << "票" << QList<bool>{} << true << QStringList{};
    // The common end of the sound question. Each row puts the opening and its new spelling in
    // front, so this text starts with the closing bracket.
    const QString keep = "』的德语发音是为原来的拼写『die Fahrkarte』录制或合成的，是否保留这个发音？\n"
                         "选“否”将删除它，并为新的拼写重新合成发音。";
    // Duplicates are looked for within the entry's own group, so a word of another group brings up
    // the sound question alone. That question needs no scripted answer here, because it decides
    // about the sound and not about the save.
    QTest::newRow("to another group's word")
        << "der Bahnsteig"
        << "站台" << QList<bool>{} << true << QStringList{"question:单词『der Bahnsteig" + keep};
    // Answering no to the duplicate question ends the save, so the sound question must not follow.
    QTest::newRow("to a word of the group, no")
        << "der Koffer"
        << "车票" << QList<bool>{false} << false
        << QStringList{"question:单词『der Koffer』已经存在，是否将修改后的单词保存？"};
    QTest::newRow("to a word of the group, yes")
        << " der Koffer"
        << "车票" << QList<bool>{true} << true
        << QStringList{"question:单词『der Koffer』已经存在，是否将修改后的单词保存？",
                       "question:单词『der Koffer" + keep};
}

void TestLibraryFlows::saveModifying() {
    QFETCH(QString, text);
    QFETCH(QString, meaning);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, saved);
    QFETCH(QStringList, log);
    const UserEntry row = lib->entries(W, "Reise第1组").at(1); // die Fahrkarte
    EntryEditor editor(W, *lib, dlg);
    editor.startModifying(row.id, row.text);
    QCOMPARE(editor.startingText(), QString("die Fahrkarte"));
    dlg.answers = answers;
    const EntryEditor::SaveOutcome out = editor.save("Reise", "Reise第1组", {text, "名", meaning});
    QCOMPARE(out.saved, saved);
    QCOMPARE(dlg.log, log);
    const UserEntry now = *lib->entry(W, row.id);
    QCOMPARE(now.text, saved ? text.trimmed() : row.text);
    QCOMPARE(now.meaning, saved ? meaning : row.meaning);
    // Still three: modifying rewrites the row with the given id and adds none, even when the new
    // text equals that of another word.
    QCOMPARE(lib->entries(W, "Reise第1组").size(), 3);
}

// The German sound (the learner's own recording, or a voice) was made for the old
// spelling: a change of letter case or spaces keeps it and the transcription without a
// word; any other change asks whether to keep it.
void TestLibraryFlows::soundOnSpellingChange_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("soundKept");
    QTest::addColumn<bool>("transcriptionKept");
    QTest::newRow("letter case only") << 1 << "Die fahrkarte" << QList<bool>{} << false << true << true;
    QTest::newRow("spaces only") << 1 << "die   Fahrkarte" << QList<bool>{} << false << true << true;
    // Keeping the sound does not keep the transcription: it describes the old spelling, so it is
    // cleared whichever way the question is answered.
    QTest::newRow("new spelling, kept")
        << 1 << "die Fahrkarten" << QList<bool>{true} << true << true << false;
    QTest::newRow("new spelling, dropped")
        << 1 << "die Fahrkarten" << QList<bool>{false} << true << false << false;
    QTest::newRow("meaning only") << 1 << "die Fahrkarte" << QList<bool>{} << false << true << true;
}

void TestLibraryFlows::soundOnSpellingChange() {
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asked);
    QFETCH(bool, soundKept);
    QFETCH(bool, transcriptionKept);
    const UserEntry before = lib->entries(W, "Reise第1组").at(row);
    // Without a German sound in the fixture's row there would be nothing to ask about and the test
    // would prove nothing.
    QVERIFY(before.hasGermanSound);
    // Gives the row a transcription to lose or keep. Both sounds are passed empty, and the
    // recording is read after this call, so the later comparison is with what the row holds at the
    // moment of editing.
    QVERIFY(lib->storeSounds(W, before.id, {}, {}, "[ˈfaːɐ̯kaʁtə]"));
    const QByteArray sound = lib->germanSound(W, before.id);
    EntryEditor editor(W, *lib, dlg);
    editor.startModifying(before.id, before.text);
    dlg.answers = answers;
    QVERIFY(editor.save("Reise", "Reise第1组", {text, "名", "车票"}).saved);
    QCOMPARE(dlg.log.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(
            dlg.log[0],
            QString("question:单词『die Fahrkarten』的德语发音是为原来的拼写『die Fahrkarte』录制或合成的，"
                    "是否保留这个发音？\n选“否”将删除它，并为新的拼写重新合成发音。"));
    const UserEntry now = *lib->entry(W, before.id);
    // Spaces inside the text are stored as typed: the row with three spaces must come back with
    // three.
    QCOMPARE(now.text, text);
    QCOMPARE(now.hasGermanSound, soundKept);
    if (soundKept)
        QCOMPARE(lib->germanSound(W, before.id), sound);
    QCOMPARE(now.transcription, transcriptionKept ? QString("[ˈfaːɐ̯kaʁtə]") : QString());
    // The Chinese sound belongs to the meaning and not to the spelling. These rows save the
    // meaning the entry already had, so it has to survive them all.
    QVERIFY(now.hasChineseSound == (now.meaning == before.meaning));
}

// The letter ł has no place in Windows-1252, so the text cannot be stored. The editor names the
// character, puts the focus on the text and stays in editing, and the group keeps its three
// entries.
void TestLibraryFlows::refusedCharacterKeepsEditing() {
    EntryEditor editor(W, *lib, dlg);
    editor.startAdding();
    const EntryEditor::SaveOutcome out = editor.save("Reise", "Reise第1组", {"Złoty", "名", "兹罗提"});
    QVERIFY(!out.saved);
    QCOMPARE(out.focus, LibraryResult::Text);
    QCOMPARE(dlg.log.size(), 1);
    QVERIFY(dlg.log[0].startsWith("tell:单词中的字符『ł』无法保存"));
    QVERIFY(editor.editing());
    QCOMPARE(lib->entries(W, "Reise第1组").size(), 3);
}

void TestLibraryFlows::deleteEntryAsks() {
    const QVector<UserEntry> rows = lib->entries(W, "Reise第1组");
    EntryEditor editor(W, *lib, dlg);
    // One answer for each of the two calls: the first leaves the entry alone, the second deletes
    // it.
    dlg.answers = {false, true};
    QVERIFY(!editor.deleteEntry(rows[0].id));
    QVERIFY(editor.deleteEntry(rows[0].id));
    QCOMPARE(dlg.log,
             (QStringList{"question:确认要删除当前这条记录吗？", "question:确认要删除当前这条记录吗？"}));
    QCOMPARE(lib->entries(W, "Reise第1组").size(), 2);
    QVERIFY(!editor.deleteEntry(0)); // an empty group: nothing to ask about
    QCOMPARE(dlg.log.size(), 2);
}

void TestLibraryFlows::columnWidths_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("widths");
    // The columns share the width less 57: 804 leaves 747, and half of that, 373.5, becomes 374.
    // For sentences 800 leaves 743, and both halves of 371.5 round up to 372.
    QTest::newRow("words") << int(W) << 804 << QList<int>{261, 112, 374};            // 747 * .35 = 261.45
    QTest::newRow("words, halves round up") << int(W) << 77 << QList<int>{7, 3, 10}; // 20 * .35 = 7, .15 = 3
    QTest::newRow("sentences") << int(S) << 800 << QList<int>{372, 372};             // 743 / 2 = 371.5
}

void TestLibraryFlows::columnWidths() {
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(QList<int>, widths);
    QCOMPARE(EntryColumnWidths(CatalogueKind(kind), width), widths);
}

void TestLibraryFlows::modelAndFind() {
    UserEntryModel model(W);
    model.setEntries(lib->entries(W, "Reise第1组"));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("单词"));
    QCOMPARE(model.headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3); // record number
    QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QString("die Fahrkarte"));
    QCOMPARE(model.data(model.index(1, 2), Qt::DisplayRole).toString(), QString("车票"));
    // The pending row is where a new entry is typed. appendPending() returns its index, 3 after
    // rows 0 to 2, and its id is 0 because the library has not stored it.
    QCOMPARE(model.appendPending(), 3);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.entryAt(3).id, qint64(0));
    model.dropPending();
    QCOMPARE(model.rowCount(), 3);

    // The fourth argument is the row to start behind: from -1 the search begins at row 0, from 1
    // it finds row 2, and from 2 it finds nothing, as it does not wrap round to the top.
    QCOMPARE(FindEntryRow(model, "fahr", -1, -1, true, Qt::CaseInsensitive), 1);
    QCOMPARE(FindEntryRow(model, "fahr", -1, 1, true, Qt::CaseInsensitive), 2); // abfahren
    QCOMPARE(FindEntryRow(model, "fahr", -1, 2, true, Qt::CaseInsensitive), -1);
    // With letter case respected Fahrkarte no longer matches, so the first hit moves on to
    // abfahren.
    QCOMPARE(FindEntryRow(model, "fahr", -1, -1, true, Qt::CaseSensitive), 2);
    QCOMPARE(FindEntryRow(model, "票", 0, -1, true, Qt::CaseSensitive), -1); // only the word column
    QCOMPARE(FindEntryRow(model, "票", 2, -1, true, Qt::CaseSensitive), 1);
    QCOMPARE(FindEntryRow(model, "der", -1, -1, false, Qt::CaseSensitive), 0);

    UserEntryModel sentences(S);
    sentences.setEntries(lib->entries(S, "Alltag第1组"));
    // Sentences have no part of speech, so their meaning sits in column 1, where words have it in
    // column 2.
    QCOMPARE(sentences.columnCount(), 2);
    QCOMPARE(sentences.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("句意"));
    QCOMPARE(sentences.data(sentences.index(1, 1), Qt::DisplayRole).toString(), QString("我想要一杯咖啡。"));
}

// The guiless main creates a QCoreApplication, enough for code without widgets. The moc output is
// included below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestLibraryFlows)
#include "test_library_flows.moc"
