// The two user-library frames driven through their named controls, offscreen; every
// prompt and box is answered through the host's seam.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "store/ContentWriter.h"
#include "store/UserLibrary.h"
#include "support/FrameRig.h"
#include "userlib/EntryFindDialog.h"
#include "userlib/UserLibraryFrames.h"
#include "userlib/logic/UserEntryModel.h"

namespace {
// The library calls take one of these as their first argument, so word data and sentence data are
// read and changed separately.
const auto W = CatalogueKind::Word;
const auto S = CatalogueKind::Sentence;

// Texts come back in row order, so comparing the result checks the order of the list as well as
// its content.
QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// One reader for both field types, because the frames mix line edits and plain-text memos. Another
// widget type, or null from a failed lookup, yields the marker text, so a comparison with real
// text fails instead of crashing.
QString fieldText(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->toPlainText();
    return "<not a field>";
}

// Another widget type, or null, counts as editable. The check for editable fields in
// addWordWalkingWithEnter is therefore followed by a fieldText() comparison, which such a widget
// cannot pass.
bool readOnly(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->isReadOnly();
    return false;
}

// Replaces the whole text without sending key events, and works on read-only fields too, so a test
// must first put the frame into adding or modifying. A widget of another type is silently left
// alone.
void setField(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text);
}
} // namespace

// QtTest runs the private slots in declaration order, with init() and cleanup() around each test.
// Since each test gets its own rig and frame, units, groups and words changed in one test do not
// reach the next. The starting content the tests count on is spelled out in
// wordFrameStartsOnFirstUnitAndGroup.
class TestUserFrames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupUserLibEnvironment(); }
    void init();
    void cleanup();

    void wordFrameStartsOnFirstUnitAndGroup();
    void addUnitAsksAgainWhileTaken();
    void addWordWalkingWithEnter();
    void duplicateAskedAndRefused();
    void modifyingMeaningOnlyAsksNothing();
    void discardAfterAVoiceArrived();
    void deleteWordAsksAndMovesOn();
    void renameUnitRenamesItsGroups();
    void deleteUnitAndKeepLast();
    void deleteGroupOfSeveralAndOnlyGroup();
    void quotesInNamesAndWords();
    void unstorableCharacterRefused();
    void findDialog();
    void columnWidthsFollowTheGrid();
    void changesFromElsewhereReload();
    void emptyGroupOffersOnlyAdding();
    void emptyLibraryOffersOnlyANewUnit();
    void sentenceFrameKeysAndQuestions();

private:
    // Searches the current frame's whole widget tree by object name and type, so a control of the
    // wrong type is reported as missing too. Most callers use the result unchecked; the warning
    // then names the control before the null pointer does harm. After frame is replaced, lookups
    // go to the new one.
    template <class T> T* w(const QString& name) const {
        T* found = frame->findChild<T*>(name);
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }
    // Clicking a disabled button does nothing in Qt, so the enabled check turns that silence into
    // a failure. A failed QVERIFY2 leaves just this helper; the calling test runs on, though it is
    // already marked as failed.
    void click(const QString& name) {
        auto* b = w<QAbstractButton>(name);
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(b->isEnabled(), qPrintable(name + " is disabled"));
        b->click();
    }
    // Clicks, then lets the one-shot load timers run out.
    void clickAndLoad(const QString& name) {
        // The spy is connected before the click so that it sees the whole reload. wait() counts
        // signals arriving after it is called, so loaded must come from the event loop, not from
        // inside the click. Use plain click() where nothing is expected to reload, or this fails
        // after three seconds.
        QSignalSpy loaded(frame.get(), &UserLibraryFrame::loaded);
        click(name);
        QVERIFY2(loaded.wait(3000), qPrintable(name + ": nothing reloaded"));
        // One loaded signal is not taken as the end: the test goes on when the frame also reports
        // that no load is pending.
        QTRY_VERIFY(!frame->loading());
    }
    // Reads the display text from the model, not the painted view, so rows scrolled out of sight
    // are included.
    QStringList gridColumn(int column) const {
        QStringList out;
        QAbstractItemModel* m = w<QTableView>("DBGridEh1")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    // Declared before frame on purpose: members are destroyed in reverse order, so the frame goes
    // before the rig that opened it, as in cleanup().
    std::unique_ptr<FrameRig> rig;
    std::unique_ptr<UserLibraryFrame> frame;
};

// A failed check here makes QtTest skip the test itself, so the test bodies can rely on an open
// frame.
void TestUserFrames::init() {
    rig = std::make_unique<FrameRig>();
    QString err;
    QVERIFY2(rig->build(&err), qPrintable(err));
    frame = rig->open<TUserWordFrame>();
    QVERIFY(frame);
}

void TestUserFrames::cleanup() {
    // The frame can be null here, for instance when emptyLibraryOffersOnlyANewUnit fails between
    // dropping the old frame and opening a new one. Otherwise it is closed down first, then
    // destroyed, and the rig goes last.
    if (frame)
        frame->closeDown();
    frame.reset();
    rig.reset();
}

