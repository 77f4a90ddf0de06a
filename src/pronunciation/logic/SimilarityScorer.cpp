#include "pronunciation/logic/SimilarityScorer.h"

#include "audio/Decoder.h"
#include "pronunciation/logic/fftw/FftwLibrary.h"

#include <aubio/aubio.h>

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace pronunciation {

namespace {

constexpr int kWindow = 512; // 32 ms
constexpr int kHop = 160;    // 10 ms
constexpr int kFilters = 40;
constexpr int kCoefs = 13;
// Cepstral coefficients compared (c1..): the spectral envelope; the higher ones carry the voice.
constexpr int kUsed = 8;
// The weight of voicing (the pitch tracker's confidence, 0..1).
constexpr double kVoicingWeight = 1.0;
// The attempt is also compared at these spectral scalings (a shorter or longer
// vocal tract than the model speaker's); the closest counts.
constexpr int kWarpSteps = 5;
constexpr double kWarpStep = 0.04;
// Below this loudness (RMS of a frame, full scale 1) a sound counts as silence.
constexpr double kSilentRms = 0.0056; // -45 dBFS
// Frames more than this far below the loudest frame are trimmed from both ends.
constexpr double kTrimDb = 30.0;
// Sounds shorter than this after trimming are too short to judge.
constexpr int kMinFrames = 5;
// The weight of the loudness contour (dB / 10) beside the cepstrum.
constexpr double kEnergyWeight = 0.6;

// aubio plans its FFT when an object is made; planners are not thread-safe.
std::mutex& AubioMutex() {
    static std::mutex m;
    return m;
}

std::vector<double> FrameRms(const std::vector<float>& x) {
    std::vector<double> rms;
    for (std::size_t start = 0; start + kHop <= x.size(); start += kHop) {
        const std::size_t end = std::min(x.size(), start + std::size_t(kWindow));
        double sum = 0;
        for (std::size_t i = start; i < end; ++i)
            sum += double(x[i]) * x[i];
        rms.push_back(std::sqrt(sum / double(end - start)));
    }
    return rms;
}

// The part between the first and the last frame within kTrimDb of the loudest,
// scaled so that its loudest frame has RMS 0.1. Empty when it is all silence.
std::vector<float> TrimAndLevel(const std::vector<float>& x) {
    const std::vector<double> rms = FrameRms(x);
    if (rms.empty())
        return {};
    const double peak = *std::max_element(rms.begin(), rms.end());
    if (peak < kSilentRms)
        return {};
    const double floor = std::max(kSilentRms, peak * std::pow(10.0, -kTrimDb / 20.0));
    std::size_t first = 0, last = rms.size() - 1;
    while (first < rms.size() && rms[first] < floor)
        ++first;
    while (last > first && rms[last] < floor)
        --last;
    const std::size_t from = first * kHop;
    const std::size_t to = std::min(x.size(), (last + 1) * kHop + (kWindow - kHop));
    std::vector<float> out(x.begin() + qsizetype(from), x.begin() + qsizetype(to));
    const float gain = float(0.1 / peak);
    for (float& s : out)
        s *= gain;
    return out;
}

using Frames = std::vector<std::vector<double>>;

Frames Features(const std::vector<float>& x) {
    Frames frames;
    aubio_pvoc_t* pv = nullptr;
    aubio_mfcc_t* mf = nullptr;
    aubio_pitch_t* pitch = nullptr;
    {
        std::lock_guard<std::mutex> lock(AubioMutex());
        pv = new_aubio_pvoc(kWindow, kHop);
        pitch = new_aubio_pitch("yinfft", kWindow, kHop, SimilarityScorer::Rate);
        mf = new_aubio_mfcc(kWindow, kFilters, kCoefs, SimilarityScorer::Rate);
    }
    fvec_t* in = new_fvec(kHop);
    cvec_t* spectrum = new_cvec(kWindow);
    fvec_t* coefs = new_fvec(kCoefs);
    fvec_t* f0 = new_fvec(1);
    // Loudness in dB relative to the loudest frame, from the same hops.
    std::vector<double> level;
    double loudest = -1e9;
    for (std::size_t start = 0; start + kHop <= x.size(); start += kHop) {
        double sum = 0;
        for (int i = 0; i < kHop; ++i) {
            in->data[i] = x[start + std::size_t(i)];
            sum += double(in->data[i]) * in->data[i];
        }
        aubio_pvoc_do(pv, in, spectrum);
        aubio_mfcc_do(mf, spectrum, coefs);
        aubio_pitch_do(pitch, in, f0);
        std::vector<double> f(kUsed + 2, 0.0);
        f[std::size_t(kUsed) + 1] =
            kVoicingWeight * std::clamp(double(aubio_pitch_get_confidence(pitch)), 0.0, 1.0);
        for (int c = 1; c <= kUsed; ++c)
            f[std::size_t(c - 1)] = std::isfinite(coefs->data[c]) ? coefs->data[c] : 0.0;
        const double db = 10.0 * std::log10(sum / kHop + 1e-10);
        loudest = std::max(loudest, db);
        level.push_back(db);
        frames.push_back(std::move(f));
    }
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i][std::size_t(kUsed)] = kEnergyWeight * std::max(-4.0, (level[i] - loudest) / 10.0);
    del_fvec(coefs);
    del_fvec(f0);
    del_cvec(spectrum);
    del_fvec(in);
    {
        std::lock_guard<std::mutex> lock(AubioMutex());
        del_aubio_mfcc(mf);
        del_aubio_pitch(pitch);
        del_aubio_pvoc(pv);
    }
    // The phase vocoder's first frames see the zeros it starts with.
    const std::size_t settle = std::size_t(kWindow / kHop) - 1;
    if (frames.size() > settle + kMinFrames)
        frames.erase(frames.begin(), frames.begin() + qsizetype(settle));
    return frames;
}

double Distance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = a[i] - b[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Aligns the two sequences (steps: both, either one; a diagonal step counts twice
// so that paths of every shape weigh alike) and measures the alignment from both
// sides: each frame's mean distance to the frames it was matched with, averaged over
// the sequence; the worse side counts. A long attempt cannot hide a part of the
// model it lacks behind many cheap matches of its own.
double AlignedDistance(const Frames& a, const Frames& b) {
    const std::size_t n = a.size(), m = b.size();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> d(n * m), acc((n + 1) * (m + 1), inf);
    auto D = [&](std::size_t i, std::size_t j) -> double& { return acc[i * (m + 1) + j]; };
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j)
            d[i * m + j] = Distance(a[i], b[j]);
    D(0, 0) = 0;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const double c = d[(i - 1) * m + (j - 1)];
            D(i, j) = std::min({D(i - 1, j - 1) + 2 * c, D(i - 1, j) + c, D(i, j - 1) + c});
        }
    std::vector<double> sumA(n, 0), sumB(m, 0);
    std::vector<int> cntA(n, 0), cntB(m, 0);
    std::size_t i = n, j = m;
    while (i > 0 && j > 0) {
        const double c = d[(i - 1) * m + (j - 1)];
        sumA[i - 1] += c;
        ++cntA[i - 1];
        sumB[j - 1] += c;
        ++cntB[j - 1];
        const double diag = D(i - 1, j - 1) + 2 * c, up = D(i - 1, j) + c;
        if (D(i, j) == diag)
            --i, --j;
        else if (D(i, j) == up)
            --i;
        else
            --j;
    }
    double sideA = 0, sideB = 0;
    for (std::size_t k = 0; k < n; ++k)
        sideA += cntA[k] ? sumA[k] / cntA[k] : 0;
    for (std::size_t k = 0; k < m; ++k)
        sideB += cntB[k] ? sumB[k] / cntB[k] : 0;
    return std::max(sideA / double(n), sideB / double(m));
}

// Distance at which the score falls to 50, and how steeply it falls there.
constexpr double kHalfScoreDistance = 2.0;
constexpr double kSteepness = 5.0;

} // namespace

