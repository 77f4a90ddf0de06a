// The learner's own German recording of an entry ("录 音" / "停 止") on SDL's disk
// driver, where a prepared file is the microphone: it replaces the synthetic voice.
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "audio/SoundRecorder.h"
#include "lesson/UserVoices.h"
#include "store/UserLibrary.h"
#include "support/FrameRig.h"
#include "support/VoiceChecks.h"
#include "userlib/UserLibraryFrames.h"
#include "userlib/logic/UserEntryModel.h"

namespace {
const auto W = CatalogueKind::Word;

} // namespace

class TestUserVoiceRecording : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    struct Rig {
        FrameRig rig;
        std::unique_ptr<TUserWordFrame> frame;
        qint64 id = 0; // the new word, voiced by espeak-ng, selected in the grid
        QPushButton* record = nullptr;
        SoundRecorder* recorder = nullptr;
    };
    bool make(Rig& r) {
        if (!r.rig.build() || !WriteReadings(r.rig.fx))
            return false;
        UserVoices& voices = r.rig.services->userVoices();
        QSignalSpy voiced(&voices, &UserVoices::entryVoiced);
        const LibraryResult added =
            r.rig.library().addEntry(W, "Reise", "Reise第1组", {"der Zug", "名", "火车"});
        if (!added)
            return false;
        r.id = added.id;
        voices.entrySaved(W, r.id);
        if (!WaitForEntry(r.id, voiced) || !r.rig.library().entry(W, r.id)->hasGermanSound)
            return false;
        r.frame = r.rig.open<TUserWordFrame>();
        if (!r.frame)
            return false;
        r.frame->findChild<QTableView*>("DBGridEh1")
            ->setCurrentIndex(r.frame->model().index(r.frame->model().rowOf(r.id), 0));
        if (r.frame->model().entryAt(r.frame->currentRow()).id != r.id)
            return false;
        r.record = r.frame->findChild<QPushButton*>("sBitBtn6");
        r.recorder = &r.rig.services->recorder();
        return r.record && r.record->isEnabled();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // 3 s of a 1 kHz tone at 0.4 (the right channel at half), then the file ends.
        const int frames = 3 * 44100;
        QVector<float> in(frames * 2);
        for (int i = 0; i < frames; ++i) {
            in[2 * i] = float(0.4 * std::sin(2 * M_PI * 1000.0 * i / 44100));
            in[2 * i + 1] = in[2 * i] * 0.5f;
        }
        QFile f(m_dir.filePath("in.raw"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(in.constData()), qint64(in.size() * sizeof(float)));
        f.close();
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_dir.filePath("out.raw")));
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(m_dir.filePath("in.raw")));
        qputenv("SDL_DISKAUDIODELAY", "2");
        SetupUserLibEnvironment();
    }

    void recordingReplacesTheSyntheticVoice() {
        Rig r;
        QVERIFY(make(r));
        const QByteArray synthetic = r.rig.library().germanSound(W, r.id);
        QSignalSpy stored(&r.rig.services->userVoices(), &UserVoices::recordingStored);
        QSignalSpy duration(r.recorder, &SoundRecorder::recordingDuration);
        r.record->click();
        QCOMPARE(r.record->text(), QStringLiteral("停 止"));
        QVERIFY(r.recorder->isRecording());
        QDeadlineTimer limit(30000);
        while ((duration.isEmpty() || duration.last().at(0).toInt() < 800) && !limit.hasExpired())
            duration.wait(1000);
        QVERIFY(!limit.hasExpired());
        r.record->click();
        QCOMPARE(r.record->text(), QStringLiteral("录 音"));
        const int recordedMs = r.recorder->recordedMs();
        QVERIFY(WaitForEntry(r.id, stored));
        QCOMPARE(stored.last().at(2).toBool(), true);

        const QByteArray mine = r.rig.library().germanSound(W, r.id);
        QVERIFY(mine != synthetic);
        // Stored as the book's sounds are (an MP3 image at 44.1 kHz) and it is the tone.
        const Decoded d = DecodeMp3(mine);
        QCOMPARE(d.rate, 44100);
        QVERIFY2(std::abs(d.seconds() * 1000 - recordedMs) < 200,
                 qPrintable(QStringLiteral("%1 s for %2 ms").arg(d.seconds()).arg(recordedMs)));
        const double hz = d.crossingsPerSecond(0.2, 0.6);
        QVERIFY2(hz > 950 && hz < 1050, qPrintable(QString::number(hz)));
        // The synthetic German that might still come never replaces it.
        r.rig.services->userVoices().entrySaved(W, r.id);
        QCOMPARE(r.rig.services->userVoices().pending(), 0);
    }

    // The recorder stops by itself at its length cap: the button offers a new
    // recording, and what was recorded is stored.
    void recorderStoppingByItselfPutsTheButtonBack() {
        Rig r;
        QVERIFY(make(r));
        r.recorder->setLengthCapMs(400);
        QSignalSpy stopped(r.recorder, &SoundRecorder::recordingStoppedByItself);
        QSignalSpy stored(&r.rig.services->userVoices(), &UserVoices::recordingStored);
        r.record->click();
        QCOMPARE(r.record->text(), QStringLiteral("停 止"));
        QVERIFY(stopped.wait(30000));
        QCOMPARE(r.record->text(), QStringLiteral("录 音"));
        QVERIFY(WaitForEntry(r.id, stored));
        QVERIFY(stored.last().at(2).toBool());
        QVERIFY(DecodeMp3(r.rig.library().germanSound(W, r.id)).seconds() < 0.7);
    }

    // A recording belongs to the row it was started on: moving to another row drops it.
    void leavingTheRowDropsTheRecording() {
        Rig r;
        QVERIFY(make(r));
        const QByteArray synthetic = r.rig.library().germanSound(W, r.id);
        QSignalSpy finalised(r.recorder, &SoundRecorder::recordingFinalizationDone);
        r.record->click();
        QVERIFY(r.recorder->isRecording());
        auto* grid = r.frame->findChild<QTableView*>("DBGridEh1");
        grid->setCurrentIndex(r.frame->model().index(0, 0));
        QCOMPARE(r.record->text(), QStringLiteral("录 音"));
        QVERIFY(!r.recorder->isRecording());
        QVERIFY(finalised.count() > 0 || finalised.wait(10000)); // the frame has seen it first
        QCOMPARE(r.rig.services->userVoices().pending(), 0);
        QCOMPARE(r.rig.library().germanSound(W, r.id), synthetic);
    }
};

QTEST_MAIN(TestUserVoiceRecording)
#include "test_user_voice_recording.moc"
