// "录 音" of the entry panel on a machine without any sound device: the learner is
// told there is no recording device and the button stays "录 音".
#include <QPushButton>
#include <QtTest>

#include "audio/SoundRecorder.h"
#include "support/FrameRig.h"
#include "userlib/UserLibraryFrames.h"

class TestUserVoiceNoDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        SetupUserLibEnvironment();
    }

    void recordWithoutDeviceSaysSo_data() {
        QTest::addColumn<bool>("sentences");
        QTest::newRow("words") << false;
        QTest::newRow("sentences") << true;
    }
    void recordWithoutDeviceSaysSo() {
        QFETCH(bool, sentences);
        FrameRig rig;
        QVERIFY(rig.build());
        std::unique_ptr<UserLibraryFrame> frame;
        if (sentences)
            frame = rig.open<TUserSentenceFrame>();
        else
            frame = rig.open<TUserWordFrame>();
        QVERIFY(frame);
        auto* record = frame->findChild<QPushButton*>("sBitBtn6");
        QVERIFY(record && record->isEnabled());
        QCOMPARE(record->text(), QStringLiteral("录 音"));
        for (int i = 1; i <= 2; ++i) { // and again: the same, never "停 止"
            record->click();
            QCOMPARE(rig.script.messages(), QStringList(i, QStringLiteral("message:没有找到录音设备")));
            QCOMPARE(record->text(), QStringLiteral("录 音"));
            QVERIFY(!rig.services->recorder().isRecording());
        }
    }
};

QTEST_MAIN(TestUserVoiceNoDevice)
#include "test_user_voice_no_device.moc"
