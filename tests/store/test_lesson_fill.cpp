/*
 * Checks FillLesson, which copies one lesson out of an enciphered book into a work table in
 * memory, and VisitingOrder, which supplies the row order for it. A test opens a book through
 * book() or its own Database, fills a WorkTable with the keys held by the fixture, then reads the
 * result back through the table's cursor or by row number. The tests share two members, the
 * fixture and the open book, and init() renews both before each test function. That matters
 * because some tests alter the book they open.
 */
#include <QtTest>
#include <map>
#include <set>

#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/LessonFill.h"
#include "support/StoreFixture.h"

class TestLessonFill : public QObject {
    Q_OBJECT
private slots:
    void init();
    void visitingOrderStored();
    void visitingOrderIsPermutation_data();
    void visitingOrderIsPermutation();
    void visitingOrderIsUniform();
    void storedOrderDeciphers();
    void randomOrderHasEveryRowOnce();
    void oneRowLesson();
    void lessonNameWithQuote();
    void emptyAndUnknownLesson();
    void sentenceKinds();
    void wordTextTempWords();
    void nullEncipheredStaysNull();
    void failingBookGivesEmptyTable();
    void userBookLesson();
    void bookWithoutFormsColumn();

private:
    Database& book(const QString& file);
    std::unique_ptr<StoreFixture> fx;
    // The single book open at a time; a second call of book() destroys the first, and init()
    // clears it.
    std::unique_ptr<Database> bookDb;
};

// Qt Test calls this before each test function and again before each data row. A failed check here
// makes Qt Test skip the function that would have followed, so the tests can rely on fx being
// built.
void TestLessonFill::init() {
    fx = std::make_unique<StoreFixture>();
    QString err;
    QVERIFY2(fx->build(&err), qPrintable(err));
    bookDb.reset();
}

// The reference points into bookDb, so it is good only until the next call of book() or init(). A
// test that changes a book and then fills from it has to keep the first reference rather than call
// again.
Database& TestLessonFill::book(const QString& file) {
    bookDb = std::make_unique<Database>(
        DatabaseBinding{QStringLiteral("Word_Data"), fx->data(file), fx->keys.dbPassword, false});
    return *bookDb;
}

// Orders hold row numbers counted from one, not indexes from zero. Zero rows and one row are asked
// for in random mode too, where there is nothing to draw: they must give an empty order and {1}.
void TestLessonFill::visitingOrderStored() {
    QCOMPARE(VisitingOrder(4, false), (std::vector<int>{1, 2, 3, 4}));
    QVERIFY(VisitingOrder(0, true).empty());
    QCOMPARE(VisitingOrder(1, true), (std::vector<int>{1}));
}

