// The learner's help pages (content/help): readable, linked together, and honest
// about which navigation buttons work in this build.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QtTest>

#include "app/ModuleRegistry.h"
#include "app/NavigationBar.h"
#include "modules/ModuleTable.h"

namespace {

// The folder is taken from the environment, so the pages tested are those of the source tree. With
// the variable unset the path becomes "/content/help", and the Main.htm check in initTestCase
// prints it.
QString helpDir() {
    return qEnvironmentVariable("VK_SOURCE_DIR") + QStringLiteral("/content/help");
}

// Looks at the folder itself, not at subfolders. Sorting by name gives the data rows made from
// this list a fixed order.
QStringList helpPages() {
    return QDir(helpDir()).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}

// The page's text; *valid false when its bytes are not UTF-8.
QString readPage(const QString& name, bool* valid = nullptr) {
    QFile f(helpDir() + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly)) {
        // A page that can't be opened counts as invalid too. Callers that pass no flag just get an
        // empty text, in which no link or table row is found.
        if (valid)
            *valid = false;
        return {};
    }
    // A decoder object is used because it remembers whether it met bad bytes. hasError() means
    // something only after the decoded text has been turned into the QString, so it is asked last.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(f.readAll());
    if (valid)
        *valid = !utf8.hasError();
    return text;
}

// href and src values that name a file of the help folder, without their #fragment.
QStringList localLinks(const QString& html) {
    // Only double-quoted values are matched, and the attribute names must be in lower case.
    static const QRegularExpression link(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    QStringList out;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        QString target = it.next().captured(1);
        if (target.startsWith(QLatin1String("http:")) || target.startsWith(QLatin1String("https:")) ||
            target.startsWith(QLatin1String("mailto:")))
            continue;
        // Keeps what stands before the first '#': "Words.htm#top" becomes "Words.htm". A link
        // within the same page, "#top", becomes empty and is dropped.
        target = target.section(QLatin1Char('#'), 0, 0);
        if (!target.isEmpty())
            out << target;
    }
    return out;
}

// A table cell as the learner reads it.
QString plainText(QString html) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    html.remove(tag);
    // "&amp;" is replaced last, so that a written-out "&amp;nbsp;" ends as the text "&nbsp;" and
    // isn't turned into a space.
    return html.replace(QLatin1String("&nbsp;"), QLatin1String(" "))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// One body row of the feature table. The first cell is not kept, and available comes from the
// wording of the third.
struct FeatureRow {
    QString location; // plain text of the second cell
    bool available = false;
};

