/*
 * Drives the document frames as a user would, clicking tree nodes and tool buttons, and checks
 * which document, tree state and problem label result. Each test makes its own AppFolder, builds
 * and starts it, then opens a frame on its context; widgets are found by object name, so renaming
 * one in a frame breaks the lookups here. Tree levels count from 0: the grammar frame shows
 * documents from level 2, the introductions from level 1. One test runs on the built content
 * instead of the small fixture and is skipped when there is none.
 */
#include "common/ModuleOf.h"
#include "pronunciation/DocumentFrame.h"
#include "pronunciation/support/PronunciationFixture.h"
#include "support/PronunciationHarness.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <QLabel>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace pronunciation;
using prontest::AppFolder;

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}
// Searches all levels, not just the top one. With duplicate captions the first match wins; without
// a match the result is null.
QTreeWidgetItem* Find(QTreeWidget* tree, const QString& caption) {
    const auto items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}
void Click(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Setting the current item does not emit itemClicked, so the signal is sent by hand to reach
    // the frame's click handling.
    tree->setCurrentItem(item);
    emit tree->itemClicked(item, 0);
}
// Some text is painted on the viewer's page, not just its background.
bool PaintsText(QTextBrowser* view) {
    const QImage page = view->viewport()->grab().toImage();
    // A pixel near the corner stands for the background, which keeps the check independent of the
    // palette's actual colour.
    const QRgb background = page.pixel(1, 1);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != background)
                return true;
    return false;
}
// Needs app.start() first, since the context is dereferenced here. Callers declare the AppFolder
// before the frame, so the frame is destroyed while its context and host still exist.
template <class F> std::unique_ptr<F> Open(AppFolder& app) {
    auto f = MakeFrame<F>(*app.context, app.host);
    f->resize(900, 600);
    f->show();
    f->startModule();
    return f;
}
} // namespace

