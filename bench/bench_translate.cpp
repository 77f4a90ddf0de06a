// Reading translation: the time from a click on " 翻  译" to the translation shown,
// against a local fake service, beside a bare GET of the same answer (the service's
// own time; goal: under 50 ms beyond it); and from a click on "开 始" to the first
// audible sample of the reading at the output device (goal: under 150 ms), and from
// "停 止" to the last audible sample (goal: under 100 ms).
// Usage: bench_translate [runs]. Without SDL_AUDIODRIVER the dummy driver is used.
#include "audio/AudioEngine.h"
#include "audio/SoundPlay.h"
#include "core/Settings.h"
#include "translate/ReadTranFrame.h"
#include "translate/ReadTranModule.h"
#include "translate/support/FakeService.h"
#include "translate/support/TranslateFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;

static void report(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    std::printf("%-40s runs %3zu  median %7.2f ms  p90 %7.2f ms  max %7.2f ms\n", what, v.size(), at(0.5),
                at(0.9), v.back());
}

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the event loop until `done` holds or 10 s pass.
template <class F> static bool spin(F done) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 30;
    const QString text = QStringLiteral("Ich habe einen Hund. Er heißt Bello und spielt gern im Garten.");

    translatetest::FakeService service;
    service.answer = QStringLiteral("我有一只狗。它叫贝洛，喜欢在花园里玩。");
    translatetest::TranslateFixture fx;
    QString error;
    if (!fx.build(QStringLiteral("00112233445566778899aabbccddeeff00112233"), &error)) {
        std::printf("fixture: %s\n", qPrintable(error));
        return 1;
    }
    fx.services->settings().WriteString("ReadTran", "ServiceUrl", service.baseUrl());
    fx.services->settings().WriteString("ReadTran", "CheckUrl", service.baseUrl());
    const ModuleDescriptor module = translate::ReadTranModule();
    fx.context->moduleCode = module.code;
    TReadTranFrame frame(module, *fx.context, fx.host);
    frame.resize(900, 620);
    frame.show();
    frame.startModule();
    auto* source = frame.findChild<QPlainTextEdit*>("sMemo1");
    auto* target = frame.findChild<QPlainTextEdit*>("sMemo2");
    auto* translateButton = frame.findChild<QToolButton*>("sSpeedButton4");
    source->setPlainText(text);

    // The service's own time: a bare GET of the same request on loopback.
    std::vector<double> bare, shown;
    QNetworkAccessManager nam;
    for (int r = 0; r < runs + 3; ++r) {
        bool ended = false;
        const auto t0 = Clock::now();
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(service.baseUrl() + "/V2/http.svc/Translate?x")));
        QObject::connect(reply, &QNetworkReply::finished, [&] { ended = true; });
        if (!spin([&] { return ended; }))
            return 1;
        reply->readAll();
        reply->deleteLater();
        if (r >= 3)
            bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    for (int r = 0; r < runs + 3; ++r) {
        target->clear();
        bool got = false;
        const auto c = QObject::connect(&frame, &TReadTranFrame::translationShown, [&] { got = true; });
        const auto t0 = Clock::now();
        translateButton->click();
        if (!spin([&] { return got; })) {
            std::printf("no translation shown: %s\n", qPrintable(fx.host.asked.join(" | ")));
            return 1;
        }
        QObject::disconnect(c);
        if (r >= 3)
            shown.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    report("bare GET on loopback (service time)", bare);
    report("\" 翻  译\" click to translation shown", shown);
    std::printf("beyond the service's own time: %.2f ms (goal < 50 ms)\n", median(shown) - median(bare));

    // Reading aloud: click to the first audible sample at the device, and from a
    // click on "停 止" to the last one.
    std::atomic<bool> armed{false};
    std::atomic<Clock::rep> first{0}, lastLoud{0};
    std::atomic<int> quietBuffers{0};
    AudioEngine::instance().setMixObserver([&](const float* s, int frames) {
        bool loud = false;
        for (int i = 0; i < frames * 2 && !loud; ++i)
            loud = std::abs(s[i]) > 1e-3f;
        if (loud) {
            lastLoud = Clock::now().time_since_epoch().count();
            quietBuffers = 0;
        } else {
            ++quietBuffers;
        }
        if (loud && armed.load()) {
            first = Clock::now().time_since_epoch().count();
            armed = false;
        }
    });
    auto* startButton = frame.findChild<QToolButton*>("sSpeedButton6");
    auto* stopButton = frame.findChild<QToolButton*>("sSpeedButton7");
    std::vector<double> toSound, toSilence;
    double cold = 0;
    const int readRuns = std::max(5, runs / 3);
    for (int r = 0; r < readRuns + 1; ++r) {
        first = 0;
        armed = true;
        const auto t0 = Clock::now();
        startButton->click();
        if (!spin([&] { return first.load() != 0; })) {
            std::printf("no sound reached the device\n");
            return 1;
        }
        const auto tf = Clock::time_point(Clock::duration(first.load()));
        const double ms = std::chrono::duration<double, std::milli>(tf - t0).count();
        if (r >= 1)
            toSound.push_back(ms);
        else
            cold = ms; // the first run starts the synthesiser and loads the voice
        // Let it speak a while, then stop and wait for 200 ms of silence at the device.
        const auto speaking = Clock::now();
        spin([&] { return Clock::now() - speaking > std::chrono::milliseconds(300); });
        const auto ts = Clock::now();
        stopButton->click();
        quietBuffers = 0;
        if (!spin([&] { return quietBuffers.load() > 16; })) {
            std::printf("the reading did not stop\n");
            return 1;
        }
        const auto tl = Clock::time_point(Clock::duration(lastLoud.load()));
        toSilence.push_back(std::max(0.0, std::chrono::duration<double, std::milli>(tl - ts).count()));
        spin([&] { return startButton->isEnabled(); });
    }
    AudioEngine::instance().setMixObserver(nullptr);
    std::printf("\"开 始\" first click (cold)                %7.2f ms\n", cold);
    report("\"开 始\" click to first audible sample", toSound);
    report("\"停 止\" click to last audible sample", toSilence);
    std::printf("driver %s, goals < 150 ms and < 100 ms\n", qgetenv("SDL_AUDIODRIVER").constData());
    frame.closeDown();
    return 0;
}
