/*
 * Checks how the lesson menus are built from the catalogue and user databases, how a book is
 * switched, how menus are built in background jobs, and how user words are looked up and saved.
 * Most tests put a CatalogueService on the shared Databases and CipherSet, then compare menus by
 * caption and by checked path. Switching is judged by which file the named binding points to
 * afterwards, since a refused switch must leave the old book in place. Job results arrive through
 * signals, so those tests have to run the event loop before they look.
 */
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>

#include "store/Catalogue.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"
#include "store/LessonFill.h"
#include "store/UserLibrary.h"
#include "support/StoreFixture.h"

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function, so a test may delete, overwrite or rebind what
    // it likes without touching the next.
    void init();
    void wordMenuNumbersAndUserBook();
    void checkMarksFollowPosition();
    void noPositionNoChecks();
    void sentenceMenu();
    void failingQueryKeepsBuiltPart();
    void switchBook();
    void switchMissingBookKeepsOld();
    void switchDamagedBookKeepsOld();
    void switchWithWrongPassword();
    void switchWithWrongColumnKey();
    void jobDeliversOnUiThread();
    void twoPicksWhileJobRuns();
    void bothJobsAndIdleSignal();
    void saveWordMenu();
    void userWordExistsAndSave();

private:
    static QStringList captions(const QVector<MenuNode>& nodes);
    static QStringList checkedPath(const QVector<MenuNode>& nodes);
    // Rebuilt together in init(): the databases are bound to the paths and keys of this fixture,
    // and the ciphers are made from the same keys.
    std::unique_ptr<StoreFixture> fx;
    std::unique_ptr<Databases> dbs;
    std::unique_ptr<CipherSet> ciphers;
};

void TestCatalogue::init() {
    fx = std::make_unique<StoreFixture>();
    QString err;
    QVERIFY2(fx->build(&err), qPrintable(err));
    dbs = std::make_unique<Databases>();
    dbs->bindAll(fx->paths, fx->keys);
    ciphers = std::make_unique<CipherSet>(fx->keys);
}

// Takes one level only; captions carry the number, such as "2.G-Zwei", while name holds the bare
// text.
QStringList TestCatalogue::captions(const QVector<MenuNode>& nodes) {
    QStringList out;
    for (const MenuNode& n : nodes)
        out << n.caption;
    return out;
}

// Walks depth first, parent before children, and also goes below unchecked nodes, so a stray mark
// anywhere lengthens the list. A proper position gives three entries: book, unit, lesson.
QStringList TestCatalogue::checkedPath(const QVector<MenuNode>& nodes) {
    QStringList out;
    for (const MenuNode& n : nodes) {
        if (n.checked)
            out << n.caption;
        out << checkedPath(n.children);
    }
    return out;
}

void TestCatalogue::wordMenuNumbersAndUserBook() {
    const QVector<MenuNode> menu =
        BuildLessonMenu(dbs->binding(QStringLiteral("Menu_Data")), dbs->binding(QStringLiteral("User_Data")),
                        CatalogueKind::Word, nullptr);
    QCOMPARE(captions(menu), (QStringList{"1.Grundwortschatz", "2.Reise's Wörter", "3.用户词库"}));
    QCOMPARE(menu[1].name, QStringLiteral("Reise's Wörter"));
    // Levels count from 1 (book, unit, lesson), but index counts from 0: the third book has index
    // 2 and the caption "3.".
    QCOMPARE(menu[2].level, 1);
    QCOMPARE(menu[2].index, 2);
    QCOMPARE(captions(menu[0].children), (QStringList{"1.G-Eins", "2.G-Zwei"}));
    QCOMPARE(captions(menu[0].children[0].children), (QStringList{"1.G-Eins L1", "2.G-Eins L2"}));
    QCOMPARE(menu[0].children[0].children[1].level, 3);
    QCOMPARE(menu[0].children[0].children[1].index, 1);
    QCOMPARE(menu[0].children[0].children[1].name, QStringLiteral("G-Eins L2"));
    QCOMPARE(captions(menu[1].children), (QStringList{"1.Reise's Einheit"}));
    QCOMPARE(captions(menu[1].children[0].children), (QStringList{"1.Reise's Lektion"}));
    // The user's units come from the user database, numbered from 1.
    QCOMPARE(captions(menu[2].children), (QStringList{"1.U1", "2.U2"}));
    QCOMPARE(captions(menu[2].children[0].children), (QStringList{"1.U1第1组", "2.U1第2组"}));
    QCOMPARE(menu[2].children[1].level, 2);
}