// Pins down the starting content the other tests build on: two units, two groups in the first unit
// and three words in its first group.
void TestUserFrames::wordFrameStartsOnFirstUnitAndGroup() {
    QCOMPARE(frame->objectName(), QString("UserWordFrame"));
    QCOMPARE(items(w<QListWidget>("sListBox1")), (QStringList{"Reise", "Küche"}));
    QCOMPARE(w<QListWidget>("sListBox1")->currentRow(), 0);
    // A group is listed under its stored name, which is the unit name followed directly by the
    // group's own name: "Reise" and "Am Bahnhof" give "ReiseAm Bahnhof".
    QCOMPARE(items(w<QListWidget>("sListBox2")), (QStringList{"Reise第1组", "ReiseAm Bahnhof"}));
    QCOMPARE(w<QListWidget>("sListBox2")->currentRow(), 0);
    auto* grid = w<QTableView>("DBGridEh1");
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("单词"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QString("词性"));
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QString("词意"));
    // Row headers count from 1 while sections count from 0, so section 2 shows 3.
    QCOMPARE(grid->model()->headerData(2, Qt::Vertical).toInt(), 3);
    QCOMPARE(gridColumn(0), (QStringList{"der Koffer", "die Fahrkarte", "abfahren"}));
    QCOMPARE(gridColumn(2), (QStringList{"箱子", "车票", "出发"}));
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The fields show the first word and cannot be typed into.
    QCOMPARE(fieldText(w<QLineEdit>("sEdit1")), QString("der Koffer"));
    QCOMPARE(fieldText(w<QLineEdit>("sEdit2")), QString("名"));
    QCOMPARE(fieldText(w<QPlainTextEdit>("sMemo1")), QString("箱子"));
    for (const char* f : {"sEdit1", "sEdit2", "sMemo1"})
        QVERIFY2(readOnly(w<QWidget>(f)), f);
    // Font families are tried in order. For the meaning the Chinese family must come first; for
    // the German word it is enough that the Latin one is in the list.
    QVERIFY(w<QLineEdit>("sEdit1")->font().families().contains("DejaVu Sans"));
    QVERIFY(w<QPlainTextEdit>("sMemo1")->font().families().first().contains("CJK") ||
            w<QPlainTextEdit>("sMemo1")->font().families().first().contains("WenQuanYi"));
    // Buttons as the browsing state has them.
    for (const char* b : {"sBitBtn1", "sBitBtn2", "sBitBtn3", "sSpeedButton1", "sSpeedButton2",
                          "sSpeedButton3", "sSpeedButton4", "sSpeedButton5", "sSpeedButton6"})
        QVERIFY2(w<QAbstractButton>(b)->isEnabled(), b);
    // Save and discard have nothing to act on until adding or modifying starts.
    for (const char* b : {"sBitBtn4", "sBitBtn5"})
        QVERIFY2(!w<QAbstractButton>(b)->isEnabled(), b);
    // Button names count from 1 and the list from 0: index 3, "保存", belongs to sBitBtn4.
    const QStringList captions{"增加", "修改", "删除", "保存", "放弃"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(w<QAbstractButton>(QString("sBitBtn%1").arg(i + 1))->text(), captions[i]);
    // The spreadsheet imports of the unit and of the group (test_import_dialogs opens them).
    for (const char* b : {"sSpeedButton12", "sSpeedButton13"}) {
        QVERIFY(w<QToolButton>(b)->isVisible());
        QVERIFY(w<QToolButton>(b)->isEnabled());
        QCOMPARE(w<QToolButton>(b)->text(), QString("导入"));
    }
    // Both edits sit centred in their panels, 5 pixels in, 10 narrower.
    for (const char* p : {"sPanel22", "sPanel24"}) {
        QWidget* panel = w<QWidget>(p);
        QLineEdit* edit = panel->findChild<QLineEdit*>();
        QCOMPARE(edit->x(), 5);
        QCOMPARE(edit->width(), panel->width() - 10);
        // For an exactly centred edit, twice its top plus its height equals the panel height. One
        // pixel is allowed for integer division: an edit 21 high in a panel 30 high sits at 4, and
        // 2 * 4 + 21 = 29.
        QVERIFY(qAbs(edit->y() * 2 + edit->height() - panel->height()) <= 1);
    }
    QCOMPARE(w<QWidget>("sPanel2")->height(), 245);
}

