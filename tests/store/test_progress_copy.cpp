/*
 * Checks that a work table can be saved from memory to the UnFinishedDB database and brought back
 * later with the same rows, order and marks. The tests fill or build WordTemp, save it under
 * another table name, disturb the memory side or the connection, then restore and compare. Both
 * directions go through the shared Databases object that init() binds to a new fixture. A
 * WorkTable has to be opened again after a restore, because the table under it was replaced.
 */
#include <QtTest>

#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/LessonFill.h"
#include "store/ProgressCopy.h"
#include "support/StoreFixture.h"

class TestProgressCopy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void roundTripKeepsRowsOrderAndMarks();
    void saveReplacesAndDropWorks();
    void nothingToSave();
    void reviewVariant();

private:
    static QList<QVariantMap> dump(Database& db, const QString& table);
    std::unique_ptr<StoreFixture> fx;
    std::unique_ptr<Databases> dbs;
};

void TestProgressCopy::init() {
    fx = std::make_unique<StoreFixture>();
    QString err;
    QVERIFY2(fx->build(&err), qPrintable(err));
    dbs = std::make_unique<Databases>();
    dbs->bindAll(fx->paths, fx->keys);
    // Points Word_Data at the one book that the tests below fill from.
    dbs->rebind(
        QStringLiteral("Word_Data"),
        {QStringLiteral("Word_Data"), fx->data(QStringLiteral("Words01.dat")), fx->keys.dbPassword, false});
}

// Turns each row into a map from column name to value, sorted by ID, so equal dumps mean equal
// IDs, texts and sounds in the same sequence. The order of the columns is not compared, as the map
// sorts by name. A failed query gives an empty list, which is why the round trip checks the size
// before it compares.
QList<QVariantMap> TestProgressCopy::dump(Database& db, const QString& table) {
    QList<QVariantMap> rows;
    Query q(db);
    // A table name cannot be bound as a parameter, so it is put into the text; the callers pass
    // fixed names.
    q.setSql({QStringLiteral("select * from %1 order by ID").arg(table)});
    if (!q.exec())
        return rows;
    for (int r = 0; r < q.rowCount(); ++r) {
        QVariantMap m;
        for (const QString& c : q.columnNames())
            m.insert(c, q.value(r, c));
        rows << m;
    }
    return rows;
}

void TestProgressCopy::roundTripKeepsRowsOrderAndMarks() {
    Database& mem = dbs->memory();
    WorkTable t(mem, QStringLiteral("WordTemp"));
    QCOMPARE(FillLesson(dbs->get(QStringLiteral("Word_Data")), t, WorkTableKind::WordTemp,
                        QStringLiteral("G-Eins L1"), false, CipherSet(fx->keys)),
             3);
    // The cursor stands on row 1 after the fill, so the mark goes to "der Tisch". Moving that row
    // to the end makes the order "die Straße", "schön", "der Tisch", which differs from the book.
    // A restore that merely filled the lesson again would be noticed.
    QVERIFY(t.setValue(QStringLiteral("GD_Flag"), QStringLiteral("1"))); // "der Tisch" read along
    QVERIFY(t.moveCurrentToEnd());                                       // then answered wrong
    const QList<QVariantMap> before = dump(mem, QStringLiteral("WordTemp"));
    QCOMPARE(before.size(), 3);
    QCOMPARE(before.last().value(QStringLiteral("DanCi")).toString(), QStringLiteral("der Tisch"));

    Database& un = dbs->get(QStringLiteral("UnFinishedDB"));
    QString err;
    QVERIFY2(SaveProgressCopy(mem, QStringLiteral("WordTemp"), un, QStringLiteral("UnFinishedWord1"), &err),
             qPrintable(err));
    QVERIFY(ProgressTableExists(un, QStringLiteral("UnFinishedWord1")));
    // The dump includes the ID column, so the copy has to keep the IDs and not just the sequence.
    QCOMPARE(dump(un, QStringLiteral("UnFinishedWord1")), before);

    // The next run: another lesson overwrote WordTemp, then the module resumes.
    dbs->disconnectAll();
    // The reference un is not fetched again after disconnectAll(); the restore below goes on using
    // the same object.
    QCOMPARE(FillLesson(dbs->get(QStringLiteral("Word_Data")), t, WorkTableKind::WordTemp,
                        QStringLiteral("G-Eins L2"), false, CipherSet(fx->keys)),
             1);
    QVERIFY2(
        RestoreProgressCopy(un, QStringLiteral("UnFinishedWord1"), mem, QStringLiteral("WordTemp"), &err),
        qPrintable(err));
    QCOMPARE(dump(mem, QStringLiteral("WordTemp")), before);
    // t last held the single row of "G-Eins L2", so it must be opened again to see the three
    // restored rows.
    QVERIFY(t.open());
    QCOMPARE(t.count(), 3);
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("die Straße"));
    t.last();
    QCOMPARE(t.text(QStringLiteral("GD_Flag")), QStringLiteral("1"));
    QCOMPARE(t.blob(QStringLiteral("Sound_Vk")), StoreFixture::sound(1));
    // The restored table keeps its key: appends and moves still order by ID.
    t.first();
    // "die Straße" goes from first to last, giving "schön", "der Tisch", "die Straße". The
    // appended word then becomes row 4, which leaves "die Straße" at row 3 for the last check.
    QVERIFY(t.moveCurrentToEnd());
    QCOMPARE(t.append({{QStringLiteral("DanCi"), QStringLiteral("neu")}}), 4);
    t.last();
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("neu"));
    QVERIFY(t.moveTo(3));
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("die Straße"));
}

