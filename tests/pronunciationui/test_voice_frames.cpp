// The alphabet and the phonetic symbols on SDL's disk driver, where a prepared file
// is the microphone: the model each button plays, the two waveform panels, the
// automatic stop of a recording and the score beside the waveforms.
#include "app/Skin.h"
#include "audio/Decoder.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/ui/WaveformView.h"
#include "common/ModuleOf.h"
#include "pronunciation/VoiceFrames.h"
#include "pronunciation/logic/PronunciationContent.h"
#include "pronunciation/logic/PronunciationTables.h"
#include "pronunciation/support/PronunciationFixture.h"
#include "store/Database.h"
#include "support/PronunciationHarness.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QRawFont>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>
#include <cmath>

using namespace pronunciation;
using prontest::AppFolder;

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

template <class F> std::unique_ptr<F> Open(AppFolder& app) {
    auto f = MakeFrame<F>(*app.context, app.host);
    f->resize(804, 626);
    f->show();
    f->startModule();
    return f;
}

// A fresh app folder with the test content and `F` opened on it; null when it cannot be made.
template <class F> std::unique_ptr<F> Fresh(AppFolder& app) {
    if (!app.build() || !app.start())
        return nullptr;
    return Open<F>(app);
}

QToolButton* ButtonWithCaption(QWidget* frame, const QString& caption) {
    for (QToolButton* b : frame->findChildren<QToolButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

template <class W> W* Child(QWidget* frame, const char* name) {
    return frame->findChild<W*>(QString::fromLatin1(name));
}

WaveformView* Upper(QWidget* f) {
    return Child<WaveformView>(f, "DrawPanel1");
}
WaveformView* Lower(QWidget* f) {
    return Child<WaveformView>(f, "DrawPanel2");
}

// The score on view, -1 while none is shown.
int ShownScore(QWidget* f) {
    bool ok = false;
    const int score = Child<QLabel>(f, "ScoreLabel")->text().toInt(&ok);
    return ok ? score : -1;
}

bool WriteMicrophone(const QString& path, const std::vector<float>& stereo) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const auto bytes = qint64(stereo.size() * sizeof(float));
    return f.write(reinterpret_cast<const char*>(stereo.data()), bytes) == bytes;
}

// What the microphone hears: a short pause, `voice` (mono at 44.1 kHz), then a long
// quiet room, so the recording goes on well past its automatic stop.
std::vector<float> Microphone(const std::vector<float>& voice) {
    std::vector<float> mono(4410, 0.0f);
    mono.insert(mono.end(), voice.begin(), voice.end());
    const std::vector<float> room = prontest::Noise(8000, 44100, 0.0005f);
    mono.insert(mono.end(), room.begin(), room.end());
    std::vector<float> stereo(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return stereo;
}

} // namespace

class TestVoiceFrames : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString microphone() const { return m_dir.filePath(QStringLiteral("in.raw")); }

    // A letter's or symbol's model of the app's content, as the microphone would hear it.
    static std::vector<float> ModelAsMicrophone(AppFolder& app, const QString& key, bool symbol) {
        PronunciationContent content(app.services->databases().get(QStringLiteral("Foreign_Voice")));
        const QByteArray model = symbol ? content.symbol(key).sound : content.letterSound(key);
        const std::vector<float> stereo = ToStereo(DecodeAudio(model), 44100);
        std::vector<float> mono(stereo.size() / 2);
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = stereo[2 * i];
        return Microphone(mono);
    }

    // Presses "录 音" and waits until the recording has ended and been drawn.
    // The highest value the progress bar showed goes to `gaugePeak`.
    bool recordUntilDrawn(QWidget* f, SoundRecorder& recorder, int* gaugePeak = nullptr) {
        auto* record = Child<QToolButton>(f, "sBitBtn2");
        auto* gauge = Child<QProgressBar>(f, "sGauge1");
        int peak = 0;
        const auto watch =
            connect(gauge, &QProgressBar::valueChanged, this, [&peak](int v) { peak = std::max(peak, v); });
        QSignalSpy finalised(&recorder, &SoundRecorder::recordingFinalizationDone);
        record->click();
        const bool started = record->text() == U("停 止");
        const bool ended = started && finalised.wait(30000);
        disconnect(watch);
        if (gaugePeak)
            *gaugePeak = peak;
        if (!ended)
            return false;
        return QTest::qWaitFor([f] { return Lower(f)->peaks() > 0; }, 5000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The microphone hears the Ä model's vowel (see the harness).
        QVERIFY(WriteMicrophone(microphone(), Microphone(prontest::Vowel(600, 1800, 300, 44100))));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_dir.filePath(QStringLiteral("out.raw"))));
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(microphone()));
        // About twice real time: the recorder reports its duration ten times a second.
        qputenv("SDL_DISKAUDIODELAY", "10");
        prontest::SetupEnvironment();
    }

    void letterCaptionsPlayTheirRow_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("onAButton");
        QTest::addColumn<int>("modelMs");
        QTest::newRow("capital A") << U("A") << true << 400;
        QTest::newRow("small a") << U("a") << true << 400;
        QTest::newRow("name of A") << U("aː") << true << 400;
        QTest::newRow("capital Ä") << U("Ä") << true << 300;
        QTest::newRow("small ä") << U("ä") << true << 300;
        QTest::newRow("name of Ä") << U("ɛː") << true << 300;
        QTest::newRow("older name of Ä") << U("a-umlaot") << false << 300;
        QTest::newRow("ß") << U("ß") << true << 250;
        QTest::newRow("name of ß") << U("ɛsˈtsɛt") << true << 250;
        QTest::newRow("older name of ß, with a quote") << U("'ɛstsɛt") << false << 250;
    }

    void letterCaptionsPlayTheirRow() {
        QFETCH(QString, caption);
        QFETCH(bool, onAButton);
        QFETCH(int, modelMs);
        AppFolder app;
        auto f = Fresh<TVoiceFrame2>(app);
        QVERIFY(f);
        SoundPlay& player = app.services->player();
        if (onAButton) {
            QToolButton* b = ButtonWithCaption(f.get(), caption);
            QVERIFY2(b, qPrintable(caption));
            b->click();
        } else {
            f->letterClicked(caption);
        }
        QVERIFY(player.PlayerLoaded(1));
        QVERIFY2(std::abs(player.PlayerDurationMs(1) - modelMs) <= 2, qPrintable(QString::number(modelMs)));
        QCOMPARE(player.PlayerState(1), 1);
        // The model's waveform, one column per 10 ms, centred in the upper panel.
        QTRY_VERIFY(Upper(f.get())->peaks() > 0);
        QVERIFY(std::abs(Upper(f.get())->peaks() - modelMs / 10) <= 1);
        QCOMPARE(Upper(f.get())->pictureLeft(), WaveformView::LeftFor(320, Upper(f.get())->peaks()));
        QCOMPARE(Lower(f.get())->peaks(), 0);
    }

    // A recording runs on past 3500 ms: the panel stops it, empties the progress
    // bar, draws the recording and scores it against the model.
    void longRecordingStopsByItselfAndIsScored() {
        AppFolder app;
        auto f = Fresh<TVoiceFrame2>(app);
        QVERIFY(f);
        SoundRecorder& recorder = app.services->recorder();
        ButtonWithCaption(f.get(), U("Ä"))->click();
        QSignalSpy byRecorder(&recorder, &SoundRecorder::recordingStoppedByItself);
        int gaugePeak = 0;
        QVERIFY(recordUntilDrawn(f.get(), recorder, &gaugePeak));
        QCOMPARE(Child<QToolButton>(f.get(), "sBitBtn2")->text(), U("录 音"));
        QCOMPARE(Child<QProgressBar>(f.get(), "sGauge1")->value(), 0);
        QVERIFY2(gaugePeak > 3000, qPrintable(QString::number(gaugePeak)));
        QVERIFY(byRecorder.isEmpty()); // stopped by the panel, not by the recorder's cap
        const int ms = recorder.recordedMs();
        QVERIFY2(ms > 3500 && ms < 4000, qPrintable(QString::number(ms)));
        // One column per 20 ms, centred.
        QVERIFY2(std::abs(Lower(f.get())->peaks() - ms / 20) <= 2,
                 qPrintable(QString::number(Lower(f.get())->peaks())));
        QCOMPARE(Lower(f.get())->pictureLeft(), WaveformView::LeftFor(320, Lower(f.get())->peaks()));
        // The attempt is the model's own vowel: close.
        QTRY_VERIFY_WITH_TIMEOUT(ShownScore(f.get()) >= 0, 10000);
        QVERIFY2(ShownScore(f.get()) >= 75, qPrintable(QString::number(ShownScore(f.get()))));
        QVERIFY(!Child<QLabel>(f.get(), "VerdictLabel")->text().isEmpty());
    }

    // "试 听" during a recording stops it and plays it back.
    void listenDuringARecordingStopsItAndPlaysItBack() {
        AppFolder app;
        auto f = Fresh<TVoiceFrame2>(app);
        QVERIFY(f);
        SoundRecorder& recorder = app.services->recorder();
        ButtonWithCaption(f.get(), U("Ä"))->click();
        QSignalSpy duration(&recorder, &SoundRecorder::recordingDuration);
        QSignalSpy finalised(&recorder, &SoundRecorder::recordingFinalizationDone);
        QSignalSpy playedBack(&recorder, &SoundRecorder::playbackDone);
        Child<QToolButton>(f.get(), "sBitBtn2")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!duration.isEmpty() && duration.last().at(0).toInt() >= 600, 20000);
        Child<QToolButton>(f.get(), "sBitBtn3")->click();
        QCOMPARE(Child<QToolButton>(f.get(), "sBitBtn2")->text(), U("录 音"));
        QCOMPARE(Child<QProgressBar>(f.get(), "sGauge1")->value(), 0);
        QVERIFY(!recorder.isRecording());
        QVERIFY(recorder.isPlayingBack());
        const int ms = recorder.recordedMs();
        QVERIFY2(ms >= 600 && ms < 3500, qPrintable(QString::number(ms)));
        QVERIFY(finalised.wait(5000));
        QTRY_VERIFY(Lower(f.get())->peaks() > 0);
        QVERIFY(playedBack.wait(10000));
    }

    // The recorder's events belong to the module on view: a recording that ends after
    // another module took over is neither loaded for comparison nor scored. Leaving
    // the module ends a running recording.
    void eventsAfterAnotherModuleTookOverAreLeftAlone() {
        AppFolder app;
        auto f = Fresh<TVoiceFrame2>(app);
        QVERIFY(f);
        SoundRecorder& recorder = app.services->recorder();
        SoundPlay& player = app.services->player();
        ButtonWithCaption(f.get(), U("Ä"))->click();
        QSignalSpy duration(&recorder, &SoundRecorder::recordingDuration);
        QSignalSpy finalised(&recorder, &SoundRecorder::recordingFinalizationDone);
        QSignalSpy scored(&f->scoring(), &AttemptScoring::scored);
        Child<QToolButton>(f.get(), "sBitBtn2")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!duration.isEmpty() && duration.last().at(0).toInt() >= 300, 20000);
        app.context->moduleCode = 7;
        Child<QToolButton>(f.get(), "sBitBtn2")->click();
        QVERIFY(finalised.wait(5000));
        QVERIFY(!player.PlayerLoaded(2));
        QVERIFY(!f->scoring().busy());
        QCOMPARE(Lower(f.get())->peaks(), 0);
        QVERIFY(scored.isEmpty());

        app.context->moduleCode = ModuleOf<TVoiceFrame2>().code;
        Child<QToolButton>(f.get(), "sBitBtn2")->click();
        QVERIFY(recorder.isRecording());
        f->closeDown();
        QVERIFY(!recorder.isRecording());
        QCOMPARE(Child<QToolButton>(f.get(), "sBitBtn2")->text(), U("录 音"));
        QVERIFY(!player.PlayerLoaded(1));
    }

    // The waveforms take the skin's colours, and take them again when it changes.
    void waveformsFollowTheSkin() {
        AppFolder app;
        QVERIFY(app.build());
        QVERIFY(app.start());
        SkinManager& skin = app.services->skin();
        QVERIFY(skin.apply(0));
        auto f = Open<TVoiceFrame2>(app);
        ButtonWithCaption(f.get(), U("A"))->click();
        QTRY_VERIFY(Upper(f.get())->peaks() > 0);
        auto shown = [&f] {
            WaveformView* v = Upper(f.get());
            const QImage img = v->grab().toImage();
            return QPair<QColor, QColor>(
                img.pixelColor(v->pictureLeft() + v->peaks() / 2, (v->height() - 1) / 2),
                img.pixelColor(v->width() - 1, 0));
        };
        QCOMPARE(shown().first, skin.colour("highlight").rgb());
        QCOMPARE(shown().second, skin.colour("base").rgb());
        const QColor before = skin.colour("highlight");
        QVERIFY(skin.apply(3));
        QVERIFY(skin.colour("highlight") != before);
        f->onSkinChanged(3);
        QCOMPARE(shown().first, skin.colour("highlight").rgb());
        QCOMPARE(shown().second, skin.colour("base").rgb());
    }

    // The score compares with the model of the letter on view: the same attempt
    // against another vowel scores lower.
    void scoreFollowsTheModel() {
        AppFolder app;
        auto f = Fresh<TVoiceFrame2>(app);
        QVERIFY(f);
        SoundRecorder& recorder = app.services->recorder();
        ButtonWithCaption(f.get(), U("A"))->click();
        QVERIFY(recordUntilDrawn(f.get(), recorder));
        QTRY_VERIFY_WITH_TIMEOUT(ShownScore(f.get()) >= 0, 10000);
        const int other = ShownScore(f.get());
        ButtonWithCaption(f.get(), U("Ä"))->click();
        QCOMPARE(ShownScore(f.get()), -1); // the other letter's score went with its recording
        QVERIFY(recordUntilDrawn(f.get(), recorder));
        QTRY_VERIFY_WITH_TIMEOUT(ShownScore(f.get()) >= 0, 10000);
        const int same = ShownScore(f.get());
        QVERIFY2(same >= other + 20, qPrintable(QStringLiteral("Ä %1, A %2").arg(same).arg(other)));
    }

    // The same letter again keeps the recording for comparison and redraws only the
    // model; another letter clears both panels.
    void sameLetterKeepsTheRecordingAnotherClearsBoth() {
        AppFolder app;
        auto f = Fresh<TVoiceFrame2>(app);
        QVERIFY(f);
        ButtonWithCaption(f.get(), U("Ä"))->click();
        QTRY_VERIFY(Upper(f.get())->peaks() > 0);
        QVERIFY(recordUntilDrawn(f.get(), app.services->recorder()));
        QTRY_VERIFY_WITH_TIMEOUT(ShownScore(f.get()) >= 0, 10000);
        const int recordingPeaks = Lower(f.get())->peaks();
        const int score = ShownScore(f.get());

        ButtonWithCaption(f.get(), U("ä"))->click();
        QCOMPARE(Upper(f.get())->peaks(), 0);
        QCOMPARE(Lower(f.get())->peaks(), recordingPeaks);
        QTRY_VERIFY(Upper(f.get())->peaks() > 0);
        QCOMPARE(Lower(f.get())->peaks(), recordingPeaks);
        QCOMPARE(ShownScore(f.get()), score);
        // "朗 读" likewise, with the model's picture back at once.
        const int modelPeaks = Upper(f.get())->peaks();
        Child<QToolButton>(f.get(), "sBitBtn1")->click();
        QCOMPARE(Upper(f.get())->peaks(), modelPeaks);
        QCOMPARE(Lower(f.get())->peaks(), recordingPeaks);
        QCOMPARE(ShownScore(f.get()), score);

        ButtonWithCaption(f.get(), U("A"))->click();
        QCOMPARE(Upper(f.get())->peaks(), 0);
        QCOMPARE(Lower(f.get())->peaks(), 0);
        QCOMPARE(ShownScore(f.get()), -1);
        QTRY_VERIFY(std::abs(Upper(f.get())->peaks() - 40) <= 1); // A's model
        QCOMPARE(Lower(f.get())->peaks(), 0);
    }

    // "朗 读" plays only a chosen letter or symbol; "真人女声" forgets the choice.
    void readWithoutAChoiceDoesNothing() {
        AppFolder app;
        QVERIFY(app.build());
        QVERIFY(app.start());
        SoundPlay& player = app.services->player();
        {
            auto f = Open<TVoiceFrame2>(app);
            Child<QToolButton>(f.get(), "sBitBtn1")->click();
            QVERIFY(!player.PlayerLoaded(1));
            QCOMPARE(Upper(f.get())->peaks(), 0);

            QSignalSpy done(&player, &SoundPlay::soundPlaybackDone);
            ButtonWithCaption(f.get(), U("A"))->click();
            QVERIFY(done.wait(5000));
            QTRY_VERIFY(Upper(f.get())->peaks() > 0);
            // Again: played at once and the last picture shown at once.
            Child<QToolButton>(f.get(), "sBitBtn1")->click();
            QCOMPARE(player.PlayerState(1), 1);
            QVERIFY(Upper(f.get())->peaks() > 0);
            QVERIFY(done.wait(5000));
            QCOMPARE(player.PlayerState(1), 0);

            Child<QRadioButton>(f.get(), "sRadioButton1")->click();
            QVERIFY(f->current().isEmpty());
            Child<QToolButton>(f.get(), "sBitBtn1")->click();
            QCOMPARE(player.PlayerState(1), 0);
            QVERIFY(!Child<QRadioButton>(f.get(), "sRadioButton2")->isEnabled());
            f->closeDown();
        }
        app.context->moduleCode = ModuleOf<TVoiceFrame3>().code;
        auto f = Open<TVoiceFrame3>(app);
        Child<QToolButton>(f.get(), "sBitBtn1")->click();
        QVERIFY(!player.PlayerLoaded(1));
        QVERIFY(Child<QLabel>(f.get(), "sPanel1")->text().isEmpty());
        QCOMPARE(Child<QTableWidget>(f.get(), "sListView1")->rowCount(), 0);
    }

    // A recording before any symbol was chosen has nothing to be compared with: the
    // panel says so instead of a score.
    void recordingWithoutAModelAsksForOne() {
        AppFolder app;
        auto f = Fresh<TVoiceFrame3>(app);
        QVERIFY(f);
        QVERIFY(recordUntilDrawn(f.get(), app.services->recorder()));
        QCOMPARE(ShownScore(f.get()), -1);
        QCOMPARE(Child<QLabel>(f.get(), "VerdictLabel")->text(), U("先点选并听示范，再录音比较"));
        QVERIFY(!f->scoring().busy());
    }

    void symbolShowsItsExplanationAndSamples() {
        AppFolder app;
        auto f = Fresh<TVoiceFrame3>(app);
        QVERIFY(f);
        SoundPlay& player = app.services->player();
        auto* display = Child<QLabel>(f.get(), "sPanel1");
        auto* explain = Child<QTextBrowser>(f.get(), "RichView1");
        auto* list = Child<QTableWidget>(f.get(), "sListView1");
        QCOMPARE(f->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^SymbolButton"))).size(),
                 48);
        // Before a symbol is picked the explanation says what to do.
        QVERIFY(explain->toPlainText().isEmpty());
        QVERIFY(explain->placeholderText().contains(U("点击左边的音标")));

        ButtonWithCaption(f.get(), U("iː"))->click();
        QCOMPARE(display->text(), U("iː"));
        QCOMPARE(explain->toPlainText().trimmed(), U("长元音 iː"));
        QCOMPARE(player.PlayerDurationMs(1), 500);
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->item(0, 0)->text(), U("die Liebe"));
        QCOMPARE(list->item(0, 1)->text(), U("爱"));
        QCOMPARE(list->item(1, 0)->text(), U("vier"));
        QCOMPARE(list->item(1, 1)->text(), U("四"));
        QCOMPARE(list->horizontalHeaderItem(0)->text(), U("单词"));
        QCOMPARE(list->horizontalHeaderItem(1)->text(), U("词意"));
        QTRY_VERIFY(Upper(f.get())->peaks() > 0);

        // A line plays its word on slot 3; the model on slot 1 is left alone.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1, 1)).center());
        QVERIFY(player.PlayerLoaded(3));
        QCOMPARE(player.PlayerDurationMs(3), 600);
        QCOMPARE(player.PlayerState(3), 1);
        QVERIFY(player.PlayerLoaded(1));

        // The diphthong with its combining mark finds its row.
        ButtonWithCaption(f.get(), U("aɪ̯"))->click();
        QCOMPARE(display->text(), U("aɪ̯"));
        QCOMPARE(player.PlayerDurationMs(1), 400);
        QCOMPARE(list->rowCount(), 0);

        // A key with a quote in it is looked up as it is.
        f->symbolClicked(U("t's"));
        QCOMPARE(explain->toPlainText().trimmed(), U("带引号的键"));
        QVERIFY(std::abs(player.PlayerDurationMs(1) - 250) <= 2);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 0)->text(), U("Gruß"));

        // A symbol without a row plays nothing and leaves the panels cleared.
        QTRY_VERIFY(Upper(f.get())->peaks() > 0);
        ButtonWithCaption(f.get(), U("ə"))->click();
        QCOMPARE(display->text(), U("ə"));
        QVERIFY(!player.PlayerLoaded(1));
        QVERIFY(explain->toPlainText().trimmed().isEmpty());
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(Upper(f.get())->peaks(), 0);
    }

    // Every caption is drawn from its button's own face, combining marks included, so
    // no glyph falls back to another font (which misplaces the mark of aɪ̯) or a box.
    void captionsHaveTheirGlyphs() {
        AppFolder app;
        auto letters = Fresh<TVoiceFrame2>(app);
        QVERIFY(letters);
        app.context->moduleCode = ModuleOf<TVoiceFrame3>().code;
        auto symbols = Open<TVoiceFrame3>(app);
        QStringList checked;
        for (QWidget* f : {static_cast<QWidget*>(letters.get()), static_cast<QWidget*>(symbols.get())}) {
            QList<QWidget*> shown;
            for (QToolButton* b :
                 f->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^(Letter|Symbol)"))))
                shown << b;
            shown << Child<QLabel>(f, "sPanel1");
            for (QWidget* w : shown) {
                if (!w)
                    continue;
                const QString text = qobject_cast<QToolButton*>(w) ? qobject_cast<QToolButton*>(w)->text()
                                                                   : QStringLiteral("aɪ̯ aʊ̯ ɔʏ̯ ʁ ɡ ç");
                const QRawFont face = QRawFont::fromFont(w->font());
                QVERIFY(face.isValid());
                for (const uint c : text.toUcs4())
                    QVERIFY2(c == ' ' || face.supportsCharacter(c),
                             qPrintable(QStringLiteral("%1 U+%2 in %3")
                                            .arg(text)
                                            .arg(c, 4, 16, QLatin1Char('0'))
                                            .arg(face.familyName())));
                checked << text;
            }
        }
        QVERIFY(checked.contains(U("aɪ̯")));
        QVERIFY(checked.contains(U("ɛsˈtsɛt")));
    }

    void missingDatabaseIsSaid() {
        AppFolder app;
        QVERIFY(app.build(true, /*withVoice=*/false));
        QVERIFY(app.start());
        auto f = Open<TVoiceFrame3>(app);
        auto* label = Child<QLabel>(f.get(), "ContentProblemLabel");
        QVERIFY(label->isVisible());
        QVERIFY(label->text().contains(U("VoiceDB.dat")));
        ButtonWithCaption(f.get(), U("iː"))->click();
        QVERIFY(!app.services->player().PlayerLoaded(1));
    }

    // The built content: every letter and symbol button finds its model (the captions
    // and the content's keys agree), every symbol has an explanation and sample words.
    // A recording of a model scores near the top against it, of another sound low.
    // With VK_SCREENSHOT_DIR set, both lessons are saved as pictures with a recording
    // of the model and its score.
    void builtContent() {
        const prontest::BuiltContent built = prontest::FindBuiltContent();
        if (!built.ok)
            QSKIP("no built content in the build folder: run `make content` first");
        AppFolder app;
        QVERIFY(app.build(false, false));
        for (const char* name : {"VoiceDB.dat", "GData.dat", "Keys.ini"}) {
            QFile::remove(app.paths.dataDir() + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(QFile::copy(built.dataDir + QLatin1Char('/') + QLatin1String(name),
                                app.paths.dataDir() + QLatin1Char('/') + QLatin1String(name)));
        }
        QVERIFY(app.start());
        SoundPlay& player = app.services->player();
        const QString shots = qEnvironmentVariable("VK_SCREENSHOT_DIR");
        {
            auto f = Open<TVoiceFrame2>(app);
            for (const AlphabetRow& row : Alphabet()) {
                for (const QString& caption : {row.capital, row.small, row.name}) {
                    if (caption.isEmpty())
                        continue;
                    ButtonWithCaption(f.get(), caption)->click();
                    QVERIFY2(player.PlayerLoaded(1) && player.PlayerDurationMs(1) > 150, qPrintable(caption));
                }
            }
            // The learner says the letter just as the model does: a score near the top.
            ButtonWithCaption(f.get(), U("Ä"))->click();
            QVERIFY(WriteMicrophone(microphone(), ModelAsMicrophone(app, U("Ä"), false)));
            QVERIFY(recordUntilDrawn(f.get(), app.services->recorder()));
            QTRY_VERIFY_WITH_TIMEOUT(ShownScore(f.get()) >= 0, 10000);
            QVERIFY2(ShownScore(f.get()) >= 85, qPrintable(QString::number(ShownScore(f.get()))));
            QTRY_VERIFY(Upper(f.get())->peaks() > 0);
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                QVERIFY(f->grab().save(shots + U("/alphabet.png")));
            }
            f->closeDown();
        }
        app.context->moduleCode = ModuleOf<TVoiceFrame3>().code;
        auto f = Open<TVoiceFrame3>(app);
        auto* explain = Child<QTextBrowser>(f.get(), "RichView1");
        auto* list = Child<QTableWidget>(f.get(), "sListView1");
        for (const QString& symbol : AllSymbols()) {
            ButtonWithCaption(f.get(), symbol)->click();
            QVERIFY2(player.PlayerLoaded(1) && player.PlayerDurationMs(1) > 100, qPrintable(symbol));
            QVERIFY2(!explain->toPlainText().trimmed().isEmpty(), qPrintable(symbol));
            QVERIFY2(list->rowCount() > 0, qPrintable(symbol));
        }
        // Another sound than the symbol's scores low; the symbol's own near the top.
        ButtonWithCaption(f.get(), U("aɪ̯"))->click();
        QVERIFY(WriteMicrophone(microphone(), ModelAsMicrophone(app, U("ʃ"), true)));
        QVERIFY(recordUntilDrawn(f.get(), app.services->recorder()));
        QTRY_VERIFY_WITH_TIMEOUT(ShownScore(f.get()) >= 0, 10000);
        QVERIFY2(ShownScore(f.get()) <= 50, qPrintable(QString::number(ShownScore(f.get()))));
        QVERIFY(WriteMicrophone(microphone(), ModelAsMicrophone(app, U("aɪ̯"), true)));
        QVERIFY(recordUntilDrawn(f.get(), app.services->recorder()));
        QTRY_VERIFY_WITH_TIMEOUT(ShownScore(f.get()) >= 0, 10000);
        QVERIFY2(ShownScore(f.get()) >= 85, qPrintable(QString::number(ShownScore(f.get()))));
        QTRY_VERIFY(Upper(f.get())->peaks() > 0);
        if (!shots.isEmpty())
            QVERIFY(f->grab().save(shots + U("/phonetic-symbols.png")));
        QVERIFY(WriteMicrophone(microphone(), Microphone(prontest::Vowel(600, 1800, 300, 44100))));
    }
};

QTEST_MAIN(TestVoiceFrames)
#include "test_voice_frames.moc"
