/*
 * Runs the database layer against real files: opening on first use, named parameters, refused
 * passwords and damaged files, and the writing of encrypted books. Qt Test calls init() before
 * each test function, so a test starts from a newly built fixture and a Databases registry bound
 * to its paths and keys. A test then takes a Database by name, runs a Query on it and compares
 * rows or error text. The memory database is shared through Database::memory() instead of
 * belonging to the registry, so tests that create a table there drop it first.
 */
#include <QtTest>

#include "core/AppPaths.h"
#include "store/Database.h"
#include "support/StoreFixture.h"

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lazyConnectAndNamedParameters();
    void missingFileIsNotCreated();
    void wrongPassword();
    void notADatabase();
    void plainFileWithoutPassword();
    void quoteInValueFindsRow();
    void nullTextReadsEmpty();
    void scriptReturnsLastResult();
    void repeatedExecReusesStatementAfterReconnect();
    void contentFilesAreEncrypted();
    void failedWriteLeavesNoFile();
    void memoryIsShared();
    void unknownNameIsNeverRegistered();
    void damagedProgressFileMovedAside();
    void progressFileThatCannotBeMade();

private:
    std::unique_ptr<StoreFixture> fx;
    std::unique_ptr<Databases> dbs;
};

// The fixture must be built before bindAll(), which takes its paths and keys. When a check in
// init() fails, Qt Test skips the test function that would have followed, so no test runs on a
// half-built fixture.
void TestDatabase::init() {
    fx = std::make_unique<StoreFixture>();
    QString err;
    QVERIFY2(fx->build(&err), qPrintable(err));
    dbs = std::make_unique<Databases>();
    dbs->bindAll(fx->paths, fx->keys);
}

void TestDatabase::lazyConnectAndNamedParameters() {
    Database& menu = dbs->get(QStringLiteral("Menu_Data"));
    // get() only hands out the object; the file is opened by the first exec(), which is why the
    // same check is reversed further down.
    QVERIFY(!menu.isConnected());
    Query q(menu);
    // The parts carry no trailing blanks, so setSql() has to separate them itself: glued together,
    // the second and third would read "TB_cUnitWhere". The parameter is written with a colon in
    // the SQL and without one in bind().
    q.setSql({QStringLiteral("select *"), QStringLiteral("From TB_cUnit"),
              QStringLiteral("Where Book=:dept1"), QStringLiteral("Order by ID")});
    q.bind(QStringLiteral("dept1"), QStringLiteral("Grundwortschatz"));
    QVERIFY2(q.exec(), qPrintable(q.lastError()));
    QVERIFY(menu.isConnected());
    QCOMPARE(q.rowCount(), 2);
    QCOMPARE(q.text(0, QStringLiteral("Unit")), QStringLiteral("G-Eins"));
    QCOMPARE(q.text(1, QStringLiteral("unit")), QStringLiteral("G-Zwei")); // column names without case
    QVERIFY(q.columnNames().contains(QStringLiteral("Book")));
    dbs->disconnectAll();
    QVERIFY(!menu.isConnected());
}

// SQLite's plain open call creates a file that does not exist. The existence check before and
// after the query shows that a missing content file is reported as an error and not replaced by an
// empty database.
void TestDatabase::missingFileIsNotCreated() {
    const QString path = fx->data(QStringLiteral("GData.dat"));
    QVERIFY(!QFile::exists(path));
    Query q(dbs->get(QStringLiteral("Grammar")));
    q.setSql({QStringLiteral("select * from Quorela_TV")});
    QString err;
    QVERIFY(!q.exec(&err));
    QVERIFY(err.contains(QStringLiteral("不存在")));
    QVERIFY(!QFile::exists(path));
    // An unbound book database fails the same way.
    Query w(dbs->get(QStringLiteral("Word_Data")));
    w.setSql({QStringLiteral("select * from TB_Word")});
    QVERIFY(!w.exec(&err));
}

