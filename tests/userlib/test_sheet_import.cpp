// The spreadsheet import without widgets: the readers on files of real writers, the
// plan (grouping, first row, empty rows, cells that cannot be stored), the library's
// one-transaction import, and vokabro-import as a black box.
#include <QProcess>
#include <QtTest>

#include "store/Database.h"
#include "store/UserLibrary.h"
#include "support/FrameRig.h"
#include "support/TestSheets.h"
#include "userlib/import/CsvReader.h"
#include "userlib/import/ImportFlow.h"
#include "userlib/import/ImportPlan.h"
#include "userlib/import/Sheet.h"
#include "userlib/import/XlsxReader.h"
#include "userlib/import/ZipLibrary.h"

namespace {

// Opens through OpenWorkbook(), the entry that picks the reader for a file. A failure gives a
// warning and an empty or partly filled table, so the caller's comparison fails and the log says
// why.
SheetData readSheet(const QString& path, int index = 0, QStringList* names = nullptr) {
    QString error;
    auto reader = OpenWorkbook(path, &error);
    if (!reader) {
        qWarning() << error;
        return {};
    }
    if (names)
        *names = reader->sheetNames();
    SheetData s;
    if (!reader->readSheet(index, &s, &error))
        qWarning() << error;
    return s;
}

// Runs to the width of the whole sheet and not of the row, so a missing cell shows up as an empty
// string and the cells behind it keep their columns.
QStringList rowTexts(const SheetData& s, int row) {
    QStringList out;
    for (int c = 0; c < s.columns; ++c)
        out << s.text(row, c);
    return out;
}

// vokabro-import run as a learner's script would; its exit code (-1 when it crashed).
int runImportTool(const QStringList& args, QString* out, QString* err) {
    QProcess p;
    p.start(qEnvironmentVariable("VK_BINARY_DIR") + "/bin/vokabro-import", args);
    p.waitForFinished(30000);
    *out = QString::fromUtf8(p.readAllStandardOutput());
    *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The tool is a separate program that a build may lack. Tests that run it ask here first and skip
// their remaining part.
bool importToolBuilt() {
    return QFileInfo::exists(qEnvironmentVariable("VK_BINARY_DIR") + "/bin/vokabro-import");
}

// The dialog's side of the flow, written down.
class RecordingImportUi : public ImportUi {
public:
    void hint(Control, const QString& text) override { log << "hint:" + text; }
    void tell(const QString& text, bool) override { log << "tell:" + text; }
    // Says yes to whatever is asked, so a flow under test runs on past its questions, and the log
    // still shows that they came.
    bool askYesNo(const QString& text) override {
        log << "ask:" + text;
        return true;
    }
    void progressStarted(int maximum) override { log << QStringLiteral("progress:%1").arg(maximum); }
    // Steps and end are left out of the log. The start line is enough to tell whether a progress
    // panel was opened at all.
    void progressAt(int) override {}
    void progressEnded() override {}
    QStringList log;
};

// Settings for the usual word sheet: text in A, part of speech in B, meaning in C, counted from 0.
// With no group named the plan divides the rows itself, and as no group size is set the default
// applies, which splits 40 rows into 15, 15 and 10.
ImportSettings wordsInto(const QString& unit) {
    ImportSettings s;
    s.kind = CatalogueKind::Word;
    s.unit = unit;
    s.textColumn = 0;
    s.partOfSpeechColumn = 1;
    s.meaningColumn = 2;
    return s;
}

} // namespace

// The sample sheets are made once and then only read. Tests that change a library build their own
// FrameRig, so their order does not matter.
class TestSheetImport : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, with the environment set up ahead of the files. If a sheet
    // cannot be made, Qt Test runs none of the test functions.
    void initTestCase() {
        SetupUserLibEnvironment();
        QString error;
        QVERIFY2(m_sheets.make(&error), qPrintable(error));
    }

