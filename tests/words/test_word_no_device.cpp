// First memorisation on a machine without any sound device: the record button of
// follow-reading says that there is no recording device and stays "录 音".
#include <QtTest>

#include <QToolButton>

#include "audio/SoundRecorder.h"
#include "support/FrameHarness.h"
#include "words/WordFrame01.h"

using namespace wordtest;

class TestWordNoDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        SetupEnvironment();
    }

    void recordWithoutDeviceSaysSo() {
        FrameHarness<TWordFrame01> f(QStringLiteral("WordSteno"));
        QVERIFY(f.open(QStringLiteral("L3")));
        QVERIFY(f.clickMode(2));
        auto* record = f.w<QToolButton>("sSpeedButton13");
        f.answers->asked.clear();
        record->click();
        QCOMPARE(f.answers->asked, QStringList{QStringLiteral("没有找到录音设备")});
        QCOMPARE(record->text(), QStringLiteral("录 音"));
        QVERIFY(!f.fx.recorder->isRecording());
        record->click(); // and again: the same, never "停 止"
        QCOMPARE(f.answers->asked.size(), 2);
        QCOMPARE(record->text(), QStringLiteral("录 音"));
    }
};

QTEST_MAIN(TestWordNoDevice)
#include "test_word_no_device.moc"