void TestLessonFill::visitingOrderIsPermutation_data() {
    QTest::addColumn<int>("n");
    for (int n : {2, 3, 10, 200})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

// Sorting a correct order must give exactly 1 to n, so a missing, repeated or zero number shows
// up. For n = 3, {3, 1, 2} sorts to {1, 2, 3} and passes, while {1, 1, 3} fails at i = 1, where 1
// stands instead of 2.
void TestLessonFill::visitingOrderIsPermutation() {
    QFETCH(int, n);
    // One generator runs on through the 20 rounds, so the rounds draw from different states yet
    // repeat exactly from run to run.
    std::mt19937 rng(42);
    for (int round = 0; round < 20; ++round) {
        std::vector<int> o = VisitingOrder(n, true, &rng);
        QCOMPARE(int(o.size()), n);
        std::sort(o.begin(), o.end());
        for (int i = 0; i < n; ++i)
            QCOMPARE(o[size_t(i)], i + 1);
    }
}

void TestLessonFill::visitingOrderIsUniform() {
    // All 24 orders of 4 rows occur, each near 1/24 of the draws (a fixed seed: no flakiness).
    std::mt19937 rng(7);
    // Keyed by the whole order; operator[] starts a new order at zero, so the size of the map is
    // the number of different orders drawn.
    std::map<std::vector<int>, int> seen;
    // 24000 draws over 24 orders make 1000 expected for each, and the bounds below allow 200
    // either way. The standard deviation is about 31, so a fair shuffle stays well inside. A
    // shuffle that swaps each place with any of the four has 4^4 = 256 equal paths, which 24 does
    // not divide, so it cannot be even.
    const int draws = 24000;
    for (int i = 0; i < draws; ++i)
        ++seen[VisitingOrder(4, true, &rng)];
    QCOMPARE(int(seen.size()), 24);
    for (const auto& [order, count] : seen)
        QVERIFY2(count > 800 && count < 1200, qPrintable(QString::number(count)));
}

void TestLessonFill::storedOrderDeciphers() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    // With random order off, the rows arrive in the order of the book, which is what lets the
    // lists below be compared by position.
    const int n = FillLesson(book("Words01.dat"), t, WorkTableKind::WordTemp, QStringLiteral("G-Eins L1"),
                             false, CipherSet(fx->keys));
    QCOMPARE(n, 3);
    QCOMPARE(t.count(), 3);
    // A fill leaves the cursor on the first row, and record numbers count from one. Other tests
    // read the first word straight after a fill and depend on this.
    QCOMPARE(t.recNo(), 1);
    const QStringList expect{"der Tisch", "die Straße", "schön"};
    const QStringList meaning{"桌子", "街道", "美丽的"};
    // Only the noun in the first row has forms; the two others must read as empty text.
    const QStringList forms{"复数：die Tische", "", ""};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(t.moveTo(i + 1));
        QCOMPARE(t.text(QStringLiteral("DanCi")), expect[i]);
        QCOMPARE(t.text(QStringLiteral("CiYi")), meaning[i]);
        QCOMPARE(t.text(QStringLiteral("BianXing")), forms[i]);
        QCOMPARE(t.text(QStringLiteral("GD_Flag")), QStringLiteral("0"));
        QCOMPARE(t.text(QStringLiteral("Lesson")), QStringLiteral("G-Eins L1"));
        QCOMPARE(t.text(QStringLiteral("Unit")), QStringLiteral("G-Eins"));
        QCOMPARE(t.text(QStringLiteral("Book")), QStringLiteral("Grundwortschatz"));
    }
    // The loop left the cursor on row 3, so it has to go back before the columns of "der Tisch"
    // are read.
    t.first();
    QCOMPARE(t.text(QStringLiteral("YinBiao")), QStringLiteral("[tɪʃ]"));
    QCOMPARE(t.text(QStringLiteral("CiXing")), QStringLiteral("名"));
    QCOMPARE(t.blob(QStringLiteral("Sound_Vk")), StoreFixture::sound(1));
    QCOMPARE(t.blob(QStringLiteral("Sound_Chi")), StoreFixture::sound(2));
    t.next(); // "die Straße" has no Chinese recording
    QVERIFY(t.blob(QStringLiteral("Sound_Chi")).isEmpty());
}

// The same table is filled 30 times. A fill that appended instead of replacing would keep the rows
// of the first round at 1 to 3, and orders would end with a single entry.
void TestLessonFill::randomOrderHasEveryRowOnce() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    std::set<QStringList> orders;
    for (int round = 0; round < 30; ++round) {
        // The round number is the seed, so the rounds differ from each other but the test gives
        // the same result on each run.
        std::mt19937 rng{unsigned(round)};
        QCOMPARE(FillLesson(book("Words01.dat"), t, WorkTableKind::WordTemp, QStringLiteral("G-Eins L1"),
                            true, CipherSet(fx->keys), nullptr, &rng),
                 3);
        QStringList ws;
        for (int i = 1; i <= 3; ++i)
            ws << t.row(i).value(QStringLiteral("DanCi")).toString();
        // The sorted copy shows that no word is lost or doubled; ws itself keeps the drawn order
        // for the set below.
        QStringList sorted = ws;
        sorted.sort();
        QCOMPARE(sorted, (QStringList{"der Tisch", "die Straße", "schön"}));
        // Each row keeps its own columns together.
        for (int i = 1; i <= 3; ++i)
            if (t.row(i).value(QStringLiteral("DanCi")).toString() == QStringLiteral("schön"))
                QCOMPARE(t.row(i).value(QStringLiteral("Sound_Vk")).toByteArray(), StoreFixture::sound(5));
        orders.insert(ws);
        QCOMPARE(t.recNo(), 1);
    }
    QVERIFY(orders.size() > 1); // not always the stored order
}

