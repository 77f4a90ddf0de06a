// What the shell tells the learner by itself: a damaged store of unfinished runs
// found at start, a missing sound output device; and how its balloon hint looks
// on a display that cannot draw transparent windows.
#include "support/AppFixture.h"
#include "support/CatalogueFixture.h"

#include "app/BalloonHint.h"
#include "app/HelpViewer.h"
#include "app/Startup.h"
#include "audio/SoundPlay.h"
#include "common/FullDisk.h"
#include "core/Settings.h"
#include "lesson/ReviewReporter.h"
#include "review/logic/ReviewRecorder.h"
#include "store/Backup.h"
#include "store/Database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {
// The widget as the screen shows it over `behind` (its mask leaves that visible).
void shotOver(QWidget* w, const QString& name, const QColor& behind) {
    const QString dir = qEnvironmentVariable("VK_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // What the screen shows around the widget: its mask leaves `behind` visible.
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(behind);
    QPainter p(&img);
    p.setClipRegion(w->mask().isEmpty() ? QRegion(w->rect()) : w->mask());
    w->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    p.end();
    img.scaled(img.size() * 3).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

class TestShellNotices : public QObject {
    Q_OBJECT
private slots:
    // A damaged TempDB.dat is moved aside and made afresh at start, and the learner is
    // told once that the stored runs are lost.
    void damagedProgressStoreToldAtStart() {
        AppFixture f;
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        const QString temp = f.path("data/TempDB.dat");
        QFile::remove(temp);
        {
            QFile damaged(temp);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray("SQLite format 3") + QByteArray(4096, '\x5a'));
        }
        QVERIFY(f.svc().contentAvailable());
        auto asked = f.answerWith(QMessageBox::Ok);
        QVERIFY(f.start());
        QTRY_VERIFY_WITH_TIMEOUT(!asked->isEmpty(), 5000);
        QVERIFY(asked->first().contains("TempDB.dat.damaged"));
        QVERIFY(QFile::exists(temp + ".damaged"));
        // The fresh file holds runs again.
        Database fresh(DatabaseBinding{DbName::UnFinishedDB, temp, {}, false});
        Query q(fresh);
        q.setSql({"create table Probe (N integer)"});
        QVERIFY(q.exec());
    }

    // The store of unfinished runs made afresh (damaged, or missing) holds no run: no
    // section may still offer one ("上次有 19 个单词未学完" that then opens empty).
    void replacedProgressStoreClearsStoredRuns_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged") << true;
        QTest::newRow("missing") << false;
    }
    void replacedProgressStoreClearsStoredRuns() {
        QFETCH(bool, damaged);
        AppFixture f("[SystemSet]\nFirstRun=0\n\n[WordSteno]\nFinishProgress=1\nUnfinishedWZ=3\n"
                     "ResidualRecordCount=7\n\n[WordReview]\nFinishProgress=1\nUnfinishedWZ=2\n"
                     "ResidualRecordCount=19\n\n[Sentence]\nBookIdx=2\n");
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        const QString temp = f.path("data/TempDB.dat");
        QFile::remove(temp);
        if (damaged) {
            QFile file(temp);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("SQLite format 3") + QByteArray(4096, '\x5a'));
        }
        f.window = std::make_unique<MainWindow>(f.ctx(), FakeModuleTable());
        QStringList asked;
        f.window->setAsker([&](const Question& q) {
            asked << q.objectName;
            return QMessageBox::Ok;
        });
        f.window->show();
        Settings& s = f.svc().settings();
        QTRY_COMPARE(s.ReadInteger("WordReview", "FinishProgress", -1), 0);
        QCOMPARE(s.ReadInteger("WordReview", "ResidualRecordCount", -1), 0);
        QCOMPARE(s.ReadInteger("WordSteno", "FinishProgress", -1), 0);
        QCOMPARE(s.ReadInteger("WordSteno", "ResidualRecordCount", -1), 0);
        QCOMPARE(s.ReadInteger("Sentence", "BookIdx", -1), 2);
        QCOMPARE(s.ReadInteger("Sentence", "FinishProgress", -1),
                 -1); // nothing added where nothing was stored
        QCOMPARE(asked, damaged ? QStringList({"ProgressStoreBox"}) : QStringList());
    }

    // A damaged file of the daily review is moved aside at start, made afresh, and said once.
    void damagedReviewStoreToldAtStart() {
        AppFixture f;
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        const QString reviews = f.path("data/ReviewDB.dat");
        {
            QFile file(reviews);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("SQLite format 3") + QByteArray(4096, '\x5a'));
        }
        f.window = std::make_unique<MainWindow>(f.ctx(), FakeModuleTable());
        QList<Question> asked;
        f.window->setAsker([&](const Question& q) {
            asked << q;
            return QMessageBox::Ok;
        });
        f.window->show();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(reviews + ".damaged"), 5000);
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked[0].objectName, QStringLiteral("ReviewStoreBox"));
        QVERIFY(asked[0].text.contains("ReviewDB.dat.damaged"));
        // The fresh file takes answers again.
        lesson::ReviewAnswer a;
        a.book = QStringLiteral("测试词库");
        a.word = QStringLiteral("der Tisch");
        a.module = QStringLiteral("test");
        f.svc().reviewReporter().report(a);
        QCOMPARE(f.svc().reviewRecorder().store().cardCount(), 2);
    }

    // A healthy store keeps the stored runs.
    void healthyProgressStoreKeepsStoredRuns() {
        AppFixture f("[SystemSet]\nFirstRun=0\n\n[WordReview]\nFinishProgress=1\nResidualRecordCount=19\n");
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        f.window = std::make_unique<MainWindow>(f.ctx(), FakeModuleTable());
        f.window->setAsker([](const Question&) { return QMessageBox::Ok; });
        f.window->show();
        QTRY_VERIFY(f.svc().databases().get(DbName::UnFinishedDB).isConnected()); // the check has run
        QCOMPARE(f.svc().settings().ReadInteger("WordReview", "FinishProgress", -1), 1);
        QCOMPARE(f.svc().settings().ReadInteger("WordReview", "ResidualRecordCount", -1), 19);
    }

    // A damaged library of the learner's own words: moved aside, a fresh one made,
    // and the learner pointed to "恢复" with the latest backup (never "请重新安装").
    void damagedUserLibraryToldAtStart() {
        AppFixture f;
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        const QString user = f.path("data/u_Data.dat");
        QVERIFY(QDir().mkpath(f.paths.backupDir()));
        const QString backup = f.paths.backupDir() + "/Vokabro资料备份(20261201).dat";
        QVERIFY(QFile::copy(user, backup));
        QFile::remove(user);
        {
            QFile damaged(user);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray(6000, '\x17'));
        }
        f.window = std::make_unique<MainWindow>(f.ctx(), FakeModuleTable());
        QStringList texts, names;
        f.window->setAsker([&](const Question& q) {
            texts << q.text;
            names << q.objectName;
            return QMessageBox::Ok;
        });
        f.window->show();
        QTRY_COMPARE(names, QStringList({"UserLibraryDamagedBox"}));
        QVERIFY(texts.first().contains("u_Data.dat.damaged"));
        QVERIFY(texts.first().contains("“恢复”"));
        QVERIFY2(texts.first().contains(QDir::toNativeSeparators(backup)), qPrintable(texts.first()));
        QVERIFY(!texts.first().contains("重新安装"));
        QCOMPARE(QFileInfo(user + ".damaged").size(), 6000);
        QVERIFY(CheckUserDatabaseFile(user, AppTestKeys().dbPassword).ok);
        // The restore from that backup is what the text points to; it takes.
        QVERIFY(ReplaceUserDatabase(backup, user, AppTestKeys().dbPassword).ok);
    }

    // A full disk: the settings file keeps what it held (no empty Config.ini), and
    // the learner is told once in the run, however many writes fail.
    void settingsNotSavedToldOnce() {
        FullDisk disk(128);
        if (!disk.usable())
            QSKIP(disk.why());
        const QByteArray before = "[SystemSet]\nFirstRun=0\nSkinColor=2\n\n[WordReview]\nFinishProgress=1\n"
                                  "ResidualRecordCount=19\nLessonName=L20\n";
        {
            QFile c(disk.filePath("Config.ini"));
            QVERIFY(c.open(QIODevice::WriteOnly));
            c.write(before);
        }
        AppFixture f(QByteArray{});
        f.paths = AppPaths(disk.path());
        f.window = std::make_unique<MainWindow>(f.ctx(), FakeModuleTable());
        QStringList asked;
        f.window->setAsker([&](const Question& q) {
            asked << q.objectName + "|" + q.text;
            return QMessageBox::Ok;
        });
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QVERIFY(disk.fill());
        for (const char* colour : {"sSpeedButton13", "sSpeedButton14", "sSpeedButton11"}) {
            auto* b = f.window->findChild<QAbstractButton*>(colour);
            QVERIFY(b);
            b->click();
        }
        QTRY_COMPARE(asked.size(), 1);
        QVERIFY(asked.first().startsWith("SettingsNotSavedBox|"));
        QVERIFY2(asked.first().contains("磁盘空间不足"), qPrintable(asked.first()));
        QFile c(disk.filePath("Config.ini"));
        QVERIFY(c.open(QIODevice::ReadOnly));
        QCOMPARE(c.readAll(), before);
        f.window->findChild<QAbstractButton*>("sSpeedButton12")->click();
        QCoreApplication::processEvents(); // the queued notice of this failure, if any
        QCoreApplication::processEvents();
        QCOMPARE(asked.size(), 1);
        f.window.reset();
    }

    // A Config.ini that is no INI file: moved aside, the defaults used, the learner told.
    void damagedSettingsFileSetAside() {
        QByteArray garbage;
        for (int i = 0; i < 500; ++i)
            garbage += char((i * 131 + 7) % 256);
        AppFixture f(garbage);
        f.window = std::make_unique<MainWindow>(f.ctx(), FakeModuleTable());
        QStringList asked;
        f.window->setAsker([&](const Question& q) {
            asked << q.objectName;
            return QMessageBox::Ok;
        });
        f.window->show();
        QTRY_COMPARE(asked, QStringList({"SettingsDamagedBox"}));
        QFile aside(f.path("Config.ini.damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), garbage);
        f.window->findChild<QAbstractButton*>("sSpeedButton12")->click();
        QFile c(f.path("Config.ini"));
        QVERIFY(c.open(QIODevice::ReadOnly));
        QVERIFY(!c.readAll().contains(garbage.left(20)));
    }

    // A missing store is simply made, without a word to the learner.
    void missingProgressStoreMadeSilently() {
        AppFixture f;
        QString error;
        QVERIFY2(BuildCatalogueFixture(f.dir.path(), &error), qPrintable(error));
        QVERIFY(QFile::remove(f.path("data/TempDB.dat")));
        QVERIFY(f.svc().contentAvailable());
        f.window = std::make_unique<MainWindow>(f.ctx(), FakeModuleTable());
        int asked = 0;
        f.window->setAsker([&](const Question&) {
            ++asked;
            return QMessageBox::Ok;
        });
        f.window->show();
        QTRY_VERIFY(QFile::exists(f.path("data/TempDB.dat"))); // the check has run
        QCOMPARE(asked, 0);
        QVERIFY(!QFile::exists(f.path("data/TempDB.dat.damaged")));
    }

    // A run without content says so in the learner's words: reinstall, no build commands.
    void missingContentToldForLearner() {
        QTemporaryDir home;
        {
            QFile c(home.filePath("Config.ini"));
            QVERIFY(c.open(QIODevice::WriteOnly));
            c.write("[SystemSet]\nFirstRun=0\n");
        }
        qputenv("VOKABRO_HOME", QFile::encodeName(home.path()));
        // The shell's first step: its questions answered here; the first one ends the run.
        auto asked = std::make_shared<QStringList>();
        QTimer::singleShot(0, qApp, [asked] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<MainWindow*>(w))
                    window->setAsker([asked](const Question& q) {
                        asked->append(q.text);
                        QCoreApplication::exit(0); // not quit(): that would ask the exit question
                        return QMessageBox::Ok;
                    });
        });
        QTimer giveUp; // a box that never comes fails below
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        giveUp.start(60000);
        StartOptions options;
        options.splashMs = 0;
        ModuleRegistry modules;
        const int rc = RunVokabro(*qApp, options, modules);
        // Nothing of the ended run may be left queued (it would reach freed services).
        QCoreApplication::sendPostedEvents();
        qunsetenv("VOKABRO_HOME");
        QCOMPARE(rc, 0);
        QCOMPARE(asked->size(), 1);
        const QString text = asked->first();
        QVERIFY(text.contains("学习内容缺失"));
        QVERIFY(text.contains("请重新安装『Vokabro』软件"));
        QVERIFY2(!text.contains("make"), qPrintable(text));

        // The help viewer without its files speaks the same way.
        HelpViewer help(
            home.filePath("Help"), [](const QUrl&) { return true; }, nullptr);
        QVERIFY(!help.openTopic("Main.htm"));
        QVERIFY(help.browser()->toPlainText().contains("请重新安装『Vokabro』软件"));
        QVERIFY(!help.browser()->toPlainText().contains("make"));
    }

    // No output device: told once in the run, however often the player reports it.
    void missingOutputToldOnce() {
        AppFixture f;
        QVERIFY(f.start());
        QStringList told;
        f.window->setAsker([&](const Question& q) {
            told << q.text;
            return QMessageBox::Ok;
        });
        SoundPlay& player = f.svc().player();
        for (int i = 0; i < 2; ++i)
            emit player.outputUnavailable();
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains("没有找到声音输出设备"));
    }

    // Without window translucency (no compositor; offscreen has none) the balloon is
    // cut to its outline: no square corners that would show black.
    void balloonShapedWithoutTranslucency() {
        QWidget anchor;
        anchor.resize(400, 300);
        anchor.show();
        BalloonHint b(&anchor);
        b.showAt(anchor.mapToGlobal(QPoint(100, 200)), QStringLiteral("提示："),
                 QStringLiteral("点击这里，选择学习课程！"), 5000);
        QVERIFY(b.isVisible());
        QVERIFY(b.isShaped());
        QVERIFY(!b.testAttribute(Qt::WA_TranslucentBackground));
        const QRegion mask = b.mask();
        QVERIFY(!mask.isEmpty());
        const int w = b.width(), h = b.height(), tail = 12;
        for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - tail - 1),
                                    QPoint(w - 1, h - 1), QPoint(0, h - 1)})
            QVERIFY2(!mask.contains(corner),
                     qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
        QVERIFY(mask.contains(QPoint(w / 2, (h - tail) / 2)));
        QVERIFY(mask.contains(QPoint(16, h - 3))); // the tail
        // A longer text grows the balloon and its mask with it.
        b.showAt(anchor.mapToGlobal(QPoint(100, 200)), QStringLiteral("提示："),
                 QStringLiteral("点击这里或按F12键，返回到首页（导航页面）！"), 5000);
        QVERIFY(b.width() > w);
        QVERIFY(b.mask().contains(QPoint(b.width() - 8, (b.height() - tail) / 2)));
        QVERIFY(!b.mask().contains(QPoint(b.width() - 1, 0)));
        shotOver(&b, QStringLiteral("balloon_hint_shaped"), Qt::darkBlue);
    }
};

QTEST_MAIN(TestShellNotices)
#include "test_shell_notices.moc"
