// The live spectrum display and the waveform view.
#include "support/AudioTestSupport.h"

#include "audio/SoundRecorder.h"
#include "audio/ui/SpectrumWidget.h"
#include "audio/ui/WaveformView.h"

#include <QApplication>
#include <QFrame>
#include <QSignalSpy>
#include <QtTest>

using namespace audiotest;

// Drives the two audio widgets without a real sound device and checks their geometry, visibility
// and painted pixels. initTestCase has to select the dummy driver before a SoundRecorder is built.
// The spectrum tests attach the widget to a panel, which then decides its size and lifetime; the
// waveform test runs once per data row and compares the computed left edge with what is really
// drawn.
class TestAudioWidgets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment("dummy"); }

    void spectrumFillsItsPanel() {
        SoundRecorder rec;
        QFrame panel;
        panel.resize(200, 60);
        panel.show();
        // Declared after rec and panel so that it is destroyed before them; a panel going first
        // would delete this stack object as its child.
        SpectrumWidget w(rec);
        w.SpectrumAttach(&panel);
        QCOMPARE(w.parentWidget(), &panel);
        QVERIFY(!w.isVisible());
        w.SpectrumColours(QColor(10, 20, 30), QColor(200, 200, 200), QColor(0, 200, 0));
        w.SpectrumShow(true);
        QVERIFY(w.isVisible());
        QCOMPARE(w.geometry(), panel.rect());
        panel.resize(320, 80);
        QCOMPARE(w.geometry(), QRect(0, 0, 320, 80));
        // Nothing recorded: after a poll, the background and the border, no bars.
        QSignalSpy polled(w.findChild<QTimer*>(QStringLiteral("SpectrumPollTimer")), &QTimer::timeout);
        // The wait runs the event loop until the widget's poll timer, found by its object name,
        // fires.
        QVERIFY(polled.wait(5000));
        const QImage img = w.grab().toImage();
        QCOMPARE(img.pixelColor(160, 40), QColor(10, 20, 30));
        QCOMPARE(img.pixelColor(0, 40), QColor(200, 200, 200));
        w.SpectrumShow(false);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.spectrumShown());
    }

    void spectrumGoesWithItsPanel() {
        SoundRecorder rec;
        auto* panel = new QFrame;
        // On the heap, because the panel becomes its parent and deletes it; QPointer turns null
        // when that happens.
        QPointer<SpectrumWidget> w = new SpectrumWidget(rec);
        w->SpectrumAttach(panel);
        w->SpectrumShow(true);
        delete panel;
        QVERIFY(w.isNull());
    }

    void waveformIsCentredByItsPeaks_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("peaks");
        QTest::addColumn<int>("left");
        QTest::newRow("as wide as the panel") << 320 << 320 << 0;
        QTest::newRow("shorter") << 320 << 100 << 110;
        QTest::newRow("half to even, down") << 321 << 100 << 110; // 110.5
        QTest::newRow("half to even, up") << 323 << 100 << 112;   // 111.5
        QTest::newRow("no peaks") << 320 << 0 << 160;
    }
    void waveformIsCentredByItsPeaks() {
        QFETCH(int, width);
        QFETCH(int, peaks);
        QFETCH(int, left);
        QCOMPARE(WaveformView::LeftFor(width, peaks), left);
        WaveformView v;
        v.resize(width, 40);
        // The picture is as wide as the view but only its first `peaks` columns are red, so the
        // shift must come from the peak count, not the picture width.
        QImage pic(width, 40, QImage::Format_ARGB32_Premultiplied);
        pic.fill(Qt::transparent);
        for (int x = 0; x < peaks; ++x)
            pic.setPixelColor(x, 20, Qt::red);
        v.setPicture(pic, peaks);
        QCOMPARE(v.pictureLeft(), left);
        const QImage shot = v.grab().toImage();
        if (peaks > 0) {
            QCOMPARE(shot.pixelColor(left, 20), QColor(Qt::red));
            // With width 320 and 100 peaks, column 110 is red and 109 is not. At left 0 there is
            // no column before.
            if (left > 0)
                QVERIFY(shot.pixelColor(left - 1, 20) != QColor(Qt::red));
        }
        v.clearPicture();
        QCOMPARE(v.peaks(), 0);
    }
};

QTEST_MAIN(TestAudioWidgets)
#include "test_audio_widgets.moc"
