/*
 * Computes short sounds as sample arrays. Each recipe function starts with an empty buffer of
 * doubles, mixes its notes in with note(), which grows the buffer as needed, and hands it to
 * finish(), which adds a silent tail, scales the peak and rounds to 16 bits. MakePromptSounds()
 * pairs the results with file names; Silence() fills its stereo samples directly.
 */
#include "content/Tones.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Partial {
    double ratio, amp;
};

const std::vector<Partial> kBell{{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.05}};
const std::vector<Partial> kSoft{{1.0, 1.0}, {3.0, 0.11}, {5.0, 0.04}};

// Mixes one note into buf: a 6 ms attack, then exponential decay with time constant tau.
void note(std::vector<double>& buf, double start, double freq, double length, double tau, double amp,
          const std::vector<Partial>& partials, double glideTo = 0.0) {
    // Times become sample positions: a start of 0.09 s is about sample 3969. The buffer only
    // grows, so a short note leaves a longer earlier one whole, and overlapping notes add up.
    const int s0 = int(start * kRate);
    const int n = int(length * kRate);
    if (buf.size() < size_t(s0 + n))
        buf.resize(size_t(s0 + n), 0.0);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double f = glideTo > 0.0 ? freq + (glideTo - freq) * (t / length) : freq;
        // The phase is summed sample by sample so that a gliding frequency bends the wave without
        // jumps. It is not wrapped at 2 pi, because the 4.2 partial would then break at each wrap.
        phase += 2.0 * kPi * f / kRate;
        double env = std::exp(-t / tau);
        if (t < 0.006)
            env *= t / 0.006;
        // The last 20 ms fall linearly towards zero. Without this a 0.30 s note with tau 0.12
        // would be cut off at 8 % of its level, which is heard as a click.
        const double release = length - t;
        if (release < 0.02)
            env *= release / 0.02;
        // The extra decay of the upper partials multiplies env, so a note starts bright and ends
        // close to a pure sine.
        double v = 0.0;
        for (const Partial& p : partials)
            v += p.amp * std::sin(phase * p.ratio) * (p.ratio > 1.0 ? std::exp(-t / (tau * 0.6)) : 1.0);
        buf[size_t(s0 + i)] += amp * env * v;
    }
}

Pcm finish(std::vector<double> buf, double tailSeconds = 0.03) {
    buf.resize(buf.size() + size_t(tailSeconds * kRate), 0.0);
    double peak = 0.0;
    for (double v : buf)
        peak = std::max(peak, std::fabs(v));
    // The loudest sample lands at about 22937, so amp only sets the balance between notes of one
    // sound. An empty or all-zero buffer gets gain 0 instead of a division by zero.
    const double gain = peak > 0.0 ? 32767.0 * 0.7 / peak : 0.0; // about -3 dBFS
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = 1;
    pcm.samples.reserve(int(buf.size()));
    for (double v : buf)
        pcm.samples.append(qint16(std::lround(std::clamp(v * gain, -32768.0, 32767.0))));
    return pcm;
}

double hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Pcm ok() {
    std::vector<double> b;
    note(b, 0.00, hz(84), 0.30, 0.12, 0.8, kBell); // C6
    note(b, 0.09, hz(91), 0.40, 0.16, 0.9, kBell); // G6
    return finish(b);
}

Pcm no() {
    std::vector<double> b;
    note(b, 0.00, hz(57), 0.20, 0.10, 1.0, kSoft); // A3
    note(b, 0.16, hz(53), 0.30, 0.14, 1.0, kSoft); // F3
    return finish(b);
}

Pcm click() {
    std::vector<double> b;
    note(b, 0.0, 1760.0, 0.035, 0.008, 1.0, kSoft);
    return finish(b, 0.01);
}

Pcm fail() {
    std::vector<double> b;
    // Glides linearly from 392 down to 262 Hz, passing 327 Hz halfway.
    note(b, 0.0, 392.0, 0.22, 0.09, 1.0, kSoft, 262.0);
    return finish(b);
}

Pcm wrong() {
    std::vector<double> b;
    note(b, 0.00, hz(67), 0.22, 0.12, 1.0, kSoft); // G4
    note(b, 0.20, hz(64), 0.22, 0.12, 1.0, kSoft); // E4
    note(b, 0.40, hz(60), 0.55, 0.25, 1.0, kSoft); // C4
    return finish(b);
}

Pcm pass() {
    std::vector<double> b;
    const int notes[] = {72, 76, 79, 84}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        note(b, 0.085 * i, hz(notes[i]), 0.45, 0.15, 0.8, kBell);
    return finish(b);
}

Pcm win() {
    std::vector<double> b;
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        note(b, 0.12 * i, hz(run[i]), 0.3, 0.12, 0.7, kBell);
    for (int m : {84, 88, 91}) // C6 E6 G6 together
        note(b, 0.38, hz(m), 1.1, 0.45, 0.6, kBell);
    return finish(b);
}

} // namespace

QVector<PromptSound> MakePromptSounds() {
    const Pcm okPcm = ok();
    const Pcm failPcm = fail();
    return {
        {QStringLiteral("ok.wav"), okPcm},      {QStringLiteral("OK.wav"), okPcm},
        {QStringLiteral("no.wav"), no()},       {QStringLiteral("click.wav"), click()},
        {QStringLiteral("fail.wav"), failPcm},  {QStringLiteral("Fail.wav"), failPcm},
        {QStringLiteral("WRONG.wav"), wrong()}, {QStringLiteral("pass.wav"), pass()},
        {QStringLiteral("Win.wav"), win()},
    };
}

Pcm Silence(int seconds) {
    Pcm p;
    p.rate = kRate;
    p.channels = 2;
    // Two channels: one second is 88200 zero samples. The product is an int and fits up to 24347
    // seconds.
    p.samples.fill(0, seconds * kRate * 2);
    return p;
}
