/*
 * Checks a work table kept in the in-memory database: its creation scripts, its one-based cursor,
 * deleting, moving a row to the end, editing cells and the signals that go with these. The script
 * test runs the statements directly. The others build a WorkTable on the table WordTemp, through
 * the helper fill or with create, then drive the cursor and compare row number, cell text and row
 * order. They share one memory database and one table name, so each starts by creating the table
 * anew, which drops what an earlier test left.
 */
#include <QSignalSpy>
#include <QtTest>

#include "store/Database.h"
#include "store/WorkTable.h"

class TestWorkTable : public QObject {
    Q_OBJECT
private slots:
    void scripts_data();
    void scripts();
    void createTwiceGivesNewEmptyTable();
    void cursorWalk();
    void deleteCurrent();
    void moveToEndThenAppend();
    void editAndSignals();
    void updateBracketsSignals();

private:
    static QStringList words(WorkTable& t);
    static void fill(WorkTable& t, const QStringList& ws);
};

// Reads by row number, counting from 1, and leaves the cursor where it is; moveToEndThenAppend
// checks recNo after calling it.
QStringList TestWorkTable::words(WorkTable& t) {
    QStringList out;
    for (int i = 1; i <= t.count(); ++i)
        out << t.row(i).value(QStringLiteral("DanCi")).toString();
    return out;
}

// A QVERIFY that fails here only leaves this helper. The calling test is marked as failed but runs
// on, so further failures may follow from the first one.
void TestWorkTable::fill(WorkTable& t, const QStringList& ws) {
    QVERIFY(t.create(WorkTableKind::WordTemp));
    for (const QString& w : ws)
        QVERIFY(t.append({{QStringLiteral("DanCi"), w}, {QStringLiteral("GD_Flag"), QStringLiteral("0")}}) >
                0);
    // append makes the new row current, so the cursor is put back to row 1, where the tests expect
    // to start.
    t.first();
}

void TestWorkTable::scripts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    const QStringList word{"ID",       "DanCi",     "YinBiao", "CiXing", "CiYi", "BianXing",
                           "Sound_Vk", "Sound_Chi", "Lesson",  "Unit",   "Book", "GD_Flag"};
    QTest::newRow("WordTemp") << int(WorkTableKind::WordTemp) << "WordTemp" << word;
    // The review kind has the same table name and columns as WordTemp, so both rows expect the
    // same result.
    QTest::newRow("WordTemp review") << int(WorkTableKind::WordTempReview) << "WordTemp" << word;
    QTest::newRow("WordMiniTemp") << int(WorkTableKind::WordMiniTemp) << "WordMiniTemp" << word;
    QTest::newRow("SoundTemp") << int(WorkTableKind::SoundTemp) << "SoundTemp" << word;
    QTest::newRow("TextTemp") << int(WorkTableKind::TextTemp) << "TextTemp"
                              << QStringList{"ID",        "JuZi",   "JuYi",     "Sound_Vk",
                                             "Sound_Chi", "Lesson", "SoundCode"};
    QTest::newRow("WordTextTemp words")
        << int(WorkTableKind::WordTextTempWords) << "WordTextTemp"
        << QStringList{"ID",       "DanCi",    "YinBiao",   "CiXing", "CiYi",
                       "BianXing", "Sound_Vk", "Sound_Chi", "Lesson", "SoundCode"};
    // This kind uses the same table name as the one before but other columns, which works only
    // because each script drops the old table first.
    QTest::newRow("WordTextTemp sentences")
        << int(WorkTableKind::WordTextTempSentences) << "WordTextTemp"
        << QStringList{"ID", "JuZi", "JuYi", "Sound_Vk", "Sound_Chi", "Lesson", "SoundCode"};
}

