// The floor of bench_startup: a bare Qt Widgets window (one label with Chinese text),
// linked with Qt Widgets alone. bench/run.sh times it first, so each program's start
// is also printed as a multiple of this one's.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("德语学习\n单词 句子"));
    label.setAlignment(Qt::AlignCenter);
    // The benchmark counts a window as painted when its pixels show several colours:
    // a gradient behind the text, as a plain window would show one flat colour.
    label.setStyleSheet(QStringLiteral("QLabel { font-size: 96px; color: white; background: qlineargradient("
                                       "x1:0, y1:0, x2:1, y2:1, stop:0 #2d6cdf, stop:1 #f4f6fb); }"));
    label.resize(800, 600);
    label.show();
    return app.exec();
}