// A position is given by names alone. The first case lies in a content book with apostrophes, the
// second in the user's book, whose units come from the other database.
void TestCatalogue::checkMarksFollowPosition() {
    const CataloguePosition pos{QStringLiteral("Reise's Wörter"), QStringLiteral("Reise's Einheit"),
                                QStringLiteral("Reise's Lektion")};
    QVector<MenuNode> menu =
        BuildLessonMenu(dbs->binding(QStringLiteral("Menu_Data")), dbs->binding(QStringLiteral("User_Data")),
                        CatalogueKind::Word, &pos);
    QCOMPARE(checkedPath(menu), (QStringList{"2.Reise's Wörter", "1.Reise's Einheit", "1.Reise's Lektion"}));
    const CataloguePosition user{UserWordBook(), QStringLiteral("U1"), QStringLiteral("U1第2组")};
    menu = BuildLessonMenu(dbs->binding(QStringLiteral("Menu_Data")),
                           dbs->binding(QStringLiteral("User_Data")), CatalogueKind::Word, &user);
    QCOMPARE(checkedPath(menu), (QStringList{"3.用户词库", "1.U1", "2.U1第2组"}));
}

void TestCatalogue::noPositionNoChecks() {
    const QVector<MenuNode> menu =
        BuildLessonMenu(dbs->binding(QStringLiteral("Menu_Data")), dbs->binding(QStringLiteral("User_Data")),
                        CatalogueKind::Word, nullptr);
    QVERIFY(checkedPath(menu).isEmpty());
}

void TestCatalogue::sentenceMenu() {
    const CataloguePosition pos{QStringLiteral("Sätze"), QStringLiteral("S-Eins"),
                                QStringLiteral("S-Eins L1")};
    const QVector<MenuNode> menu =
        BuildLessonMenu(dbs->binding(QStringLiteral("Menu_Data")), dbs->binding(QStringLiteral("User_Data")),
                        CatalogueKind::Sentence, &pos);
    // "Fehlt" is listed although its file does not exist, so the menu rests on the catalogue and
    // not on the book files. The user's branch shows SU1 and none of the word units, which share
    // its database.
    QCOMPARE(captions(menu), (QStringList{"1.Sätze", "2.Fehlt", "3.用户句子"}));
    QCOMPARE(captions(menu[2].children), (QStringList{"1.SU1"}));
    QCOMPARE(captions(menu[2].children[0].children), (QStringList{"1.SU1第1组"}));
    QCOMPARE(checkedPath(menu), (QStringList{"1.Sätze", "1.S-Eins", "1.S-Eins L1"}));
}

void TestCatalogue::failingQueryKeepsBuiltPart() {
    // The user database is missing: the content books are still listed.
    QFile::remove(fx->data(QStringLiteral("u_Data.dat")));
    QString err;
    const QVector<MenuNode> menu =
        BuildLessonMenu(dbs->binding(QStringLiteral("Menu_Data")), dbs->binding(QStringLiteral("User_Data")),
                        CatalogueKind::Word, nullptr, &err);
    // The user's book itself is an entry of the catalogue, so it stays; only its units are lost,
    // and the error text reports why.
    QCOMPARE(captions(menu), (QStringList{"1.Grundwortschatz", "2.Reise's Wörter", "3.用户词库"}));
    QVERIFY(menu[2].children.isEmpty());
    QVERIFY(!err.isEmpty());
    // Asking a missing database must not leave a new, empty file behind.
    QVERIFY(!QFile::exists(fx->data(QStringLiteral("u_Data.dat"))));
}

