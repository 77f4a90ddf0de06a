// The whole run of the program in this process, with its real event loop: a word
// module is opened, the window is closed and the exit question answered Yes. The
// run ends with 0, once, and the module's unfinished run is stored.
#include "support/AppFixture.h"
#include "support/CatalogueFixture.h"

#include "app/ModuleRegistry.h"
#include "app/Startup.h"
#include "core/Settings.h"
#include "modules/ModuleTable.h"
#include "store/Database.h"
#include "store/WorkTable.h"
#include "words/WordFrameBase.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

class TestExit : public QObject {
    Q_OBJECT
private slots:
    void exitWithModuleOpenStoresProgress() {
        QTemporaryDir home;
        QString error;
        QVERIFY2(BuildCatalogueFixture(home.path(), &error), qPrintable(error));
        {
            QFile c(home.filePath("Config.ini"));
            QVERIFY(c.open(QIODevice::WriteOnly));
            c.write("[SystemSet]\nFirstRun=0\n[WordReview]\nRandomOrder=0\n");
        }
        qputenv("VOKABRO_HOME", QFile::encodeName(home.path()));
        ModuleRegistry modules;
        RegisterModules(modules);

        bool shown = false, closed = false;
        auto asked = std::make_shared<QStringList>();
        // Once the main window is up: open word review, and when its run shows, close the window.
        QTimer::singleShot(0, qApp, [&] {
            MainWindow* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* mw = qobject_cast<MainWindow*>(w))
                    window = mw;
            QVERIFY(window);
            QVERIFY(window->openModule(5));
            auto* frame = qobject_cast<WordFrameBase*>(window->currentModule());
            QVERIFY(frame);
            auto closeWhenShown = [&, window] {
                shown = true;
                QTimer::singleShot(0, window, [&, window] {
                    window->setAsker(AnsweringWith(QMessageBox::Yes, asked));
                    closed = window->close();
                });
            };
            if (frame->workTable()->count() > 0)
                closeWhenShown();
            else
                connect(frame, &WordFrameBase::runShown, window, closeWhenShown, Qt::SingleShotConnection);
        });
        QTimer::singleShot(60000, qApp,
                           &QCoreApplication::quit); // a run that never ends fails below, not by hanging
        StartOptions options;
        options.splashMs = 0;
        const int rc = RunVokabro(*qApp, options, modules);
        qunsetenv("VOKABRO_HOME");
        QCOMPARE(rc, 0);
        QVERIFY(shown);
        QVERIFY(closed);
        QCOMPARE(*asked, QStringList{QStringLiteral("确认要退出『Vokabro』吗？")});

        // Recall with both words left: stored as an unfinished run of mode 1.
        Settings s(home.filePath("Config.ini"));
        QCOMPARE(s.ReadInteger("WordReview", "FinishProgress", -1), 1);
        QCOMPARE(s.ReadInteger("WordReview", "UnfinishedWZ", -1), 1);
        QCOMPARE(s.ReadInteger("WordReview", "ResidualRecordCount", -1), 2);
        Database temp(DatabaseBinding{DbName::UnFinishedDB, home.filePath("data/TempDB.dat"), {}});
        Query q(temp);
        q.setSql({"select count(*) as N", "From UnFinishedWord2"});
        QVERIFY(q.exec());
        QCOMPARE(q.value(0, "N").toInt(), 2);
    }
};

QTEST_MAIN(TestExit)
#include "test_exit.moc"
