// vokabro-import: the user libraries' spreadsheet import from the command line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "core/AppPaths.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"
#include "store/UserLibrary.h"
#include "userlib/import/ImportPlan.h"
#include "userlib/import/Sheet.h"

namespace {

// The stream buffers its text, so messages end with Qt::endl, which also flushes them.
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// Returns the exit code, so that main can report and leave in one statement.
int fail(const QString& text) {
    err() << "vokabro-import: " << text << Qt::endl;
    return 1;
}

// "A", "b", "AA" or a 1-based number; -1 when neither.
int parseColumn(const QString& v) {
    // Numbers are tried first and become zero-based: "1" gives 0. A number outside the range gives
    // -1 at once and is not tried as letters.
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok)
        return n >= 1 && n <= kMaxSheetColumns ? n - 1 : -1;
    return ColumnFromLetters(v.trimmed());
}

// Keeps a cell on one line and in one column of the preview. Backslashes must be doubled first;
// done later, that step would also double the ones added for tabs and line breaks.
QString tsvCell(QString t) {
    t.replace(u'\\', QLatin1String("\\\\"));
    t.replace(u'\t', QLatin1String("\\t"));
    t.replace(u'\n', QLatin1String("\\n"));
    t.replace(u'\r', QLatin1String("\\r"));
    return t;
}

} // namespace

