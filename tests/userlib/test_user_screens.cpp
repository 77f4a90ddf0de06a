// Screens of both user-library frames with a few units, groups and entries, at the
// smallest work area and a large one, and the backup's save dialog: every control
// fits. With VK_SHOT_DIR set, they are also written there as PNG files to look at.
#include "app/Translations.h"
#include "common/Dialogs.h"
#include "common/Screens.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/MainWindow.h"
#include "app/ModuleFrame.h"
#include "app/ModuleRegistry.h"
#include "app/Question.h"
#include "modules/ModuleTable.h"
#include "store/UserLibrary.h"
#include "support/FrameRig.h"
#include "userlib/UserLibraryFrames.h"

using screentest::Shot;

namespace {
const QSize kSmall(802, 622); // a 1010 x 700 main window's work area less its margins
const QSize kLarge(1500, 860);

// The shared fit checks, buttons without text too, and room for the grid's rows.
void checkFits(QWidget* frame) {
    screentest::CheckFits(frame);
    for (auto* b : frame->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(frame) && !b->objectName().isEmpty() && b->text().isEmpty())
            QVERIFY2(b->width() >= b->minimumSizeHint().width() &&
                         b->height() >= b->minimumSizeHint().height() - 2,
                     qPrintable(b->objectName() + " is squeezed"));
    auto* grid = frame->findChild<QTableView*>("DBGridEh1");
    QVERIFY(grid->height() >= 120);
}

// No two visible controls of the frame (buttons, captions, lists, fields, the grid) cover
// each other.
void checkNoOverlap(QWidget* frame) {
    QVector<QWidget*> leaves;
    for (QWidget* w : frame->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(frame) || w->isWindow())
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
            qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QPlainTextEdit*>(w))
            if (!qobject_cast<QAbstractItemView*>(w->parentWidget()) &&
                !qobject_cast<QAbstractScrollArea*>(w->parentWidget()->parentWidget()))
                leaves << w;
    }
    auto rectOf = [frame](QWidget* w) { return QRect(w->mapTo(frame, QPoint(0, 0)), w->size()); };
    auto name = [](QWidget* w) {
        if (!w->objectName().isEmpty())
            return w->objectName();
        if (auto* l = qobject_cast<QLabel*>(w))
            return "label " + l->text();
        return QString::fromLatin1(w->metaObject()->className());
    };
    for (int i = 0; i < leaves.size(); ++i)
        for (int j = i + 1; j < leaves.size(); ++j) {
            if (leaves[i]->isAncestorOf(leaves[j]) || leaves[j]->isAncestorOf(leaves[i]))
                continue;
            const QRect a = rectOf(leaves[i]), b = rectOf(leaves[j]);
            QVERIFY2(!a.intersects(b), qPrintable(name(leaves[i]) + " overlaps " + name(leaves[j])));
        }
}
} // namespace

class TestUserScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetupUserLibEnvironment();
        InstallChineseTranslations(*qApp); // as the program's start does
    }
    void frames_data();
    void frames();
    void framesInTheMainWindow_data();
    void framesInTheMainWindow();
    void backupDialog();
    void shortMessageShowsItsTitle();
    void nameQuestionShowsItsTitle();
};

void TestUserScreens::frames_data() {
    QTest::addColumn<bool>("sentences");
    QTest::addColumn<QSize>("size");
    // The row's tag is also the name of its PNG file, here words-small.png, so tags have to be
    // distinct and usable as file names.
    QTest::newRow("words-small") << false << kSmall;
    QTest::newRow("words-large") << false << kLarge;
    QTest::newRow("sentences-small") << true << kSmall;
    QTest::newRow("sentences-large") << true << kLarge;
}

void TestUserScreens::frames() {
    QFETCH(bool, sentences);
    QFETCH(QSize, size);
    FrameRig rig;
    QString err;
    QVERIFY2(rig.build(&err), qPrintable(err));
    UserLibrary& lib = rig.library();
    const auto W = CatalogueKind::Word, S = CatalogueKind::Sentence;
    QVERIFY(lib.addUnit(W, "Einkaufen"));
    QVERIFY(lib.addGroup(W, "Reise", "Im Hotel"));
    for (const auto& [word, pos, meaning] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"die Rückfahrkarte", "名", "往返票"},
             {"umsteigen", "动", "换乘；转车"},
             {"pünktlich", "形", "准时的"},
             {"die Verspätung", "名", "晚点，延误（例如火车或飞机比时刻表晚到）"}})
        QVERIFY(lib.addEntry(W, "Reise", "Reise第1组", {word, pos, meaning}));
    QVERIFY(lib.addUnit(S, "Im Restaurant"));
    QVERIFY(lib.addEntry(
        S, "Alltag", "Alltag第1组",
        {"Könnten Sie mir bitte sagen, wie ich zum Hauptbahnhof komme?", "", "请问去火车总站怎么走？"}));
    std::unique_ptr<UserLibraryFrame> frame;
    if (sentences)
        frame = rig.open<TUserSentenceFrame>(size);
    else
        frame = rig.open<TUserWordFrame>(size);
    QVERIFY(frame);
    frame->findChild<QTableView*>("DBGridEh1")->setFocus();
    screentest::Settle();
    checkFits(frame.get());
    Shot(frame.get(), QString::fromLatin1(QTest::currentDataTag()));
    frame->closeDown();
}

