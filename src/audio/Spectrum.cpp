/*
 * Turns a block of samples into display levels: SpectrumBands windows the block, fft transforms it
 * in place, and the strongest bin of each log-spaced band is scaled from decibels to 0..1.
 */
#include "audio/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {
void fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, with j as the reversed i; for n = 8, 1 swaps with 4
    // and 3 with 6. The i < j test swaps each pair once.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const float ang = -2.f * float(M_PI) / float(len);
        const std::complex<float> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.f, 0.f);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}
} // namespace

std::vector<float> SpectrumBands(const float* mono, int length, int rate, int bands) {
    std::vector<float> out(size_t(std::max(0, bands)), 0.f);
    // Unusable input yields zeros, one per requested band.
    if (length < 2 || (length & (length - 1)) || bands <= 0 || rate <= 0)
        return out;
    std::vector<std::complex<float>> a(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const float w = 0.5f - 0.5f * std::cos(2.f * float(M_PI) * float(i) / float(length - 1));
        a[size_t(i)] = {mono[i] * w, 0.f};
    }
    fft(a);
    const double lo = 60.0, hi = std::min(16000.0, rate / 2.0);
    const double binHz = double(rate) / length;
    for (int b = 0; b < bands; ++b) {
        const double f0 = lo * std::pow(hi / lo, double(b) / bands);
        const double f1 = lo * std::pow(hi / lo, double(b + 1) / bands);
        // At least one bin per band: with 1024 samples at 44 100 Hz and 32 bands, the two lowest
        // both read bin 1.
        int k0 = int(f0 / binHz), k1 = std::max(k0 + 1, int(std::ceil(f1 / binHz)));
        k1 = std::min(k1, length / 2);
        float m = 0.f;
        for (int k = k0; k < k1; ++k)
            m = std::max(m, std::abs(a[size_t(k)]));
        // A full-scale sine gives about length/4 after the Hann window.
        const float norm = m / (float(length) / 4.f);
        // The floor keeps log10 away from zero. Then -60 dB maps to 0, -30 dB to 0.5 and 0 dB to
        // 1.
        const float db = 20.f * std::log10(std::max(norm, 1e-6f));
        out[size_t(b)] = std::clamp((db + 60.f) / 60.f, 0.f, 1.f);
    }
    return out;
}