void TestDatabase::wrongPassword() {
    StoreKeys wrong = fx->keys;
    // XOR with a nonzero value changes the byte whatever it was, for example 0x00 becomes 0x5a,
    // while the length stays the same. The write detaches the copied byte array, so the fixture's
    // own keys keep their value.
    wrong.dbPassword[0] = char(wrong.dbPassword[0] ^ 0x5a);
    Databases other;
    other.bindAll(fx->paths, wrong);
    QString err;
    QVERIFY(!other.get(QStringLiteral("Menu_Data")).connect(&err));
    QVERIFY2(err.contains(QStringLiteral("密码错误")), qPrintable(err));
    // The query meets the same refusal through exec(), and afterwards it must report zero rows.
    Query q(other.get(QStringLiteral("Menu_Data")));
    q.setSql({QStringLiteral("select * from TB_cBook")});
    QVERIFY(!q.exec());
    QCOMPARE(q.rowCount(), 0);
    // A passphrase-style password (not 32 bytes) that does not match fails too.
    Database pass({QStringLiteral("X"), fx->data(QStringLiteral("m_Data.dat")), QByteArray("short"), false});
    QVERIFY(!pass.connect(&err));
}

void TestDatabase::notADatabase() {
    const QString path = fx->data(QStringLiteral("Resource.dat"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The block is as long as SQLite's default page, so it is refused for its content and not for
    // being too short. The size check at the end shows that the failed open neither emptied nor
    // extended the file.
    f.write(QByteArray(4096, 'x'));
    f.close();
    QString err;
    QVERIFY(!dbs->get(QStringLiteral("Resource_Data")).connect(&err));
    QVERIFY(!err.isEmpty());
    QCOMPARE(QFileInfo(path).size(), 4096); // untouched
}

void TestDatabase::plainFileWithoutPassword() {
    Database& un = dbs->get(QStringLiteral("UnFinishedDB"));
    // Database::exec() takes several statements in one string, unlike Query::exec(), which refuses
    // them.
    QVERIFY(un.exec(
        QStringLiteral("create table T(ID integer primary key, A text); insert into T(A) values('x');")));
    un.disconnect();
    QFile f(fx->data(QStringLiteral("TempDB.dat")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite 3 file begins with these 15 characters and a zero byte, 16 bytes in
    // all. Finding them readable proves that no cipher was applied to this database.
    QVERIFY(f.read(16).startsWith("SQLite format 3"));
    // Missing progress file: the program's own, so it is created.
    QFile::remove(fx->data(QStringLiteral("TempDB.dat")));
    QVERIFY(un.connect());
}

void TestDatabase::quoteInValueFindsRow() {
    Query q(dbs->get(QStringLiteral("Menu_Data")));
    q.setSql(
        {QStringLiteral("select *"), QStringLiteral("From TB_cLesson"), QStringLiteral("Where Unit=:dept1")});
    // The apostrophe would end a quoted SQL literal early; as a bound value it needs no escaping.
    q.bind(QStringLiteral("dept1"), QStringLiteral("Reise's Einheit"));
    QVERIFY(q.exec());
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.text(0, QStringLiteral("Lesson")), QStringLiteral("Reise's Lektion"));
    // A value crafted as SQL stays a value.
    q.bind(QStringLiteral("dept1"), QStringLiteral("x' or '1'='1"));
    // Pasted between quotes, the text would turn the condition into Unit='x' or '1'='1', which
    // holds for every row. Bound, it is compared as one string and matches nothing. The second
    // bind() under the same name replaces the first value, with no new setSql().
    QVERIFY(q.exec());
    QCOMPARE(q.rowCount(), 0);
}

void TestDatabase::nullTextReadsEmpty() {
    Database& m = Database::memory();
    // The drop makes the script repeatable, because the memory database outlives a single test.
    QVERIFY(m.exec(QStringLiteral(
        "drop table if exists N; create table N(A text, B blob); insert into N values(null, x'0001');")));
    Query q(m);
    q.setSql({QStringLiteral("select * from N")});
    QVERIFY(q.exec());
    QCOMPARE(q.text(0, QStringLiteral("A")), QString());
    // text() gives an empty string for NULL, so isNull() is the way to tell NULL from stored empty
    // text.
    QVERIFY(q.isNull(0, QStringLiteral("A")));
    // The blob starts with a zero byte, so reading it as a C string would give length 0 instead of
    // 2.
    QCOMPARE(q.blob(0, QStringLiteral("B")), QByteArray::fromHex("0001"));
    QCOMPARE(q.text(0, QStringLiteral("nope")), QString());
}

void TestDatabase::scriptReturnsLastResult() {
    Query q(Database::memory());
    q.setSql({QStringLiteral("Drop table if exists S;"),
              QStringLiteral("Create table S(ID integer primary key, A text);"),
              QStringLiteral("insert into S(A) values(:dept1);"), QStringLiteral("select * from S;")});
    // The value is bound once for the whole script, though only the third statement, the insert,
    // mentions :dept1. The final select supplies the rows, so rowCount() is 1 here and not the
    // outcome of an earlier statement.
    q.bind(QStringLiteral("dept1"), QStringLiteral("ä"));
    QVERIFY2(q.execScript(), qPrintable(q.lastError()));
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.text(0, QStringLiteral("A")), QStringLiteral("ä"));
    // exec() refuses several statements rather than running only the first.
    QVERIFY(!q.exec());
}

void TestDatabase::repeatedExecReusesStatementAfterReconnect() {
    Database& menu = dbs->get(QStringLiteral("Menu_Data"));
    Query q(menu);
    q.setSql({QStringLiteral("select Book from TB_cBook where ID=:dept1")});
    q.bind(QStringLiteral("dept1"), 1);
    QVERIFY(q.exec());
    QCOMPARE(q.text(0, QStringLiteral("Book")), QStringLiteral("Grundwortschatz"));
    // A prepared SQLite statement belongs to its connection and cannot be used after that closes.
    // The next exec() therefore has to reconnect and prepare the stored SQL again. Moving from ID
    // 1 to ID 2 shows that the rows are fresh and not left over from the first run.
    menu.disconnect();
    q.bind(QStringLiteral("dept1"), 2);
    QVERIFY(q.exec());
    QCOMPARE(q.text(0, QStringLiteral("Book")), QStringLiteral("Reise's Wörter"));
}

void TestDatabase::contentFilesAreEncrypted() {
    QFile f(fx->data(QStringLiteral("Words01.dat")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    // SQLite keeps table names and text values as readable bytes, so an unencrypted book would
    // show its header, its schema and its unit names in the raw file.
    QVERIFY(!all.startsWith("SQLite format 3"));
    QVERIFY(!all.contains("TB_Word"));
    QVERIFY(!all.contains("G-Eins"));
    // And the word column holds the cipher text, not the word.
    Database w(
        {QStringLiteral("Word_Data"), fx->data(QStringLiteral("Words01.dat")), fx->keys.dbPassword, false});
    Query q(w);
    q.setSql({QStringLiteral("select DanCi from TB_Word order by ID")});
    QVERIFY(q.exec());
    // Comparing cipher text works because the same text under the same key gives the same hex
    // digits each time. The book is thus protected twice: by the file password and by the column
    // cipher.
    QCOMPARE(q.text(0, QStringLiteral("DanCi")), CipherSet(fx->keys).encDanCi(QStringLiteral("der Tisch")));
}

void TestDatabase::failedWriteLeavesNoFile() {
    const QString path = fx->data(QStringLiteral("Words09.dat"));
    {
        ContentWriter w(fx->keys);
        QVERIFY(w.createWordBookDb(path));
        QVERIFY(w.addWord(
            {QStringLiteral("gut"), {}, {}, QStringLiteral("好"), {}, {}, QStringLiteral("L"), {}, {}}));
        // The writer fills a ".part" file beside the target, so the real name does not exist while
        // the book is incomplete.
        QVERIFY(QFile::exists(path + QStringLiteral(".part")));
        QVERIFY(!QFile::exists(path));
        // A German word outside Windows-1252 is refused, and the book with it.
        QVERIFY(!w.addWord(
            {QStringLiteral("Łódź"), {}, {}, QStringLiteral("罗兹"), {}, {}, QStringLiteral("L"), {}, {}}));
        QVERIFY(w.lastError().contains(QStringLiteral("1252")));
        // One refused word spoils the whole book: finish() fails although "gut" was accepted
        // before. The inner scope ends the writer's life before the two checks that neither file
        // remains.
        QVERIFY(!w.finish());
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));

    // Rebuilding an existing book replaces it whole.
    const QString book = fx->data(QStringLiteral("Words02.dat"));
    {
        ContentWriter w(fx->keys);
        QVERIFY(w.createWordBookDb(book));
        QVERIFY(w.addWord(
            {QStringLiteral("neu"), {}, {}, QStringLiteral("新"), {}, {}, QStringLiteral("L"), {}, {}}));
        QVERIFY(w.finish());
    }
    Database d({QStringLiteral("Word_Data"), book, fx->keys.dbPassword, false});
    Query q(d);
    q.setSql({QStringLiteral("select count(*) as n from TB_Word")});
    QVERIFY(q.exec());
    // The one row is "neu"; nothing of the earlier book was carried over.
    QCOMPARE(q.value(0, QStringLiteral("n")).toInt(), 1);
}

void TestDatabase::memoryIsShared() {
    // Addresses are compared, not contents: a table made through any of these routes is visible
    // through the others.
    QCOMPARE(&dbs->memory(), &Database::memory());
    QCOMPARE(&dbs->get(QStringLiteral("MEMORY")), &Database::memory());
    QCOMPARE(Database::memory().name(), QStringLiteral("MEMORY"));
}

void TestDatabase::unknownNameIsNeverRegistered() {
    // This must come before get(), since it announces a message still to be logged. Qt Test also
    // fails the test if the message never arrives.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("unknown database name"));
    Database& typo = dbs->get(QStringLiteral("User_Dta"));
    QString err;
    QVERIFY(!typo.connect(&err));
    QVERIFY(!err.isEmpty());
    // The returned object can be used without a crash but has no file behind it, and asking for it
    // did not add a binding under the misspelt name.
    QVERIFY(dbs->binding(QStringLiteral("User_Dta")).path.isEmpty());
    // The real one is untouched.
    QVERIFY(dbs->get(QStringLiteral("User_Data")).connect());
}

void TestDatabase::damagedProgressFileMovedAside() {
    QString msg;
    QVERIFY(dbs->checkProgressDatabase(&msg)); // healthy (created when missing)
    QVERIFY(msg.isEmpty());
    // The connection is closed before the file is overwritten, so the next check has to open the
    // damaged bytes afresh.
    dbs->get(QStringLiteral("UnFinishedDB")).disconnect();

    const QString path = fx->data(QStringLiteral("TempDB.dat"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The 15 signature characters are right, but the byte after them should be zero and is 0x5a,
    // as is the rest. Looking at the readable start alone would accept this file; SQLite cannot.
    f.write(QByteArray("SQLite format 3") + QByteArray(8000, '\x5a'));
    f.close();

    // False here reports lost data, not an unusable database: the old file has been renamed and a
    // new one already works in its place.
    QVERIFY(!dbs->checkProgressDatabase(&msg)); // the stored runs are lost: say so
    QVERIFY(msg.contains(QStringLiteral("TempDB.dat.damaged")));
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".damaged")));
    // The fresh file takes a stored run again.
    Database& un = dbs->get(QStringLiteral("UnFinishedDB"));
    QVERIFY(un.exec(QStringLiteral("create table UnFinishedWord1(ID integer primary key)")));
    // msg still holds the damage report, so it is emptied to make the following check depend on
    // this call alone.
    msg.clear();
    QVERIFY(dbs->checkProgressDatabase(&msg));
    QVERIFY(msg.isEmpty());
}

void TestDatabase::progressFileThatCannotBeMade() {
    Databases other;
    // SQLite can create a missing file but not the folders above it, so neither opening nor
    // creating can succeed. The result is false as for a damaged file, and only the message tells
    // the two cases apart.
    AppPaths nowhere(fx->data(QStringLiteral("no-such-folder/deeper")));
    other.bindAll(nowhere, fx->keys);
    QString msg;
    QVERIFY(!other.checkProgressDatabase(&msg));
    QVERIFY(msg.contains(QStringLiteral("无法打开或建立")));
}

// The generated main() uses QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, so its moc output has to be included here.
QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