void TestWorkTable::scripts() {
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    // The kind travels through the data table as an int and is turned back into the enum here.
    const QStringList script = WorkTableScript(WorkTableKind(kind));
    QCOMPARE(script.first(), QStringLiteral("Drop table if exists %1;").arg(table));
    QCOMPARE(script.last(), QStringLiteral("select * from %1;").arg(table));
    Query q(Database::memory());
    q.setSql(script);
    QVERIFY2(q.execScript(), qPrintable(q.lastError()));
    // The column names and the row count come from the select that ends the script, so this also
    // shows that the create statement before it took effect.
    QCOMPARE(q.columnNames(), columns);
    QCOMPARE(q.rowCount(), 0);
}

void TestWorkTable::createTwiceGivesNewEmptyTable() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    fill(t, {"a", "b"});
    QCOMPARE(t.count(), 2);
    // The second create runs on a filled table with a live cursor. Rows and cursor must both be
    // reset: recNo is 0 when there is no current row, and value then gives an invalid QVariant.
    QVERIFY(t.create(WorkTableKind::WordTemp));
    QCOMPARE(t.count(), 0);
    QCOMPARE(t.recNo(), 0);
    QVERIFY(t.isEmpty());
    QVERIFY(t.exists());
    QVERIFY(!t.value(QStringLiteral("DanCi")).isValid());
}

void TestWorkTable::cursorWalk() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    fill(t, {"eins", "zwei", "drei", "vier"});
    QCOMPARE(t.recNo(), 1);
    QVERIFY(t.isFirst());
    // Stepping past either end is no error: prior on row 1 and next on row 4 leave the cursor in
    // place.
    t.prior();
    QCOMPARE(t.recNo(), 1);
    t.next();
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("zwei"));
    QVERIFY(t.moveTo(4));
    QVERIFY(t.isLast());
    t.next();
    QCOMPARE(t.recNo(), 4);
    // Rows run from 1 to 4, so 5 and 0 are both out of range. A refused move returns false and
    // keeps the old position.
    QVERIFY(!t.moveTo(5));
    QVERIFY(!t.moveTo(0));
    QCOMPARE(t.recNo(), 4);
    t.first();
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("eins"));
    t.last();
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("vier"));
    // Another object opened on the same table sees the same rows.
    WorkTable other(Database::memory(), QStringLiteral("WordTemp"));
    QVERIFY(other.open());
    QCOMPARE(other.count(), 4);
    QCOMPARE(other.recNo(), 1);
}

void TestWorkTable::deleteCurrent() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    fill(t, {"a", "b", "c"});
    // With a, b, c and the cursor on 2, deleting b moves c up to row 2. Deleting c then leaves
    // only a, and the cursor falls back to row 1.
    QVERIFY(t.moveTo(2));
    QVERIFY(t.deleteCurrent());
    QCOMPARE(t.recNo(), 2); // the next row took its place
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("c"));
    QVERIFY(t.deleteCurrent()); // the last: the new last becomes current
    QCOMPARE(t.recNo(), 1);
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("a"));
    QVERIFY(t.deleteCurrent());
    QVERIFY(t.isEmpty());
    QCOMPARE(t.recNo(), 0);
    // On an empty table there is no current row, so both calls report false.
    QVERIFY(!t.deleteCurrent());
    QVERIFY(!t.moveCurrentToEnd());
}