void TestCatalogue::switchBook() {
    CatalogueService svc(*dbs, *ciphers);
    SwitchResult r = svc.SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("Reise's Wörter"));
    QVERIFY(r.ok);
    QVERIFY(r.message.isEmpty());
    // The reference stays usable through the switches below: a switch points this same object at
    // another file, as the last check of the test shows.
    Database& w = dbs->get(QStringLiteral("Word_Data"));
    QVERIFY(w.isConnected());
    QCOMPARE(QFileInfo(w.binding().path).fileName(), QStringLiteral("Words02.dat"));
    WorkTable t(dbs->memory(), QStringLiteral("WordTemp"));
    // Filling a lesson proves that the new file can be read and deciphered, not merely that the
    // path changed.
    QCOMPARE(FillLesson(w, t, WorkTableKind::WordTemp, QStringLiteral("Reise's Lektion"), false, *ciphers),
             2);
    // The user's book reads the user database.
    QVERIFY(svc.SwitchBookDatabase(CatalogueKind::Word, UserWordBook()).ok);
    QCOMPARE(FillLesson(w, t, WorkTableKind::WordTemp, QStringLiteral("U1第1组"), false, *ciphers), 1);
    r = svc.SwitchBookDatabase(CatalogueKind::Sentence, QStringLiteral("Sätze"));
    QVERIFY(r.ok);
    QCOMPARE(QFileInfo(dbs->binding(QStringLiteral("Sentence_Data")).path).fileName(),
             QStringLiteral("Sent01.dat"));
    // Empty name: nothing happens, nothing shown.
    r = svc.SwitchBookDatabase(CatalogueKind::Word, QString());
    QVERIFY(!r.ok);
    QVERIFY(r.message.isEmpty());
    // An empty name leaves the binding on the last book that was switched to, here the user's.
    QCOMPARE(QFileInfo(w.binding().path).fileName(), QStringLiteral("u_Data.dat"));
}

void TestCatalogue::switchMissingBookKeepsOld() {
    CatalogueService svc(*dbs, *ciphers);
    // A good switch first, so there is an old book whose survival can be checked.
    QVERIFY(svc.SwitchBookDatabase(CatalogueKind::Sentence, QStringLiteral("Sätze")).ok);
    SwitchResult r = svc.SwitchBookDatabase(CatalogueKind::Sentence, QStringLiteral("Fehlt"));
    QVERIFY(!r.ok);
    // The message names the book the user picked, not the file behind it.
    QCOMPARE(r.message, QStringLiteral("Fehlt 数据库文件不存在，请重新安装『Vokabro』软件"));
    QCOMPARE(QFileInfo(dbs->binding(QStringLiteral("Sentence_Data")).path).fileName(),
             QStringLiteral("Sent01.dat"));
    QVERIFY(!QFile::exists(fx->data(QStringLiteral("Missing.dat"))));
    // A book the catalogue does not know gives the same message.
    r = svc.SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("Unbekannt"));
    QCOMPARE(r.message, QStringLiteral("Unbekannt 数据库文件不存在，请重新安装『Vokabro』软件"));
    // The old book still answers; the new lesson name finds nothing in it.
    WorkTable t(dbs->memory(), QStringLiteral("TextTemp"));
    // "F-Lektion" is a lesson name that the old book does not hold, so the work table gets no
    // rows.
    QCOMPARE(FillLesson(dbs->get(QStringLiteral("Sentence_Data")), t, WorkTableKind::TextTemp,
                        QStringLiteral("F-Lektion"), false, *ciphers),
             0);
}

void TestCatalogue::switchDamagedBookKeepsOld() {
    CatalogueService svc(*dbs, *ciphers);
    QVERIFY(svc.SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("Grundwortschatz")).ok);
    QFile f(fx->data(QStringLiteral("Words02.dat")));
    // Truncate replaces the whole book with plain text: the file exists, so this takes another
    // path than a missing book.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("this is not a database, just text");
    f.close();
    const SwitchResult r = svc.SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("Reise's Wörter"));
    QVERIFY(!r.ok);
    // Only the book name and the program name are checked, so the wording between them is left
    // open.
    QVERIFY(r.message.startsWith(QStringLiteral("Reise's Wörter ")));
    QVERIFY(r.message.contains(QStringLiteral("『Vokabro』")));
    QCOMPARE(QFileInfo(dbs->binding(QStringLiteral("Word_Data")).path).fileName(),
             QStringLiteral("Words01.dat"));
}