    // Row and column numbers here count from 0, so index 4 is row 5 of the sheet.
    void xlsxCells() {
        QStringList names;
        const SheetData s = readSheet(m_sheets.path("mixed.xlsx"), 0, &names);
        QCOMPARE(names, QStringList({"Gemischt", "Sätze", "Leer"}));
        QCOMPARE(s.columns, 3);
        QCOMPARE(s.rowCount(), 10);
        QCOMPARE(rowTexts(s, 1), QStringList({"richtig", "adj.", "True"}));
        QCOMPARE(rowTexts(s, 2), QStringList({"zweiundvierzig", "num.", "42"}));
        // A date is a number in the file; its cell format is what turns it into this ISO text.
        QCOMPARE(s.text(3, 2), QStringLiteral("2024-03-05"));
        QCOMPARE(rowTexts(s, 4), QStringList({"Lücke", "", "空缺"})); // B5 missing: C stays C
        QCOMPARE(s.text(5, 0).size(), 300);
        // An empty row keeps its place instead of being dropped, so the index of a later row still
        // leads to its row in the sheet.
        QVERIFY(s.rowEmpty(6));
        QCOMPARE(s.text(7, 2), QStringLiteral("0.5"));
        QCOMPARE(s.text(8, 2), QString()); // a formula without a cached result
        // The formula without a result is reported once as a warning and does not make the reading
        // fail; its cell is simply empty.
        QCOMPARE(s.warnings.size(), 1);
        QVERIFY(s.warnings[0].contains("1个公式"));
        QCOMPARE(s.text(9, 0), QStringLiteral("Straßenbahn")); // runs joined, phonetic run left out
    }

    // Another writer's way of the same cells: XlsxWriter's shared strings, cached formula
    // results and rich strings.
    void xlsxWriterCells() {
        const SheetData s = readSheet(m_sheets.path("xlsxwriter.xlsx"));
        QCOMPARE(s.columns, 3);
        QCOMPARE(s.rowCount(), 8);
        const QList<QStringList> expected = {
            {"Deutsch", "Wortart", "Chinesisch"},
            {"richtig", "adj.", "False"},
            {"zweiundvierzig", "num.", "42"},
            {"Datum", "", "2024-03-05"},
            {"Lücke", "", "空缺"},
            {"Summe", "", "42"},
            {"Straßenbahn", "", "有轨电车"},
        };
        // Seven rows are compared in full. The eighth holds the 300-character text, and for that
        // one the length is enough.
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(rowTexts(s, r), expected[r]);
        QCOMPARE(s.text(7, 0).size(), 300);
        QVERIFY(s.warnings.isEmpty()); // every formula has its result
    }

    void xlsxSharedStringsAndSheets() {
        const SheetData words = readSheet(m_sheets.path("words40.xlsx"));
        QCOMPARE(words.rowCount(), 40);
        QCOMPARE(rowTexts(words, 39), QStringList({"Wort40", "n.", "词40"}));
        // The same workbook by sheet index. Each sheet has its own width, two columns here against
        // three in the first, and an empty sheet reads as 0 rows and 0 columns without an error.
        const SheetData sentences = readSheet(m_sheets.path("mixed.xlsx"), 1);
        QCOMPARE(sentences.columns, 2);
        QCOMPARE(rowTexts(sentences, 1), QStringList({"Wie geht's?", "你好吗？"}));
        const SheetData empty = readSheet(m_sheets.path("mixed.xlsx"), 2);
        QCOMPARE(empty.rowCount(), 0);
        QCOMPARE(empty.columns, 0);
    }

