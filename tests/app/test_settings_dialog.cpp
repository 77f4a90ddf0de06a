// The settings dialog: fixed labels, the two try-outs on slot 0 at the track
// bar's tempo, nothing stored.
#include "support/AppFixture.h"

#include "app/SystemSetForm.h"
#include "audio/AudioFile.h"
#include "audio/SoundPlay.h"
#include "core/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

// Opens the settings dialog modally over a started main window and works its controls from inside
// its own event loop. Each test queues a zero-delay timer before exec(), whose lambda checks and
// clicks on the shown dialog and then closes it, so that exec() returns. The helpers write short
// tones for the try-out buttons to play and read the settings file before and after. Dialog and
// test share the sound player, where slot 0 tells what a try-out did.
static bool writeTone(const QString& path, double hz) {
    AudioFile w;
    w.WriterSetOutput(44100, 64, 1);
    if (!w.WriterCreate(path, AudioFile::Mp3))
        return false;
    w.WriterSetInput(1, 44100);
    // 44100 / 2 = 22050 mono samples, half a second of sound; the peak of 8000 stays well inside
    // the 16-bit limit of 32767.
    QVector<qint16> block(44100 / 2);
    for (int i = 0; i < block.size(); ++i)
        block[i] = qint16(8000 * std::sin(2 * M_PI * hz * i / 44100.0));
    // The file is closed only after a successful write; either failure makes the result false.
    return w.WriterWrite(block) && w.WriterClose();
}