void TestProgressCopy::saveReplacesAndDropWorks() {
    Database& mem = dbs->memory();
    Database& un = dbs->get(QStringLiteral("UnFinishedDB"));
    WorkTable t(mem, QStringLiteral("WordTemp"));
    FillLesson(dbs->get(QStringLiteral("Word_Data")), t, WorkTableKind::WordTemp, QStringLiteral("G-Eins L1"),
               false, CipherSet(fx->keys));
    QVERIFY(SaveProgressCopy(mem, QStringLiteral("WordTemp"), un, QStringLiteral("UnFinishedWord2")));
    t.first();
    QVERIFY(t.deleteCurrent());
    // The second save uses the same table name after one row was deleted. Two rows must remain
    // there; adding to the first copy would have made 3 + 2 = 5.
    QVERIFY(SaveProgressCopy(mem, QStringLiteral("WordTemp"), un, QStringLiteral("UnFinishedWord2")));
    QCOMPARE(dump(un, QStringLiteral("UnFinishedWord2")).size(), 2);
    QVERIFY(DropProgressTable(un, QStringLiteral("UnFinishedWord2")));
    QVERIFY(!ProgressTableExists(un, QStringLiteral("UnFinishedWord2")));
    QVERIFY(!RestoreProgressCopy(un, QStringLiteral("UnFinishedWord2"), mem, QStringLiteral("WordTemp")));
    QVERIFY(mem.tableExists(QStringLiteral("WordTemp"))); // a failed restore leaves the table alone
}

void TestProgressCopy::nothingToSave() {
    Database& mem = dbs->memory();
    // Makes sure that the source table is absent, whether or not one was there before.
    mem.exec(QStringLiteral("drop table if exists WordTemp;"));
    Database& un = dbs->get(QStringLiteral("UnFinishedDB"));
    QVERIFY(!SaveProgressCopy(mem, QStringLiteral("WordTemp"), un, QStringLiteral("UnFinishedWord1")));
    // A save without a source must not leave an empty table behind, because the existence of that
    // table is what ProgressTableExists reports.
    QVERIFY(!ProgressTableExists(un, QStringLiteral("UnFinishedWord1")));
}

// Builds the table by hand instead of filling it from a book, with values for only four of its
// columns.
void TestProgressCopy::reviewVariant() {
    Database& mem = dbs->memory();
    WorkTable t(mem, QStringLiteral("WordTemp"));
    QVERIFY(t.create(WorkTableKind::WordTempReview));
    t.append({{QStringLiteral("DanCi"), QStringLiteral("das Öl")},
              {QStringLiteral("CiYi"), QStringLiteral("油")},
              {QStringLiteral("BianXing"), QStringLiteral("复数：die Öle")},
              {QStringLiteral("GD_Flag"), QStringLiteral("0")}});
    Database& un = dbs->get(QStringLiteral("UnFinishedDB"));
    QVERIFY(SaveProgressCopy(mem, QStringLiteral("WordTemp"), un, QStringLiteral("UnFinishedWord2")));
    // The copy must outlast the connection that wrote it, so the restore has to work on a new one.
    un.disconnect();
    QVERIFY(RestoreProgressCopy(un, QStringLiteral("UnFinishedWord2"), mem, QStringLiteral("WordTemp")));
    QVERIFY(t.open());
    QCOMPARE(t.text(QStringLiteral("CiYi")), QStringLiteral("油"));
    QCOMPARE(t.text(QStringLiteral("BianXing")), QStringLiteral("复数：die Öle"));
    // The columns that got no value above must come back as well, not just the four that were set.
    QCOMPARE(t.columns().size(), 12);

    // A run stored before the forms column existed comes back without it: its forms read empty.
    QVERIFY(un.exec(
        QStringLiteral("drop table UnFinishedWord2; create table UnFinishedWord2 (ID INTEGER PRIMARY KEY "
                       "AUTOINCREMENT, DanCi TEXT, CiYi TEXT, GD_Flag TEXT); insert into UnFinishedWord2 "
                       "(DanCi, CiYi, GD_Flag) values ('das Öl', '油', '0');")));
    QVERIFY(RestoreProgressCopy(un, QStringLiteral("UnFinishedWord2"), mem, QStringLiteral("WordTemp")));
    // The restored table has fewer columns than the one t knew, so t has to read its layout
    // afresh.
    QVERIFY(t.open());
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("das Öl"));
    QCOMPARE(t.text(QStringLiteral("BianXing")), QString());
}

QTEST_GUILESS_MAIN(TestProgressCopy)
#include "test_progress_copy.moc"