void TestUserFrames::addUnitAsksAgainWhileTaken() {
    // Prompts take these answers in order. "Reise" is taken, so the frame reports it and asks
    // again, which uses up "Stadt"; the log shows the ask, message, ask sequence.
    rig->script.texts = {QString("Reise"), QString("Stadt")};
    clickAndLoad("sSpeedButton1");
    QCOMPARE(rig->script.log, (QStringList{"ask:请输入/单元名称", "message:『 Reise 』已经存在，请重新输入！",
                                           "ask:请输入/单元名称"}));
    QCOMPARE(items(w<QListWidget>("sListBox1")), (QStringList{"Reise", "Küche", "Stadt"}));
    QCOMPARE(w<QListWidget>("sListBox1")->currentItem()->text(), QString("Stadt"));
    // A new unit arrives with a first group already in it and selected. That group has no words,
    // so adding is offered and modifying is not.
    QCOMPARE(items(w<QListWidget>("sListBox2")), QStringList{"Stadt第1组"});
    QCOMPARE(w<QListWidget>("sListBox2")->currentRow(), 0);
    QVERIFY(gridColumn(0).isEmpty());
    QCOMPARE(fieldText(w<QLineEdit>("sEdit1")), QString());
    QVERIFY(w<QAbstractButton>("sBitBtn1")->isEnabled());
    QVERIFY(!w<QAbstractButton>("sBitBtn2")->isEnabled());

    // Cancel ends it; an empty name is refused once.
    rig->script.log.clear();
    // std::nullopt plays the cancelled prompt, the blanks a name that is empty once trimmed. The
    // first click logs just the question; the second logs question and refusal, with no further
    // question. Neither reloads anything, hence click() and not clickAndLoad().
    rig->script.texts = {std::nullopt, QString("   ")};
    click("sSpeedButton1");
    click("sSpeedButton1");
    QCOMPARE(rig->script.log,
             (QStringList{"ask:请输入/单元名称", "ask:请输入/单元名称", "message:单元名称不能为空！"}));
    QCOMPARE(rig->library().units(W).size(), 3);
}

void TestUserFrames::addWordWalkingWithEnter() {
    click("sBitBtn1");
    auto* grid = w<QTableView>("DBGridEh1");
    // The new row is appended to the grid as soon as adding starts and becomes current: three
    // words plus one make four rows, and the new one has index 3.
    QCOMPARE(grid->model()->rowCount(), 4); // the new row
    QCOMPARE(frame->currentRow(), 3);
    // The lists stay locked until the edit is saved or discarded, so the unit and group cannot
    // change while a row is being edited.
    QVERIFY(!w<QWidget>("sPanel1")->isEnabled());
    QVERIFY(!w<QListWidget>("sListBox1")->isEnabled());
    QVERIFY(!w<QListWidget>("sListBox2")->isEnabled());
    for (const char* b : {"sBitBtn1", "sBitBtn2", "sBitBtn3"})
        QVERIFY2(!w<QAbstractButton>(b)->isEnabled(), b);
    QVERIFY(w<QAbstractButton>("sBitBtn4")->isEnabled() && w<QAbstractButton>("sBitBtn5")->isEnabled());
    for (const char* f : {"sEdit1", "sEdit2", "sMemo1"}) {
        QVERIFY2(!readOnly(w<QWidget>(f)), f);
        QCOMPARE(fieldText(w<QWidget>(f)), QString());
    }
    // Asking the frame for its focus widget, and not the application, gives the child last focused
    // inside it even when the offscreen window is not active.
    QCOMPARE(frame->focusWidget(), w<QWidget>("sEdit1"));

    // The surrounding blanks are there to be trimmed: the grid and the library must both end up
    // with "der Zug".
    setField(w<QWidget>("sEdit1"), "  der Zug ");
    QTest::keyClick(w<QWidget>("sEdit1"), Qt::Key_Return);
    QCOMPARE(frame->focusWidget(), w<QWidget>("sEdit2"));
    setField(w<QWidget>("sEdit2"), "名");
    // Key_Enter is the keypad key and Key_Return the main one; both have to move the focus on.
    QTest::keyClick(w<QWidget>("sEdit2"), Qt::Key_Enter);
    QCOMPARE(frame->focusWidget(), w<QWidget>("sMemo1"));
    setField(w<QWidget>("sMemo1"), "火车");
    QTest::keyClick(w<QWidget>("sMemo1"), Qt::Key_Return);
    QCOMPARE(frame->focusWidget(), w<QWidget>("sBitBtn4"));
    QCOMPARE(fieldText(w<QWidget>("sMemo1")), QString("火车")); // the Enter was consumed

    // One more Enter, on "保存", saves.
    QTest::keyClick(w<QWidget>("sBitBtn4"), Qt::Key_Return);
    QVERIFY(rig->script.log.isEmpty());
    QCOMPARE(gridColumn(0), (QStringList{"der Koffer", "die Fahrkarte", "abfahren", "der Zug"}));
    QCOMPARE(frame->currentRow(), 3);
    QCOMPARE(grid->model()->headerData(3, Qt::Vertical).toInt(), 4);
    QVERIFY(readOnly(w<QWidget>("sEdit1")));
    QVERIFY(w<QWidget>("sPanel1")->isEnabled());
    QCOMPARE(frame->focusWidget(), w<QWidget>("sBitBtn1"));
    // Read back through the library, so this proves the word was stored and not merely shown in
    // the grid.
    const QVector<UserEntry> stored = rig->library().entries(W, "Reise第1组");
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored.last().text, QString("der Zug"));
    QCOMPARE(stored.last().partOfSpeech, QString("名"));
    QCOMPARE(stored.last().meaning, QString("火车"));

    // Empty word, then empty meaning: the focus goes there, nothing is stored.
    click("sBitBtn1");
    // Just the word is missing here, so the focus must go to sEdit1. In the second attempt the
    // meaning is a single blank, which counts as empty. Both refusals work by focus alone, which
    // is why the log must stay empty.
    setField(w<QWidget>("sMemo1"), "空");
    click("sBitBtn4");
    QCOMPARE(frame->focusWidget(), w<QWidget>("sEdit1"));
    setField(w<QWidget>("sEdit1"), "leer");
    setField(w<QWidget>("sMemo1"), " ");
    click("sBitBtn4");
    QCOMPARE(frame->focusWidget(), w<QWidget>("sMemo1"));
    QVERIFY(rig->script.log.isEmpty());
    QCOMPARE(rig->library().entries(W, "Reise第1组").size(), 4);
}