// A file that cannot be opened reads as an empty array, the same as an empty file.
static QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void controlsAtShow() {
        // The stored tempo of -20 is what both track bars must show below.
        AppFixture f("[SystemSet]\nFirstRun=0\nTempo=-20\n");
        QVERIFY(f.start());
        TSystemSetForm d(f.ctx(), f.window.get());
        // The timer must be queued before exec(), which blocks until the dialog closes. A failing
        // QCOMPARE returns from this lambda only, not from the test, so the dialog would stay open
        // without the guard.
        QTimer::singleShot(0, &d, [&] {
            auto guard = qScopeGuard([&] {
                if (d.isVisible())
                    d.reject();
            }); // a failed check must not leave it open
            QCOMPARE(d.windowTitle(), QStringLiteral("系统设置"));
            QCOMPARE(d.size(), QSize(444, 491));
            QCOMPARE(d.findChild<QGroupBox*>("sGroupBox1")->title(), QStringLiteral("德语—语音"));
            QCOMPARE(d.findChild<QGroupBox*>("sGroupBox2")->title(), QStringLiteral("汉语—语音"));
            QVERIFY(d.findChild<QRadioButton*>("sRadioButton1")->isChecked());
            QVERIFY(!d.findChild<QRadioButton*>("sRadioButton2")->isEnabled());
            QVERIFY(!d.findChild<QRadioButton*>("sRadioButton3")->isEnabled());
            QVERIFY(d.findChild<QRadioButton*>("sRadioButton4")->isChecked());
            // The voices this program really speaks with, said in Chinese.
            QCOMPARE(d.findChild<QComboBox*>("sComboBox1")->currentText(), QStringLiteral("espeak-ng 德语"));
            QCOMPARE(d.findChild<QComboBox*>("sComboBox2")->currentText(),
                     QStringLiteral("espeak-ng 普通话"));
            for (const char* r : {"sRadioButton1", "sRadioButton4"})
                QCOMPARE(d.findChild<QRadioButton*>(r)->text(), QStringLiteral("真人录音与语音合成"));
            for (const char* r : {"sRadioButton2", "sRadioButton3"})
                QCOMPARE(d.findChild<QRadioButton*>(r)->text(), QStringLiteral("仅语音合成"));
            // Nothing is cut: every control is as wide as its text needs.
            for (QWidget* w : d.findChildren<QWidget*>()) {
                // Unnamed, hidden and separate top-level widgets are left out, and so are the
                // group boxes themselves; the controls inside them are still measured.
                if (w->objectName().isEmpty() || !w->isVisible() || w->isWindow() || !d.isAncestorOf(w) ||
                    qobject_cast<QGroupBox*>(w))
                    continue;
                QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
                // A widget's position is relative to its parent, so mapTo turns it into dialog
                // coordinates before it is held against d.rect().
                QVERIFY2(QRect(w->mapTo(&d, QPoint()), w->size()).intersects(d.rect()) &&
                             d.rect().contains(QRect(w->mapTo(&d, QPoint()), w->size())),
                         qPrintable(w->objectName()));
            }
            QSlider* t1 = d.findChild<QSlider*>("sTrackBar1");
            QCOMPARE(t1->minimum(), -50);
            QCOMPARE(t1->maximum(), 50);
            QCOMPARE(t1->value(), -20);
            QCOMPARE(d.findChild<QSlider*>("sTrackBar2")->value(), -20);
            QCOMPARE(d.findChild<QToolButton*>("sSpeedButton1")->text(), QStringLiteral("  发  音  试  听"));
            QCOMPARE(d.focusWidget(), d.findChild<QPushButton*>("sBitBtn2"));
            // A picture is saved only when VK_SHOT_DIR is set and its folder can be made; the
            // checks don't depend on it.
            if (const QString dir = qEnvironmentVariable("VK_SHOT_DIR"); !dir.isEmpty() && QDir().mkpath(dir))
                d.grab().save(dir + "/settings-dialog.png");
            d.findChild<QPushButton*>("sBitBtn2")->click();
        });
        d.exec();
    }

    // Chinese speed at -50, try-out, then "确 定": VkChi.mp3 played at -50 on slot 0, nothing stored.
    void chineseTryOutAtMinus50() {
        AppFixture f;
        QVERIFY(QDir().mkpath(f.path("data")));
        QVERIFY(writeTone(f.path("data/VkGer.mp3"), 440));
        QVERIFY(writeTone(f.path("data/VkChi.mp3"), 660));
        QVERIFY(f.start());
        // Read after start(), so that whatever the start itself writes doesn't count as a change
        // made by the dialog.
        const QByteArray before = readAll(f.path("Config.ini"));
        TSystemSetForm d(f.ctx(), f.window.get());
        SoundPlay* p = &f.svc().player();
        QTimer::singleShot(0, &d, [&] {
            auto guard = qScopeGuard([&] {
                if (d.isVisible())
                    d.reject();
            }); // a failed check must not leave it open
            d.findChild<QSlider*>("sTrackBar2")->setValue(-50);
            QTest::mouseClick(d.findChild<QToolButton*>("sSpeedButton2"), Qt::LeftButton);
            QCOMPARE(p->PlayerTempo(0), -50.f);
            QVERIFY(p->PlayerLoaded(0));
            QCOMPARE(p->PlayerState(0), 1);
            const int chiMs = p->PlayerDurationMs(0);
            // The tone lasts 500 ms, so 300 leaves room while still showing that real sound was
            // loaded.
            QVERIFY(chiMs > 300);
            // The German one at its own bar's position.
            d.findChild<QSlider*>("sTrackBar1")->setValue(30);
            // The second try-out uses slot 0 again, so its tempo goes from -50 to 30.
            QTest::mouseClick(d.findChild<QToolButton*>("sSpeedButton1"), Qt::LeftButton);
            QCOMPARE(p->PlayerTempo(0), 30.f);
            QVERIFY(p->PlayerLoaded(0));
            d.findChild<QPushButton*>("sBitBtn1")->click();
        });
        d.exec();
        QCOMPARE(p->PlayerState(0), 0);
        QVERIFY(!p->PlayerLoaded(0)); // closing the dialog stops and closes slot 0
        QCOMPARE(readAll(f.path("Config.ini")), before);
    }

    // No tones are written here, so the try-out has nothing to load: slot 0 stays empty and
    // stopped, and the dialog can still be closed.
    void missingTryOutFileOnlyStops() {
        AppFixture f;
        QVERIFY(f.start());
        TSystemSetForm d(f.ctx(), f.window.get());
        QTimer::singleShot(0, &d, [&] {
            auto guard = qScopeGuard([&] {
                if (d.isVisible())
                    d.reject();
            }); // a failed check must not leave it open
            QTest::mouseClick(d.findChild<QToolButton*>("sSpeedButton1"), Qt::LeftButton);
            QVERIFY(!f.svc().player().PlayerLoaded(0));
            QCOMPARE(f.svc().player().PlayerState(0), 0);
            d.close();
        });
        d.exec();
        // QDialog treats close() as a rejection, so the result is Rejected.
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
