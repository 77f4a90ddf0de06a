/*
 * Turns the raw arguments into one request and, where no window is needed, carries it out.
 * AnswerCommandLine() decodes argv and passes it to ParseCommandLine(), which looks for a module
 * command first and only then runs Qt's parser; the kind it returns picks the output stream and
 * the exit code. One option table feeds both the parser and the usage text, so a new entry reaches
 * both unless it is marked hidden, which keeps it out of the usage only.
 */
#include "app/CommandLine.h"

#include "app/ModuleRegistry.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#ifndef VK_VERSION
#error "VK_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace {

// Names are stored without dashes. The usage text adds them by length: h becomes -h, home becomes
// --home.
struct OptionSpec {
    QStringList names;
    QString valueName; // empty: a switch
    QString description;
    bool hidden = false;
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const QVector<OptionSpec>& programOptions() {
    static const QVector<OptionSpec> options = {
        {{QStringLiteral("h"), QStringLiteral("help")}, {}, QStringLiteral("显示本帮助后退出。")},
        {{QStringLiteral("v"), QStringLiteral("version")}, {}, QStringLiteral("显示版本号后退出。")},
        {{QStringLiteral("home")},
         QStringLiteral("文件夹"),
         QStringLiteral("程序文件夹：学习内容和学习者的文件（Config.ini、u_Data.dat、Temp、Backup）"
                        "都在这里；优先于环境变量 VOKABRO_HOME。")},
        {{QStringLiteral("no-splash")}, {}, QStringLiteral("不显示四秒钟的启动窗口，直接打开主窗口。")},
        {{QStringLiteral("bench-startup")},
         {},
         QStringLiteral("首页画好后打印内存用量并退出（测速用）。"),
         true},
    };
    return options;
}

// Qt's own window options, read by QApplication (`-platform offscreen`, `-style fusion`).
const QStringList kQtValueOptions = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("display"),
    QStringLiteral("geometry"),        QStringLiteral("style"),
    QStringLiteral("stylesheet"),      QStringLiteral("session"),
};
// Registered without a value name, so the parser does not take the next argument as their value. A
// name put in the wrong one of the two lists would swallow an argument or leave it over as a stray
// one.
const QStringList kQtSwitches = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                 QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync")};