// Random order is asked for although the lesson has one row, the smallest case that still copies
// something.
void TestLessonFill::oneRowLesson() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    QCOMPARE(FillLesson(book("Words01.dat"), t, WorkTableKind::WordTemp, QStringLiteral("G-Eins L2"), true,
                        CipherSet(fx->keys)),
             1);
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("gehen"));
    QCOMPARE(t.text(QStringLiteral("CiYi")), QStringLiteral("去；走"));
    QCOMPARE(t.text(QStringLiteral("BianXing")), QStringLiteral("gehen – ging – ist gegangen"));
}

// The apostrophe in the name would end a text literal in SQL if it were pasted in as it is.
// Finding both rows shows that the name reaches the query whole.
void TestLessonFill::lessonNameWithQuote() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    QCOMPARE(FillLesson(book("Words02.dat"), t, WorkTableKind::WordTemp, QStringLiteral("Reise's Lektion"),
                        false, CipherSet(fx->keys)),
             2);
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("der Bahnhof"));
    t.next();
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("das Café"));
}

void TestLessonFill::emptyAndUnknownLesson() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    QCOMPARE(FillLesson(book("Words01.dat"), t, WorkTableKind::WordTemp, QStringLiteral("G-Zwei L1"), true,
                        CipherSet(fx->keys)),
             0);
    QVERIFY(t.isEmpty());
    // A lesson without rows still leaves a table behind, so it can be opened and counted like a
    // filled one.
    QVERIFY(t.exists());
    // This lesson belongs to Words02.dat, so in Words01.dat the name is unknown. That counts as
    // zero rows, just like an empty lesson.
    QCOMPARE(FillLesson(book("Words01.dat"), t, WorkTableKind::WordTemp, QStringLiteral("Reise's Lektion"),
                        false, CipherSet(fx->keys)),
             0);
}

void TestLessonFill::sentenceKinds() {
    Database s({QStringLiteral("Sentence_Data"), fx->data(QStringLiteral("Sent01.dat")), fx->keys.dbPassword,
                false});
    // Both kinds read the same sentence lesson and must give the same texts and sounds; the name
    // of the table comes from the kind.
    for (WorkTableKind kind : {WorkTableKind::TextTemp, WorkTableKind::WordTextTempSentences}) {
        WorkTable t(Database::memory(), WorkTableName(kind));
        QCOMPARE(FillLesson(s, t, kind, QStringLiteral("S-Eins L1"), false, CipherSet(fx->keys)), 2);
        QCOMPARE(t.text(QStringLiteral("JuZi")), QStringLiteral("Guten Morgen!"));
        QCOMPARE(t.text(QStringLiteral("JuYi")), QStringLiteral("早上好！"));
        QCOMPARE(t.blob(QStringLiteral("Sound_Chi")), StoreFixture::sound(14));
        QCOMPARE(t.text(QStringLiteral("SoundCode")), QString());
        t.next();
        QCOMPARE(t.text(QStringLiteral("JuZi")), QStringLiteral("Wie geht's?"));
        QVERIFY(t.blob(QStringLiteral("Sound_Chi")).isEmpty());
    }
}

// The same lesson as in the WordTemp tests, but this kind of table has a different set of columns:
// SoundCode is there and GD_Flag is not.
void TestLessonFill::wordTextTempWords() {
    WorkTable t(Database::memory(), QStringLiteral("WordTextTemp"));
    QCOMPARE(FillLesson(book("Words01.dat"), t, WorkTableKind::WordTextTempWords, QStringLiteral("G-Eins L1"),
                        false, CipherSet(fx->keys)),
             3);
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("der Tisch"));
    QCOMPARE(t.text(QStringLiteral("BianXing")), QStringLiteral("复数：die Tische"));
    QVERIFY(!t.columns().contains(QStringLiteral("GD_Flag")));
    QVERIFY(t.columns().contains(QStringLiteral("SoundCode")));
}