    // An .xlsx keeps a date as a plain day count, so the format code alone tells 2024-03-05 from
    // the number 45356. The rows cover the codes that make this hard.
    void dateFormats_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("date");
        QTest::newRow("general") << "General" << false;
        QTest::newRow("decimals") << "0.00" << false;
        QTest::newRow("iso") << "yyyy-mm-dd" << true;
        QTest::newRow("chinese") << "yyyy\"年\"m\"月\"d\"日\"" << true;
        // Letters in quotes are plain text to the format, so the d and y of " days" do not make it
        // a date. The same goes for a letter after a backslash, as in the last row.
        QTest::newRow("quoted letters only") << "0\" days\"" << false;
        // Brackets need telling apart: [Red] is a colour and its d must not count, while [h] in
        // the next row is elapsed time and must.
        QTest::newRow("colour and time") << "[Red]h:mm" << true;
        QTest::newRow("elapsed") << "[h]:mm:ss" << true;
        QTest::newRow("escaped") << "0\\d" << false;
    }
    void dateFormats() {
        QFETCH(QString, code);
        QFETCH(bool, date);
        QCOMPARE(XlsxReader::IsDateFormat(code), date);
    }

    // The older format has to give the same texts as .xlsx: 42 without decimals, a date in ISO
    // form, an empty string for a missing cell. Booleans are the exception.
    void xlsCells() {
        QStringList names;
        const SheetData words = readSheet(m_sheets.path("words.xls"), 0, &names);
        QCOMPARE(names, QStringList({"Wörter", "Gemischt", "Leer"}));
        QCOMPARE(words.rowCount(), 40);
        QCOMPARE(rowTexts(words, 0), QStringList({"Wort1", "n.", "词1"}));
        const SheetData mixed = readSheet(m_sheets.path("words.xls"), 1);
        QCOMPARE(mixed.text(0, 2), QStringLiteral("42"));
        QCOMPARE(mixed.text(1, 2), QStringLiteral("2024-03-05"));
        QCOMPARE(rowTexts(mixed, 2), QStringList({"Lücke", "", "空缺"}));
        // FreeXL hands a boolean over as the number 1 (the help page says so).
        QCOMPARE(rowTexts(mixed, 3), QStringList({"richtig", "", "1"}));
        QCOMPARE(readSheet(m_sheets.path("words.xls"), 2).rowCount(), 0);
    }

    // Encoding and delimiter are expected results, not settings: the reader has to find both from
    // the file's content.
    void textTables_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("utf-8 with bom") << "bom.csv"
                                        << "UTF-8"
                                        << "," << 0 << QStringList{"Apfel", "n.", "苹果"};
        // The cell contains a comma, so taking commas as the delimiter would break it in two.
        QTest::newRow("semicolons") << "semicolon.csv"
                                    << "UTF-8"
                                    << ";" << 2 << QStringList{"Käse, alt", "n.", "奶酪"};
        // The line break lies inside quotes and belongs to the cell. The record after it is
        // therefore row 1, which the next entry checks in the same file.
        QTest::newRow("quoted newline") << "quoted.csv"
                                        << "UTF-8"
                                        << "," << 0 << QStringList{"Zeile\neins", "n.", "第一行, 有逗号"};
        QTest::newRow("doubled quotes") << "quoted.csv"
                                        << "UTF-8"
                                        << "," << 1 << QStringList{"Sag \"Hallo\"", "v.", "说你好"};
        QTest::newRow("gb18030") << "gb18030.csv"
                                 << "GB18030"
                                 << "," << 1 << QStringList{"Birne", "n.", "梨"};
        QTest::newRow("utf-16 tabs") << "utf16.tsv"
                                     << "UTF-16LE"
                                     << "\t" << 0 << QStringList{"Apfel", "n.", "苹果"};
    }
    void textTables() {
        QFETCH(QString, file);
        QFETCH(QString, encoding);
        QFETCH(QString, delimiter);
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        // Used directly first, because encoding() and delimiter() are asked of this class; the
        // same row is then read through OpenWorkbook().
        CsvReader r;
        QString error;
        QVERIFY2(r.open(m_sheets.path(file), &error), qPrintable(error));
        QCOMPARE(r.encoding(), encoding);
        QCOMPARE(QString(r.delimiter()), delimiter);
        SheetData s;
        QVERIFY(r.readSheet(0, &s, &error));
        QCOMPARE(rowTexts(s, row), cells);
        // Chosen by content through the common entry as well.
        QCOMPARE(rowTexts(readSheet(m_sheets.path(file)), row), cells);
    }

    void unreadableFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("truncated xlsx") << "truncated.xlsx";
        QTest::newRow("truncated xls") << "truncated.xls";
        QTest::newRow("empty") << "empty.xlsx";
        // Plain text under an .xls name is refused and not quietly read as a text table.
        QTest::newRow("text named .xls") << "text.xls";
        QTest::newRow("zip without workbook") << "noworkbook.xlsx";
        QTest::newRow("missing") << "nonexistent.xlsx";
    }
    // Failing at either of two points will do. If opening fails, the message must name the file;
    // if the file opens, reading its first sheet must fail with some message.
    void unreadableFiles() {
        QFETCH(QString, file);
        QString error;
        auto reader = OpenWorkbook(m_sheets.path(file), &error);
        if (reader) { // a truncation may only show in the sheet
            SheetData s;
            QVERIFY(!reader->readSheet(0, &s, &error));
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY2(error.contains(file), qPrintable(error)); // the message names the file
    }

    // The zip's own faults, told as such: a part whose checksum does not match, and one
    // whose directory claims more than the reader takes (a zip bomb is refused unread).
    void damagedZipEntries_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("checksum") << "badcrc.xlsx"
                                  << QStringLiteral("工作簿已损坏（xl/workbook.xml 校验失败）");
        QTest::newRow("claimed size") << "liar.xlsx" << QStringLiteral("工作簿的 xl/workbook.xml 太大");
    }
    void damagedZipEntries() {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        QString error;
        QVERIFY(!OpenWorkbook(m_sheets.path(file), &error));
        // Both parts are needed: which piece of the workbook is damaged, and which file it was.
        QVERIFY2(error.contains(shown) && error.contains(file), qPrintable(error));
    }

    // The zip reading is a module found beside the build; without it an .xlsx is refused
    // with the reason and what to do, and nothing else of the reader is tried.
    void zipModuleFoundOrMissing() {
        QVERIFY(ZipLibrary::instance().loaded());
        QTemporaryDir dir;
        // Looks for the module under its proper name in a new, empty directory, so it cannot be
        // found there. The shared instance() stays as it was for the other tests.
        const ZipLibrary missing({dir.filePath(QLatin1String(xlsxzip::kLibraryFile))});
        QVERIFY(!missing.loaded());
        XlsxReader reader(missing);
        QString error;
        QVERIFY(!reader.open(m_sheets.path("words40.xlsx"), &error));
        QVERIFY2(error.contains(QStringLiteral("组件缺失（libvokabro-zip.so）")) &&
                     error.contains(QStringLiteral("请重新安装")),
                 qPrintable(error));
        // After the failed open the reader can still be called: it lists no sheets, and
        // readSheet() returns false.
        QVERIFY(reader.sheetNames().isEmpty());
        SheetData sheet;
        QVERIFY(!reader.readSheet(0, &sheet, &error));
    }

    void numbersAndBooleansAsText() {
        // Numbers turn into text the way a person would type them: whole ones without a decimal
        // point, 0.1 without rounding noise, very large ones with an exponent.
        QCOMPARE(SheetCell::ofNumber(42).toText(), QStringLiteral("42"));
        QCOMPARE(SheetCell::ofNumber(-3).toText(), QStringLiteral("-3"));
        QCOMPARE(SheetCell::ofNumber(0.1).toText(), QStringLiteral("0.1"));
        QCOMPARE(SheetCell::ofNumber(1e20).toText(), QStringLiteral("1e+20"));
        QCOMPARE(SheetCell::ofBoolean(false).toText(), QStringLiteral("False"));
        QCOMPARE(ColumnLetters(0), QStringLiteral("A"));
        // Columns count from 0 and A to Z take 0 to 25, so 26 is AA and 27 is AB.
        // ColumnFromLetters() goes back the same way, accepts small letters, and returns -1 when
        // something other than a letter is in the text.
        QCOMPARE(ColumnLetters(27), QStringLiteral("AB"));
        QCOMPARE(ColumnFromLetters("ab"), 27);
        QCOMPARE(ColumnFromLetters("A1"), -1);
    }

    // 40 words in groups of 15 into a new unit: its 第1组 and two new groups.
    void groupsOfFifteen() {
        FrameRig rig;
        QVERIFY(rig.build());
        UserLibrary& lib = rig.library();
        // addUnit() already makes Neu第1组, so the import has to fill that group and create the
        // other two.
        QVERIFY(lib.addUnit(CatalogueKind::Word, "Neu"));
        const SheetData sheet = readSheet(m_sheets.path("words40.xlsx"));
        // With false as the last argument, rows that cannot be stored are listed in the plan; with
        // true they are left out and counted, as unstorableCellsListed() shows.
        const ImportPlan plan = PlanImport(sheet, wordsInto("Neu"), false);
        QCOMPARE(plan.groupCounts(),
                 (QVector<std::pair<QString, int>>{{"Neu第1组", 15}, {"Neu第2组", 15}, {"Neu第3组", 10}}));
        QVERIFY(lib.importEntries(CatalogueKind::Word, "Neu", plan.entries));
        QCOMPARE(lib.groups(CatalogueKind::Word, "Neu"), QStringList({"Neu第1组", "Neu第2组", "Neu第3组"}));
        const auto first = lib.entries(CatalogueKind::Word, "Neu第1组");
        QCOMPARE(first.size(), 15);
        QCOMPARE(first[0].text, QStringLiteral("Wort1"));
        QCOMPARE(first[0].partOfSpeech, QStringLiteral("n."));
        QCOMPARE(first[0].meaning, QStringLiteral("词1"));
        QCOMPARE(lib.entries(CatalogueKind::Word, "Neu第3组").last().text, QStringLiteral("Wort40"));
        // The same import again: every word twice, in the same groups.
        QVERIFY(lib.importEntries(CatalogueKind::Word, "Neu", plan.entries));
        // The import does not look for duplicates: 15 and 15 make 30, and the 10 of the last group
        // become 20. Existing groups are reused, so there are still three.
        QCOMPARE(lib.entries(CatalogueKind::Word, "Neu第1组").size(), 30);
        QCOMPARE(lib.entries(CatalogueKind::Word, "Neu第3组").size(), 20);
        QCOMPARE(lib.groups(CatalogueKind::Word, "Neu").size(), 3);
    }

    void firstRowEmptyRowsAndCells() {
        const SheetData sheet = readSheet(m_sheets.path("mixed.xlsx"));
        ImportSettings s = wordsInto("U");
        s.skipFirstRow = true;
        const ImportPlan plan = PlanImport(sheet, s, false);
        QCOMPARE(plan.emptyRowsSkipped, 1);
        // Of the ten rows one is the heading, skipped by the setting, and one is empty, which
        // leaves eight.
        QCOMPARE(plan.entries.size(), 8);
        // sheetRow counts from 1 as the spreadsheet shows it, and from the top of the sheet even
        // when the first row is skipped, so a message can send the user to the right row.
        QCOMPARE(plan.entries[0].sheetRow, 2);
        QCOMPARE(plan.entries[0].meaning, QStringLiteral("True"));
        QCOMPARE(plan.entries[1].meaning, QStringLiteral("42"));
        QCOMPARE(plan.entries[3].partOfSpeech, QString()); // the missing cell
        QCOMPARE(plan.entries[3].meaning, QStringLiteral("空缺"));
        s.skipFirstRow = false;
        QCOMPARE(PlanImport(sheet, s, false).entries.first().text, QStringLiteral("Deutsch"));
        // Into one group: no grouping, the group as given.
        s.group = "UMeine";
        // The first row counts again here, as skipFirstRow was set back above; that is why all 40
        // rows arrive.
        const ImportPlan one = PlanImport(readSheet(m_sheets.path("words40.xlsx")), s, false);
        QCOMPARE(one.groupCounts(), (QVector<std::pair<QString, int>>{{"UMeine", 40}}));
    }

    // The cells as the preview shows them are what the library keeps, the 300-character one whole.
    void cellsStoredAsShown() {
        FrameRig rig;
        QVERIFY(rig.build());
        UserLibrary& lib = rig.library();
        const SheetData sheet = readSheet(m_sheets.path("mixed.xlsx"));
        ImportSettings s = wordsInto("Reise");
        s.group = "ReiseAm Bahnhof";
        s.skipFirstRow = true;
        const ImportPlan plan = PlanImport(sheet, s, false);
        QVERIFY(lib.importEntries(CatalogueKind::Word, "Reise", plan.entries));
        const auto rows = lib.entries(CatalogueKind::Word, "ReiseAm Bahnhof");
        // The fixture's group holds one word of its own. The imported rows follow it, so the loop
        // below starts at 1.
        QCOMPARE(rows.size(), 1 + 8);
        QStringList stored;
        for (int i = 1; i < rows.size(); ++i)
            stored << rows[i].text + "|" + rows[i].partOfSpeech + "|" + rows[i].meaning;
        // Empty cells are stored as they are: Summe has neither part of speech nor meaning.
        // EntryEditor would refuse an empty meaning, the import does not.
        QCOMPARE(stored, QStringList({"richtig|adj.|True", "zweiundvierzig|num.|42", "Datum|n.|2024-03-05",
                                      "Lücke||空缺", sheet.text(5, 0) + "|n.|很长", "Hälfte|n.|0.5",
                                      "Summe||", "Straßenbahn||有轨电车"}));
        QCOMPARE(rows[5].text.size(), 300);
    }

    void unstorableCellsListed() {
        const SheetData sheet = readSheet(m_sheets.path("unstorable.xlsx"));
        ImportPlan plan = PlanImport(sheet, wordsInto("U"), false);
        QCOMPARE(plan.unstorable.size(), 1);
        QCOMPARE(plan.unstorable[0].sheetRow, 2);
        QCOMPARE(plan.unstorable[0].column, 0);
        // This character lies outside the basic plane and takes two UTF-16 units in a QString. The
        // report must hold both, since half of the pair could not be shown.
        QCOMPARE(plan.unstorable[0].character, QStringLiteral("\U0001F600"));
        // In the plan the row counts from 1 and the column from 0.
        QCOMPARE(DescribeUnstorable(plan.unstorable), QStringLiteral("第2行 A1列『\U0001F600』"));
        // The same sheet with skipping on: the bad row is dropped and counted, and the other two
        // remain.
        plan = PlanImport(sheet, wordsInto("U"), true);
        QCOMPARE(plan.entries.size(), 2);
        QCOMPARE(plan.unstorableRowsSkipped, 1);
    }

    // A failure at any row stores nothing and names the row.
    void failureLeavesLibraryAsBefore() {
        FrameRig rig;
        QVERIFY(rig.build());
        UserLibrary& lib = rig.library();
        // The file's bytes are taken before the import, so the last check also finds traces that
        // the library's lists would not show.
        const QString before = rig.fx.readAll(rig.fx.userFile()).toHex();
        QVector<ImportedEntry> rows;
        // Rows 1 to 15 go to the existing Reise第1组, rows 16 to 30 to a Reise第2组 that is not there
        // yet. The bad row 20 comes after good rows for both, so neither those rows nor the new
        // group may remain.
        for (int i = 1; i <= 30; ++i)
            rows.append({QStringLiteral("Reise第%1组").arg(i <= 15 ? 1 : 2), QStringLiteral("W%1").arg(i),
                         "n.", QStringLiteral("词%1").arg(i), i});
        rows[19].text = QStringLiteral("Pfeil \u2192"); // no Windows-1252: refused at row 20
        const LibraryResult r = lib.importEntries(CatalogueKind::Word, "Reise", rows);
        QVERIFY(!r);
        // The number comes from the last field of ImportedEntry, the row in the sheet, 20 for
        // index 19.
        QVERIFY2(r.message.contains("第 20 行"), qPrintable(r.message));
        QCOMPARE(lib.groups(CatalogueKind::Word, "Reise"), QStringList({"Reise第1组", "ReiseAm Bahnhof"}));
        QCOMPARE(lib.entries(CatalogueKind::Word, "Reise第1组").size(), 3);
        QCOMPARE(rig.fx.readAll(rig.fx.userFile()).toHex(), before);
    }

    void sentencesIntoOneGroup() {
        FrameRig rig;
        QVERIFY(rig.build());
        UserLibrary& lib = rig.library();
        ImportSettings s;
        s.kind = CatalogueKind::Sentence;
        s.unit = "Alltag";
        s.group = "Alltag第1组";
        s.textColumn = 0;
        s.meaningColumn = 1;
        const ImportPlan plan = PlanImport(readSheet(m_sheets.path("sentences20.xlsx")), s, false);
        QVERIFY(lib.importEntries(CatalogueKind::Sentence, "Alltag", plan.entries));
        const auto rows = lib.entries(CatalogueKind::Sentence, "Alltag第1组");
        // Two sentences were there before and twenty are added behind them, so last() is the last
        // row of the sheet.
        QCOMPARE(rows.size(), 22);
        QCOMPARE(rows.last().text, QStringLiteral("Satz Nummer 20 ist schön."));
        QCOMPARE(rows.last().meaning, QStringLiteral("第20句很美。"));
    }

    // Unit "A" holds the group "A1第2组": 40 words into a new unit "A1" would fill
    // "A1第1组" … "A1第3组". On a newer file the name cannot be taken twice, on an older
    // one (no unique index) the rows would land in A's group: both refused before anything
    // starts, naming unit A, in the flow, in the library itself and in vokabro-import.
    void groupOfAnotherUnitRefused_data() {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("newer file") << false;
        QTest::newRow("older file without the unique index") << true;
    }
    void groupOfAnotherUnitRefused() {
        QFETCH(bool, olderFile);
        FrameRig rig;
        QVERIFY(rig.build());
        UserLibrary& lib = rig.library();
        const CatalogueKind W = CatalogueKind::Word;
        QVERIFY(lib.addUnit(W, "A"));
        // The clash comes from joining unit and text: A with 1第2组 gives A1第2组, and so does A1 with
        // 第2组.
        QVERIFY(lib.addGroup(W, "A", "1第2组"));
        QVERIFY(lib.addEntry(W, "A", "A1第2组", {"bleibt", "", "留下"}));
        if (olderFile) {
            Database& db = rig.services->databases().get(DbName::UserData);
            // Without this index the database itself no longer stops a name from being used twice,
            // so the refusal has to come from the import's own check.
            QVERIFY(db.exec("drop index TB_cLesson_Lesson"));
        }
        const QString message =
            "『 A1第2组 』已是单元『 A 』的组名，没有导入任何内容。请换一个单元名称，或先将单元『 A "
            "』的这个组改名。";
        const QByteArray before = rig.fx.readAll(rig.fx.userFile());
        // Called after each refused attempt. Besides the lists it compares the file byte for byte,
        // so it also notices a unit A1 that was created and then left empty.
        auto unchanged = [&] {
            return lib.units(W) == QStringList({"Reise", "Küche", "A"}) &&
                   lib.groups(W, "A") == QStringList({"A第1组", "A1第2组"}) &&
                   lib.entries(W, "A1第2组").size() == 1 && lib.entries(W, "A1第1组").isEmpty() &&
                   rig.fx.readAll(rig.fx.userFile()) == before;
        };

        const SheetData sheet = readSheet(m_sheets.path("words40.xlsx"));
        RecordingImportUi ui;
        ImportFlow flow(lib, ui);
        QVERIFY(!flow.run(m_sheets.path("words40.xlsx"), &sheet, wordsInto("A1")));
        // The message must be the whole log: a "progress:" line would mean that the import had
        // begun.
        QCOMPARE(ui.log, QStringList{"tell:" + message}); // no progress panel
        QVERIFY(unchanged());

        // The plan itself is made without complaint, as it sees the sheet and the settings but not
        // the library. Handing it straight to importEntries() shows that the library refuses by
        // itself, without the flow in front of it.
        const ImportPlan plan = PlanImport(sheet, wordsInto("A1"), false);
        const LibraryResult r = lib.importEntries(W, "A1", plan.entries);
        QCOMPARE(int(r.code), int(LibraryResult::Taken));
        QCOMPARE(r.message, message);
        QVERIFY(unchanged());

        if (!importToolBuilt())
            QSKIP("vokabro-import is not built");
        QString out, err;
        // The tool works on the same file through its --home directory. A refusal is exit code 1,
        // the message on the error output and nothing on the normal one.
        QCOMPARE(runImportTool({"--home", rig.fx.dir.path(), "--unit", "A1", "--word", "A", "--meaning", "C",
                                m_sheets.path("words40.xlsx")},
                               &out, &err),
                 1);
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(out, QString());
        QVERIFY(unchanged());
        // Into unit "A" itself the names are its own (A第1组 … A第3组 beside A1第2组).
        QCOMPARE(runImportTool({"--home", rig.fx.dir.path(), "--unit", "A", "--word", "A", "--meaning", "C",
                                m_sheets.path("words40.xlsx")},
                               &out, &err),
                 0);
        // A第2组 and A1第2组 are different names, so all three groups can be made. The tool prints a
        // line for each, name, tab and number of rows.
        QCOMPARE(out, QStringLiteral("A第1组\t15\nA第2组\t15\nA第3组\t10\n"));
    }

    // vokabro-import as a learner's script would run it.
    void commandLine() {
        FrameRig rig;
        QVERIFY(rig.build());
        if (!importToolBuilt())
            QSKIP("vokabro-import is not built");
        auto run = runImportTool;
        QString out, err;
        const QString home = rig.fx.dir.path();
        // The unit Neu is not in the fixture, so the tool has to create it. Columns are given both
        // as letters and as a number here, and both forms must be accepted.
        QCOMPARE(run({"--home", home, "--kind", "word", "--unit", "Neu", "--group-size", "15", "--word", "A",
                      "--meaning", "C", "--pos", "2", m_sheets.path("words40.xlsx")},
                     &out, &err),
                 0);
        QCOMPARE(out, QStringLiteral("Neu第1组\t15\nNeu第2组\t15\nNeu第3组\t10\n"));

        // An .xls goes through the helper beside the tool.
        QCOMPARE(run({"--preview", "--rows", "2", "--sheet", "2", m_sheets.path("words.xls")}, &out, &err),
                 0);
        // --sheet 2 counts from 1 and means Gemischt. --rows 2 limits the rows printed, while the
        // line at the end still gives the number in the sheet, 4.
        QVERIFY2(out.endsWith("A\tB\tC\nzweiundvierzig\t\t42\nDatum\t\t2024-03-05\n记录数:4\n"),
                 qPrintable(out));
        QVERIFY(run({"--preview", qEnvironmentVariable("VK_SOURCE_DIR") +
                                      "/tests/fuzz/findings/freexl-open-iconv-underflow.xls"},
                    &out, &err) != 0);
        QVERIFY2(err.contains("freexl-open-iconv-underflow.xls"), qPrintable(err));

        // --sheet also takes a name. The list of sheets marks the chosen one with a star.
        QCOMPARE(run({"--preview", "--sheet", "Sätze", m_sheets.path("mixed.xlsx")}, &out, &err), 0);
        QVERIFY2(out.contains("  1\tGemischt\n* 2\tSätze\n  3\tLeer\n"), qPrintable(out));
        QVERIFY2(out.contains("A\tB\nGuten Morgen!\t早上好！\n"), qPrintable(out));

        // Taken after the successful import above, so it includes the unit Neu. The failing runs
        // that follow must leave exactly this state.
        const QByteArray before = rig.fx.readAll(rig.fx.userFile());
        for (const char* bad : {"text.xls", "truncated.xlsx", "noworkbook.xlsx", "empty.xlsx"}) {
            // An unreadable file has to end the run with a code other than 0 and a message that
            // names the file, so a script with several files knows which one failed.
            QVERIFY(
                run({"--home", home, "--unit", "Neu", "--word", "A", "--meaning", "B", m_sheets.path(bad)},
                    &out, &err) != 0);
            QVERIFY2(err.contains(bad), qPrintable(err));
        }
        QVERIFY(run({"--home", home, "--unit", "Neu", "--word", "A", "--meaning", "C",
                     m_sheets.path("unstorable.xlsx")},
                    &out, &err) != 0);
        // Without a request to skip such rows, one cell that cannot be stored stops the whole
        // import, and the message gives its row and column.
        QVERIFY2(err.contains("第2行 A1列"), qPrintable(err));
        // A readable file this time, but asked for in groups of 10, where the run at the top used
        // 15. It must fail and store nothing.
        QVERIFY(run({"--home", home, "--unit", "Neu", "--group-size", "10", "--word", "A", "--meaning", "B",
                     m_sheets.path("words40.xlsx")},
                    &out, &err) != 0);
        QCOMPARE(rig.fx.readAll(rig.fx.userFile()), before);
    }

private:
    // Owns the generated files; path() gives the full path of one by its name.
    TestSheets m_sheets;
};

// As the class is defined in this .cpp, its moc output has to be included after it, or the test
// functions could not be found by name at run time.
QTEST_MAIN(TestSheetImport)
#include "test_sheet_import.moc"