// Everything that can be refused from the arguments and the sheet is checked before the keys and
// the database are opened. Results go to stdout, warnings and errors to stderr; every failure
// reported through fail() exits with 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vokabro-import"));
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("把电子表格（.xlsx、.xls、.csv、.tsv、.txt）导入用户词库或用户句子库。"));
    p.addHelpOption();
    // --word and --sentence are two names of one option, so asking the parser for "word" also
    // finds a column given as --sentence. Which kind is imported depends on --kind alone. --home
    // is declared so that process() accepts it, but its value is not read through this parser.
    p.addOptions({
        {QStringLiteral("home"), QStringLiteral("程序文件夹（data/ 与 u_Data.dat 所在处）。"),
         QStringLiteral("DIR")},
        {QStringLiteral("kind"), QStringLiteral("word（单词）或 sentence（句子）。"), QStringLiteral("KIND"),
         QStringLiteral("word")},
        {QStringLiteral("unit"), QStringLiteral("单元名称（没有时新建）。"), QStringLiteral("U")},
        {QStringLiteral("group"),
         QStringLiteral("导入到这一组（组名或完整的组存储名）；不给时按组大小分组。"), QStringLiteral("G")},
        {QStringLiteral("group-size"), QStringLiteral("每组数量，至少15（默认15）。"), QStringLiteral("N"),
         QStringLiteral("15")},
        {QStringLiteral("skip-first-row"), QStringLiteral("去掉首行。")},
        {QStringLiteral("skip-unstorable"), QStringLiteral("跳过含无法保存字符的行（否则报错退出）。")},
        {QStringLiteral("sheet"), QStringLiteral("工作表名称或序号（从1起）。"),
         QStringLiteral("NAME|INDEX")},
        {{QStringLiteral("word"), QStringLiteral("sentence")},
         QStringLiteral("单词（句子）所在的列：A、B…或1、2…"),
         QStringLiteral("COL")},
        {QStringLiteral("meaning"), QStringLiteral("词意（句意）所在的列。"), QStringLiteral("COL")},
        {QStringLiteral("pos"), QStringLiteral("词性所在的列（仅单词）。"), QStringLiteral("COL")},
        {QStringLiteral("preview"), QStringLiteral("只列出工作表名称和前几行（TSV），不导入。")},
        {QStringLiteral("rows"), QStringLiteral("预览的行数（默认20）。"), QStringLiteral("N"),
         QStringLiteral("20")},
    });
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("要导入的电子表格文件。"));
    p.process(app);

    const QStringList files = p.positionalArguments();
    if (files.size() != 1)
        return fail(QStringLiteral("请给出一个要导入的文件（--help 查看用法）。"));
    QString error;
    std::unique_ptr<SheetReader> reader = OpenWorkbook(files[0], &error);
    if (!reader)
        return fail(error);
    const QStringList names = reader->sheetNames();
    int sheetIndex = 0;
    if (p.isSet(QStringLiteral("sheet"))) {
        const QString s = p.value(QStringLiteral("sheet"));
        // An exact name goes before a number: "2" selects a sheet called "2" if there is one, and
        // otherwise the second sheet. Without --sheet the first sheet is used.
        sheetIndex = int(names.indexOf(s));
        bool ok = false;
        const int n = s.toInt(&ok);
        if (sheetIndex < 0 && ok && n >= 1 && n <= names.size())
            sheetIndex = n - 1;
        if (sheetIndex < 0)
            return fail(
                QStringLiteral("没有工作表『%1』。工作表：%2").arg(s, names.join(QStringLiteral("、"))));
    }
    SheetData sheet;
    if (!reader->readSheet(sheetIndex, &sheet, &error))
        return fail(QStringLiteral("无法读取文件『%1』：%2").arg(QFileInfo(files[0]).fileName(), error));
    // Warnings do not stop the import; the sheet is used as it was read.
    for (const QString& w : sheet.warnings)
        err() << QStringLiteral("注意：") << w << Qt::endl;

    // Its destructor flushes the buffer on each return from main, so the lines written to it need
    // no flush of their own.
    QTextStream out(stdout);
    // The preview returns before --kind, --unit and the columns are checked, so a file can be
    // looked at with no other settings and without touching the user database.
    if (p.isSet(QStringLiteral("preview"))) {
        // The asterisk marks the sheet whose rows follow, and the printed number can be passed to
        // --sheet.
        for (int i = 0; i < names.size(); ++i)
            out << (i == sheetIndex ? "* " : "  ") << (i + 1) << '\t' << tsvCell(names[i]) << '\n';
        out << '\n';
        // The column letters head the table in the form that --word, --meaning and --pos accept.
        QStringList head;
        for (int c = 0; c < sheet.columns; ++c)
            head << ColumnLetters(c);
        out << head.join(u'\t') << '\n';
        // Negative or non-numeric values of --rows give no rows, and larger ones stop at the end
        // of the sheet.
        const int rows = qMin(sheet.rowCount(), qMax(0, p.value(QStringLiteral("rows")).toInt()));
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (int c = 0; c < sheet.columns; ++c)
                cells << tsvCell(sheet.text(r, c));
            out << cells.join(u'\t') << '\n';
        }
        // The first row is taken as a heading here whether or not --skip-first-row is given, so 21
        // rows count as 20 records. An empty sheet gives 0 and not -1.
        out << QStringLiteral("记录数:") << qMax(0, sheet.rowCount() - 1) << '\n';
        return 0;
    }

    ImportSettings s;
    const QString kind = p.value(QStringLiteral("kind"));
    if (kind == QLatin1String("word"))
        s.kind = CatalogueKind::Word;
    else if (kind == QLatin1String("sentence"))
        s.kind = CatalogueKind::Sentence;
    else
        return fail(QStringLiteral("--kind 只能是 word 或 sentence。"));
    s.unit = p.value(QStringLiteral("unit")).trimmed();
    if (s.unit.isEmpty())
        return fail(QStringLiteral("请用 --unit 给出单元名称。"));
    bool ok = false;
    // A value that is not a number is refused like one that is too small, not replaced by the
    // default.
    s.groupSize = p.value(QStringLiteral("group-size")).toInt(&ok);
    if (!ok || s.groupSize < kMinGroupSize)
        return fail(QStringLiteral("--group-size 至少是%1。").arg(kMinGroupSize));
    s.skipFirstRow = p.isSet(QStringLiteral("skip-first-row"));
    // An option that was not given counts as success and leaves the target at its default, as
    // suits the optional --pos. The two required columns therefore test isSet() first.
    auto column = [&](const QString& opt, int* to) {
        if (!p.isSet(opt))
            return true;
        *to = parseColumn(p.value(opt));
        return *to >= 0;
    };
    if (!p.isSet(QStringLiteral("word")) || !column(QStringLiteral("word"), &s.textColumn))
        return fail(QStringLiteral("请用 --word 给出单词（句子）所在的列，例如 A 或 1。"));
    if (!p.isSet(QStringLiteral("meaning")) || !column(QStringLiteral("meaning"), &s.meaningColumn))
        return fail(QStringLiteral("请用 --meaning 给出词意（句意）所在的列，例如 B 或 2。"));
    if (!column(QStringLiteral("pos"), &s.partOfSpeechColumn))
        return fail(QStringLiteral("--pos 的列无效。"));
    // Refused instead of ignored, so a forgotten --kind word does not go unnoticed.
    if (s.kind == CatalogueKind::Sentence && p.isSet(QStringLiteral("pos")))
        return fail(QStringLiteral("句子没有词性列（--pos 只用于 --kind word）。"));
    if (p.isSet(QStringLiteral("group"))) {
        const QString g = p.value(QStringLiteral("group")).trimmed();
        if (g.isEmpty())
            return fail(QStringLiteral("--group 不能为空。"));
        // A name that starts with the unit's name is used unchanged as the stored name; any other
        // is combined with the unit by GroupName.
        s.group = g.startsWith(s.unit) ? g : UserLibrary::GroupName(s.unit, g);
    }

    // The plan is made from the sheet and the settings alone, so a refusal in the checks below
    // leaves the library as it was.
    ImportPlan plan = PlanImport(sheet, s, p.isSet(QStringLiteral("skip-unstorable")));
    // Without --skip-unstorable a single such cell stops the whole import. The cells are listed
    // first so that they can be found in the sheet.
    if (!plan.unstorable.isEmpty() && !p.isSet(QStringLiteral("skip-unstorable"))) {
        err() << QStringLiteral("以下单元格中的字符无法保存：\n") << DescribeUnstorable(plan.unstorable, 50)
              << Qt::endl;
        return fail(QStringLiteral("没有导入任何内容（--skip-unstorable 跳过这些行）。"));
    }
    if (plan.entries.isEmpty())
        return fail(s.kind == CatalogueKind::Word ? QStringLiteral("没有可用的单词进行导入！")
                                                  : QStringLiteral("没有可用的句子进行导入！"));

    // The full argument list is passed on together with the program's own folder, and the keys and
    // the database below are looked up through the result.
    const AppPaths paths = AppPaths::fromArguments(app.arguments(), QCoreApplication::applicationDirPath());
    StoreKeys keys;
    if (!LoadKeys(paths.dataDir(), &keys, &error))
        return fail(QStringLiteral("无法读取程序文件夹的密钥：%1").arg(error));
    // Tested before the databases are bound, so a wrong program folder ends with a message that
    // names the expected file.
    if (!QFileInfo::exists(paths.userFile(QStringLiteral("u_Data.dat"))))
        return fail(
            QStringLiteral("没有找到用户资料库：%1").arg(paths.userFile(QStringLiteral("u_Data.dat"))));
    Databases dbs;
    dbs.bindAll(paths, keys);
    CipherSet ciphers(keys);
    UserLibrary library(dbs.get(DbName::UserData), ciphers);
    // The planned groups are checked before any entry is handed over for import. A result that
    // converts to false means failure, so !clash is the case in which the import must not go on.
    if (const LibraryResult clash = library.checkImportGroups(s.kind, s.unit, plan.groups()); !clash) {
        dbs.disconnectAll();
        return fail(clash.message);
    }
    const LibraryResult r = library.importEntries(s.kind, s.unit, plan.entries);
    // Disconnects before the result is examined, so success and failure both pass through it; the
    // early return above needs its own call.
    dbs.disconnectAll();
    if (!r)
        return fail(r.message);
    // One line per group, name and count separated by a tab. The remarks on skipped rows go to
    // stderr and so do not mix with this list.
    for (const auto& [group, count] : plan.groupCounts())
        out << group << '\t' << count << '\n';
    if (plan.emptyRowsSkipped)
        err() << QStringLiteral("跳过了%1个空行。").arg(plan.emptyRowsSkipped) << Qt::endl;
    if (plan.unstorableRowsSkipped)
        err() << QStringLiteral("跳过了%1行含无法保存字符的内容。").arg(plan.unstorableRowsSkipped)
              << Qt::endl;
    return 0;
}
