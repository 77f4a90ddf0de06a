// The floor of bench_startup: a bare Qt Widgets window (one label with Chinese text),
// linked with Qt Widgets alone. bench/run.sh times it first, so each program's start
// is also printed as a multiple of this one's.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("德语学习\n单词 句子"));
    label.setAlignment(Qt::AlignCenter);
    QFont font = label.font();
    font.setPixelSize(120); // strokes large enough for the benchmark's paint check to see
    label.setFont(font);
    label.resize(800, 600);
    label.show();
    return app.exec();
}