int SimilarityScorer::ScoreForDistance(double distance, double lengthRatio) {
    double s = 100.0 / (1.0 + std::pow(std::max(0.0, distance) / kHalfScoreDistance, kSteepness));
    // Aligning absorbs a moderate difference of tempo; one far beyond it is a
    // different utterance (a drawn-out or clipped attempt).
    if (lengthRatio > 1.8)
        s *= std::max(0.0, 1.0 - (lengthRatio - 1.8) / 3.2);
    return std::clamp(int(std::lround(s)), 0, 100);
}

QString SimilarityScorer::Verdict(int score) {
    if (score >= 90)
        return QStringLiteral("很接近，发音非常好！");
    if (score >= 75)
        return QStringLiteral("比较接近，继续保持。");
    if (score >= 55)
        return QStringLiteral("有些相似，再听听示范。");
    if (score >= 30)
        return QStringLiteral("还需练习，注意口型和长短。");
    return QStringLiteral("差别很大，请跟着示范重读。");
}

SimilarityScore SimilarityScorer::score(const std::vector<float>& model,
                                        const std::vector<float>& attempt) const {
    SimilarityScore r;
    const std::vector<float> m = TrimAndLevel(model);
    if (m.empty()) {
        r.error = QStringLiteral("示范录音是空的，无法比较。");
        return r;
    }
    if (!FftwLibraryLoaded()) {
        r.error = QStringLiteral("评分组件缺失（libfftw3f.so.3），无法评分。请重新安装『Vokabro』软件。");
        return r;
    }
    r.ok = true;
    r.modelMs = double(m.size()) * 1000.0 / Rate;
    const std::vector<float> a = TrimAndLevel(attempt);
    r.attemptMs = double(a.size()) * 1000.0 / Rate;
    const Frames fm = Features(m);
    const Frames fa = a.empty() ? Frames{} : Features(a);
    if (fa.size() < std::size_t(kMinFrames) || fm.empty()) {
        r.score = 0;
        r.distance = std::numeric_limits<double>::infinity();
        r.verdict = QStringLiteral("没有听到声音，请靠近话筒再录一次。");
        return r;
    }
    r.distance = AlignedDistance(fm, fa);
    for (int w = 1; w <= kWarpSteps; ++w) {
        for (double alpha : {1.0 + kWarpStep * w, 1.0 - kWarpStep * w}) {
            std::vector<float> y;
            for (double t = 0; t + 1 < double(a.size()); t += alpha) {
                const std::size_t k = std::size_t(t);
                const double f = t - double(k);
                y.push_back(float((1 - f) * a[k] + f * a[k + 1]));
            }
            const Frames fy = Features(y);
            if (fy.size() >= std::size_t(kMinFrames))
                r.distance = std::min(r.distance, AlignedDistance(fm, fy));
        }
    }
    const double ratio = double(std::max(fm.size(), fa.size())) / double(std::min(fm.size(), fa.size()));
    r.score = ScoreForDistance(r.distance, ratio);
    r.verdict = Verdict(r.score);
    return r;
}