// Both libraries in the real main window, from its smallest size (566 high on a small
// screen) through the default 1002 x 666 to a large one: nothing overlaps or leaves
// the frame.
void TestUserScreens::framesInTheMainWindow_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QSize>("size");
    for (const auto& [code, name] : {std::pair{14, "words"}, std::pair{15, "sentences"}}) {
        QTest::addRow("%s-1002x566", name) << code << QSize(1002, 566);
        QTest::addRow("%s-1002x666", name) << code << QSize(1002, 666);
        QTest::addRow("%s-1270x990", name) << code << QSize(1270, 990);
    }
}

void TestUserScreens::framesInTheMainWindow() {
    QFETCH(int, code);
    QFETCH(QSize, size);
    FrameRig rig;
    QString err;
    QVERIFY2(rig.build(&err), qPrintable(err));
    QVERIFY(rig.library().addEntry(CatalogueKind::Word, "Reise", "Reise第1组",
                                   {"die Verspätung", "名", "晚点，延误（例如火车或飞机比时刻表晚到）"}));
    ModuleRegistry modules;
    RegisterModules(modules);
    MainWindow window(*rig.ctx, modules);
    window.setAsker([&rig](const Question& q) { return rig.script(q); });
    window.setMinimumSize(0, 0); // the smallest size of a small screen
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.openModule(code));
    ModuleFrame* frame = window.currentModule();
    QTRY_VERIFY(frame->findChild<QListWidget*>("sListBox2")->count() > 0);
    QTRY_COMPARE(window.size(), size);
    QApplication::processEvents();
    checkFits(frame);
    checkNoOverlap(frame);
    Shot(&window, QString::fromLatin1(QTest::currentDataTag()));
}

// The save dialog as the backup button shows it: title, folder and the proposed name.
void TestUserScreens::backupDialog() {
    FrameRig rig;
    QString err;
    QVERIFY2(rig.build(&err), qPrintable(err));
    const QString folder = rig.fx.paths.backupDir();
    QDir().mkpath(folder);
    const QString name = "Vokabro资料备份(" + QDate::currentDate().toString("yyyyMMdd") + ").dat";
    QString seenTitle, seenName;
    dialogtest::OnNextModal<QFileDialog> shown([&](QFileDialog* dlg) {
        dlg->resize(720, 460);
        QCoreApplication::processEvents(); // laid out at the new size for the picture
        seenTitle = dlg->windowTitle();
        seenName = dlg->selectedFiles().value(0);
        Shot(dlg, "backup-dialog");
        dlg->reject();
    });
    Question q;
    q.kind = Question::Kind::SaveFile;
    q.title = "Vokabro资料备份";
    q.folder = folder;
    q.text = name;
    QString chosen;
    q.answer = &chosen;
    QCOMPARE(ShowQuestion(q), QMessageBox::Cancel);
    QVERIFY(shown.seen());
    QCOMPARE(seenTitle, QString("Vokabro资料备份"));
    QCOMPARE(QFileInfo(seenName).fileName(), name);
    QCOMPARE(QFileInfo(seenName).absolutePath(), QFileInfo(folder).absoluteFilePath());
}

namespace {
// Once the question of kind Box shows: its width into *width, its picture, then `answer`.
template <class Box> void AnswerWhenShown(int* width, const char* shot, std::function<void(Box*)> answer) {
    QTimer::singleShot(50, [=] {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *width = box->width();
        Shot(box, shot);
        answer(box);
    });
}

// What a title bar needs for "<title> — Vokabro" in its bold font and three buttons.
int TitleBarNeeds(const QString& title) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(title + " — Vokabro") + 3 * 32 + 40;
}
} // namespace

// A box with a short text ("用户单词、句子资料已经备份完" and shorter) is still wide
// enough for its title with the program's name and the title bar's buttons.
void TestUserScreens::shortMessageShowsItsTitle() {
    QApplication::setApplicationDisplayName("Vokabro");
    int width = 0;
    AnswerWhenShown<QMessageBox>(&width, "short-message",
                                 [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    Question q;
    q.text = "好";
    QCOMPARE(ShowQuestion(q), QMessageBox::Ok);
    QVERIFY2(width >= TitleBarNeeds("提示"), qPrintable(QString("box %1 px").arg(width)));
}

// The name prompt ("请输入" over "单元名称") is as wide as its title with the program's
// name and the title bar's buttons; what is typed comes back.
void TestUserScreens::nameQuestionShowsItsTitle() {
    QApplication::setApplicationDisplayName("Vokabro");
    int width = 0;
    AnswerWhenShown<QInputDialog>(&width, "name-question", [](QInputDialog* box) {
        box->setTextValue("Reise");
        box->accept();
    });
    Question q;
    q.kind = Question::Kind::Text;
    q.title = "请输入";
    q.label = "单元名称";
    QString typed;
    q.answer = &typed;
    QCOMPARE(ShowQuestion(q), QMessageBox::Ok);
    QCOMPARE(typed, QString("Reise"));
    QVERIFY2(width >= TitleBarNeeds("请输入"), qPrintable(QString("box %1 px").arg(width)));
}

QTEST_MAIN(TestUserScreens)
#include "test_user_screens.moc"
