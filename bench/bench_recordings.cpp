// Where the time of one synthetic recording goes: the espeak-ng process, trimming and
// normalising, MP3 encoding. One thread, N German words and N Chinese pinyin texts.
// Usage: bench_recordings [n]  (default 60)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <sys/resource.h>

#include "content/Pcm.h"
#include "content/Speech.h"

namespace {

// Adds user and system time, so 1 s plus 500,000 µs gives 1.5. RUSAGE_SELF covers the threads of
// this process; RUSAGE_CHILDREN counts a child only once it has ended and been waited for.
double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// Running totals in seconds over the whole loop; they are divided by n only when a row is printed.
struct Stage {
    double wall = 0, selfCpu = 0, childCpu = 0;
};

// Both CPU counters run from process start, so the cost of f is the difference between two
// readings. The result is added to s, which lets one Stage collect all rounds.
template <class F> void measure(Stage& s, F&& f) {
    QElapsedTimer t;
    const double c0 = cpuSeconds(RUSAGE_SELF), k0 = cpuSeconds(RUSAGE_CHILDREN);
    t.start();
    f();
    s.wall += t.nsecsElapsed() / 1e9;
    s.selfCpu += cpuSeconds(RUSAGE_SELF) - c0;
    s.childCpu += cpuSeconds(RUSAGE_CHILDREN) - k0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number; the lower bound of 1 keeps the divisions by n in
    // row valid.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    QString err;
    if (!Speech::init(&err)) {
        std::printf("%s\n", qPrintable(err));
        return 1;
    }
    const QStringList german{
        QStringLiteral("der Tisch"), QStringLiteral("Entschuldigung, wo ist der Bahnhof?"),
        QStringLiteral("die Straßenbahn"), QStringLiteral("Ich möchte ein Zimmer reservieren.")};
    const QStringList pinyin{
        QStringLiteral("zhuo1 zi5"), QStringLiteral("qing3 wen4, huo3 che1 zhan4 zai4 na3 li3?"),
        QStringLiteral("you3 gui3 dian4 che1"), QStringLiteral("wo3 xiang3 yu4 ding4 yi2 ge4 fang2 jian1.")};
    Stage speak, trim, encode;
    qint64 bytes = 0;
    for (int i = 0; i < n; ++i) {
        const bool zh = i % 2 == 1;
        const VoiceSpec voice = zh ? Voices::Chinese() : Voices::German();
        // Rounds 0 and 1 take text 0 of their language, rounds 2 and 3 text 1, and round 8 starts
        // again at 0. Both lists must keep four entries.
        const QString text = (zh ? pinyin : german).at((i / 2) % 4);
        Pcm raw, clean;
        QByteArray mp3;
        measure(speak, [&] { Speech::synthesize(voice, text, &raw, &err); });
        measure(trim, [&] { clean = TrimAndNormalise(raw); });
        measure(encode, [&] { mp3 = EncodeMp3(clean, 44100, 64, 1); });
        bytes += mp3.size();
    }
    // Turns a total in seconds into milliseconds per recording: 3 s over 60 recordings prints as
    // 50.00.
    auto row = [&](const char* label, const Stage& s) {
        std::printf("%-24s %8.2f ms wall %8.2f ms own cpu %8.2f ms espeak cpu  (per recording)\n", label,
                    1000 * s.wall / n, 1000 * s.selfCpu / n, 1000 * s.childCpu / n);
    };
    std::printf("%d recordings, %lld bytes of MP3\n", n, bytes);
    row("espeak-ng process", speak);
    row("trim and normalise", trim);
    row("MP3 encoding", encode);
    return 0;
}
