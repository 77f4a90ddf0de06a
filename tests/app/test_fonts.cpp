// The program's fonts: only installed families are asked for, in the order wanted, and
// each follows what the system's font configuration says of hinting for its family
// (the CJK font's package turns it off). fc-match is the independent witness.
#include "app/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// fc-match's answer for the family: whether it has that family, and its hinting.
struct Witness {
    bool asked = false;
    bool installed = false;
    bool hintingOff = false;
};

Witness fcMatch(const QString& family) {
    Witness w;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("fc-match"));
    if (tool.isEmpty())
        return w;
    QProcess p;
    p.start(tool, {family, QStringLiteral("--format=%{family}|%{hinting}")});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return w;
    const QStringList parts = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('|'));
    if (parts.size() != 2)
        return w;
    w.asked = true;
    w.installed = parts[0].split(QLatin1Char(',')).contains(family, Qt::CaseInsensitive);
    w.hintingOff = w.installed && parts[1].trimmed() == QLatin1String("False");
    return w;
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void onlyInstalledFamiliesInTheirOrder() {
        const QStringList installed = QFontDatabase::families();
        const auto check = [&](const QStringList& candidates, const QStringList& used) {
            QStringList expected;
            for (const QString& f : candidates)
                if (installed.contains(f, Qt::CaseInsensitive))
                    expected << f;
            QCOMPARE(used, expected.isEmpty() ? candidates : expected);
        };
        check(vkfont::chineseCandidates(), vkfont::chineseFamilies());
        check(vkfont::germanCandidates(), vkfont::germanFamilies());
    }

    void hintingAsTheSystemSays_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("family");
        QTest::newRow("Chinese") << vkfont::chinese(14) << vkfont::chineseFamilies().value(0);
        QTest::newRow("Chinese, bold") << vkfont::chinese(19, true) << vkfont::chineseFamilies().value(0);
        QTest::newRow("German") << vkfont::german(15) << vkfont::germanFamilies().value(0);
        QTest::newRow("the application's") << QApplication::font() << vkfont::chineseFamilies().value(0);
    }
    void hintingAsTheSystemSays() {
        QFETCH(QFont, font);
        QFETCH(QString, family);
        const Witness w = fcMatch(family);
        if (!w.asked)
            QSKIP("fc-match is not here to say what the configuration holds");
        QCOMPARE(font.hintingPreference() == QFont::PreferNoHinting, w.hintingOff);
        // The CJK font's own package turns hinting off: where it is the face, that holds.
        if (family == QLatin1String("WenQuanYi Micro Hei"))
            QVERIFY(w.hintingOff);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vkfont::applyApplicationFont();
    TestFonts t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_fonts.moc"