// The rows of Main.htm's table of what works in this version.
QVector<FeatureRow> featureRows() {
    // The table is the first one after the heading text. Tags are matched literally, so its table,
    // tr and td tags must carry no attributes.
    const QString main = readPage(QStringLiteral("Main.htm"));
    const int from = main.indexOf(QStringLiteral("当前版本可以使用的功能"));
    const int start = main.indexOf(QStringLiteral("<table>"), from);
    const int end = main.indexOf(QStringLiteral("</table>"), start);
    // If the heading or either table tag is not found, the result is empty. initTestCase fails on
    // that, so the tests fed from these rows don't run with nothing to check.
    if (from < 0 || start < 0 || end < 0)
        return {};
    // The lazy match ends at the first closing tag, which keeps rows apart, and the option lets a
    // row or cell run over several lines.
    static const QRegularExpression rowRe(QStringLiteral("<tr>(.*?)</tr>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellRe(QStringLiteral("<td>(.*?)</td>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QVector<FeatureRow> rows;
    for (auto r = rowRe.globalMatch(main.mid(start, end - start)); r.hasNext();) {
        QStringList cells;
        for (auto c = cellRe.globalMatch(r.next().captured(1)); c.hasNext();)
            cells << plainText(c.next().captured(1));
        if (cells.size() == 3) // the heading row has <th> cells
            rows.append({cells[1], cells[2].contains(QStringLiteral("可以使用"))});
    }
    return rows;
}

// 「组」→「按钮」「按钮」…: every navigation button a location names, as (group, caption).
QVector<std::pair<QString, QString>> navigationQuotes(const QString& location) {
    // With 「A」→「B」「C」 the first capture is A and the second is 「B」「C」, which gives the pairs (A,
    // B) and (A, C). A quoted name with no arrow path around it is ignored, and one location may
    // hold several paths.
    static const QRegularExpression pathRe(QStringLiteral("「([^」]+)」→((?:「[^」]+」)+)"));
    static const QRegularExpression quoteRe(QStringLiteral("「([^」]+)」"));
    QVector<std::pair<QString, QString>> out;
    for (auto p = pathRe.globalMatch(location); p.hasNext();) {
        const QRegularExpressionMatch m = p.next();
        for (auto q = quoteRe.globalMatch(m.captured(2)); q.hasNext();)
            out.append({m.captured(1), q.next().captured(1)});
    }
    return out;
}

// 状态栏…「按钮」「按钮」: the status-bar buttons a location names.
QStringList statusBarQuotes(const QString& location) {
    // Other words may stand between 状态栏 and the first quoted name, but the names must follow each
    // other directly. Only the first such place in the location is read.
    static const QRegularExpression barRe(QStringLiteral("状态栏[^「]*((?:「[^」]+」)+)"));
    static const QRegularExpression quoteRe(QStringLiteral("「([^」]+)」"));
    QStringList out;
    if (const QRegularExpressionMatch m = barRe.match(location); m.hasMatch())
        for (auto q = quoteRe.globalMatch(m.captured(1)); q.hasNext();)
            out << q.next().captured(1);
    return out;
}

} // namespace

// Compares the pages with the registry and button groups that the program itself defines, so a
// change to a module or to the bar shows up here until the help text follows it.
class TestHelpPages : public QObject {
    Q_OBJECT

    ModuleRegistry m_modules;
    // Filled once in initTestCase and left alone afterwards, because button() returns pointers
    // into it.
    QVector<NavGroupSpec> m_groups;

    // Title and caption must match exactly. The result is null when the bar has no such button, so
    // callers check it before use.
    const NavButtonSpec* button(const QString& group, const QString& caption) const {
        for (const NavGroupSpec& g : m_groups)
            if (g.title == group)
                for (const NavButtonSpec& b : g.buttons)
                    if (b.caption == caption)
                        return &b;
        return nullptr;
    }

    // A module button works when the registry has its module available. A button with another
    // action works unless that action is None.
    bool works(const NavButtonSpec& b) const {
        return b.action == NavAction::Module ? m_modules.available(b.code) : b.action != NavAction::None;
    }

private slots:
    // The registry must be filled before the groups are made from it. A failure here makes Qt Test
    // leave out the other tests.
    void initTestCase() {
        RegisterModules(m_modules);
        m_groups = NavigationGroups(m_modules);
        QVERIFY2(helpPages().contains(QStringLiteral("Main.htm")), qPrintable(helpDir()));
        QVERIFY(!featureRows().isEmpty());
    }

    // One row for each page, so a failure names its page and the remaining pages are still
    // checked.
    void pageIsUtf8AndLinksExistingFiles_data() {
        QTest::addColumn<QString>("page");
        for (const QString& p : helpPages())
            QTest::newRow(qPrintable(p)) << p;
    }

    void pageIsUtf8AndLinksExistingFiles() {
        QFETCH(QString, page);
        bool utf8 = false;
        const QString html = readPage(page, &utf8);
        QVERIFY2(utf8, "not UTF-8");
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QVERIFY(html.contains(QStringLiteral("lang=\"zh-CN\"")));
        const QString root = QDir(helpDir()).canonicalPath();
        for (const QString& target : localLinks(html)) {
            // Targets are resolved against the help folder itself, which is right for the pages
            // because they all lie directly in it.
            const QFileInfo file(QDir(helpDir()), target);
            QVERIFY2(file.isFile(), qPrintable(target));
            // The canonical path has "..", and symbolic links resolved, so a target that leaves
            // the folder is caught. The added slash keeps a neighbour such as "help2" from passing
            // as "help".
            QVERIFY2(file.canonicalFilePath().startsWith(root + QLatin1Char('/')), qPrintable(target));
        }
    }

    // Walks the links breadth first from Main.htm. A name is marked as seen when it is queued, so
    // pages that link to each other are read once and the walk ends.
    void everyPageIsReachableFromMain() {
        QSet<QString> seen{QStringLiteral("Main.htm")};
        QStringList queue{QStringLiteral("Main.htm")};
        while (!queue.isEmpty()) {
            for (const QString& target : localLinks(readPage(queue.takeFirst()))) {
                const QString name = QFileInfo(target).fileName();
                // Images and style sheets are linked too, but only pages are followed.
                if (target.endsWith(QLatin1String(".htm")) && !seen.contains(name)) {
                    seen.insert(name);
                    queue << name;
                }
            }
        }
        for (const QString& p : helpPages())
            QVERIFY2(seen.contains(p), qPrintable(p + QStringLiteral(" has no link leading to it")));
    }

    // Each navigation button the feature table names: there, and working exactly when
    // the table says it can be used.
    void featureTableButton_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("listedAvailable");
        // A table row may name several buttons. Each gets its own data row, tagged
        // "group→caption", with the availability stated for the whole table row.
        for (const FeatureRow& row : featureRows())
            for (const auto& [group, caption] : navigationQuotes(row.location))
                QTest::newRow(qPrintable(group + QStringLiteral("→") + caption))
                    << group << caption << row.available;
    }

    void featureTableButton() {
        QFETCH(QString, group);
        QFETCH(QString, caption);
        QFETCH(bool, listedAvailable);
        const NavButtonSpec* b = button(group, caption);
        QVERIFY2(b, "no such button on the navigation bar");
        QVERIFY(!b->hidden);
        QCOMPARE(works(*b), listedAvailable);
    }

    // The table lists every module button of the bar, the built ones as available.
    void everyModuleButtonIsListed() {
        // Keyed by module code, so a button counts as listed when any button for the same module
        // is named in the table. Names that match no button are passed over here, since
        // featureTableButton reports them.
        QHash<int, bool> listed;
        for (const FeatureRow& row : featureRows())
            for (const auto& [group, caption] : navigationQuotes(row.location))
                if (const NavButtonSpec* b = button(group, caption); b && b->action == NavAction::Module)
                    listed.insert(b->code, row.available);
        for (const NavGroupSpec& g : m_groups)
            for (const NavButtonSpec& b : g.buttons) {
                if (b.action != NavAction::Module || b.hidden)
                    continue;
                // Presence is checked first: value() gives false for a missing code, which would
                // agree with a module that isn't available.
                QVERIFY2(listed.contains(b.code), qPrintable(g.title + QStringLiteral("→") + b.caption));
                QCOMPARE(listed.value(b.code), m_modules.available(b.code));
            }
    }

    void statusBarCommandsMatchTheTable() {
        // Leads from the caption the learner reads to the name under which the registry looks up
        // the command.
        const QHash<QString, QString> buttons{
            {QStringLiteral("备份"), QStringLiteral("Backups_SpeedButton")},
            {QStringLiteral("恢复"), QStringLiteral("Restore_SpeedButton")}};
        int named = 0;
        for (const FeatureRow& row : featureRows())
            for (const QString& caption : statusBarQuotes(row.location)) {
                QVERIFY2(buttons.contains(caption), qPrintable(caption));
                // A registered command must be listed as usable, and one without a handler as not
                // usable.
                QCOMPARE(m_modules.command(buttons.value(caption)) != nullptr, row.available);
                ++named;
            }
        // Without this count, a table that names no status-bar button would pass, as the loop body
        // would never run.
        QCOMPARE(named, int(buttons.size()));
    }

    // The getting-started page names every big button of the home page and each
    // navigation group's shown buttons as the bar has them.
    void startPageDescribesHomeAndBar() {
        const QString start = plainText(readPage(QStringLiteral("Start.htm")));
        // Modules with a home slot above 0 are the ones expected on the home page. Sets are
        // compared, so the order in the sentence is free.
        QSet<QString> home;
        for (const ModuleDescriptor& m : m_modules.all())
            if (m.homeSlot > 0)
                home.insert(m.caption);
        static const QRegularExpression homeRe(QStringLiteral("首页有[^：]*个大按钮：((?:「[^」]+」)+)"));
        static const QRegularExpression quoteRe(QStringLiteral("「([^」]+)」"));
        const QRegularExpressionMatch said = homeRe.match(start);
        QVERIFY2(said.hasMatch(), "no sentence naming the home page's buttons");
        QSet<QString> named;
        for (auto q = quoteRe.globalMatch(said.captured(1)); q.hasNext();)
            named.insert(q.next().captured(1));
        QCOMPARE(named, home);

        // The raw HTML is needed here, because the cells are found by their tags, which plainText
        // removes.
        const QString html = readPage(QStringLiteral("Start.htm"));
        for (const NavGroupSpec& g : m_groups) {
            QStringList shown;
            for (const NavButtonSpec& b : g.buttons)
                if (!b.hidden)
                    shown << b.caption;
            // The row's start is searched as one exact string, so the page must have no space,
            // line break or attribute between these tags.
            const QString row = QStringLiteral("<tr><td>") + g.title + QStringLiteral("</td><td>");
            const int at = html.indexOf(row);
            QVERIFY2(at >= 0, qPrintable(g.title));
            const int end = html.indexOf(QStringLiteral("</td>"), at + row.size());
            const QString listed = plainText(html.mid(at + row.size(), end - at - row.size()));
            // The captions are separated by "、" and compared as lists, so their order must be that
            // of the bar.
            QCOMPARE(listed.split(QStringLiteral("、")), shown);
        }
    }

    // What the pages say about the voices is what the program does: lessons bring
    // recordings, everything without one is read by espeak-ng (the voices the settings
    // dialog names); a synthetic voice is never called a recording.
    void voicesAreDescribedAsTheyAre_data() {
        // Each row gives a page, phrases that must all be on it and phrases of which none may be.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("neverSays");
        QTest::newRow("Settings.htm") << "Settings.htm" << QStringList{"espeak-ng 德语", "espeak-ng 普通话"}
                                      << QStringList{"不使用即时语音合成", "所有声音都是预先录制"};
        QTest::newRow("UserLibrary.htm") << "UserLibrary.htm" << QStringList{"espeak-ng", "语音合成"}
                                         << QStringList{"做好德语和汉语的录音", "自动做的德语录音"};
    }

    void voicesAreDescribedAsTheyAre() {
        QFETCH(QString, page);
        QFETCH(QStringList, says);
        QFETCH(QStringList, neverSays);
        // Spaces are removed from the text, and from the wanted phrases below, so that spacing and
        // line wraps don't matter: "espeak-ng 德语" is looked for as "espeak-ng德语".
        const QString text = plainText(readPage(page)).simplified().remove(QLatin1Char(' '));
        for (const QString& s : says)
            QVERIFY2(text.contains(QString(s).remove(QLatin1Char(' '))), qPrintable(s));
        // These phrases are compared as written with text that has no spaces, so they must be
        // given without any.
        for (const QString& s : neverSays)
            QVERIFY2(!text.contains(s), qPrintable(s));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHelpPages)
#include "test_help_pages.moc"