// The argument as the user typed it (the parser reports names without dashes).
QString typed(const QStringList& args, const QString& name) {
    for (const QString& a : args.mid(1)) {
        // For --foo=3 the part before the equals sign is --foo, and bare ends up as foo.
        QString bare = a.section(QLatin1Char('='), 0, 0);
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        // The dash is required as well, so that a plain argument spelled like the option is not
        // taken for it.
        if (a.startsWith(QLatin1Char('-')) && bare == name)
            return a.section(QLatin1Char('='), 0, 0);
    }
    // No argument spells the name this way, so the dashes are chosen by its length.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString parseError(const QCommandLineParser& parser, const QStringList& args) {
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("不认识的选项：%1").arg(typed(args, parser.unknownOptionNames().first()));
    // Qt's own texts are English; the option it names is between quotes.
    const QString text = parser.errorText();
    // The text between the first two quotes: "Missing value after '--home'." gives --home, dashes
    // included.
    const QString name = text.section(QLatin1Char('\''), 1, 1);
    if (text.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("选项 %1 后面缺少参数").arg(name);
    if (text.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("选项 %1 不带参数").arg(name);
    // A text with neither opening, for example a translated one, is passed on unchanged.
    return text;
}

void print(std::FILE* to, const QString& text) {
    // The length given to fwrite must be that of the UTF-8 bytes, not of the QString: a Chinese
    // character is one QChar there but usually three bytes here.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

} // namespace

CommandLineRequest ParseCommandLine(const QStringList& args, const ModuleRegistry& modules) {
    CommandLineRequest request;
    // A module's tool reads its own arguments (`--export-mp3 BOOK --lesson L`).
    const QStringList given = args.mid(1);
    // Runs before the parser, which does not know the module options and would reject them. The
    // match is on the whole argument, so --export-mp3=BOOK would not be found. The first hit in
    // registry order wins, and --help next to a module command goes to the tool.
    for (const ModuleDescriptor& d : modules.all())
        for (const ModuleCommand& c : d.commands)
            if (given.contains(c.option)) {
                request.kind = CommandLineRequest::Tool;
                // Only borrowed: the registry must outlive the request.
                request.tool = &c;
                return request;
            }

    QCommandLineParser parser;
    // Qt's window options come with one dash; -h and -v still work.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionSpec& spec : programOptions())
        parser.addOption(QCommandLineOption(spec.names, spec.description, spec.valueName));
    for (const QString& name : kQtValueOptions)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    for (const QString& name : kQtSwitches)
        parser.addOption(QCommandLineOption(name, QString()));

    // parse() only reports, whereas process() would print and exit by itself. The order of the
    // branches sets the precedence: --help with an unknown option is an error, --help with a stray
    // argument is still help, and help wins over version. If no branch applies, kind keeps its
    // default, Start.
    if (!parser.parse(args)) {
        request.kind = CommandLineRequest::Error;
        request.error = parseError(parser, args);
    } else if (parser.isSet(QStringLiteral("help"))) {
        request.kind = CommandLineRequest::Help;
    } else if (parser.isSet(QStringLiteral("version"))) {
        request.kind = CommandLineRequest::Version;
    } else if (!parser.positionalArguments().isEmpty()) {
        request.kind = CommandLineRequest::Error;
        request.error = QStringLiteral("多余的参数：%1").arg(parser.positionalArguments().first());
    }
    return request;
}

QString UsageText(const ModuleRegistry& modules) {
    QString t = QStringLiteral("用法：vokabro [选项]\n"
                               "      vokabro 模块命令 [参数]\n\n"
                               "%1：为说汉语的学习者编写的德语学习软件。不带参数时打开主窗口。\n\n"
                               "选项：\n")
                    .arg(VersionText());
    for (const OptionSpec& spec : programOptions()) {
        if (spec.hidden)
            continue;
        QStringList names;
        for (const QString& n : spec.names)
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        t += QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!spec.valueName.isEmpty())
            t += QLatin1Char(' ') + spec.valueName;
        t += QStringLiteral("\n      ") + spec.description + QLatin1Char('\n');
    }
    // Collected separately so that the heading below appears only when some module has a command.
    QString tools;
    for (const ModuleDescriptor& d : modules.all())
        for (const ModuleCommand& c : d.commands)
            tools += QStringLiteral("  %1 %2\n      %3\n").arg(c.option, c.arguments, c.description);
    if (!tools.isEmpty())
        t += QStringLiteral("\n模块命令（不打开窗口，做完即退出；可加 --home 文件夹）：\n") + tools;
    t += QStringLiteral("\n环境变量：\n"
                        "  VOKABRO_HOME\n"
                        "      程序文件夹（见 --home）。\n\n"
                        "退出码：0 成功；1 失败；2 参数有误。\n");
    return t;
}

// VK_VERSION has to expand to a quoted string, because it is joined to the literal before it at
// compile time.
QString VersionText() {
    return QStringLiteral("Vokabro " VK_VERSION);
}

// exitCode is written for every kind except Start, so it must not be null, and the caller should
// read it only after a true result.
bool AnswerCommandLine(int argc, char** argv, const ModuleRegistry& modules, int* exitCode) {
    QStringList args;
    // No application object exists yet, so the arguments are decoded here by hand.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const CommandLineRequest request = ParseCommandLine(args, modules);
    switch (request.kind) {
    case CommandLineRequest::Start:
        return false;
    case CommandLineRequest::Help:
        print(stdout, UsageText(modules));
        *exitCode = 0;
        return true;
    case CommandLineRequest::Version:
        print(stdout, VersionText() + QLatin1Char('\n'));
        *exitCode = 0;
        return true;
    case CommandLineRequest::Error:
        print(stderr, QStringLiteral("vokabro: %1\n\n").arg(request.error) + UsageText(modules));
        *exitCode = 2;
        return true;
    case CommandLineRequest::Tool: {
        // Created only for a tool: Qt allows one application object at a time, and after Start the
        // caller makes its own. It lives until the tool has returned. The arguments passed on
        // still have the program name first.
        QCoreApplication app(argc, argv);
        *exitCode = request.tool->run(app.arguments());
        return true;
    }
    }
    return false;
}