void TestUserFrames::duplicateAskedAndRefused() {
    click("sBitBtn1");
    setField(w<QWidget>("sEdit1"), "der Koffer");
    // The meaning differs from the stored "箱子", yet the question comes: a duplicate is judged by
    // the word alone.
    setField(w<QWidget>("sMemo1"), "行李箱");
    // Replies are used up by the question boxes in order. No does not end the adding; the fields
    // stay open until a later save or "放弃".
    rig->script.replies = {QMessageBox::No};
    click("sBitBtn4");
    QCOMPARE(rig->script.log, QStringList{"question:单词『der Koffer』已经存在，是否还要增加到单词库中？"});
    // Still adding, with the text as typed.
    QVERIFY(w<QAbstractButton>("sBitBtn4")->isEnabled());
    QCOMPARE(fieldText(w<QWidget>("sEdit1")), QString("der Koffer"));
    QCOMPARE(rig->library().entries(W, "Reise第1组").size(), 3);

    // "放弃": the new row goes, the last word is shown.
    click("sBitBtn5");
    QCOMPARE(w<QTableView>("DBGridEh1")->model()->rowCount(), 3);
    QCOMPARE(frame->currentRow(), 2);
    QCOMPARE(fieldText(w<QWidget>("sEdit1")), QString("abfahren"));
    QVERIFY(readOnly(w<QWidget>("sEdit1")));

    // The same word in another group is no duplicate; answered Yes it is stored twice.
    click("sBitBtn1");
    setField(w<QWidget>("sEdit1"), "der Koffer");
    setField(w<QWidget>("sMemo1"), "行李箱");
    rig->script.replies = {QMessageBox::Yes};
    click("sBitBtn4");
    QCOMPARE(rig->library().entries(W, "Reise第1组").size(), 4);
}

void TestUserFrames::modifyingMeaningOnlyAsksNothing() {
    // Selecting a row fills the fields at once, without a load, so they can be checked right away.
    w<QTableView>("DBGridEh1")->setCurrentIndex(frame->model().index(1, 0));
    QCOMPARE(fieldText(w<QWidget>("sEdit1")), QString("die Fahrkarte"));
    click("sBitBtn2");
    QCOMPARE(frame->focusWidget(), w<QWidget>("sEdit1"));
    QCOMPARE(fieldText(w<QWidget>("sEdit1")), QString("die Fahrkarte")); // the fields keep their text
    setField(w<QWidget>("sMemo1"), "火车票");
    // The word itself is unchanged, so its own stored row must not be taken for a duplicate of it.
    click("sBitBtn4");
    QVERIFY(rig->script.log.isEmpty());
    QCOMPARE(gridColumn(2), (QStringList{"箱子", "火车票", "出发"}));
    QCOMPARE(frame->currentRow(), 1);

    // Changing the word into one the group holds asks, naming the new word.
    click("sBitBtn2");
    // The trailing blank is trimmed before the comparison; otherwise "abfahren " would not match
    // the stored "abfahren" and no question would come. The logged question shows the trimmed
    // form.
    setField(w<QWidget>("sEdit1"), "abfahren ");
    rig->script.replies = {QMessageBox::No};
    click("sBitBtn4");
    QCOMPARE(rig->script.log, QStringList{"question:单词『abfahren』已经存在，是否将修改后的单词保存？"});
    click("sBitBtn5");
    QCOMPARE(gridColumn(0), (QStringList{"der Koffer", "die Fahrkarte", "abfahren"}));
}

