/*
 * Makes the inputs for the pronunciation tests: fixed store keys, synthetic sounds, WAV images of
 * them, and the folder and keys of built content. Sounds are bare vectors of mono floats with no
 * rate attached, so a caller must pass the same rate at each step, for example from Vowel through
 * Stretched to WavImage. No state is kept between calls, and the noise is seeded, so a test can be
 * repeated.
 */
#include "support/PronunciationFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>
#include <cmath>
#include <random>
#include <soundtouch/SoundTouch.h>

namespace prontest {

StoreKeys TestKeys() {
    StoreKeys k;
    k.dbPassword = QByteArray::fromHex("010b05c198d5c544791ab0ea7e5a1cd9e071e2367a4fc559770c6735369a3392");
    k.cuPassword = QByteArray::fromHex("21246310c6f413dcbef5b0f7a6c4aab232c668f195de7f2c32219f2ea311cae8");
    k.wordKey = QByteArray("pron-test-word-");
    k.sentenceKey = QByteArray("pron-test-sent-");
    return k;
}

QByteArray WavImage(const std::vector<float>& samples, int rate) {
    const quint32 bytes = quint32(samples.size() * 2);
    QByteArray w("RIFF", 4);
    auto u32 = [&](quint32 v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data header make 36, so 100 samples give 236.
    u32(36 + bytes);
    w.append("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(quint32(rate));
    u32(quint32(rate * 2));
    u16(2);
    u16(16);
    w.append("data", 4);
    u32(bytes);
    for (float s : samples) {
        // Without the clamp a sample of 1.2 would become 39320, which does not fit in 16 bits.
        const qint16 v = qint16(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        w.append(reinterpret_cast<const char*>(&v), 2);
    }
    return w;
}

std::vector<float> Vowel(double f1, double f2, int ms, int rate) {
    const int n = rate * ms / 1000;
    std::vector<float> out(std::size_t(n), 0.0f);
    // Two-pole resonators in series over a pulse train.
    auto coeffs = [rate](double f, double bw, double* a1, double* a2) {
        const double r = std::exp(-M_PI * bw / rate);
        *a1 = 2 * r * std::cos(2 * M_PI * f / rate);
        *a2 = -r * r;
    };
    double a1, a2, b1, b2;
    coeffs(f1, 80, &a1, &a2);
    coeffs(f2, 120, &b1, &b2);
    double y1 = 0, y2 = 0, z1 = 0, z2 = 0;
    // Whole samples between pulses: 157 at 22050 Hz, 315 at 44100 Hz. The rate must be at least
    // 140, or the modulo below divides by zero.
    const int period = rate / 140;
    for (int i = 0; i < n; ++i) {
        const double x = (i % period == 0) ? 1.0 : 0.0;
        const double y = x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        const double z = y + b1 * z1 + b2 * z2;
        z2 = z1;
        z1 = z;
        // Linear fades over the first and last 30 ms, so the buzz does not start or stop with a
        // click.
        const double env = std::min({1.0, i / (0.03 * rate), (n - i) / (0.03 * rate)});
        out[std::size_t(i)] = float(z * env);
    }
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::abs(s));
    for (float& s : out)
        s = peak > 0 ? s / peak * 0.5f : 0;
    return out;
}

std::vector<float> Stretched(const std::vector<float>& x, int rate, double percent) {
    soundtouch::SoundTouch st;
    st.setSampleRate(uint(rate));
    st.setChannels(1);
    st.setTempoChange(percent);
    st.putSamples(x.data(), uint(x.size()));
    // Pushes out the samples SoundTouch still holds back; without it the end of the sound would be
    // lost.
    st.flush();
    std::vector<float> out;
    float buf[4096];
    uint n;
    while ((n = st.receiveSamples(buf, 4096)) > 0)
        out.insert(out.end(), buf, buf + n);
    return out;
}

std::vector<float> Noise(int ms, int rate, float rms, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<float> nd(0.0f, rms);
    std::vector<float> out(std::size_t(rate * ms / 1000));
    for (float& s : out)
        s = nd(rng);
    return out;
}

BuiltContent FindBuiltContent() {
    BuiltContent c;
    const QString build = qEnvironmentVariable("VK_BINARY_DIR");
    if (build.isEmpty())
        return c;
    c.dataDir = build + QStringLiteral("/bin/data");
    // The keys are loaded only once both databases exist. dataDir stays filled in even when ok is
    // false, so callers must test ok.
    c.ok = QFileInfo::exists(c.dataDir + QStringLiteral("/VoiceDB.dat")) &&
           QFileInfo::exists(c.dataDir + QStringLiteral("/GData.dat")) &&
           LoadKeys(c.dataDir, &c.keys, nullptr);
    return c;
}

} // namespace prontest
