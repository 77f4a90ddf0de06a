// .xls workbooks are read by the helper vokabro-xls in a child process: its answer stream
// read back exactly and refused when damaged in any way, the real helper on real and
// broken workbooks (the FreeXL finding among them), and stand-in helpers that crash or
// answer garbage, none of which may take this process down or leave a half sheet; helpers
// still reading end with the program, however it ends.
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>
#include <cmath>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "support/FrameRig.h"
#include "support/TestSheets.h"
#include "userlib/import/XlsReader.h"
#include "userlib/import/XlsStream.h"

namespace {

QString findingPath() {
    return qEnvironmentVariable("VK_SOURCE_DIR") +
           QStringLiteral("/tests/fuzz/findings/freexl-open-iconv-underflow.xls");
}

QByteArray sampleStream() {
    XlsStreamWriter w;
    w.sheetName(QStringLiteral("Wörter"));
    w.sheetName(QStringLiteral("句子"));
    w.warning(QStringLiteral("注意"));
    w.row({SheetCell::ofText(QStringLiteral("Straße")), SheetCell(),
           SheetCell::ofText(QStringLiteral("街道"))});
    w.row({SheetCell::ofNumber(42), SheetCell::ofNumber(0.1), SheetCell::ofNumber(-0.0),
           SheetCell::ofBoolean(true), SheetCell::ofBoolean(false)});
    w.row({});
    w.row({SheetCell::ofDate(QStringLiteral("2024-03-05")), SheetCell::ofText(QString(QChar(0)) + "x")});
    w.end();
    return w.take();
}

// printf's octal form of bytes, for a stand-in that writes a stream.
QByteArray octal(const QByteArray& bytes) {
    QByteArray out;
    for (char c : bytes)
        out += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
    return out;
}

// The program's side in a child process: a background reading of `file` through the
// helper, as the import dialog starts it; once the helper runs, the program quits through
// its event loop ("quit") or ends at once as on a signal with a dialog open ("exit").
int childMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6)
        return 2;
    const QByteArray mode = argv[2];
    XlsReader::SetHelperPath(QString::fromLocal8Bit(argv[3]));
    const QString pids = QString::fromLocal8Bit(argv[4]);
    const QString file = QString::fromLocal8Bit(argv[5]);
    QThreadPool::globalInstance()->start([file] { LoadSheet(file, 0); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (PidsIn(pids).isEmpty())
            return;
        if (mode == "exit")
            ::_exit(0);
        app.quit();
    });
    poll.start(10);
    return app.exec(); // the application's end waits for the reading
}

} // namespace