// A voice stored for the group while a word is edited reloads the rows after the edit;
// "放弃" still ends on the group's last word, as it does without that.
void TestUserFrames::discardAfterAVoiceArrived() {
    // Runs once while adding and once while modifying. Row 1 is selected anew in each pass, so
    // ending on row 2 shows that discarding moved the selection, not that it was left over from
    // the first pass.
    for (const char* step : {"sBitBtn1", "sBitBtn2"}) {
        w<QTableView>("DBGridEh1")->setCurrentIndex(frame->model().index(1, 0));
        click(step);
        // Row 0 is a stored word in both passes, while the current row may be the new one that has
        // not been saved. The sound goes to that word's id through the library, not through the
        // frame.
        const qint64 first = frame->model().entryAt(0).id;
        QVERIFY(rig->library().storeSounds(W, first, QByteArray("ID3 neu"), {}));
        click("sBitBtn5");
        // The reload may still be pending when the click returns, and it could move the selection;
        // the row is checked once it has settled.
        QTRY_VERIFY(!frame->loading());
        QCOMPARE(frame->currentRow(), 2);
        QCOMPARE(fieldText(w<QWidget>("sEdit1")), QString("abfahren"));
        QCOMPARE(gridColumn(0), (QStringList{"der Koffer", "die Fahrkarte", "abfahren"}));
    }
}

void TestUserFrames::deleteWordAsksAndMovesOn() {
    // The first click is answered No and must leave the three rows alone; the second is answered
    // Yes and deletes.
    rig->script.replies = {QMessageBox::No, QMessageBox::Yes};
    click("sBitBtn3");
    QCOMPARE(gridColumn(0).size(), 3);
    click("sBitBtn3");
    QCOMPARE(rig->script.log,
             (QStringList{"question:确认要删除当前这条记录吗？", "question:确认要删除当前这条记录吗？"}));
    QCOMPARE(gridColumn(0), (QStringList{"die Fahrkarte", "abfahren"}));
    // The current row number stays 0 and the following word moves up into it, so the fields must
    // show "die Fahrkarte".
    QCOMPARE(frame->currentRow(), 0);
    QCOMPARE(fieldText(w<QWidget>("sEdit1")), QString("die Fahrkarte"));
    // Deleting the last row moves to the new last.
    w<QTableView>("DBGridEh1")->setCurrentIndex(frame->model().index(1, 0));
    click("sBitBtn3");
    QCOMPARE(frame->currentRow(), 0);
    QCOMPARE(fieldText(w<QWidget>("sEdit1")), QString("die Fahrkarte"));
}

void TestUserFrames::renameUnitRenamesItsGroups() {
    // The same name: nothing happens.
    rig->script.texts = {QString(" Reise ")};
    click("sSpeedButton2");
    QCOMPARE(rig->script.log, QStringList{"ask:单元名改名/新单元名称"});
    QVERIFY(!frame->loading());
    rig->script.texts = {QString("Küche"), QString("Urlaub")};
    clickAndLoad("sSpeedButton2");
    // messages() leaves out the prompts, which log holds as well, so just the box about the taken
    // name is compared.
    QCOMPARE(rig->script.messages(), QStringList{"message:『 Küche 』已经存在，请重新输入！"});
    QCOMPARE(items(w<QListWidget>("sListBox1")), (QStringList{"Urlaub", "Küche"}));
    QCOMPARE(w<QListWidget>("sListBox1")->currentRow(), 0);
    // The unit name is part of each stored group name, so renaming the unit has to rewrite the
    // groups too: "ReiseAm Bahnhof" becomes "UrlaubAm Bahnhof". The three words must still be
    // found under the new name.
    QCOMPARE(items(w<QListWidget>("sListBox2")), (QStringList{"Urlaub第1组", "UrlaubAm Bahnhof"}));
    QCOMPARE(gridColumn(0).size(), 3);

    // A group renamed: the stored name is unit + the typed text.
    w<QListWidget>("sListBox2")->setCurrentRow(1);
    rig->script.log.clear();
    // The prompt takes the part after the unit name. "第1组" is refused because "Urlaub第1组" exists,
    // and the message shows the typed part, not the stored name.
    rig->script.texts = {QString("第1组"), QString("Gleis 7")};
    clickAndLoad("sSpeedButton5");
    QCOMPARE(rig->script.log, (QStringList{"ask:组名改名/新组称", "message:『 第1组 』已经存在，请重新输入！",
                                           "ask:组名改名/新组称"}));
    QCOMPARE(items(w<QListWidget>("sListBox2")), (QStringList{"Urlaub第1组", "UrlaubGleis 7"}));
    QCOMPARE(w<QListWidget>("sListBox2")->currentRow(), 1);
    QCOMPARE(gridColumn(0), QStringList{"der Bahnsteig"});
}

