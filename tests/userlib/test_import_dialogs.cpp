// The four import dialogs driven through their named controls: loading and previewing
// a sheet, the checks with their hints and messages, the import, and the library frame's
// "导入" buttons. With VK_SHOT_DIR set, the unit dialog is also written there as PNGs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <csignal>

#include "app/Translations.h"
#include "common/Screens.h"
#include "store/UserLibrary.h"
#include "support/FrameRig.h"
#include "support/TestSheets.h"
#include "userlib/SheetImportDialog.h"
#include "userlib/UserLibraryFrames.h"
#include "userlib/import/XlsReader.h"

using screentest::Shot;

namespace {

// The test host that also records balloon hints ("hint:title|text").
class HintHost : public LibTestHost {
public:
    using LibTestHost::LibTestHost;
    void showBalloonHint(const QPoint&, const QString& title, const QString& text, int ms) override {
        hints << QStringLiteral("hint:%1|%2|%3").arg(title, text).arg(ms);
    }
    QStringList hints;
};

template <class T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qWarning() << "no control" << name;
    return c;
}

void choose(QWidget* d, const char* box, int column) {
    child<QComboBox>(d, box)->setCurrentIndex(column + 1);
}

void click(QWidget* d, const char* button) {
    QTest::mouseClick(child<QPushButton>(d, button), Qt::LeftButton);
}

// A file or sheet is read in the background: these wait until it is shown.
bool load(SheetImportDialog* d, const QString& path) {
    QSignalSpy loaded(d, &SheetImportDialog::sheetLoaded);
    d->loadFile(path);
    return loaded.wait(20000);
}

bool pickSheet(SheetImportDialog* d, int index) {
    QSignalSpy loaded(d, &SheetImportDialog::sheetLoaded);
    auto* sheets = child<QComboBox>(d, "sComboBox1");
    sheets->setCurrentIndex(index);
    emit sheets->activated(index);
    return loaded.wait(20000);
}

} // namespace

class TestImportDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetupUserLibEnvironment();
        InstallChineseTranslations(*qApp);
        QString error;
        QVERIFY2(m_sheets.make(&error), qPrintable(error));
    }

    void init() {
        m_rig = std::make_unique<FrameRig>();
        QVERIFY(m_rig->build());
        m_host = std::make_unique<HintHost>(m_rig->script);
    }
    void cleanup() {
        m_host.reset();
        m_rig.reset();
    }

    void layoutOfTheFour_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("intoUnit");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::newRow("word unit") << 0 << true << "TWordImportForm1"
                                   << "单词批量导入(单元)";
        QTest::newRow("word group") << 0 << false << "TWordImportForm2"
                                    << "单词批量导入(组)";
        QTest::newRow("sentence unit") << 1 << true << "TSentenceImportForm1"
                                       << "句子批量导入(单元)";
        QTest::newRow("sentence group") << 1 << false << "TSentenceImportForm2"
                                        << "句子批量导入(组)";
    }
    void layoutOfTheFour() {
        QFETCH(int, kind);
        QFETCH(bool, intoUnit);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        const bool word = kind == 0;
        auto d = MakeImportDialog(word ? CatalogueKind::Word : CatalogueKind::Sentence, intoUnit, *m_host,
                                  m_rig->library(), nullptr);
        QCOMPARE(QString(d->metaObject()->className()), className);
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->size(), QSize(677, 532));
        d->prepare("Reise", "Reise第1组");
        d->show();
        for (const char* name : {"sEdit1", "sBitBtn1", "sComboBox1", "sCheckBox1", "sComboBox2", "sComboBox3",
                                 "sDBGrid1", "sBitBtn2", "sBitBtn3", "sPanel6", "sProgressBar1"})
            QVERIFY2(d->findChild<QWidget*>(name), name);
        QCOMPARE(d->findChild<QWidget*>("sComboBox4") != nullptr, word);
        QCOMPARE(d->findChild<QWidget*>("sLabel4") != nullptr, intoUnit);
        QCOMPARE(d->findChild<QWidget*>("sDecimalSpinEdit1") != nullptr, intoUnit);
        QVERIFY(!child<QWidget>(d.get(), "sPanel6")->isVisible());
        if (intoUnit) {
            QCOMPARE(child<QLabel>(d.get(), "sLabel4")->text(), QStringLiteral("Reise"));
            QCOMPARE(child<QSpinBox>(d.get(), "sDecimalSpinEdit1")->minimum(), 15);
        }
        // Every control lies inside the dialog.
        for (QWidget* w : d->findChildren<QWidget*>())
            if (w->isVisibleTo(d.get()) && !w->objectName().isEmpty() && !w->isWindow())
                QVERIFY2(d->rect().contains(QRect(w->mapTo(d.get(), QPoint()), w->size())),
                         qPrintable(w->objectName()));
    }

    // The checks in order, each with its hint or message; nothing is stored.
    void checks() {
        TWordImportForm1 d(*m_host, m_rig->library());
        d.prepare("Reise");
        d.show();
        click(&d, "sBitBtn2");
        QCOMPARE(m_host->hints.takeFirst(), QStringLiteral("hint:提示：|请选择Excel词库文件!|5000"));
        QCOMPARE(d.focusWidget(), child<QLineEdit>(&d, "sEdit1"));
        m_rig->script.texts << m_sheets.path("words40.xlsx");
        QSignalSpy loaded(&d, &SheetImportDialog::sheetLoaded);
        click(&d, "sBitBtn1");
        QVERIFY(loaded.wait(20000));
        QCOMPARE(child<QLineEdit>(&d, "sEdit1")->text(), m_sheets.path("words40.xlsx"));
        QVERIFY(m_rig->script.log.last().startsWith("open:"));
        click(&d, "sBitBtn2");
        QCOMPARE(m_host->hints.takeFirst(), QStringLiteral("hint:提示：|请选择要导入单词的字段!|5000"));
        choose(&d, "sComboBox2", 0);
        click(&d, "sBitBtn2");
        QCOMPARE(m_host->hints.takeFirst(), QStringLiteral("hint:提示：|请选择要导入词意的字段!|5000"));
        QCOMPARE(d.focusWidget(), child<QComboBox>(&d, "sComboBox4"));
        QCOMPARE(m_rig->library().entries(CatalogueKind::Word, "Reise第1组").size(), 3);
        QVERIFY(!d.imported());
    }

    // 40 words into the unit in groups of 15, the grid and footer, the completion message.
    void importIntoUnit() {
        UserLibrary& lib = m_rig->library();
        QVERIFY(lib.addUnit(CatalogueKind::Word, "Neu"));
        TWordImportForm1 d(*m_host, lib);
        d.prepare("Neu");
        d.show();
        QVERIFY(load(&d, m_sheets.path("words40.xlsx")));
        auto* grid = child<QTableView>(&d, "sDBGrid1");
        QCOMPARE(grid->model()->rowCount(), 40);
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("A3"));
        QCOMPARE(grid->columnWidth(0), 206);
        QCOMPARE(d.findChild<QLabel*>("footer")->text(), QStringLiteral("记录数:39"));
        QCOMPARE(child<QComboBox>(&d, "sComboBox1")->currentText(), QStringLiteral("Wörter"));
        QCOMPARE(child<QComboBox>(&d, "sComboBox3")->count(), 4); // empty, A1, A2, A3
        choose(&d, "sComboBox2", 0);
        choose(&d, "sComboBox3", 1);
        choose(&d, "sComboBox4", 2);
        click(&d, "sBitBtn2");
        QVERIFY(d.imported());
        QCOMPARE(m_rig->script.messages().last(),
                 QStringLiteral("message:单词批量已导入完成!\n共导入40个单词。"));
        QCOMPARE(lib.groups(CatalogueKind::Word, "Neu"), QStringList({"Neu第1组", "Neu第2组", "Neu第3组"}));
        QCOMPARE(lib.entries(CatalogueKind::Word, "Neu第3组").size(), 10);
        QVERIFY(!child<QWidget>(&d, "sPanel6")->isVisible());
    }

    // Unit "A1" next to unit "A" with its group "A1第2组": the second group of the import
    // is A's. The learner reads which unit holds it; nothing is stored, the dialog stays open.
    void groupOfAnotherUnitSaidInTheDialog() {
        UserLibrary& lib = m_rig->library();
        QVERIFY(lib.addUnit(CatalogueKind::Word, "A"));
        QVERIFY(lib.addGroup(CatalogueKind::Word, "A", "1第2组"));
        QVERIFY(lib.addUnit(CatalogueKind::Word, "A1"));
        TWordImportForm1 d(*m_host, lib);
        d.prepare("A1");
        d.show();
        QVERIFY(load(&d, m_sheets.path("words40.xlsx")));
        choose(&d, "sComboBox2", 0);
        choose(&d, "sComboBox4", 2);
        click(&d, "sBitBtn2");
        QVERIFY(!d.imported());
        QVERIFY(d.isVisible());
        QCOMPARE(m_rig->script.messages().last(),
                 QStringLiteral("message:『 A1第2组 』已是单元『 A 』的组名，没有导入任何内容。"
                                "请换一个单元名称，或先将单元『 A 』的这个组改名。"));
        QCOMPARE(lib.groups(CatalogueKind::Word, "A1"), QStringList{"A1第1组"});
        QCOMPARE(lib.entries(CatalogueKind::Word, "A1第1组").size(), 0);
        QCOMPARE(lib.entries(CatalogueKind::Word, "A1第2组").size(), 0);
    }

    // Another sheet rebuilds the preview and clears the column choices; an empty one
    // leaves only the empty choice, and importing it says there is nothing.
    void anotherSheetAndEmptySheet() {
        TWordImportForm1 d(*m_host, m_rig->library());
        d.prepare("Reise");
        d.show();
        QVERIFY(load(&d, m_sheets.path("mixed.xlsx")));
        QCOMPARE(m_rig->script.messages().last(),
                 QStringLiteral("message:1个公式单元格没有保存计算结果，按空白处理。"));
        auto* sheets = child<QComboBox>(&d, "sComboBox1");
        QCOMPARE(sheets->count(), 3);
        QCOMPARE(d.findChild<QLabel*>("footer")->text(), QStringLiteral("记录数:9"));
        choose(&d, "sComboBox2", 0);
        QVERIFY(pickSheet(&d, 1));
        QCOMPARE(sheets->currentText(), QStringLiteral("Sätze"));
        auto* grid = child<QTableView>(&d, "sDBGrid1");
        QCOMPARE(grid->model()->columnCount(), 2);
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("你好吗？"));
        QCOMPARE(child<QComboBox>(&d, "sComboBox2")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(&d, "sComboBox2")->count(), 3);
        QVERIFY(pickSheet(&d, 2));
        QCOMPARE(grid->model()->columnCount(), 0);
        QCOMPARE(child<QComboBox>(&d, "sComboBox4")->count(), 1);
        click(&d, "sBitBtn2");
        QCOMPARE(m_rig->script.messages().last(), QStringLiteral("message:没有可用的单词进行导入！"));
    }

    // Files no reader can read: a message naming the file, an empty preview, nothing stored.
    void unreadableFiles() {
        UserLibrary& lib = m_rig->library();
        TWordImportForm1 d(*m_host, lib);
        d.prepare("Reise");
        d.show();
        for (const char* bad :
             {"truncated.xlsx", "truncated.xls", "empty.xlsx", "text.xls", "noworkbook.xlsx"}) {
            QVERIFY(load(&d, m_sheets.path(bad)));
            QVERIFY2(m_rig->script.messages().last().contains(bad), bad);
            QCOMPARE(child<QTableView>(&d, "sDBGrid1")->model()->rowCount(), 0);
            QCOMPARE(child<QComboBox>(&d, "sComboBox2")->count(), 1);
            click(&d, "sBitBtn2");
            QCOMPARE(m_rig->script.messages().last(), QStringLiteral("message:没有可用的单词进行导入！"));
        }
        QCOMPARE(lib.groups(CatalogueKind::Word, "Reise"), QStringList({"Reise第1组", "ReiseAm Bahnhof"}));
        QCOMPARE(lib.entries(CatalogueKind::Word, "Reise第1组").size(), 3);
    }

    // The .xls helper dying on a workbook: the learner reads why, the dialog goes on working.
    void xlsHelperFailure() {
        QTemporaryDir dir;
        XlsReader::SetHelperPath(WriteShellScript(dir, "vokabro-xls", "kill -SEGV $$"));
        TWordImportForm1 d(*m_host, m_rig->library());
        d.prepare("Reise");
        d.show();
        QVERIFY(load(&d, m_sheets.path("words.xls")));
        XlsReader::SetHelperPath({});
        const QString message = m_rig->script.messages().last();
        QVERIFY2(message.startsWith("message:无法读取文件『words.xls』：读取这个Excel 97-2003工作簿时出错"),
                 qPrintable(message));
        QCOMPARE(child<QTableView>(&d, "sDBGrid1")->model()->rowCount(), 0);
        QCOMPARE(child<QComboBox>(&d, "sComboBox2")->count(), 1);
        // The real helper on the same file, then the FreeXL finding: a message, never a crash.
        QVERIFY(load(&d, m_sheets.path("words.xls")));
        QCOMPARE(child<QTableView>(&d, "sDBGrid1")->model()->rowCount(), 40);
        QCOMPARE(child<QComboBox>(&d, "sComboBox1")->count(), 3);
        QVERIFY(load(&d, qEnvironmentVariable("VK_SOURCE_DIR") +
                             "/tests/fuzz/findings/freexl-open-iconv-underflow.xls"));
        QVERIFY(m_rig->script.messages().last().contains("freexl-open-iconv-underflow.xls"));
        QCOMPARE(child<QTableView>(&d, "sDBGrid1")->model()->rowCount(), 0);
    }

    // A slow reading keeps the dialog usable; a later choice or closing the dialog ends it.
    void slowReadingIsSuperseded() {
        QTemporaryDir dir;
        // Reads until the test removes its gate file (never, here), then fails.
        const QString gate = dir.filePath("gate");
        QVERIFY(QFile(gate).open(QIODevice::WriteOnly));
        XlsReader::SetHelperPath(WriteShellScript(
            dir, "vokabro-xls",
            QStringLiteral("while [ -e '%1' ]; do sleep 0.01; done\nexit 1").arg(gate).toUtf8()));
        TWordImportForm1 d(*m_host, m_rig->library());
        d.prepare("Reise");
        d.show();
        const int messagesBefore = int(m_rig->script.messages().size());
        d.loadFile(m_sheets.path("words.xls"));
        QVERIFY(d.loading());
        QVERIFY(!child<QPushButton>(&d, "sBitBtn2")->isEnabled());
        QCOMPARE(d.findChild<QLabel*>("footer")->text(), QStringLiteral("正在读取…"));
        QVERIFY(load(&d, m_sheets.path("words40.xlsx"))); // chosen while the first still reads
        QCOMPARE(child<QTableView>(&d, "sDBGrid1")->model()->rowCount(), 40);
        QVERIFY(child<QPushButton>(&d, "sBitBtn2")->isEnabled());
        // Closing during a reading: its helper is ended and its outcome never shown.
        d.loadFile(m_sheets.path("words.xls"));
        d.reject();
        QVERIFY2(QThreadPool::globalInstance()->waitForDone(20000), "a helper went on reading");
        QCoreApplication::processEvents();
        XlsReader::SetHelperPath({});
        QCOMPARE(int(m_rig->script.messages().size()), messagesBefore);
        QCOMPARE(child<QComboBox>(&d, "sComboBox1")->count(), 0);
    }

    // A dialog that goes without being closed (its module or the run ended) ends its
    // reading too, and so does closing the library module while its dialog reads.
    void readingEndsWithDialogAndModule() {
        QTemporaryDir dir;
        const QString pids = dir.filePath("pids");
        XlsReader::SetHelperPath(WriteShellScript(dir, "vokabro-xls", StuckHelperScript(pids)));
        auto cleanUp = qScopeGuard([&] {
            for (qint64 pid : PidsIn(pids))
                ::kill(pid_t(pid), SIGKILL);
            XlsReader::SetHelperPath({});
        });
        const int messagesBefore = int(m_rig->script.messages().size());
        {
            TWordImportForm1 d(*m_host, m_rig->library());
            d.prepare("Reise");
            d.show();
            d.loadFile(m_sheets.path("words.xls"));
            QTRY_COMPARE(PidsIn(pids).size(), 1);
        }
        QTRY_VERIFY2(!ProcessAlive(PidsIn(pids).value(0)), "the helper of a destroyed dialog went on");

        auto frame = m_rig->open<TUserWordFrame>();
        QVERIFY(frame);
        bool closedDown = false;
        QTimer::singleShot(0, this, [&] {
            auto* d = qobject_cast<SheetImportDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->loadFile(m_sheets.path("words.xls"));
            QTRY_COMPARE(PidsIn(pids).size(), 2);
            frame->closeDown(); // as the shell closes the module
            closedDown = !d->isVisible();
            if (!closedDown)
                d->reject();
        });
        frame->findChild<QToolButton*>("sSpeedButton12")->click(); // returns once the dialog is closed
        QVERIFY2(closedDown, "the module closed with its import dialog still open");
        QCOMPARE(PidsIn(pids).size(), 2);
        QTRY_VERIFY2(!ProcessAlive(PidsIn(pids).value(1)), "the helper went on after the module closed");
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QCoreApplication::processEvents();
        QCOMPARE(int(m_rig->script.messages().size()), messagesBefore);
    }

    // The frame taken down while its import dialog is open (as an ending run may do): the
    // dialog goes with its parent, once.
    void frameDestroyedWhileItsDialogIsOpen() {
        auto frame = m_rig->open<TUserWordFrame>();
        QVERIFY(frame);
        bool open = false;
        QTimer::singleShot(0, this, [&] {
            open = qobject_cast<SheetImportDialog*>(QApplication::activeModalWidget()) != nullptr;
            frame.reset();
        });
        QToolButton* button = frame->findChild<QToolButton*>("sSpeedButton12");
        button->click(); // returns once the dialog has gone
        QVERIFY(open);
        QVERIFY(!frame);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Rows without word and meaning are left out and counted in the completion message.
    void emptyRowsCounted() {
        UserLibrary& lib = m_rig->library();
        TWordImportForm2 d(*m_host, lib);
        d.prepare("Reise", "ReiseAm Bahnhof");
        d.show();
        QVERIFY(load(&d, m_sheets.path("mixed.xlsx")));
        child<QCheckBox>(&d, "sCheckBox1")->setChecked(true);
        choose(&d, "sComboBox2", 0);
        choose(&d, "sComboBox4", 2);
        click(&d, "sBitBtn2");
        QVERIFY(d.imported());
        QCOMPARE(m_rig->script.messages().last(),
                 QStringLiteral("message:单词批量已导入完成!\n共导入8个单词。\n跳过了1个空行。"));
        QCOMPARE(lib.entries(CatalogueKind::Word, "ReiseAm Bahnhof").size(), 1 + 8);
        QCOMPARE(lib.groups(CatalogueKind::Word, "Reise"), QStringList({"Reise第1组", "ReiseAm Bahnhof"}));
    }

    // Cells that cannot be stored are listed first: No cancels, Yes skips their rows.
    void unstorableCells() {
        UserLibrary& lib = m_rig->library();
        TWordImportForm2 d(*m_host, lib);
        d.prepare("Reise", "ReiseAm Bahnhof");
        d.show();
        QVERIFY(load(&d, m_sheets.path("unstorable.xlsx")));
        choose(&d, "sComboBox2", 0);
        choose(&d, "sComboBox4", 2);
        m_rig->script.replies << QMessageBox::No;
        click(&d, "sBitBtn2");
        QVERIFY(m_rig->script.messages().last().contains("第2行 A1列『\U0001F600』"));
        QCOMPARE(lib.entries(CatalogueKind::Word, "ReiseAm Bahnhof").size(), 1);
        m_rig->script.replies << QMessageBox::Yes;
        click(&d, "sBitBtn2");
        QVERIFY(d.imported());
        const auto rows = lib.entries(CatalogueKind::Word, "ReiseAm Bahnhof");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.last().text, QStringLiteral("Birne"));
        QCOMPARE(rows.last().partOfSpeech, QString()); // no column chosen for it
        QVERIFY(m_rig->script.messages().last().contains("跳过了1行"));
    }

    // The sentence unit dialog: "去掉首行", groups of the remembered size.
    void sentencesIntoUnit() {
        UserLibrary& lib = m_rig->library();
        TSentenceImportForm1 d(*m_host, lib);
        d.prepare("Alltag");
        d.show();
        child<QSpinBox>(&d, "sDecimalSpinEdit1")->setValue(16);
        QVERIFY(load(&d, m_sheets.path("sentences20.xlsx")));
        QCOMPARE(child<QTableView>(&d, "sDBGrid1")->columnWidth(1), 310);
        child<QCheckBox>(&d, "sCheckBox1")->setChecked(true);
        choose(&d, "sComboBox2", 0);
        choose(&d, "sComboBox3", 1);
        click(&d, "sBitBtn2");
        QVERIFY(d.imported());
        QCOMPARE(m_rig->script.messages().last(),
                 QStringLiteral("message:句子批量已导入完成!\n共导入19个句子。"));
        QCOMPARE(lib.entries(CatalogueKind::Sentence, "Alltag第1组").size(), 2 + 16);
        QCOMPARE(lib.entries(CatalogueKind::Sentence, "Alltag第2组").size(), 3);
        QCOMPARE(lib.entries(CatalogueKind::Sentence, "Alltag第1组")[2].text,
                 QStringLiteral("Satz Nummer 2 ist schön."));
        // The next showing starts empty but keeps the group size.
        TSentenceImportForm1 again(*m_host, lib);
        again.prepare("Alltag");
        QCOMPARE(child<QSpinBox>(&again, "sDecimalSpinEdit1")->value(), 16);
        QVERIFY(!child<QCheckBox>(&again, "sCheckBox1")->isChecked());
    }

    // The frame's "导入" opens the unit dialog; after an import the frame shows the new groups.
    void frameButtons() {
        auto frame = m_rig->open<TUserWordFrame>();
        QVERIFY(frame);
        auto* unitImport = frame->findChild<QToolButton*>("sSpeedButton12");
        auto* groupImport = frame->findChild<QToolButton*>("sSpeedButton13");
        QVERIFY(unitImport->isEnabled());
        QVERIFY(groupImport->isEnabled());
        QString seenClass;
        QTimer::singleShot(0, this, [&] {
            auto* d = qobject_cast<SheetImportDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            seenClass = d->metaObject()->className();
            QCOMPARE(child<QLabel>(d, "sLabel4")->text(), QStringLiteral("Reise"));
            QVERIFY(load(d, m_sheets.path("words40.xlsx")));
            choose(d, "sComboBox2", 0);
            choose(d, "sComboBox4", 2);
            click(d, "sBitBtn2");
        });
        QSignalSpy loaded(frame.get(), &UserLibraryFrame::loaded);
        unitImport->click();
        QCOMPARE(seenClass, QStringLiteral("TWordImportForm1"));
        QVERIFY(loaded.wait(5000));
        auto* groups = frame->findChild<QListWidget*>("sListBox2");
        QCOMPARE(groups->count(), 4); // Reise第1组, ReiseAm Bahnhof, Reise第2组, Reise第3组
        QCOMPARE(groups->item(3)->text(), QStringLiteral("Reise第3组"));
        QCOMPARE(groups->currentRow(), 0);
        QCOMPARE(m_rig->library().entries(CatalogueKind::Word, "Reise第1组").size(), 3 + 15);

        // The group dialog, cancelled: nothing changes.
        QTimer::singleShot(0, this, [&] {
            auto* d = qobject_cast<SheetImportDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            seenClass = d->metaObject()->className();
            click(d, "sBitBtn3");
        });
        groupImport->click();
        QCOMPARE(seenClass, QStringLiteral("TWordImportForm2"));
        QCOMPARE(m_rig->library().entries(CatalogueKind::Word, "Reise第1组").size(), 3 + 15);
    }

    // The unit dialog with a Chinese/German sheet previewed, and its progress panel as an
    // import of the sheet shows it.
    void screenshot() {
        UserLibrary& lib = m_rig->library();
        TWordImportForm1 d(*m_host, lib);
        d.prepare("Reise");
        d.show();
        QVERIFY(load(&d, m_sheets.path("vocabulary.xlsx")));
        QCOMPARE(d.findChild<QLabel*>("footer")->text(), QStringLiteral("记录数:240"));
        child<QCheckBox>(&d, "sCheckBox1")->setChecked(true);
        choose(&d, "sComboBox2", 0);
        choose(&d, "sComboBox3", 1);
        choose(&d, "sComboBox4", 2);
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        Shot(&d, "import-unit-dialog");
        auto* panel = child<QWidget>(&d, "sPanel6");
        auto* bar = child<QProgressBar>(&d, "sProgressBar1");
        int seenAt = -1;
        QTimer watch; // runs while the import lets its progress repaint
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (seenAt < 0 && panel->isVisible() && bar->value() > 0 && bar->value() < bar->maximum()) {
                seenAt = bar->value();
                QVERIFY(panel->geometry().bottom() < d.height());
                Shot(&d, "import-unit-dialog-progress");
            }
        });
        watch.start();
        click(&d, "sBitBtn2");
        watch.stop();
        QVERIFY(d.imported());
        QCOMPARE(bar->maximum(), 240);
        QVERIFY2(seenAt > 0, "the progress was never shown between start and end");
        QCOMPARE(lib.entries(CatalogueKind::Word, "Reise第16组").size(), 15);
        QCOMPARE(lib.entries(CatalogueKind::Word, "Reise第2组").first().text, QStringLiteral("schnell"));
    }

private:
    TestSheets m_sheets;
    std::unique_ptr<FrameRig> m_rig;
    std::unique_ptr<HintHost> m_host;
};

QTEST_MAIN(TestImportDialogs)
#include "test_import_dialogs.moc"
