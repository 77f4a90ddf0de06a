// The badges kept between runs: a picture drawn once is read back the same, pixel for
// pixel and at its pixel ratio, without drawing; a damaged or foreign file is drawn
// anew; the folder does not grow without bound; and the home page's and navigation's
// badges come back from the folder exactly as they were drawn.
#include "app/HomePage.h"
#include "app/ModuleRegistry.h"
#include "app/NavigationBar.h"
#include "app/PictureCache.h"
#include "modules/ModuleTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

QPixmap drawn(QColor colour) {
    QPixmap pm(40, 30);
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 18, 13)); // half-covered pixels: premultiplied values must survive
    return pm;
}

QStringList kept(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

QImage iconImage(const QToolButton* b) {
    return b->icon().pixmap(b->iconSize(), 2.0).toImage();
}

} // namespace

class TestPictureCache : public QObject {
    Q_OBJECT
private slots:
    void keptPictureComesBackUnchanged() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Cache"));
        const QPixmap first = drawn(QColor(200, 40, 90, 180));
        {
            PictureCache c(folder);
            const QPixmap p = c.picture(QStringLiteral("a"), 2.0, [&] { return first; });
            QCOMPARE(c.drawnCount(), 1);
            QCOMPARE(p.toImage(), first.toImage());
            QVERIFY(kept(folder).isEmpty()); // nothing written before keep
            QVERIFY(c.keep());
            QCOMPARE(kept(folder).size(), 1);
        }
        PictureCache again(folder);
        const QPixmap back = again.picture(QStringLiteral("a"), 2.0, [] { return drawn(Qt::black); });
        QCOMPARE(again.drawnCount(), 0);
        QCOMPARE(back.devicePixelRatio(), 2.0);
        QCOMPARE(back.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 first.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // Another recipe, or the same at another pixel ratio, is another picture.
        again.picture(QStringLiteral("b"), 2.0, [] { return drawn(Qt::blue); });
        again.picture(QStringLiteral("a"), 1.0, [] { return drawn(Qt::blue); });
        QCOMPARE(again.drawnCount(), 2);
    }

    void unreadableFileIsDrawnAgain_data() {
        QTest::addColumn<int>("cut"); // bytes kept of the file; -1 = replaced by text
        QTest::newRow("cut in its pixels") << 100;
        QTest::newRow("cut in its header") << 6;
        QTest::newRow("empty") << 0;
        QTest::newRow("not a picture") << -1;
    }
    void unreadableFileIsDrawnAgain() {
        QFETCH(int, cut);
        QTemporaryDir dir;
        {
            PictureCache c(dir.path());
            c.picture(QStringLiteral("a"), 2.0, [] { return drawn(Qt::red); });
            QVERIFY(c.keep());
        }
        const QString file = dir.filePath(kept(dir.path()).value(0));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (cut < 0) {
            f.resize(0);
            f.write(QByteArray(5000, 'x'));
        } else {
            QVERIFY(f.resize(cut));
        }
        f.close();
        PictureCache c(dir.path());
        const QPixmap p = c.picture(QStringLiteral("a"), 2.0, [] { return drawn(Qt::red); });
        QCOMPARE(c.drawnCount(), 1);
        QCOMPARE(p.toImage(), drawn(Qt::red).toImage());
        QVERIFY(c.keep());
        PictureCache mended(dir.path()); // the drawn one replaced the bad file
        mended.picture(QStringLiteral("a"), 2.0, [] { return drawn(Qt::red); });
        QCOMPARE(mended.drawnCount(), 0);
    }

    void withoutAFolderEverythingIsDrawn() {
        PictureCache c{QString()};
        c.picture(QStringLiteral("a"), 2.0, [] { return drawn(Qt::red); });
        c.picture(QStringLiteral("a"), 2.0, [] { return drawn(Qt::red); });
        QCOMPARE(c.drawnCount(), 2);
        QVERIFY(c.keep());
    }

    // Recipes change (another font, another glyph): past its bound the folder keeps
    // only what this run asked for.
    void folderStaysBounded() {
        QTemporaryDir dir;
        {
            PictureCache c(dir.path());
            for (int i = 0; i < 300; ++i)
                c.picture(QString::number(i), 1.0, [] { return drawn(Qt::red); });
            QVERIFY(c.keep());
        }
        QCOMPARE(kept(dir.path()).size(), 300); // one run's own pictures all stay
        PictureCache c(dir.path());
        c.picture(QStringLiteral("7"), 1.0, [] { return drawn(Qt::red); });
        c.picture(QStringLiteral("new"), 1.0, [] { return drawn(Qt::red); });
        QVERIFY(c.keep());
        QCOMPARE(kept(dir.path()).size(), 2);
        QCOMPARE(c.drawnCount(), 1);
    }

    void shellBadgesComeBackAsDrawn() {
        ModuleRegistry modules;
        RegisterModules(modules);
        QTemporaryDir dir;
        PictureCache first(dir.path());
        HomePage home(modules, first);
        NavigationBar nav(NavigationGroups(modules), first);
        QVERIFY(first.drawnCount() >= 12); // six home badges, six group badges
        QVERIFY(first.keep());

        PictureCache second(dir.path());
        HomePage homeAgain(modules, second);
        NavigationBar navAgain(NavigationGroups(modules), second);
        QCOMPARE(second.drawnCount(), 0);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(iconImage(homeAgain.bigButton(i)), iconImage(home.bigButton(i)));
            QCOMPARE(iconImage(navAgain.title(i)), iconImage(nav.title(i)));
        }
    }
};

QTEST_MAIN(TestPictureCache)
#include "test_picture_cache.moc"