void TestUserFrames::deleteUnitAndKeepLast() {
    rig->script.replies = {QMessageBox::Yes};
    clickAndLoad("sSpeedButton3");
    QCOMPARE(rig->script.log, QStringList{"question:确认要删除『 Reise 』的所有数据吗？"});
    QCOMPARE(items(w<QListWidget>("sListBox1")), QStringList{"Küche"});
    QCOMPARE(w<QListWidget>("sListBox1")->currentRow(), 0);
    QCOMPARE(items(w<QListWidget>("sListBox2")), QStringList{"Küche第1组"});
    QVERIFY(!w<QAbstractButton>("sSpeedButton3")->isEnabled()); // the last unit stays
    // Deleting a unit must take the words of both its groups along; they are looked up by the old
    // stored group names.
    QCOMPARE(rig->library().entries(W, "Reise第1组").size(), 0);
    QCOMPARE(rig->library().entries(W, "ReiseAm Bahnhof").size(), 0);
}

void TestUserFrames::deleteGroupOfSeveralAndOnlyGroup() {
    rig->script.replies = {QMessageBox::Yes};
    clickAndLoad("sSpeedButton6");
    QCOMPARE(rig->script.log, QStringList{"question:确认要删除『 Reise第1组 』的所有数据吗？"});
    QCOMPARE(items(w<QListWidget>("sListBox2")), QStringList{"ReiseAm Bahnhof"});
    QCOMPARE(gridColumn(0), QStringList{"der Bahnsteig"});
    // Now the only group: emptied, kept.
    rig->script.replies = {QMessageBox::Yes};
    // The group stays in the list so that the unit is never left without one; its words go and the
    // fields are cleared.
    clickAndLoad("sSpeedButton6");
    QCOMPARE(items(w<QListWidget>("sListBox2")), QStringList{"ReiseAm Bahnhof"});
    QVERIFY(gridColumn(0).isEmpty());
    QCOMPARE(fieldText(w<QWidget>("sEdit1")), QString());
}

// Sends quotes through the unit, group, word and meaning, which must come back unchanged. Adding
// "geht's" a second time also proves that the duplicate search finds a word containing a quote.
void TestUserFrames::quotesInNamesAndWords() {
    rig->script.texts = {QString("Peter's")};
    clickAndLoad("sSpeedButton1");
    rig->script.texts = {QString("O'Neill \"B\"")};
    clickAndLoad("sSpeedButton4");
    QCOMPARE(items(w<QListWidget>("sListBox2")), (QStringList{"Peter's第1组", "Peter'sO'Neill \"B\""}));
    click("sBitBtn1");
    setField(w<QWidget>("sEdit1"), "geht's");
    setField(w<QWidget>("sMemo1"), "行'吗");
    click("sBitBtn4");
    click("sBitBtn1");
    setField(w<QWidget>("sEdit1"), "geht's");
    setField(w<QWidget>("sMemo1"), "行'吗");
    rig->script.replies = {QMessageBox::No};
    click("sBitBtn4");
    QCOMPARE(rig->script.messages(),
             QStringList{"question:单词『geht's』已经存在，是否还要增加到单词库中？"});
    click("sBitBtn5");
    QCOMPARE(gridColumn(0), QStringList{"geht's"});
}

void TestUserFrames::unstorableCharacterRefused() {
    click("sBitBtn1");
    setField(w<QWidget>("sEdit1"), "der Złoty");
    setField(w<QWidget>("sMemo1"), "兹罗提");
    click("sBitBtn4");
    // Compared before log[0] is read: a failed QCOMPARE leaves the test, so an empty log is never
    // indexed.
    QCOMPARE(rig->script.log.size(), 1);
    QVERIFY2(rig->script.log[0].startsWith("message:单词中的字符『ł』无法保存"),
             qPrintable(rig->script.log[0]));
    QCOMPARE(frame->focusWidget(), w<QWidget>("sEdit1"));
    QVERIFY(w<QAbstractButton>("sBitBtn4")->isEnabled()); // still adding
    QCOMPARE(rig->library().entries(W, "Reise第1组").size(), 3);

    // The word is now storable, so the refusal must come from the meaning and move the focus
    // there. The emoji takes two UTF-16 units in a QString; the message must name the whole
    // character, not half of the pair.
    setField(w<QWidget>("sEdit1"), "der Zloty");
    setField(w<QWidget>("sMemo1"), "兹罗提😀");
    click("sBitBtn4");
    QVERIFY(rig->script.log.last().contains("『😀』"));
    QCOMPARE(frame->focusWidget(), w<QWidget>("sMemo1"));
}

