/*
 * Writes a small encrypted grammar database with ContentWriter, then reads it back through
 * LoadDocumentTree() and LookupDocument(). The caption links the two halves: a tree node's caption
 * is the key under which its HTML is looked up, so quotes and punctuation in it must survive
 * unchanged.
 */
#include <QtTest>

#include "store/Database.h"
#include "store/Documents.h"
#include "support/StoreFixture.h"

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void treeAndLookupWithQuotes();
};

void TestDocuments::treeAndLookupWithQuotes() {
    StoreFixture fx;
    const QString path = fx.data(QStringLiteral("GData.dat"));
    {
        ContentWriter w(fx.keys);
        QVERIFY(w.createGrammarDb(path));
        QVERIFY(w.addTreeNode(QStringLiteral("Quorela_TV"), QStringLiteral("1"), QString(),
                              QStringLiteral("名词")));
        QVERIFY(w.addTreeNode(QStringLiteral("Quorela_TV"), QStringLiteral("2"), QStringLiteral("1"),
                              QStringLiteral("Der Genitiv: des Mann's?")));
        QVERIFY(w.addDocument(QStringLiteral("NevoriaCJ_Data"), QStringLiteral("Der Genitiv: des Mann's?"),
                              QStringLiteral("<p>Genitiv – 属格</p>")));
        QVERIFY(w.addDocument(QStringLiteral("Introduction_Data"), QStringLiteral("ä"),
                              QStringLiteral("<p>ä</p>")));
        // SQL cannot bind a table name as a parameter, so the name itself has to be checked before
        // use.
        QVERIFY(!w.addTreeNode(QStringLiteral("TB_Word; drop table x"), {}, {}, {}));
        // The writer drops everything so far and starts again on the same path, so the node count
        // of 2 below comes from the second build alone.
        w.discard();
        QVERIFY(w.createGrammarDb(path));
        QVERIFY(w.addTreeNode(QStringLiteral("Quorela_TV"), QStringLiteral("1"), QString(),
                              QStringLiteral("名词")));
        QVERIFY(w.addTreeNode(QStringLiteral("Quorela_TV"), QStringLiteral("2"), QStringLiteral("1"),
                              QStringLiteral("Der Genitiv: des Mann's?")));
        QVERIFY(w.addDocument(QStringLiteral("NevoriaCJ_Data"), QStringLiteral("Der Genitiv: des Mann's?"),
                              QStringLiteral("<p>Genitiv – 属格</p>")));
        QVERIFY(w.finish());
    }
    Database g({QStringLiteral("Grammar"), path, fx.keys.dbPassword, false});
    QVector<DocumentTreeNode> nodes;
    QVERIFY(LoadDocumentTree(g, QStringLiteral("Quorela_TV"), &nodes));
    QCOMPARE(nodes.size(), 2);
    // Node 1 was added with an empty parent and is a root; node 2 hangs below it.
    QCOMPARE(nodes[1].parent, QStringLiteral("1"));
    QCOMPARE(nodes[1].caption, QStringLiteral("Der Genitiv: des Mann's?"));
    QByteArray html;
    QVERIFY(LookupDocument(g, QStringLiteral("NevoriaCJ_Data"), nodes[1].caption, &html));
    QCOMPARE(QString::fromUtf8(html), QStringLiteral("<p>Genitiv – 属格</p>"));
    QVERIFY(!LookupDocument(g, QStringLiteral("NevoriaCJ_Data"), QStringLiteral("x' or '1'='1"), &html));
    QVERIFY(!LookupDocument(g, QStringLiteral("TB_Word"), nodes[1].caption, &html));
    // Every SQLite database has sqlite_master, so this refusal comes from the name and not from a
    // missing table.
    QVERIFY(!LoadDocumentTree(g, QStringLiteral("sqlite_master"), &nodes));
}

QTEST_GUILESS_MAIN(TestDocuments)
#include "test_documents.moc"
