// Continuing a stored run of word review: the stored state (keys, table, the
// remaining list of listen-and-choose) stays on disk until the continued run is
// stored again, so a program killed after "是" loses nothing. The program is this
// test's own executable in child mode, killed once the continued run shows.
#include <QtTest>

#include <QLineEdit>
#include <QProcess>

#include "common/ModuleOf.h"
#include "core/Settings.h"
#include "store/Database.h"
#include "support/FrameHarness.h"
#include "words/WordFrame02.h"

using namespace wordtest;
using H = FrameHarness<TWordFrame02>;

namespace {
const QString kSec = QStringLiteral("WordReview");

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int storedRows(const QString& tempDb) {
    Database db(DatabaseBinding{DbName::UnFinishedDB, tempDb, {}, false});
    Query q(db);
    q.setSql({QStringLiteral("select count(*) as N from UnFinishedWord2")});
    return q.exec() ? q.value(0, QStringLiteral("N")).toInt() : -1;
}

// Child mode: argv = exe --continue-child HOME. Opens word review on the folder,
// answers "是" to the stored run and says "continued" once it shows; then waits to be killed.
int childMain(int argc, char** argv) {
    SetupEnvironment();
    QApplication app(argc, argv);
    Services services(AppPaths(QString::fromLocal8Bit(argv[2])));
    AppContext ctx(services);
    TestHost host(ctx);
    host.asker = [](const Question& q) {
        return q.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    };
    ctx.moduleCode = ModuleOf<TWordFrame02>().code;
    TWordFrame02 frame(ModuleOf<TWordFrame02>(), ctx, host);
    frame.setTimeScale(0.02);
    frame.resize(1000, 600);
    frame.show();
    QObject::connect(&frame, &TWordFrame02::runShown, &app, [&frame] {
        std::printf("continued %d\n", frame.workTable()->count());
        std::fflush(stdout);
    });
    frame.startModule();
    return app.exec();
}
} // namespace

class TestProgressKill : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment(); }

    void killedWhileContinuingKeepsTheStoredRun_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("recall") << 1;
        QTest::newRow("listen and choose") << 2;
    }
    void killedWhileContinuingKeepsTheStoredRun() {
        QFETCH(int, mode);
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L20")));
        if (mode == 1) {
            for (const char* l : {"HX_DispLabel", "HX_ChineseLabel"}) {
                QLabel* w = h.w<QLabel>(QString::fromLatin1(l));
                QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            }
            h.click("sSpeedButton8");
        } else {
            QVERIFY(h.clickMode(2));
            QVERIFY(QTest::qWaitFor([&] { return h.frame->answering(); }, 10000));
            h.click(QStringLiteral("sSpeedButton_%1").arg(QChar('A' + h.frame->question().rightSlot)));
        }
        h.frame->closeDown();
        h.frame.reset();
        QCOMPARE(h.key("FinishProgress"), 1);
        QCOMPARE(h.key("ResidualRecordCount"), 19);
        const QString tempDb = h.fx.paths.dataFile(QStringLiteral("TempDB.dat"));
        const QString list = h.fx.paths.dataFile(QStringLiteral("WZStrList.dat"));
        const int rows = mode == 1 ? 19 : 20; // choose keeps every row, the list says what is left
        const QByteArray listBefore = readFile(list);
        h.fx.databases->disconnectAll();
        QCOMPARE(storedRows(tempDb), rows);

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--continue-child"), h.fx.dir.path()});
        QVERIFY(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("continued")) {
            QVERIFY2(child.waitForReadyRead(60000), out.constData());
            out += child.readAllStandardOutput();
        }
        QVERIFY2(out.contains(QByteArray("continued ") + QByteArray::number(rows)), out.constData());
        child.kill(); // the moment between "是" and the continued run's store
        QVERIFY(child.waitForFinished(10000));

        Settings after(h.fx.paths.configFile());
        QCOMPARE(after.ReadInteger(kSec, QStringLiteral("FinishProgress"), -1), 1);
        QCOMPARE(after.ReadInteger(kSec, QStringLiteral("UnfinishedWZ"), -1), mode);
        QCOMPARE(after.ReadInteger(kSec, QStringLiteral("ResidualRecordCount"), -1), 19);
        QCOMPARE(storedRows(tempDb), rows);
        if (mode == 2)
            QCOMPARE(readFile(list), listBefore);

        // The next start offers the same run again.
        h.fx.reopen();
        QVERIFY(h.start());
        QCOMPARE(h.answers->asked, QStringList({"上次有 19 个单词未学完，是否要继续学完吗？"}));
        QCOMPARE(h.table()->count(), rows);
        if (mode == 2)
            QCOMPARE(h.frame->choice().remaining().size(), 19);
        // Stored again at the close: the keys now describe the continued run.
        h.frame->closeDown();
        QCOMPARE(h.key("FinishProgress"), 1);
        QCOMPARE(h.key("ResidualRecordCount"), 19);
    }

    // "是" and then a fresh run (another lesson) gives the stored run up as "否" does.
    void freshRunAfterContinuingDropsTheStoredRun() {
        H h(kSec);
        QVERIFY(h.open(QStringLiteral("L20")));
        QVERIFY(h.clickMode(3));
        h.w<QLineEdit>("sEdit1")->setText(h.word());
        QTest::keyClick(h.w<QLineEdit>("sEdit1"), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(h.table()->count(), 19, 5000);
        QVERIFY(h.reopen());
        QCOMPARE(h.answers->asked.size(), 1);
        QCOMPARE(h.key("FinishProgress"), 1); // continued: still stored
        QSignalSpy shown(h.frame.get(), &TWordFrame02::runShown);
        h.pickLesson(QStringLiteral("L4"));
        QVERIFY(shown.wait(10000));
        QCOMPARE(h.key("FinishProgress"), 0);
        QCOMPARE(h.key("ResidualRecordCount"), 0);
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--continue-child") == 0)
        return childMain(argc, argv);
    SetupEnvironment();
    QApplication app(argc, argv);
    TestProgressKill t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_progress_kill.moc"