void TestUserFrames::findDialog() {
    QTest::keySequence(w<QTableView>("DBGridEh1"), QKeySequence::Find);
    EntryFindDialog* dlg = frame->findChild<EntryFindDialog*>("EntryFindDialog");
    QVERIFY(dlg && dlg->isVisible());
    // The search ignores case and starts after the current row. From row 0 it finds "die
    // Fahrkarte" in row 1, then "abfahren" in row 2. The third click does not wrap around: it
    // reports no match and the selection stays on row 2.
    dlg->findChild<QLineEdit*>("FindText")->setText("FAHR");
    dlg->findChild<QPushButton*>("FindNext")->click();
    QCOMPARE(frame->currentRow(), 1);
    QCOMPARE(fieldText(w<QWidget>("sEdit1")), QString("die Fahrkarte"));
    dlg->findChild<QPushButton*>("FindNext")->click();
    QCOMPARE(frame->currentRow(), 2);
    dlg->findChild<QPushButton*>("FindNext")->click();
    QCOMPARE(rig->script.log, QStringList{"message:找不到『FAHR』"});
    QCOMPARE(frame->currentRow(), 2);
    // Letter case and one column.
    dlg->findChild<QCheckBox*>("FindMatchCase")->setChecked(true);
    dlg->findChild<QCheckBox*>("FindUp")->setChecked(true);
    dlg->findChild<QLineEdit*>("FindText")->setText("票");
    // The combo index is the grid column plus one: "词意" is column 2, so index 3. Searching upwards
    // from row 2 then meets "车票" in row 1.
    dlg->findChild<QComboBox*>("FindColumn")->setCurrentIndex(3); // 词意
    dlg->findChild<QPushButton*>("FindNext")->click();
    QCOMPARE(frame->currentRow(), 1);
}

void TestUserFrames::columnWidthsFollowTheGrid() {
    for (const QSize size : {QSize(804, 626), QSize(1300, 700)}) {
        frame->resize(size);
        // Lets the resize and layout events run, so that the grid has its new width before it is
        // read.
        QCoreApplication::processEvents();
        auto* grid = w<QTableView>("DBGridEh1");
        // The expected widths are computed from the grid's actual width by EntryColumnWidths().
        // This checks that the columns are set again after a resize, not how that function divides
        // the space.
        const QVector<int> expected = EntryColumnWidths(W, grid->width());
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid->columnWidth(c), expected[c]);
    }
}

void TestUserFrames::changesFromElsewhereReload() {
    w<QListWidget>("sListBox2")->setCurrentRow(1);
    // Changing the group loads its words later, from the event loop, so the grid is polled. The
    // spy is created after that, which ties the signal it waits for to addGroup().
    QTRY_COMPARE(gridColumn(0), QStringList{"der Bahnsteig"});
    QSignalSpy loaded(frame.get(), &UserLibraryFrame::loaded);
    // The library takes the unit and the bare group name separately; the list then shows them
    // joined as "ReiseNeu".
    QVERIFY(rig->library().addGroup(W, "Reise", "Neu")); // as an import would
    QVERIFY(loaded.wait(3000));
    QCOMPARE(items(w<QListWidget>("sListBox2")), (QStringList{"Reise第1组", "ReiseAm Bahnhof", "ReiseNeu"}));
    QCOMPARE(w<QListWidget>("sListBox2")->currentRow(), 1); // the selection stays
    QCOMPARE(gridColumn(0), QStringList{"der Bahnsteig"});
    // The other book's changes are none of this frame's business.
    QVERIFY(rig->library().addUnit(S, "Beruf"));
    QVERIFY(!frame->loading());
}

void TestUserFrames::emptyGroupOffersOnlyAdding() {
    // The new group becomes the current one. It has no words, but there is a unit and a group to
    // add to, so "增加" stays enabled.
    rig->script.texts = {QString("Leer")};
    clickAndLoad("sSpeedButton4");
    QVERIFY(gridColumn(0).isEmpty());
    QVERIFY(w<QAbstractButton>("sBitBtn1")->isEnabled());
    QVERIFY(!w<QAbstractButton>("sBitBtn2")->isEnabled());
    QVERIFY(!w<QAbstractButton>("sBitBtn3")->isEnabled());
    for (const char* f : {"sEdit1", "sEdit2", "sMemo1"})
        QCOMPARE(fieldText(w<QWidget>(f)), QString());
}

// Without a unit only "增加" of the units does something: the others, the imports
// included, are disabled until there is a unit (and a group) to work on.
void TestUserFrames::emptyLibraryOffersOnlyANewUnit() {
    // The frame must be gone before the rig that opened it is replaced.
    frame->closeDown();
    frame.reset();
    // Set up step by step, not through FrameRig's own build(), so that a user database without
    // units is in place before startServices() runs and the frame opens.
    rig = std::make_unique<FrameRig>();
    QVERIFY(rig->fx.build());
    QVERIFY(ContentWriter(rig->fx.keys).createUserDb(rig->fx.userFile()));
    QVERIFY(rig->startServices());
    frame = rig->open<TUserWordFrame>();
    QVERIFY(frame);
    QVERIFY(items(w<QListWidget>("sListBox1")).isEmpty());
    QVERIFY(w<QAbstractButton>("sSpeedButton1")->isEnabled());
    for (const char* b : {"sSpeedButton2", "sSpeedButton3", "sSpeedButton12", "sSpeedButton4",
                          "sSpeedButton5", "sSpeedButton6", "sSpeedButton13"})
        QVERIFY2(!w<QAbstractButton>(b)->isEnabled(), b);

    rig->script.texts = {QString("Stadt")};
    clickAndLoad("sSpeedButton1");
    QCOMPARE(items(w<QListWidget>("sListBox2")), QStringList{"Stadt第1组"});
    // The first unit brings its first group with it, so the unit import and the group import
    // become available together.
    for (const char* b : {"sSpeedButton12", "sSpeedButton13"})
        QVERIFY2(w<QAbstractButton>(b)->isEnabled(), b);
}

