// The phonetic-symbol lesson as the learner uses it, on the built content: a click on a
// symbol button until its model plays and its waveform is drawn in the upper panel
// (goal: under 100 ms), and the end of a 3.5 s recording until its score is on view
// beside the waveforms (goal: under 300 ms). SDL's disk driver is the sound card: the
// microphone hears the symbol's own model, then a quiet room.
// Usage: bench_pronunciation_frames [DATA_DIR] [runs]; DATA_DIR defaults to build/bin/data.
#include "audio/Decoder.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/ui/WaveformView.h"
#include "pronunciation/PronunciationModules.h"
#include "pronunciation/VoiceFrames.h"
#include "pronunciation/logic/PronunciationContent.h"
#include "pronunciation/logic/PronunciationTables.h"
#include "pronunciation/support/PronunciationFixture.h"
#include "pronunciationui/support/PronunciationHarness.h"
#include "store/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>

using namespace pronunciation;

namespace {

void Report(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Picks by rank from the sorted values: 20 runs give index 10 for the median and 18 for p90,
    // while 3 runs give 1 and 2. An empty list is not allowed, as size() - 1 would wrap round.
    const auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    std::printf("%-46s runs %3zu  median %7.2f ms  p90 %7.2f ms  max %7.2f ms\n", what, v.size(), at(0.5),
                at(0.9), v.back());
}

// Runs the event loop until `done` or `ms` have passed; false on the time limit.
template <class F> bool WaitFor(F done, int ms) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds succeeds even with no
    // time left.
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        // Returns as soon as no events are pending, or after about 5 ms, so the condition is
        // tested again at short intervals.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Writes what the microphone will hear as raw 32-bit float stereo at 44.1 kHz: a short silence,
// the model, then quiet noise. Returns false if the file cannot be opened or not every byte is
// written.
bool WriteMicrophone(const QString& path, const QByteArray& model) {
    const std::vector<float> stereo = ToStereo(DecodeAudio(model), 44100);
    // 17,640 zeros are 0.2 s of stereo silence ahead of the model.
    std::vector<float> mic(44100 / 5 * 2, 0.0f);
    mic.insert(mic.end(), stereo.begin(), stereo.end());
    const std::vector<float> room = prontest::Noise(6000, 44100, 0.003f);
    // The noise is mono, so each value goes in twice, once for each channel.
    for (float s : room) {
        mic.push_back(s);
        mic.push_back(s);
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(reinterpret_cast<const char*>(mic.data()), qint64(mic.size() * sizeof(float))) ==
               qint64(mic.size() * sizeof(float));
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    const QString mic = scratch.filePath(QStringLiteral("in.raw"));
    // The variables are set before the application and the audio services exist, because Qt and
    // SDL read them when they start. encodeName gives the paths in the form the file system uses.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(scratch.filePath(QStringLiteral("out.raw"))));
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(mic));
    qputenv("SDL_DISKAUDIODELAY", "10");
    // Leaves an empty input file behind, so the name given to the disk driver exists before the
    // first microphone signal is written. The temporary QFile closes at the end of the statement.
    QFile(mic).open(QIODevice::WriteOnly);
    QApplication app(argc, argv);
    const QString dataDir = argc > 1
                                ? QString::fromLocal8Bit(argv[1])
                                : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/data");
    const int runs = argc > 2 ? std::max(3, atoi(argv[2])) : 20;

    prontest::AppFolder folder;
    if (!folder.build(false, false)) {
        std::printf("cannot make an app folder\n");
        return 1;
    }
    // Puts the built voice database and its keys in place of the fixture's. They have to be
    // swapped together, since the database opens only with the password from its own key file.
    for (const char* name : {"VoiceDB.dat", "Keys.ini"}) {
        const QString to = folder.paths.dataDir() + QLatin1Char('/') + QLatin1String(name);
        // QFile::copy does not overwrite an existing file, so the old one has to go first.
        QFile::remove(to);
        if (!QFile::copy(dataDir + QLatin1Char('/') + QLatin1String(name), to)) {
            std::printf("no built content in %s: run `make content` first\n", qPrintable(dataDir));
            return 1;
        }
    }
    // Started only now, so the services find the swapped files.
    folder.start();
    const ModuleDescriptor module = pronunciation::SymbolModule();
    folder.context->moduleCode = module.code;
    TVoiceFrame3 frame(module, *folder.context, folder.host);
    frame.resize(804, 626);
    frame.show();
    frame.startModule();
    // The widgets are looked up by object name, so these strings must stay the same as the names
    // the frame gives them.
    auto* upper = frame.findChild<WaveformView*>(QStringLiteral("DrawPanel1"));
    auto* score = frame.findChild<QLabel*>(QStringLiteral("ScoreLabel"));
    auto* record = frame.findChild<QToolButton*>(QStringLiteral("sBitBtn2"));
    SoundPlay& player = folder.services->player();
    SoundRecorder& recorder = folder.services->recorder();
    const QStringList symbols = AllSymbols();
    // Finds a symbol's button by its caption; the first match wins, and null means there is none.
    auto button = [&](const QString& caption) -> QToolButton* {
        for (QToolButton* b : frame.findChildren<QToolButton*>())
            if (b->text() == caption)
                return b;
        return nullptr;
    };

    std::vector<double> playingMs, drawnMs;
    for (int r = 0; r < runs; ++r) {
        // Every click is another symbol: both panels are cleared first.
        QToolButton* b = button(symbols[(r * 7) % symbols.size()]);
        QElapsedTimer t;
        t.start();
        // click() runs the connected slots before it returns, so the player state read on the next
        // line shows whether the model started within the click itself.
        b->click();
        const bool playing = player.PlayerState(1) == 1;
        playingMs.push_back(double(t.nsecsElapsed()) / 1e6);
        // The waveform comes later through the event loop, so it is waited for, for up to 2 s.
        if (!playing || !WaitFor([&] { return upper->peaks() > 0; }, 2000)) {
            std::printf("%s: no model or no waveform\n", qPrintable(b->text()));
            return 1;
        }
        // Paints at once instead of queueing, so the drawing is included in the time.
        upper->repaint();
        drawnMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    Report("click -> model playing", playingMs);
    Report("click -> model playing, waveform drawn", drawnMs);

    PronunciationContent content(folder.services->databases().get(QStringLiteral("Foreign_Voice")));
    std::vector<double> scoreMs;
    // A quarter of the runs but at least 3, so the default 20 gives 5. Each recording plays out in
    // real time, which makes these runs slow.
    const int recordings = std::max(3, runs / 4);
    for (int r = 0; r < recordings; ++r) {
        const QString symbol = symbols[(r * 11) % symbols.size()];
        // Chooses the symbol the recording will be scored against. The microphone file then gets
        // the same symbol's sound, so a score above zero is expected.
        button(symbol)->click();
        WriteMicrophone(mic, content.symbol(symbol).sound);
        QElapsedTimer t;
        // The timer stays invalid until the recording is finished, so the recording itself is not
        // timed. The connection serves one signal only, because t is a local of this pass and a
        // later recording must not reach it.
        QObject::connect(
            &recorder, &SoundRecorder::recordingFinalizationDone, &frame, [&t] { t.start(); },
            Qt::SingleShotConnection);
        record->click();
        // The valid timer rules out a score left on the label from the pass before. Text that is
        // not a number reads as 0 and keeps the wait going. The 20 s limit covers the recording as
        // well.
        if (!WaitFor([&] { return t.isValid() && score->text().toInt() > 0; }, 20000)) {
            std::printf("%s: no score\n", qPrintable(symbol));
            return 1;
        }
        scoreMs.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r == 0)
            std::printf("%s recorded from its own model: %s\n", qPrintable(symbol),
                        qPrintable(score->text()));
    }
    Report("recording's end -> score on view (3.5 s)", scoreMs);
    // Closes the module while the folder's services and host still exist, as the frame uses both.
    frame.closeDown();
    return 0;
}
