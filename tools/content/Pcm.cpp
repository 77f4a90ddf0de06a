/*
 * Trims and levels speech samples, converts them to and from WAV images, and encodes them as MP3
 * in memory. Pcm is the common currency: ParseWav fills one, TrimAndNormalise returns a new one,
 * and WavBytes and EncodeMp3 turn one into bytes. Samples are interleaved, so frame f of channel c
 * sits at f * channels + c. Nothing is kept between calls except a constant filter table, and
 * errors come back as false or an empty array.
 */
#include "content/Pcm.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <lame/lame.h>
#include <vector>

// Works in one pass over fixed limits: find the peak, find the first and last loud frame, widen
// that range a little, then copy it with gain and fades between two pads of silence. Rate and
// channel count carry over unchanged.
Pcm TrimAndNormalise(const Pcm& in, double peakDb, int leadMs, int tailMs) {
    Pcm out;
    out.rate = in.rate;
    out.channels = in.channels;
    const qint64 frames = in.frames();
    if (frames == 0 || in.channels < 1)
        return out;
    int peak = 0;
    // Widened to int before abs, because -32768 has no positive counterpart in 16 bits.
    for (qint16 s : in.samples)
        peak = std::max(peak, std::abs(int(s)));
    // Silent input gives no samples, not even the pads; going on would divide by zero when
    // computing the gain.
    if (peak == 0)
        return out;
    // Sound starts where a 10 ms window first exceeds 2 % of the peak.
    const int threshold = std::max(64, peak / 50);
    // 10 ms in frames: 220 at 22050 Hz, 441 at 44100 Hz. It serves as the margin around the sound,
    // not as the unit tested.
    const int win = std::max(1, in.rate / 100);
    // One channel above the threshold is enough to make a frame loud, so sound on one side of a
    // stereo recording is not cut off.
    auto loud = [&](qint64 f) {
        for (int c = 0; c < in.channels; ++c)
            if (std::abs(int(in.samples[f * in.channels + c])) > threshold)
                return true;
        return false;
    };
    qint64 first = 0;
    while (first < frames && !loud(first))
        ++first;
    qint64 last = frames - 1;
    while (last > first && !loud(last))
        --last;
    // Keeps 10 ms before the first loud frame and 30 ms after the last, because speech fades out
    // more slowly than it starts. Both ends are clamped to the input.
    first = std::max<qint64>(0, first - win);
    last = std::min<qint64>(frames - 1, last + 3 * win);

    // For peakDb = -1 the target is about 29204, so a peak of 14602 gets a gain of about 2.
    const double target = 32767.0 * std::pow(10.0, peakDb / 20.0);
    const double gain = target / peak;
    // Multiplied in 64 bits before dividing, so nothing is lost to rounding early: 40 ms at 22050
    // Hz is 882 frames.
    const qint64 lead = qint64(in.rate) * leadMs / 1000;
    const qint64 tail = qint64(in.rate) * tailMs / 1000;
    out.samples.reserve(int((lead + (last - first + 1) + tail) * in.channels));
    out.samples.fill(0, int(lead * in.channels));
    // Short fades at the cut edges avoid clicks.
    const qint64 fade = std::max<qint64>(1, in.rate / 200);
    const qint64 len = last - first + 1;
    for (qint64 f = 0; f < len; ++f) {
        double env = 1.0;
        if (f < fade)
            env = double(f) / fade;
        else if (len - 1 - f < fade)
            env = double(len - 1 - f) / fade;
        for (int c = 0; c < in.channels; ++c) {
            const double v = std::lround(in.samples[(first + f) * in.channels + c] * gain * env);
            // Rounding, or a peakDb above 0, could leave the 16-bit range, and the cast would then
            // wrap a loud sample to the opposite sign.
            out.samples.append(qint16(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    out.samples.resize(out.samples.size() + int(tail * in.channels), 0);
    return out;
}

namespace {

// WAV fields are little-endian, so the bytes are laid out explicitly rather than copied from the
// host's integer.
void put32(QByteArray& b, quint32 v) {
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}

void put16(QByteArray& b, quint16 v) {
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}

// Exact 2x upsampling with a half-band windowed-sinc filter: the even samples are the
// input, the odd ones lie halfway between. espeak speaks at 22.05 kHz and the recordings
// are 44.1 kHz; LAME's own resampler cost as much as the encoding itself.
std::vector<short> upsampleTwice(const std::vector<short>& in) {
    constexpr int K = 12; // taps on each side of an odd sample
    static const std::array<double, K> h = [] {
        std::array<double, K> w{};
        double sum = 0;
        for (int k = 0; k < K; ++k) {
            const double x = k + 0.5; // distance to the input sample
            const double win =
                0.42 + 0.5 * std::cos(M_PI * x / K) + 0.08 * std::cos(2 * M_PI * x / K); // Blackman
            w[size_t(k)] = std::sin(M_PI * x / 2) / (M_PI * x / 2) * win;
            sum += 2 * w[size_t(k)];
        }
        // Each weight is used on both sides, so dividing by the doubled sum makes the total 1 and
        // a steady level passes through unchanged.
        for (double& v : w)
            v /= sum;
        return w;
    }();
    const int n = int(in.size());
    std::vector<short> out(size_t(2 * n));
    // Samples beyond either end count as silence, which lets the filter run over the edges without
    // special cases.
    auto at = [&](int i) { return i >= 0 && i < n ? double(in[size_t(i)]) : 0.0; };
    for (int i = 0; i < n; ++i) {
        out[size_t(2 * i)] = in[size_t(i)];
        double acc = 0;
        for (int k = 0; k < K; ++k)
            acc += h[size_t(k)] * (at(i - k) + at(i + 1 + k));
        out[size_t(2 * i + 1)] = short(std::lround(std::clamp(acc, -32768.0, 32767.0)));
    }
    return out;
}

} // namespace

// Builds a 44-byte header followed by the samples. The RIFF size is 36 plus the data because it
// leaves out its own first 8 bytes; 44.1 kHz stereo gives a byte rate of 176400.
QByteArray WavBytes(const Pcm& pcm) {
    const quint32 dataBytes = quint32(pcm.samples.size() * 2);
    QByteArray b;
    b.reserve(int(44 + dataBytes));
    b.append("RIFF", 4);
    put32(b, 36 + dataBytes);
    b.append("WAVEfmt ", 8);
    put32(b, 16);
    put16(b, 1);
    put16(b, quint16(pcm.channels));
    put32(b, quint32(pcm.rate));
    put32(b, quint32(pcm.rate * pcm.channels * 2));
    put16(b, quint16(pcm.channels * 2));
    put16(b, 16);
    b.append("data", 4);
    put32(b, dataBytes);
    for (qint16 s : pcm.samples)
        put16(b, quint16(s));
    return b;
}

// Walks the chunks until the first data chunk, skipping unknown ones. The format chunk must come
// before it. *out may already hold a new rate and channel count when false is returned.
bool ParseWav(const QByteArray& bytes, Pcm* out) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    int pos = 12;
    bool haveFmt = false;
    int bits = 0;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 declared = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        const int body = pos + 8;
        quint32 size = declared;
        // A streamed WAV (espeak-ng --stdout) declares a huge size: take what is there.
        if (qint64(body) + size > bytes.size()) {
            if (id != "data")
                return false;
            size = quint32(bytes.size() - body);
        }
        if (id == "fmt ") {
            if (size < 16 || qFromLittleEndian<quint16>(bytes.constData() + body) != 1)
                return false;
            out->channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
            out->rate = int(qFromLittleEndian<quint32>(bytes.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt || bits != 16 || out->channels < 1)
                return false;
            out->samples.resize(int(size / 2));
            for (int i = 0; i < out->samples.size(); ++i)
                out->samples[i] = qFromLittleEndian<qint16>(bytes.constData() + body + 2 * i);
            return true;
        }
        // Chunks are padded to an even length: a chunk of 5 bytes is followed by one pad byte, so
        // the walk moves on by 6.
        pos = body + int(size) + int(size & 1);
    }
    return false;
}

QByteArray EncodeMp3(const Pcm& pcm, int outRate, int kbps, int outChannels) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0 || (outChannels != 1 && outChannels != 2))
        return {};
    // LAME in memory with the audio engine's writer settings (CBR, quality 3, the LAME tag
    // frame, no ID3), without its scratch file; 22.05 kHz speech is upsampled here.
    const bool doubling = pcm.rate * 2 == outRate;
    const int inRate = doubling ? outRate : pcm.rate;
    lame_global_flags* lame = lame_init();
    if (!lame)
        return {};
    // Frees the encoder on each of the return paths below.
    struct Closer {
        lame_global_flags* l;
        ~Closer() { lame_close(l); }
    } closer{lame};
    lame_set_in_samplerate(lame, inRate);
    lame_set_out_samplerate(lame, outRate);
    // The output's channel count is right here, because the samples are brought into that layout
    // before encoding.
    lame_set_num_channels(lame, outChannels);
    lame_set_mode(lame, outChannels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, kbps);
    lame_set_VBR(lame, vbr_off);
    lame_set_quality(lame, 3);
    lame_set_bWriteVbrTag(lame, 1); // the Info/LAME tag: exact length for decoders
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0)
        return {};

    // The input in the output's channel layout.
    const int frames = int(pcm.frames());
    std::vector<short> left(static_cast<size_t>(frames)), right;
    if (outChannels == 2)
        right.resize(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const qint16* f = pcm.samples.constData() + qint64(i) * pcm.channels;
        const short l = f[0], r = pcm.channels > 1 ? f[1] : f[0];
        if (outChannels == 1) {
            // Added as int: 30000 + 20000 does not fit in 16 bits, but the average of 25000 does.
            left[size_t(i)] = pcm.channels > 1 ? short((int(l) + int(r)) / 2) : l;
        } else {
            left[size_t(i)] = l;
            right[size_t(i)] = r;
        }
    }
    if (doubling) {
        left = upsampleTwice(left);
        if (outChannels == 2)
            right = upsampleTwice(right);
    }
    const int inFrames = int(left.size());
    const double outFrames = double(inFrames) * outRate / inRate;
    // 1.25 times the samples plus 7200 is LAME's documented worst case for one call; the rest is
    // slack.
    std::vector<unsigned char> buf(size_t(1.25 * outFrames + 7200) + 7200);
    int n = inFrames == 0 ? 0
                          : lame_encode_buffer(lame, left.data(), outChannels == 2 ? right.data() : nullptr,
                                               inFrames, buf.data(), int(buf.size()));
    if (n < 0)
        return {};
    QByteArray out(reinterpret_cast<const char*>(buf.data()), n);
    // Flushing reuses the buffer from its start, which is fine because the encoded bytes were
    // copied to out first.
    n = lame_encode_flush(lame, buf.data(), int(buf.size()));
    if (n < 0)
        return {};
    out.append(reinterpret_cast<const char*>(buf.data()), n);
    // The tag frame replaces the placeholder LAME left at the start of the stream.
    unsigned char tag[2880];
    // Asked for only after the flush, when the totals are final. A result larger than the array
    // means it was not filled, so nothing is copied then.
    const size_t tn = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tn > 0 && tn <= sizeof tag && qsizetype(tn) <= out.size())
        std::memcpy(out.data(), tag, tn);
    return out;
}