void TestUserFrames::sentenceFrameKeysAndQuestions() {
    // The rig and its data are kept; just the frame is exchanged. The assignment destroys the word
    // frame after the sentence frame has been opened, so both exist for a moment and the old one
    // is closed down first.
    frame->closeDown();
    frame = rig->open<TUserSentenceFrame>();
    QVERIFY(frame);
    QCOMPARE(frame->objectName(), QString("UserSentenceFrame"));
    QCOMPARE(items(w<QListWidget>("sListBox1")), QStringList{"Alltag"});
    QVERIFY(!w<QAbstractButton>("sSpeedButton3")->isEnabled()); // one unit
    auto* grid = w<QTableView>("DBGridEh1");
    QCOMPARE(grid->model()->columnCount(), 2);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("句子"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QString("句意"));
    // Uses findChild() directly because the control is meant to be absent and w() would log a
    // warning. Sentences have no part of speech, so both fields are memos.
    QVERIFY(!frame->findChild<QLineEdit*>("sEdit1"));
    // The same name has another role here: sMemo1 holds the sentence and sMemo2 the meaning, while
    // in the word frame sMemo1 holds the meaning.
    QCOMPARE(fieldText(w<QWidget>("sMemo1")), QString("Wo ist der Bahnhof?"));
    QCOMPARE(fieldText(w<QWidget>("sMemo2")), QString("火车站在哪里？"));
    QVERIFY(w<QPlainTextEdit>("sMemo1")->font().families().contains("DejaVu Sans"));
    const QVector<int> widths = EntryColumnWidths(S, grid->width());
    QCOMPARE(grid->columnWidth(0), widths[0]);
    QCOMPARE(grid->columnWidth(1), widths[1]);

    // Enter walks sentence, meaning, "保存"; no line break reaches a memo.
    click("sBitBtn1");
    QCOMPARE(frame->focusWidget(), w<QWidget>("sMemo1"));
    setField(w<QWidget>("sMemo1"), "Guten Tag!");
    QTest::keyClick(w<QWidget>("sMemo1"), Qt::Key_Return);
    QCOMPARE(frame->focusWidget(), w<QWidget>("sMemo2"));
    QCOMPARE(fieldText(w<QWidget>("sMemo1")), QString("Guten Tag!"));
    setField(w<QWidget>("sMemo2"), "你好！");
    QTest::keyClick(w<QWidget>("sMemo2"), Qt::Key_Return);
    QCOMPARE(frame->focusWidget(), w<QWidget>("sBitBtn4"));
    click("sBitBtn4");
    QCOMPARE(gridColumn(0),
             (QStringList{"Wo ist der Bahnhof?", "Ich hätte gern einen Kaffee.", "Guten Tag!"}));

    // Modifying starts in the meaning; the meaning alone saves without a question.
    grid->setCurrentIndex(frame->model().index(1, 0));
    click("sBitBtn2");
    QCOMPARE(frame->focusWidget(), w<QWidget>("sMemo2"));
    setField(w<QWidget>("sMemo2"), "我想要一杯咖啡，谢谢。");
    click("sBitBtn4");
    QVERIFY(rig->script.log.isEmpty());
    // Changing the sentence into one the group holds asks with the new sentence.
    click("sBitBtn2");
    setField(w<QWidget>("sMemo1"), "Wo ist der Bahnhof?");
    // No leaves the frame modifying, so "放弃" has to follow. The library must then still hold the
    // meaning saved before, untouched by the discarded edit.
    rig->script.replies = {QMessageBox::No};
    click("sBitBtn4");
    QCOMPARE(rig->script.log,
             QStringList{"question:句子『Wo ist der Bahnhof?』已经存在，是否将修改后的句子保存？"});
    click("sBitBtn5");
    QCOMPARE(rig->library().entries(S, "Alltag第1组").at(1).meaning, QString("我想要一杯咖啡，谢谢。"));
    // Adding a sentence the group holds asks the adding question.
    click("sBitBtn1");
    setField(w<QWidget>("sMemo1"), "Guten Tag!");
    // Differs from the stored "你好！", yet the question must come: as with words, the meaning plays
    // no part in finding a duplicate.
    setField(w<QWidget>("sMemo2"), "日安");
    rig->script.log.clear();
    rig->script.replies = {QMessageBox::No};
    click("sBitBtn4");
    QCOMPARE(rig->script.log, QStringList{"question:句子『Guten Tag!』已经存在，是否还要增加到句子库中？"});
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUserFrames)
#include "test_user_frames.moc"