void TestCatalogue::switchWithWrongPassword() {
    StoreKeys wrong = fx->keys;
    // One flipped bit is enough. The files on disk keep the fixture's password, and only this
    // second set of databases is bound with the wrong one.
    wrong.dbPassword[5] = char(wrong.dbPassword[5] ^ 1);
    Databases other;
    other.bindAll(fx->paths, wrong);
    CatalogueService svc(other, *ciphers);
    const SwitchResult r = svc.SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("Grundwortschatz"));
    QVERIFY(!r.ok); // the catalogue itself cannot be read
    QCOMPARE(r.message, QStringLiteral("课程目录数据库无法打开，请重新安装『Vokabro』软件"));
    QSignalSpy ready(&svc, &CatalogueService::wordMenuReady);
    QSignalSpy failed(&svc, &CatalogueService::jobFailed);
    // The start succeeds all the same; the failure comes to light only while the job runs.
    QVERIFY(svc.startWordJob(nullptr));
    QVERIFY(ready.wait(20000));
    // A failed job still delivers its menu signal, with an empty menu, so a listener is not left
    // waiting. By then jobFailed has been sent exactly once.
    QVERIFY(ready.first().at(0).value<QVector<MenuNode>>().isEmpty());
    QCOMPARE(failed.count(), 1);
    QVERIFY(!svc.jobsRunning());
}

