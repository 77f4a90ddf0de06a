// The statistics page's charts come from a library opened at run time: found where the
// build puts it, and when it is missing or not a library, each chart is a label that
// tells the learner why, and drawing into it does nothing.
#include "review/ReviewChartsLibrary.h"

#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using reviewcharts::ChartsLibrary;

class TestReviewChartsLibrary : public QObject {
    Q_OBJECT
private slots:
    void foundBesideTheBuild() {
        // The shared instance looks in its usual places; the failure cases below make their own
        // object with a path list, so they leave this one alone.
        const ChartsLibrary& lib = ChartsLibrary::instance();
        QVERIFY(lib.loaded());
        QWidget parent;
        QWidget* view = lib.makeView("SomeChart", &parent);
        QCOMPARE(view->objectName(), QStringLiteral("SomeChart"));
        auto* chart = qobject_cast<QChartView*>(view);
        QVERIFY(chart);
        reviewcharts::Bars bars;
        bars.title = QStringLiteral("每天复习次数");
        bars.x.labels = {QStringLiteral("1/1"), QStringLiteral("1/2")};
        bars.counts = {3, 5};
        lib.showBars(view, bars, {});
        QCOMPARE(chart->chart()->title(), bars.title);
        // Both counts belong to one series, one bar for each label.
        QCOMPARE(chart->chart()->series().size(), 1);
    }

    void missingOrBrokenLibrary_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no such file") << QStringLiteral("missing");
        QTest::newRow("not a library") << QStringLiteral("text");
    }
    void missingOrBrokenLibrary() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(reviewcharts::kLibraryFile));
        // Only the "text" row writes a file; for "missing" the path stays without one. The block
        // ends before the library is tried, so the file has been flushed and closed by then.
        if (kind == QLatin1String("text")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not an ELF file\n");
        }
        // The temporary path is the only candidate handed over, so the library of the build can't
        // step in and load after all.
        const ChartsLibrary lib({path});
        QVERIFY(!lib.loaded());
        QWidget parent;
        QWidget* view = lib.makeView("ReviewDueChart", &parent);
        QCOMPARE(view->objectName(), QStringLiteral("ReviewDueChart"));
        // Callers get a widget with the requested name either way; only its type tells a chart
        // from the notice.
        auto* label = qobject_cast<QLabel*>(view);
        QVERIFY(label);
        QVERIFY2(label->text().contains(QStringLiteral("统计图表组件缺失")), qPrintable(label->text()));
        reviewcharts::Bars bars;
        bars.counts = {1};
        lib.showBars(view, bars, {});
        lib.showLines(view, {}, {});
        // Checked after both draw calls, which shows that they left the notice in place: it still
        // asks the learner to reinstall.
        QVERIFY(label->text().contains(QStringLiteral("请重新安装")));
    }
};

// Real widgets are created here, so a full QApplication is needed.
QTEST_MAIN(TestReviewChartsLibrary)
#include "test_review_charts_library.moc"