void TestWorkTable::moveToEndThenAppend() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    fill(t, {"a", "b", "c"});
    QVERIFY(t.moveCurrentToEnd()); // a wrong answer on "a"
    QCOMPARE(words(t), (QStringList{"b", "c", "a"}));
    // After the move the cursor keeps its row number, not its row: a went to the end and b slid
    // into row 1.
    QCOMPARE(t.recNo(), 1);
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("b"));
    t.last();
    QVERIFY(t.moveCurrentToEnd()); // already last: stays, still current
    QCOMPARE(words(t), (QStringList{"b", "c", "a"}));
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("a"));
    // An append after moves still lands at the end (the counter was raised).
    QCOMPARE(t.append({{QStringLiteral("DanCi"), QStringLiteral("d")}}), 4);
    // The appended row is the current one.
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("d"));
    t.first();
    // From b, c, a, d the first row goes to the end, which gives c, a, d, b.
    QVERIFY(t.moveCurrentToEnd());
    QCOMPARE(words(t), (QStringList{"c", "a", "d", "b"}));
    // The stored order is the ID order, as a fresh reader sees it.
    Query q(Database::memory());
    q.setSql({QStringLiteral("select DanCi from WordTemp order by ID")});
    QVERIFY(q.exec());
    QStringList stored;
    for (int i = 0; i < q.rowCount(); ++i)
        stored << q.text(i, QStringLiteral("DanCi"));
    QCOMPARE(stored, (QStringList{"c", "a", "d", "b"}));
    // Only the columns asked for are in the maps, hence the size of 1 checked below.
    const QList<QVariantMap> all = t.allRows({QStringLiteral("DanCi")});
    QCOMPARE(all.size(), 4);
    QCOMPARE(all[3].value(QStringLiteral("DanCi")).toString(), QStringLiteral("b"));
    QCOMPARE(all[3].size(), 1);
}

void TestWorkTable::editAndSignals() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    fill(t, {"a", "b"});
    // The spies are attached after fill, so they count none of the signals from building the
    // table.
    QSignalSpy cur(&t, &WorkTable::currentChanged);
    QSignalSpy con(&t, &WorkTable::contentsChanged);
    t.next();
    QCOMPARE(cur.count(), 1);
    QCOMPARE(cur.last().at(0).toInt(), 2);
    t.next(); // no move, no signal
    QCOMPARE(cur.count(), 1);
    QVERIFY(t.setValue(QStringLiteral("GD_Flag"), QStringLiteral("1")));
    QCOMPARE(con.count(), 1);
    QCOMPARE(t.text(QStringLiteral("GD_Flag")), QStringLiteral("1"));
    // The length is given because the data starts with a zero byte; without it the C string would
    // end at once and the blob would be empty.
    QVERIFY(t.setValue(QStringLiteral("Sound_Vk"), QByteArray("\x00\x01\x02", 3)));
    QCOMPARE(t.blob(QStringLiteral("Sound_Vk")), QByteArray("\x00\x01\x02", 3));
    QVERIFY(t.isNull(QStringLiteral("CiYi")));
    QCOMPARE(t.currentRow().value(QStringLiteral("DanCi")).toString(), QStringLiteral("b"));
    QVERIFY(!t.setValue(QStringLiteral("NoSuchColumn"), 1));
    QVERIFY(!t.value(QStringLiteral("NoSuchColumn")).isValid());
    // Row 1 still has the flag that fill gave it, so setValue changed the current row alone.
    t.first();
    QCOMPARE(t.text(QStringLiteral("GD_Flag")), QStringLiteral("0"));
}

void TestWorkTable::updateBracketsSignals() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    QVERIFY(t.create(WorkTableKind::WordTemp));
    QSignalSpy cur(&t, &WorkTable::currentChanged);
    QSignalSpy con(&t, &WorkTable::contentsChanged);
    // Between beginUpdate and endUpdate signals are held back. Five appends and one cursor move
    // end in a single currentChanged, carrying the final row 1, and a single contentsChanged.
    t.beginUpdate();
    for (int i = 0; i < 5; ++i)
        t.append({{QStringLiteral("DanCi"), QString::number(i)}});
    t.first();
    QCOMPARE(cur.count(), 0);
    QCOMPARE(con.count(), 0);
    t.endUpdate();
    QCOMPARE(cur.count(), 1);
    QCOMPARE(cur.last().at(0).toInt(), 1);
    QCOMPARE(con.count(), 1);
}

QTEST_GUILESS_MAIN(TestWorkTable)
#include "test_work_table.moc"