void TestCatalogue::switchWithWrongColumnKey() {
    // Only WordKey changed in Keys.ini: the files open, but every word would decipher to garbage.
    StoreKeys changed = fx->keys;
    // Turns the leading "t" (0x74) into "T" (0x54); the database passwords stay as they were.
    changed.wordKey[0] = char(changed.wordKey[0] ^ 0x20);
    QVERIFY(WriteKeys(fx->paths.dataDir(), changed));
    StoreKeys loaded;
    QString err;
    // Goes through Keys.ini and back, so the changed key arrives the way a loaded key file would
    // bring it.
    QVERIFY2(LoadKeys(fx->paths.dataDir(), &loaded, &err), qPrintable(err));
    QCOMPARE(loaded.wordKey, changed.wordKey);
    Databases other;
    other.bindAll(fx->paths, loaded);
    const CipherSet wrongWords(loaded);
    CatalogueService svc(other, wrongWords);
    QVERIFY(svc.SwitchBookDatabase(CatalogueKind::Word, UserWordBook()).ok); // no check value: not checked
    SwitchResult r = svc.SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("Grundwortschatz"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Grundwortschatz 数据库文件无法打开，请重新安装『Vokabro』软件"));
    // The user's book from the successful switch above is still bound after the refusal.
    QCOMPARE(QFileInfo(other.binding(QStringLiteral("Word_Data")).path).fileName(),
             QStringLiteral("u_Data.dat"));
    // The sentence key is unchanged: sentence books still open.
    QVERIFY(svc.SwitchBookDatabase(CatalogueKind::Sentence, QStringLiteral("Sätze")).ok);

    // The same with only SentenceKey changed.
    StoreKeys sentenceOnly = fx->keys;
    sentenceOnly.sentenceKey[1] = char(sentenceOnly.sentenceKey[1] ^ 0x01);
    const CipherSet wrongSentences(sentenceOnly);
    // Back on the untouched databases: only the cipher set differs now, so a refusal can come only
    // from the sentence key.
    CatalogueService svc2(*dbs, wrongSentences);
    QVERIFY(svc2.SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("Grundwortschatz")).ok);
    r = svc2.SwitchBookDatabase(CatalogueKind::Sentence, QStringLiteral("Sätze"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Sätze 数据库文件无法打开，请重新安装『Vokabro』软件"));

    // A check table that was emptied counts as damaged.
    {
        // Opened directly under a name of its own. The block closes this connection before the
        // service opens the same file.
        Database book(
            {QStringLiteral("B"), fx->data(QStringLiteral("Words02.dat")), fx->keys.dbPassword, false});
        QVERIFY(book.exec(QStringLiteral("delete from TB_Check;")));
    }
    // The keys are right this time, which leaves the emptied check table as the only reason for
    // the refusal.
    r = CatalogueService(*dbs, *ciphers)
            .SwitchBookDatabase(CatalogueKind::Word, QStringLiteral("Reise's Wörter"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Reise's Wörter 数据库文件无法打开，请重新安装『Vokabro』软件"));
}

void TestCatalogue::jobDeliversOnUiThread() {
    CatalogueService svc(*dbs, *ciphers);
    QThread* ui = QThread::currentThread();
    QThread* seen = nullptr;
    QVector<MenuNode> got;
    // Connected ahead of the spy: slots run in the order they were connected, so seen and got are
    // filled by the time the spy's wait() returns.
    connect(&svc, &CatalogueService::wordMenuReady, this, [&](const QVector<MenuNode>& m) {
        seen = QThread::currentThread();
        got = m;
    });
    QSignalSpy ready(&svc, &CatalogueService::wordMenuReady);
    const CataloguePosition pos{QStringLiteral("Grundwortschatz"), QStringLiteral("G-Eins"),
                                QStringLiteral("G-Eins L2")};
    QVERIFY(svc.startWordJob(&pos));
    // The event loop has not run since the start, so the result cannot have been taken over yet:
    // the job counts as running and the catalogue as not ready.
    QVERIFY(svc.jobsRunning());
    QVERIFY(!svc.catalogueReady());
    QVERIFY(ready.wait(20000));
    QCOMPARE(seen, ui);
    QCOMPARE(checkedPath(got), (QStringList{"1.Grundwortschatz", "1.G-Eins", "2.G-Eins L2"}));
    // The service keeps the menu it delivered, so later callers can read it without listening to
    // the signal.
    QCOMPARE(captions(svc.wordMenu()), captions(got));
    QVERIFY(!svc.jobsRunning());
    QVERIFY(svc.catalogueReady());
}

void TestCatalogue::twoPicksWhileJobRuns() {
    CatalogueService svc(*dbs, *ciphers);
    QSignalSpy ready(&svc, &CatalogueService::wordMenuReady);
    const CataloguePosition first{QStringLiteral("Grundwortschatz"), QStringLiteral("G-Eins"),
                                  QStringLiteral("G-Eins L1")};
    const CataloguePosition second{QStringLiteral("Reise's Wörter"), QStringLiteral("Reise's Einheit"),
                                   QStringLiteral("Reise's Lektion")};
    QVERIFY(svc.startWordJob(&first));
    // The second pick switches the book and starts the job again: ignored while the first runs.
    QVERIFY(svc.SwitchBookDatabase(CatalogueKind::Word, second.book).ok);
    QVERIFY(!svc.startWordJob(&second));
    QVERIFY(ready.wait(20000));
    // No second run was queued: none runs, and nothing more is on its way.
    QVERIFY(!svc.jobsRunning());
    // Flushes what could still be on its way: first the worker is waited for, then events already
    // posted to the service are delivered. A queued second run would raise the count to 2.
    svc.waitForJobs();
    QCoreApplication::sendPostedEvents(&svc);
    QCOMPARE(ready.count(), 1);
    const auto menu = ready.first().at(0).value<QVector<MenuNode>>();
    // The marks belong to the position the job was started with, not to the book switched to
    // meanwhile.
    QCOMPARE(checkedPath(menu), (QStringList{"1.Grundwortschatz", "1.G-Eins", "1.G-Eins L1"}));
    // Once idle, a start runs again.
    QVERIFY(svc.startWordJob(&second));
    QVERIFY(ready.wait(20000));
    QCOMPARE(checkedPath(ready.last().at(0).value<QVector<MenuNode>>()),
             (QStringList{"2.Reise's Wörter", "1.Reise's Einheit", "1.Reise's Lektion"}));
}

// Three jobs run side by side: the sentence menu and two copies of the word menu. A copy refuses a
// second start while its own job runs, without holding up the others.
void TestCatalogue::bothJobsAndIdleSignal() {
    CatalogueService svc(*dbs, *ciphers);
    QSignalSpy words(&svc, &CatalogueService::wordMenuReady);
    QSignalSpy copiesReady(&svc, &CatalogueService::wordMenuCopyReady);
    QSignalSpy sentences(&svc, &CatalogueService::sentenceMenuReady);
    QSignalSpy idle(&svc, &CatalogueService::jobsIdle);
    QVERIFY(svc.startWordJob(nullptr));
    QVERIFY(svc.startSentenceJob(nullptr));
    const CataloguePosition pos{UserWordBook(), QStringLiteral("U2"), QStringLiteral("U2第1组")};
    QVERIFY(svc.startWordJob(&pos, 1)); // the second copy of the word menu runs beside the first
    QVERIFY(!svc.startWordJob(&pos, 1));
    // Valid copy numbers run from 0 to kWordMenuCopies - 1, so this one is just out of range and
    // refused.
    QVERIFY(!svc.startWordJob(&pos, CatalogueService::kWordMenuCopies));
    QVERIFY(svc.jobsRunning());
    // Idle is signalled once, after the last of the three, so the counts below are final.
    QVERIFY(idle.wait(20000));
    QCOMPARE(sentences.count(), 1);
    QCOMPARE(words.count(), 1); // the first copy's
    // Copy 0 reports through both word signals, copy 1 only through this one; hence 2 here and 1
    // above.
    QCOMPARE(copiesReady.count(), 2);
    QList<int> copies;
    for (const QList<QVariant>& ready : copiesReady) {
        copies << ready.at(0).toInt();
        const QStringList checked = checkedPath(ready.at(1).value<QVector<MenuNode>>());
        if (ready.at(0).toInt() == 1)
            QCOMPARE(checked, (QStringList{"3.用户词库", "2.U2", "1.U2第1组"}));
        else
            QVERIFY(checked.isEmpty());
    }
    // The copies may finish in either order, so the numbers are sorted before they are compared.
    std::sort(copies.begin(), copies.end());
    QCOMPARE(copies, (QList<int>{0, 1}));
    QVERIFY(checkedPath(svc.wordMenu()).isEmpty()); // the work area's menu is not the second copy's
    QCOMPARE(idle.count(), 1);
    QVERIFY(!svc.jobsRunning());
    QCOMPARE(captions(svc.sentenceMenu()), (QStringList{"1.Sätze", "2.Fehlt", "3.用户句子"}));
    // The host may now disconnect every database.
    dbs->disconnectAll();
}

// The menu for saving a word holds the user's units at the top, without a book above them. Levels
// therefore move up by one: a unit is 1 and a lesson 2, where the full menu has 2 and 3.
void TestCatalogue::saveWordMenu() {
    CatalogueService svc(*dbs, *ciphers);
    const QVector<MenuNode> m = svc.BuildSaveWordMenu();
    QCOMPARE(captions(m), (QStringList{"1.U1", "2.U2"}));
    QCOMPARE(m[0].level, 1);
    QCOMPARE(captions(m[0].children), (QStringList{"1.U1第1组", "2.U1第2组"}));
    QCOMPARE(m[0].children[1].level, 2);
    QCOMPARE(m[0].children[1].name, QStringLiteral("U1第2组"));
    QCOMPARE(captions(m[1].children), (QStringList{"1.U2第1组"}));
    // No job was started here, so the catalogue counts as ready.
    QVERIFY(svc.catalogueReady());
}

void TestCatalogue::userWordExistsAndSave() {
    CatalogueService svc(*dbs, *ciphers);
    // The lookup takes the word as it is stored, enciphered. This works because enciphering the
    // same word twice gives the same text.
    const QString enc = ciphers->encDanCi(QStringLiteral("der Löffel"));
    QVERIFY(CatalogueService::Lookup::Present ==
            svc.UserWordExists(QStringLiteral("U1"), QStringLiteral("U1第1组"), enc));
    QVERIFY(CatalogueService::Lookup::Absent ==
            svc.UserWordExists(QStringLiteral("U1"), QStringLiteral("U1第2组"), enc));
    // Unit and lesson must both match: the lesson holds the word, but it does not belong to U2.
    QVERIFY(CatalogueService::Lookup::Absent ==
            svc.UserWordExists(QStringLiteral("U2"), QStringLiteral("U1第1组"), enc));

    // A word, unit and lesson with quotes are found after saving.
    const QString word = QStringLiteral("geht's");
    // Writes through the same User_Data object the service reads, so a saved word is visible to
    // the lookup at once.
    UserLibrary library(dbs->get(QStringLiteral("User_Data")), *ciphers);
    const QByteArray german("ID3 german"), chinese("ID3 chinese");
    // The fixture has neither this unit nor this lesson.
    const LibraryResult stored = library.addEntry(
        CatalogueKind::Word, QStringLiteral("U'2"), QStringLiteral("U'2 Lektion"),
        {word, QStringLiteral("动"), QStringLiteral("怎么样")}, {QStringLiteral("[ɡeːts]"), german, chinese});
    QVERIFY2(bool(stored), qPrintable(stored.message));
    QVERIFY(CatalogueService::Lookup::Present == svc.UserWordExists(QStringLiteral("U'2"),
                                                                    QStringLiteral("U'2 Lektion"),
                                                                    ciphers->encDanCi(word)));

    // Stored enciphered, Book "用户词库", with the book word's transcription and recordings.
    Database& user = dbs->get(QStringLiteral("User_Data"));
    Query q(user);
    // The lesson name is bound as a parameter, so its apostrophe cannot end the SQL text early.
    q.setSql({QStringLiteral("select * from TB_Word where Lesson=:dept1")});
    q.bind(QStringLiteral("dept1"), QStringLiteral("U'2 Lektion"));
    QVERIFY(q.exec());
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.text(0, QStringLiteral("DanCi")), ciphers->encDanCi(word));
    QCOMPARE(q.text(0, QStringLiteral("CiYi")), ciphers->encCiYi(QStringLiteral("怎么样")));
    QCOMPARE(q.text(0, QStringLiteral("Book")), QStringLiteral("用户词库"));
    QCOMPARE(q.text(0, QStringLiteral("Unit")), QStringLiteral("U'2"));
    // The transcription and both recordings come back exactly as given; the word and its meaning
    // are compared in enciphered form.
    QCOMPARE(q.text(0, QStringLiteral("YinBiao")), QStringLiteral("[ɡeːts]"));
    QCOMPARE(q.value(0, QStringLiteral("Sound_Vk")).toByteArray(), german);
    QCOMPARE(q.value(0, QStringLiteral("Sound_Chi")).toByteArray(), chinese);

    // An unreadable library is a failed lookup, never "absent" (which would let a duplicate in).
    {
        QFile junk(user.binding().path + QStringLiteral(".junk"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        // Kept so that the real file can be put back; the last part of the test needs a readable
        // library again.
        DatabaseBinding saved = user.binding();
        DatabaseBinding broken = saved;
        broken.path = junk.fileName();
        user.rebind(broken);
        QString lookupError;
        // The word is present in the real file, so Failed here can come only from the unreadable
        // one.
        QVERIFY(CatalogueService::Lookup::Failed ==
                svc.UserWordExists(QStringLiteral("U1"), QStringLiteral("U1第1组"), enc, &lookupError));
        QVERIFY(!lookupError.isEmpty());
        user.rebind(saved);
    }

    // A meaning outside GBK is refused and nothing is stored.
    const LibraryResult refused =
        library.addEntry(CatalogueKind::Word, QStringLiteral("U1"), QStringLiteral("U1第2组"),
                         {QStringLiteral("Smiley"), {}, QStringLiteral("笑脸😀")});
    QVERIFY(!refused);
    QVERIFY(!refused.message.isEmpty());
    // Absent, not Failed, also shows that the library reads normally again after the rebind.
    QVERIFY(CatalogueService::Lookup::Absent ==
            svc.UserWordExists(QStringLiteral("U1"), QStringLiteral("U1第2组"),
                               ciphers->encDanCi(QStringLiteral("Smiley"))));
}

// No widgets are used, so a QCoreApplication will do; its event loop delivers the job signals the
// spies wait for.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
