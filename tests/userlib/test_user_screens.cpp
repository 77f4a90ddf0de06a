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
#include <QListWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "app/Question.h"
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
    void backupDialog();
};

void TestUserScreens::frames_data() {
    QTest::addColumn<bool>("sentences");
    QTest::addColumn<QSize>("size");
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

QTEST_MAIN(TestUserScreens)
#include "test_user_screens.moc"