std::vector<float> MonoForScoring(const QVector<float>& stereo, int rate) {
    DecodedAudio in;
    in.samples.assign(stereo.begin(), stereo.end());
    in.rate = rate;
    in.channels = 2;
    if (!in.ok())
        return {};
    const std::vector<float> st = ToStereo(in, SimilarityScorer::Rate);
    std::vector<float> mono(st.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (st[2 * i] + st[2 * i + 1]);
    return mono;
}

std::vector<float> MonoForScoring(const QByteArray& fileImage) {
    const DecodedAudio d = DecodeAudio(fileImage);
    if (!d.ok())
        return {};
    const std::vector<float> st = ToStereo(d, SimilarityScorer::Rate);
    std::vector<float> mono(st.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (st[2 * i] + st[2 * i + 1]);
    return mono;
}

SimilarityScore SimilarityScorer::scoreFiles(const QByteArray& model, const QByteArray& attempt) const {
    const std::vector<float> m = MonoForScoring(model);
    if (m.empty()) {
        SimilarityScore r;
        r.error = QStringLiteral("示范录音无法读取。");
        return r;
    }
    const std::vector<float> a = MonoForScoring(attempt);
    if (a.empty() && !attempt.isEmpty() && !DecodeAudio(attempt).ok()) {
        SimilarityScore r;
        r.error = QStringLiteral("录音无法读取。");
        return r;
    }
    return score(m, a);
}

SimilarityScore SimilarityScorer::scoreRecording(const QByteArray& model,
                                                 const QVector<float>& stereo44k) const {
    const std::vector<float> m = MonoForScoring(model);
    if (m.empty()) {
        SimilarityScore r;
        r.error = QStringLiteral("示范录音无法读取。");
        return r;
    }
    return score(m, MonoForScoring(stereo44k, 44100));
}

} // namespace pronunciation