class TestXlsHelper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetupUserLibEnvironment();
        QString error;
        QVERIFY2(m_sheets.make(&error), qPrintable(error));
        QVERIFY2(!XlsReader::HelperPath().isEmpty(), "vokabro-xls is not built beside the tests");
    }
    void cleanup() { XlsReader::SetHelperPath({}); }

    void streamReadsBackExactly() {
        XlsStreamContent c;
        QString why;
        QVERIFY2(ParseXlsStream(sampleStream(), &c, &why), qPrintable(why));
        QCOMPARE(c.names, QStringList({"Wörter", "句子"}));
        QCOMPARE(c.sheet.warnings, QStringList({"注意"}));
        QCOMPARE(c.sheet.rowCount(), 4);
        QCOMPARE(c.sheet.columns, 5);
        QCOMPARE(c.sheet.text(0, 0), QStringLiteral("Straße"));
        QCOMPARE(c.sheet.rows[0][1].type, SheetCell::Type::Empty);
        QCOMPARE(c.sheet.text(0, 2), QStringLiteral("街道"));
        QCOMPARE(c.sheet.text(1, 0), QStringLiteral("42"));
        QCOMPARE(c.sheet.rows[1][1].number, 0.1);
        QVERIFY(std::signbit(c.sheet.rows[1][2].number));
        QCOMPARE(c.sheet.text(1, 3), QStringLiteral("True"));
        QCOMPARE(c.sheet.text(1, 4), QStringLiteral("False"));
        QVERIFY(c.sheet.rows[2].isEmpty());
        QCOMPARE(c.sheet.rows[3][0].type, SheetCell::Type::Date);
        QCOMPARE(c.sheet.text(3, 1), QString(QChar(0)) + "x");
        QVERIFY(c.error.isEmpty());
    }

    // A helper that died half-way leaves a prefix: no prefix of a stream is taken.
    void everyCutOffStreamRefused() {
        const QByteArray full = sampleStream();
        for (int n = 0; n < full.size(); ++n) {
            XlsStreamContent c;
            QString why;
            QVERIFY2(!ParseXlsStream(full.left(n), &c, &why), qPrintable(QString::number(n)));
        }
    }

    void damagedStreamsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray head = "VKXLS1";
        auto rec = [](char tag, const QByteArray& payload) {
            QByteArray out(1, tag);
            const quint32 n = quint32(payload.size());
            out += char(n & 0xff);
            out += char((n >> 8) & 0xff);
            out += char((n >> 16) & 0xff);
            out += char(n >> 24);
            return out + payload;
        };
        const QByteArray end = rec('.', {});
        QTest::newRow("no header") << QByteArray("garbage");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("bytes after the end") << head + end + "x";
        QTest::newRow("end with a payload") << head + rec('.', "x");
        QTest::newRow("length past the end") << head + QByteArray("S\xff\xff\xff\x7f", 5) + "abc" + end;
        QTest::newRow("unknown record") << head + rec('Q', "x") + end;
        QTest::newRow("name not UTF-8") << head + rec('S', "\xff\xfe") + end;
        QTest::newRow("cell of unknown type") << head + rec('R', QByteArray(1, 9)) + end;
        QTest::newRow("boolean neither 0 nor 1") << head + rec('R', QByteArray("\x03\x02", 2)) + end;
        QTest::newRow("number cut short") << head + rec('R', QByteArray("\x02\x00\x00", 3)) + end;
        QTest::newRow("cell text longer than its row") << head +
                                                              rec('R', QByteArray("\x01\x10\x00\x00\x00"
                                                                                  "ab",
                                                                                  7)) +
                                                              end;
        QTest::newRow("cell text not UTF-8")
            << head + rec('R', QByteArray("\x01\x01\x00\x00\x00\xc3", 6)) + end;
        QTest::newRow("row wider than a sheet") << head + rec('R', QByteArray(kMaxSheetColumns + 1, 0)) + end;
    }
    void damagedStreamsRefused() {
        QFETCH(QByteArray, bytes);
        XlsStreamContent c;
        QString why;
        QVERIFY(!ParseXlsStream(bytes, &c, &why));
        QVERIFY(!why.isEmpty());
    }

    // The real helper: sheets and cells as FreeXL reads them, any sheet on demand.
    void realHelperReadsWorkbook() {
        XlsReader r;
        QString error;
        QVERIFY2(r.open(m_sheets.path("words.xls"), &error), qPrintable(error));
        QCOMPARE(r.sheetNames(), QStringList({"Wörter", "Gemischt", "Leer"}));
        SheetData mixed;
        QVERIFY2(r.readSheet(1, &mixed, &error), qPrintable(error));
        QCOMPARE(mixed.name, QStringLiteral("Gemischt"));
        QCOMPARE(mixed.text(1, 2), QStringLiteral("2024-03-05"));
        SheetData first;
        QVERIFY(r.readSheet(0, &first, &error));
        QCOMPARE(first.text(39, 2), QStringLiteral("词40"));
        SheetData again; // read anew once the first answer is used up
        QVERIFY(r.readSheet(0, &again, &error));
        QCOMPARE(again.rowCount(), 40);
        QVERIFY(!r.readSheet(3, &again, &error));
    }

    // Broken workbooks: the helper's own message reaches the learner, naming the file.
    void brokenWorkbooksGiveMessages_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("truncated") << m_sheets.path("truncated.xls");
        QTest::newRow("FreeXL finding") << findingPath();
    }
    void brokenWorkbooksGiveMessages() {
        QFETCH(QString, file);
        QVERIFY(QFileInfo::exists(file));
        QString error;
        const auto reader = OpenWorkbook(file, &error);
        QVERIFY(!reader); // the finding under AddressSanitizer: the helper dies, the message stays
        QVERIFY2(error.contains(QFileInfo(file).fileName()), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("工作簿")), qPrintable(error));
    }

    // Helpers gone wrong: each gives the one clear message and no sheet.
    void failingHelpers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("crashes") << QByteArray("kill -SEGV $$");
        QTest::newRow("aborts after a good start")
            << "printf '" + octal(sampleStream().left(40)) + "'; kill -ABRT $$";
        QTest::newRow("answers garbage") << QByteArray("echo 'Segmentation fault'");
        QTest::newRow("stops half-way") << "printf '" + octal(sampleStream().left(60)) + "'";
        QTest::newRow("good answer, bad exit") << "printf '" + octal(sampleStream()) + "'; exit 1";
        QTest::newRow("says nothing") << QByteArray("exit 0");
    }
    void failingHelpers() {
        QFETCH(QByteArray, body);
        QTemporaryDir dir;
        XlsReader::SetHelperPath(WriteShellScript(dir, "helper", body));
        QString error;
        XlsReader r;
        QVERIFY(!r.open(m_sheets.path("words.xls"), &error));
        QVERIFY2(error.contains(QStringLiteral("读取已停止")), qPrintable(error));
        QVERIFY(r.sheetNames().isEmpty());
    }

    void standInHelperIsTakenAtItsWord() {
        QTemporaryDir dir;
        XlsReader::SetHelperPath(WriteShellScript(dir, "helper", "printf '" + octal(sampleStream()) + "'"));
        XlsReader r;
        QString error;
        QVERIFY2(r.open(m_sheets.path("words.xls"), &error), qPrintable(error));
        QCOMPARE(r.sheetNames(), QStringList({"Wörter", "句子"}));
        SheetData s;
        QVERIFY(r.readSheet(0, &s, &error));
        QCOMPARE(s.text(0, 2), QStringLiteral("街道"));
    }

    // The program's quit ends every helper still reading, and later readings go on as before.
    void runningHelpersEndedTogether() {
        QTemporaryDir dir;
        const QString pids = dir.filePath("pids");
        XlsReader::SetHelperPath(WriteShellScript(dir, "helper", StuckHelperScript(pids)));
        const QString file = m_sheets.path("words.xls");
        LoadedSheet first, second;
        QThreadPool pool;
        pool.start([&] { first = LoadSheet(file, 0); });
        pool.start([&] { second = LoadSheet(file, 0); });
        QTRY_COMPARE(PidsIn(pids).size(), 2);
        XlsReader::EndRunningHelpers();
        QVERIFY2(pool.waitForDone(20000), "a helper went on reading");
        for (const LoadedSheet* l : {&first, &second}) {
            QVERIFY(!l->sheet);
            QVERIFY(!l->error.isEmpty());
        }
        for (qint64 pid : PidsIn(pids))
            QVERIFY2(!ProcessAlive(pid), qPrintable(QString::number(pid)));
        XlsReader::SetHelperPath({});
        const LoadedSheet after = LoadSheet(file, 0);
        QVERIFY2(after.sheet, qPrintable(after.error));
        QCOMPARE(after.sheet->rowCount(), 40);
    }

    // The program ending with a helper stuck on a workbook: through its event loop it
    // ends the helper and is gone long before the reading's own time limit; ended at once
    // (_exit on a signal with a dialog open) it takes the helper with it.
    void programEndTakesTheHelper_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("quit") << "quit";
        QTest::newRow("ended at once") << "exit";
    }
    void programEndTakesTheHelper() {
        QFETCH(QString, mode);
        QTemporaryDir dir;
        const QString pids = dir.filePath("pids");
        const QString helper = WriteShellScript(dir, "helper", StuckHelperScript(pids));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", mode, helper, pids, m_sheets.path("words.xls")});
        const bool ended = child.waitForFinished(XlsReader::kTimeoutMs / 4);
        const QList<qint64> helpers = PidsIn(pids);
        auto cleanUp = qScopeGuard([&] {
            child.kill();
            child.waitForFinished();
            for (qint64 pid : helpers)
                ::kill(pid_t(pid), SIGKILL);
        });
        QVERIFY2(ended, "the program waited on its helper");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(helpers.size(), 1);
        QTRY_VERIFY2(!ProcessAlive(helpers[0]), "the helper outlived the program");
    }

    void missingHelper() {
        XlsReader::SetHelperPath(QStringLiteral("/nonexistent/vokabro-xls"));
        QString error;
        XlsReader r;
        QVERIFY(!r.open(m_sheets.path("words.xls"), &error));
        QVERIFY2(error.contains(QStringLiteral("vokabro-xls")), qPrintable(error));
    }

private:
    TestSheets m_sheets;
};

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QApplication app(argc, argv);
    TestXlsHelper t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_xls_helper.moc"
