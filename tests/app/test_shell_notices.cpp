// How the shell's balloon hint looks on a display that cannot draw transparent windows.
#include "support/AppFixture.h"

#include "app/BalloonHint.h"

#include <QDir>
#include <QPainter>
#include <QTest>

namespace {
void shot(QWidget* w, const QString& name, const QColor& behind) {
    const QString dir = qEnvironmentVariable("VK_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // What the screen shows around the widget: its mask leaves `behind` visible.
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(behind);
    QPainter p(&img);
    p.setClipRegion(w->mask().isEmpty() ? QRegion(w->rect()) : w->mask());
    w->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    p.end();
    img.scaled(img.size() * 3).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

class TestShellNotices : public QObject {
    Q_OBJECT
private slots:
    // Without window translucency (no compositor; offscreen has none) the balloon is
    // cut to its outline: no square corners that would show black.
    void balloonShapedWithoutTranslucency() {
        QWidget anchor;
        anchor.resize(400, 300);
        anchor.show();
        BalloonHint b(&anchor);
        b.showAt(anchor.mapToGlobal(QPoint(100, 200)), QStringLiteral("提示："),
                 QStringLiteral("点击这里，选择学习课程！"), 5000);
        QVERIFY(b.isVisible());
        QVERIFY(b.isShaped());
        QVERIFY(!b.testAttribute(Qt::WA_TranslucentBackground));
        const QRegion mask = b.mask();
        QVERIFY(!mask.isEmpty());
        const int w = b.width(), h = b.height(), tail = 12;
        for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - tail - 1),
                                    QPoint(w - 1, h - 1), QPoint(0, h - 1)})
            QVERIFY2(!mask.contains(corner),
                     qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
        QVERIFY(mask.contains(QPoint(w / 2, (h - tail) / 2)));
        QVERIFY(mask.contains(QPoint(16, h - 3))); // the tail
        // A longer text grows the balloon and its mask with it.
        b.showAt(anchor.mapToGlobal(QPoint(100, 200)), QStringLiteral("提示："),
                 QStringLiteral("点击这里或按F12键，返回到首页（导航页面）！"), 5000);
        QVERIFY(b.width() > w);
        QVERIFY(b.mask().contains(QPoint(b.width() - 8, (b.height() - tail) / 2)));
        QVERIFY(!b.mask().contains(QPoint(b.width() - 1, 0)));
        shot(&b, QStringLiteral("balloon_hint_shaped"), Qt::darkBlue);
    }
};

QTEST_MAIN(TestShellNotices)
#include "test_shell_notices.moc"