void TestLessonFill::nullEncipheredStaysNull() {
    Database& b = book("Words01.dat");
    // Lesson is matched as plain text here, while the word and its meaning are stored enciphered.
    // The null is therefore written directly, without going through the cipher.
    QVERIFY(b.exec(QStringLiteral("update TB_Word set CiYi=null where Lesson='G-Eins L2';")));
    // The second row has a word that is no hex text, and no sounds at all. It must still be copied
    // and counted, which makes two rows.
    QVERIFY(b.exec(
        QStringLiteral("insert into TB_Word(DanCi, CiYi, Lesson) values('not hex', null, 'G-Eins L2');")));
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    QCOMPARE(
        FillLesson(b, t, WorkTableKind::WordTemp, QStringLiteral("G-Eins L2"), false, CipherSet(fx->keys)),
        2);
    QVERIFY(t.isNull(QStringLiteral("CiYi")));
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("gehen"));
    t.next();
    // QString() compares equal to any empty string, so the text check alone could not tell null
    // from empty. A null in the book stays null, but an unreadable word becomes empty text.
    QVERIFY(!t.isNull(QStringLiteral("DanCi")));
    QCOMPARE(t.text(QStringLiteral("DanCi")), QString()); // not hex: empty text
    QVERIFY(t.blob(QStringLiteral("Sound_Vk")).isEmpty());
}

void TestLessonFill::failingBookGivesEmptyTable() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    // No such file is in the fixture. Making the Database object does not report that; the failure
    // comes out of FillLesson as a return of 0 with err filled.
    Database missing(
        {QStringLiteral("Word_Data"), fx->data(QStringLiteral("Nope.dat")), fx->keys.dbPassword, false});
    QString err;
    QCOMPARE(FillLesson(missing, t, WorkTableKind::WordTemp, QStringLiteral("G-Eins L1"), false,
                        CipherSet(fx->keys), &err),
             0);
    QVERIFY(!err.isEmpty());
    // Even after a failure the work table exists and is empty, so no rows of an earlier lesson can
    // be mistaken for this one.
    QVERIFY(t.exists());
    QVERIFY(t.isEmpty());
}

void TestLessonFill::userBookLesson() {
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    // The review kind is filled into a table that is also named WordTemp; kind and name are passed
    // separately.
    QCOMPARE(FillLesson(book("u_Data.dat"), t, WorkTableKind::WordTempReview, QStringLiteral("U1第1组"),
                        false, CipherSet(fx->keys)),
             1);
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("der Löffel"));
    QCOMPARE(t.text(QStringLiteral("Book")), QStringLiteral("用户词库"));
    QVERIFY(t.blob(QStringLiteral("Sound_Vk")).isEmpty());
    // The user's library has no forms column: the forms are empty, not missing.
    QVERIFY(t.columns().contains(QStringLiteral("BianXing")));
    QVERIFY(!t.isNull(QStringLiteral("BianXing")));
    QCOMPARE(t.text(QStringLiteral("BianXing")), QString());
}

void TestLessonFill::bookWithoutFormsColumn() {
    // A book written before the forms column existed still fills, with empty forms.
    Database& b = book("Words01.dat");
    // Creating the table from a select copies the rows with just the listed columns, which leaves
    // BianXing out. The new table then takes the old name, so the fill finds TB_Word as usual.
    QVERIFY2(
        b.exec(QStringLiteral("create table TB_Old as select ID, DanCi, YinBiao, CiXing, CiYi, Sound_Vk, "
                              "Sound_Chi, Lesson, Unit, Book from TB_Word; drop table TB_Word; "
                              "alter table TB_Old rename to TB_Word;")),
        qPrintable(b.lastError()));
    WorkTable t(Database::memory(), QStringLiteral("WordTemp"));
    QCOMPARE(
        FillLesson(b, t, WorkTableKind::WordTemp, QStringLiteral("G-Eins L1"), false, CipherSet(fx->keys)),
        3);
    QCOMPARE(t.text(QStringLiteral("DanCi")), QStringLiteral("der Tisch"));
    QCOMPARE(t.text(QStringLiteral("CiYi")), QStringLiteral("桌子"));
    // Empty and null are checked apart, since the text comparison that follows would accept
    // either.
    QVERIFY(!t.isNull(QStringLiteral("BianXing")));
    QCOMPARE(t.text(QStringLiteral("BianXing")), QString());
}

QTEST_GUILESS_MAIN(TestLessonFill)
#include "test_lesson_fill.moc"
