/*
 * Checks the logic behind the pronunciation pages: how button captions map to letters and symbols,
 * how flat table rows become a tree, and how sounds, sample words and documents are looked up. The
 * database tests write small files with ContentWriter under the fixture's keys, then read them
 * back through Database, PronunciationContent and DocumentBook. The last test reads the built
 * content instead and is skipped where there is none. Each test makes its own data, so they do not
 * depend on each other's order.
 */
#include "pronunciation/logic/DocumentTree.h"
#include "pronunciation/logic/PronunciationContent.h"
#include "pronunciation/logic/PronunciationTables.h"
#include "store/ContentWriter.h"
#include "store/Database.h"
#include "support/PronunciationFixture.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace pronunciation;

namespace {
// Captions here hold IPA signs, umlauts and Chinese text, so literals go through an explicit UTF-8
// conversion.
QString U(const char* s) {
    return QString::fromUtf8(s);
}
// The password must be the one the ContentWriter in the same test was given, since both sides take
// it from TestKeys.
DatabaseBinding Bind(const QString& name, const QString& path) {
    return {name, path, prontest::TestKeys().dbPassword};
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestPronunciationLogic : public QObject {
    Q_OBJECT
private slots:
    // A caption may be the capital, the small letter, the letter's spoken name or an older
    // spelling; all lead to the one capital used as key. ß is its own key, and an unknown or empty
    // caption gives an empty string.
    void letterForButton_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("letter");
        QTest::newRow("capital") << U("A") << U("A");
        QTest::newRow("small") << U("x") << U("X");
        QTest::newRow("name") << U("ɪks") << U("X");
        QTest::newRow("ä") << U("ä") << U("Ä");
        QTest::newRow("a-umlaot") << U("a-umlaot") << U("Ä");
        QTest::newRow("name of Ä") << U("ɛː") << U("Ä");
        QTest::newRow("ö") << U("ö") << U("Ö");
        QTest::newRow("u-umlaot") << U("u-umlaot") << U("Ü");
        QTest::newRow("ß small") << U("ß") << U("ß");
        QTest::newRow("ß name") << U("ɛsˈtsɛt") << U("ß");
        QTest::newRow("older name of ß") << U("'ɛstsɛt") << U("ß");
        QTest::newRow("unknown") << U("Ω") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void letterForButton() {
        QFETCH(QString, caption);
        QFETCH(QString, letter);
        QCOMPARE(LetterForButton(caption), letter);
    }

    void alphabetShape() {
        // The 26 basic letters come first, then ß at index 26 and the three umlauts, which makes
        // 30.
        QCOMPARE(Alphabet().size(), 30);
        QSet<QString> keys, captions;
        for (const AlphabetRow& r : Alphabet()) {
            keys.insert(r.key());
            for (const QString& c : {r.capital, r.small, r.name})
                if (!c.isEmpty()) {
                    QVERIFY2(!captions.contains(c), qPrintable(c)); // a caption plays one letter only
                    captions.insert(c);
                }
        }
        QCOMPARE(keys.size(), 30);
        QVERIFY(Alphabet()[26].capital.isEmpty()); // ß has no capital button
    }

    void symbolButtons() {
        const QStringList all = AllSymbols();
        QCOMPARE(all.size(), 48);
        // Putting the list into a set drops duplicates, so an equal size proves that no symbol
        // appears on two buttons.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 48);
        QCOMPARE(SymbolGroups().size(), 4);
        QCOMPARE(SymbolGroups()[0].rows.size(), 4); // vowels: 5 / 5 / 5 / 2
        QCOMPARE(SymbolGroups()[0].rows[3].size(), 2);
        QCOMPARE(SymbolGroups()[2].rows[3], QStringList{U("h")});
    }

    // Older captions must lead to the standard key under which the content is stored. Some pairs
    // look almost alike: "ɛ:" ends in an ASCII colon and "ɛː" in the IPA length mark, and the
    // ASCII g differs from the IPA ɡ.
    void symbolKeys_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::newRow("standard") << U("iː") << U("iː");
        QTest::newRow("older long i") << U("i") << U("iː");
        QTest::newRow("older colon") << U("ɛ:") << U("ɛː");
        QTest::newRow("older diphthong") << U("ɑe") << U("aɪ̯");
        QTest::newRow("older ɔø") << U("ɔø") << U("ɔʏ̯");
        QTest::newRow("ascii g") << U("g") << U("ɡ");
        QTest::newRow("consonant") << U("ʃ") << U("ʃ");
    }
    void symbolKeys() {
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QCOMPARE(SymbolKey(caption), key);
        // The preferred key has to head the candidate list, so that a lookup trying them in order
        // meets the standard spelling first.
        QCOMPARE(SymbolKeyCandidates(caption).first(), key);
    }

    // The first argument is the letter shown so far, the second the one just pressed. Pressing A
    // again clears the upper panel only; going from A to B, or from nothing to A, clears the lower
    // one too.
    void panelClearing() {
        QVERIFY(PanelsToClear(U("A"), U("A")).upper);
        QVERIFY(!PanelsToClear(U("A"), U("A")).lower); // the recording stays for comparison
        QVERIFY(PanelsToClear(U("A"), U("B")).lower);
        QVERIFY(PanelsToClear(QString(), U("A")).lower);
    }

    void treeBuilding() {
        // Each row is id, parent id, caption. The rows hold two irregular cases: "lost" names a
        // parent that does not exist, and c1 and c2 name each other, so neither can be reached
        // from a root. "g1_2" stands far from its sibling to show that rows need not be grouped.
        const QVector<TreeRow> rows = {
            {U("g"), QString(), U("语法")},       {U("g1"), U("g"), U("名词")},
            {U("g1_1"), U("g1"), U("性")},        {U("g2"), U("g"), U("动词")},
            {U("lost"), U("nowhere"), U("孤儿")}, {U("c1"), U("c2"), U("环一")},
            {U("c2"), U("c1"), U("环二")},        {U("g1_2"), U("g1"), U("复数")},
        };
        const QVector<TreeNode> tree = BuildTree(rows);
        QCOMPARE(tree.size(), 3); // root, the orphan, the cycle shown once
        QCOMPARE(tree[0].caption, U("语法"));
        QCOMPARE(tree[0].children.size(), 2);
        QCOMPARE(tree[0].children[0].children.size(), 2);
        QCOMPARE(tree[0].children[0].children[1].caption, U("复数")); // table order
        // Levels count from 0 at the root: g is 0, g1 is 1, g1_2 is 2.
        QCOMPARE(tree[0].children[0].children[1].level, 2);
        QCOMPARE(tree[1].caption, U("孤儿"));
        QCOMPARE(tree[1].level, 0);
        // The cycle is cut at one of its two nodes, which becomes a root with the other as its
        // child. Without the cut, building would drop both or never end.
        QCOMPARE(tree[2].children.size(), 1);
    }

    void lookupsBindTheirKeys() {
        QTemporaryDir dir;
        const QString voice = dir.filePath(QStringLiteral("VoiceDB.dat"));
        const QString grammar = dir.filePath(QStringLiteral("GData.dat"));
        {
            // The writer lives in its own block, so it has finished and been destroyed before the
            // files are opened for reading.
            ContentWriter w(prontest::TestKeys());
            QVERIFY(w.createVoiceDb(voice));
            QVERIFY(w.addLetter(U("Ä"), QByteArray("ae-sound")));
            QVERIFY(w.addPhonetic(U("aɪ̯"), QByteArray("ai-sound"), U("<p>aɪ̯</p>")));
            // Keys with an apostrophe would break a query that pasted them into its text; here and
            // in the grammar captions they must be found like any other.
            QVERIFY(w.addPhonetic(U("t'"), QByteArray("quote-sound"), U("<p>quote</p>")));
            QVERIFY(w.addWordSample(U("aɪ̯"), U("das Ei"), U("蛋"), QByteArray("ei")));
            QVERIFY(w.addWordSample(U("aɪ̯"), U("mein"), U("我的"), QByteArray("mein")));
            QVERIFY(w.createGrammarDb(grammar));
            QVERIFY(w.addTreeNode(U("Quorela_TV"), U("g"), QString(), U("语法")));
            QVERIFY(w.addTreeNode(U("Quorela_TV"), U("g1"), U("g"), U("章")));
            QVERIFY(w.addTreeNode(U("Quorela_TV"), U("g1_1"), U("g1"), U("Peter's 所有格")));
            QVERIFY(w.addDocument(U("NevoriaCJ_Data"), U("Peter's 所有格"), U("<p>quote doc</p>")));
            QVERIFY(w.finish());
        }
        Database vdb(Bind(U("Foreign_Voice"), voice));
        PronunciationContent content(vdb);
        QVERIFY(content.check());
        QCOMPARE(content.letterSound(LetterForButton(U("a-umlaot"))), QByteArray("ae-sound"));
        // No row was written for B, so the lookup gives an empty sound rather than an error.
        QCOMPARE(content.letterSound(U("B")), QByteArray());
        const SymbolEntry ai = content.symbol(U("ɑe")); // older caption, standard key
        QVERIFY(ai.found);
        QCOMPARE(ai.key, U("aɪ̯"));
        QCOMPARE(ai.sound, QByteArray("ai-sound"));
        QCOMPARE(content.samples(ai.key).size(), 2);
        // Samples come back in the order they were added: "das Ei", then "mein".
        QCOMPARE(content.samples(ai.key)[1].word, U("mein"));
        const SymbolEntry quoted = content.symbol(U("t'"));
        QVERIFY(quoted.found);
        QCOMPARE(quoted.explanation, U("<p>quote</p>"));
        // Pasted into SQL text, this key would turn the condition into one that is true for each
        // row. Bound as a value, it is just a name that no row has.
        QVERIFY(!content.symbol(U("x' OR '1'='1")).found);

        Database gdb(Bind(U("Grammar"), grammar));
        DocumentBook book(gdb, DocumentBook::GrammarBook);
        QVERIFY(book.load());
        // The three nodes form one chain, g, g1, g1_1, so there is a single root.
        QCOMPARE(book.tree().size(), 1);
        // Documents are found by the node's caption, not by its id.
        QCOMPARE(book.document(U("Peter's 所有格")), U("<p>quote doc</p>"));
        QCOMPARE(book.document(U("x' OR '1'='1")), QString());
        DocumentBook intro(gdb, DocumentBook::Introduction);
        QVERIFY(intro.load()); // intact database, empty tree
        QVERIFY(intro.tree().isEmpty());
    }

    // Three ways a database can fail, each with a problem text that lets the user tell them apart:
    // the file is absent, its bytes are no database, or it opens but lacks the needed tables.
    void missingOrDamagedDatabase() {
        QTemporaryDir dir;
        Database missing(Bind(U("Foreign_Voice"), dir.filePath(QStringLiteral("VoiceDB.dat"))));
        PronunciationContent content(missing);
        QVERIFY(!content.check());
        QVERIFY(content.problem().contains(U("VoiceDB.dat")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("VoiceDB.dat")))); // never created

        const QString junk = dir.filePath(QStringLiteral("GData.dat"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        // Closing writes the buffered bytes to disk before Database opens the same path.
        f.close();
        Database damaged(Bind(U("Grammar"), junk));
        DocumentBook book(damaged, DocumentBook::GrammarBook);
        QVERIFY(!book.load());
        QVERIFY(book.problem().contains(U("损坏")));

        // A database of the right key without the tables (another content file).
        const QString other = dir.filePath(QStringLiteral("Other.dat"));
        {
            ContentWriter w(prontest::TestKeys());
            QVERIFY(w.createVoiceDb(other));
            QVERIFY(w.finish());
        }
        Database wrong(Bind(U("Grammar"), other));
        DocumentBook noTables(wrong, DocumentBook::Introduction);
        // An absent table is a failure, unlike the empty Introduction table in
        // lookupsBindTheirKeys, which loads with an empty tree.
        QVERIFY(!noTables.load());
        QVERIFY(noTables.problem().contains(U("Introduction_TV")));
    }

    // The built content and the buttons agree: every letter and every symbol button
    // finds its row, with a model sound; every symbol has sample words.
    void builtContentMatchesTheButtons() {
        const prontest::BuiltContent built = prontest::FindBuiltContent();
        if (!built.ok)
            QSKIP("no built content in the build folder: run `make content` first");
        Database vdb({U("Foreign_Voice"), built.dataDir + U("/VoiceDB.dat"), built.keys.dbPassword});
        PronunciationContent content(vdb);
        QVERIFY2(content.check(), qPrintable(content.problem()));
        for (const AlphabetRow& r : Alphabet())
            QVERIFY2(!content.letterSound(r.key()).isEmpty(), qPrintable(r.key()));
        for (const QString& s : AllSymbols()) {
            // The lookup starts from the button's caption, while the samples below are asked for
            // by the key it resolved to.
            const SymbolEntry e = content.symbol(s);
            QVERIFY2(e.found && !e.sound.isEmpty() && !e.explanation.isEmpty(), qPrintable(s));
            QVERIFY2(!content.samples(e.key).isEmpty(), qPrintable(s));
        }
        Database gdb({U("Grammar"), built.dataDir + U("/GData.dat"), built.keys.dbPassword});
        for (auto kind : {DocumentBook::Introduction, DocumentBook::GrammarBook}) {
            DocumentBook book(gdb, kind);
            QVERIFY2(book.load(), qPrintable(book.problem()));
            QVERIFY(!book.tree().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestPronunciationLogic)
#include "test_pronunciation_logic.moc"