class TestDocumentFrames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prontest::SetupEnvironment(); }

    void grammarShowsDocumentsFromLevelTwo() {
        AppFolder app;
        QVERIFY(app.build());
        QVERIFY(app.start());
        auto f = Open<TGrammarFrame>(app);
        auto* tree = f->findChild<QTreeWidget*>(U("DocDirectoryTreeView1"));
        auto* view = f->findChild<QTextBrowser*>(U("DBRichView1"));
        QVERIFY(tree && view && f->findChild<QFrame*>(U("pnlGroupBar")));
        QCOMPARE(tree->topLevelItemCount(), 1);
        // Started collapsed to the first node, which is open one level.
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        QVERIFY(!Find(tree, U("名词"))->isExpanded());

        // A caption with a quote finds its (long) document.
        Click(tree, Find(tree, U("Peter's 所有格")));
        QVERIFY(view->toPlainText().contains(U("第 60 段")));
        // A newly shown document starts at its top, even when it is long enough to scroll.
        QCOMPARE(view->verticalScrollBar()->value(), 0);
        // A level-1 click after a level-2 click keeps the document on view.
        Click(tree, Find(tree, U("名词")));
        QVERIFY(view->toPlainText().contains(U("第 60 段")));
        // 名词 does have a document in the fixture, so this shows that the level decides, not a
        // failed lookup.
        QVERIFY(!view->toPlainText().contains(U("不应显示")));
        Click(tree, Find(tree, U("语法")));
        QVERIFY(view->toPlainText().contains(U("第 60 段")));
        Click(tree, Find(tree, U("现在时")));
        QCOMPARE(view->toPlainText().trimmed(), U("ich lerne"));
        QVERIFY(f->findChild<QLabel*>(U("ContentProblemLabel"))->isHidden());
    }

    void expandThenCollapseLeavesOnlyTheSelectedOpen() {
        AppFolder app;
        QVERIFY(app.build());
        QVERIFY(app.start());
        auto f = Open<TGrammarFrame>(app);
        auto* tree = f->findChild<QTreeWidget*>(U("DocDirectoryTreeView1"));
        f->findChild<QToolButton*>(U("sSpeedButton3"))->click();
        QVERIFY(Find(tree, U("名词"))->isExpanded() && Find(tree, U("动词"))->isExpanded());
        // Collapsing works from the current item, so selecting is enough here and no click is
        // sent. 动词 has a child, which gives its expanded state a meaning.
        tree->setCurrentItem(Find(tree, U("动词")));
        f->findChild<QToolButton*>(U("sSpeedButton1"))->click();
        QVERIFY(Find(tree, U("动词"))->isExpanded());
        QVERIFY(!Find(tree, U("名词"))->isExpanded());
        QVERIFY(tree->topLevelItem(0)->isExpanded()); // the way to the selected node stays open
    }

    void sidePanelHidesAndComesBack() {
        AppFolder app;
        QVERIFY(app.build());
        QVERIFY(app.start());
        auto f = Open<TVoiceFrame1>(app);
        auto* side = f->findChild<QFrame*>(U("pnlGroupBar"));
        QCOMPARE(side->width(), 230);
        f->findChild<QToolButton*>(U("sSpeedButton2"))->click();
        QVERIFY(side->isHidden());
        // The hot spot is a separate button outside the hidden state of the panel, and clicking it
        // brings the panel back.
        f->findChild<QToolButton*>(U("pnlGroupBarHotSpot"))->click();
        QVERIFY(side->isVisible());
    }

    void introductionsFromLevelOne() {
        AppFolder app;
        QVERIFY(app.build());
        QVERIFY(app.start());
        auto f = Open<TVoiceFrame1>(app);
        auto* tree = f->findChild<QTreeWidget*>(U("DocDirectoryTreeView1"));
        auto* view = f->findChild<QTextBrowser*>(U("DBRichView1"));
        QCOMPARE(tree->topLevelItemCount(), 2);
        QVERIFY(Find(tree, U("元音"))->isExpanded()); // the whole tree open
        // Before a topic is picked the page is not blank: it says where to pick one.
        QVERIFY(view->toPlainText().isEmpty());
        // Placeholder text is not part of toPlainText(), so an empty document and painted pixels
        // together show that the hint is really drawn.
        QVERIFY(PaintsText(view));
        QVERIFY(view->placeholderText().contains(U("目录")));
        Click(tree, Find(tree, U("长元音")));
        QCOMPARE(view->toPlainText().trimmed(), U("aː eː iː"));
        Click(tree, Find(tree, U("概述"))); // a top-level node loads nothing
        QCOMPARE(view->toPlainText().trimmed(), U("aː eː iː"));
    }

    // The built grammar book: every topic of the third level finds its document.
    // With VK_SCREENSHOT_DIR set, a long document is saved as a picture.
    void builtGrammarBook() {
        const prontest::BuiltContent built = prontest::FindBuiltContent();
        if (!built.ok)
            QSKIP("no built content in the build folder: run `make content` first");
        AppFolder app;
        QVERIFY(app.build(false, false));
        // QFile::copy refuses to overwrite, hence the removal first; build(false, false) has
        // already written a Keys.ini. The key file travels with the database because the fixture's
        // own keys belong to the fixture's content.
        for (const char* name : {"GData.dat", "Keys.ini"}) {
            QFile::remove(app.paths.dataDir() + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(QFile::copy(built.dataDir + QLatin1Char('/') + QLatin1String(name),
                                app.paths.dataDir() + QLatin1Char('/') + QLatin1String(name)));
        }
        QVERIFY(app.start());
        auto f = Open<TGrammarFrame>(app);
        f->resize(1000, 680);
        auto* tree = f->findChild<QTreeWidget*>(U("DocDirectoryTreeView1"));
        auto* view = f->findChild<QTextBrowser*>(U("DBRichView1"));
        f->findChild<QToolButton*>(U("sSpeedButton3"))->click();
        QTreeWidgetItem* longest = nullptr;
        int longestLength = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // The user role holds the node's level, so levels 0 and 1 are passed over and only
            // nodes that load a document are clicked.
            if ((*it)->data(0, Qt::UserRole).toInt() < 2)
                continue;
            Click(tree, *it);
            QVERIFY2(!view->toPlainText().trimmed().isEmpty(), qPrintable((*it)->text(0)));
            // The strict comparison keeps the first of equally long documents: lengths 120, 300,
            // 300 leave the second node chosen.
            if (view->toPlainText().size() > longestLength) {
                longestLength = int(view->toPlainText().size());
                longest = *it;
            }
        }
        // Stays null when the tree has no node of level 2 or deeper, so an empty book fails here
        // instead of passing with nothing checked.
        QVERIFY(longest);
        Click(tree, longest);
        const QString shots = qEnvironmentVariable("VK_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            QVERIFY(f->grab().save(shots + U("/grammar-browser.png")));
            auto intro = MakeFrame<TVoiceFrame1>(*app.context, app.host);
            intro->resize(1000, 680);
            intro->show();
            intro->startModule();
            auto* itree = intro->findChild<QTreeWidget*>(U("DocDirectoryTreeView1"));
            // topLevelItem(1) is null when there are fewer than two top nodes, and child(0) is
            // null for a node without children; in both cases the picture is taken with no topic
            // picked.
            if (QTreeWidgetItem* first = itree->topLevelItem(1) ? itree->topLevelItem(1)->child(0) : nullptr)
                Click(itree, first);
            QVERIFY(intro->grab().save(shots + U("/speech-sounds.png")));
        }
    }

    void missingDatabaseIsSaid() {
        AppFolder app;
        QVERIFY(app.build(/*withGrammar=*/false));
        QVERIFY(app.start());
        // A template argument must be fixed at compile time, so the loop runs over module codes
        // and picks the frame type by comparing them. Both frames read GData.dat, so both must
        // name it.
        for (int code : {ModuleOf<TVoiceFrame1>().code, ModuleOf<TGrammarFrame>().code}) {
            std::unique_ptr<DocumentFrame> f;
            if (code == ModuleOf<TVoiceFrame1>().code)
                f = Open<TVoiceFrame1>(app);
            else
                f = Open<TGrammarFrame>(app);
            auto* label = f->findChild<QLabel*>(U("ContentProblemLabel"));
            // isVisible() is true only if the frame itself is shown too, which Open takes care of.
            QVERIFY(label->isVisible());
            QVERIFY(label->text().contains(U("GData.dat")));
            QVERIFY(label->text().contains(U("缺失或已损坏")));
            QCOMPARE(f->findChild<QTreeWidget*>(U("DocDirectoryTreeView1"))->topLevelItemCount(), 0);
        }
    }
};

QTEST_MAIN(TestDocumentFrames)
#include "test_document_frames.moc"
