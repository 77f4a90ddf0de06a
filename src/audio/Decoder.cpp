#include "audio/Decoder.h"

#include "audio/Resampler.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <mutex>

void EnsureMpg123() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

namespace {

// Far beyond any sound the program plays; keeps a huge file from exhausting memory.
constexpr size_t MaxSeconds = 30 * 60;

struct MemoryFile {
    const QByteArray* bytes;
    sf_count_t pos = 0;
};

sf_count_t memLength(void* ud) { return static_cast<MemoryFile*>(ud)->bytes->size(); }
sf_count_t memSeek(sf_count_t offset, int whence, void* ud) {
    auto* m = static_cast<MemoryFile*>(ud);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->bytes->size();
    m->pos = std::clamp<sf_count_t>(base + offset, 0, m->bytes->size());
    return m->pos;
}
sf_count_t memRead(void* ptr, sf_count_t count, void* ud) {
    auto* m = static_cast<MemoryFile*>(ud);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, sf_count_t(m->bytes->size()) - m->pos));
    if (n > 0)
        std::memcpy(ptr, m->bytes->constData() + m->pos, size_t(n));
    m->pos += n;
    return n;
}
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* ud) { return static_cast<MemoryFile*>(ud)->pos; }

DecodedAudio decodeSndfile(const QByteArray& bytes) {
    DecodedAudio out;
    MemoryFile mf{&bytes};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &mf);
    if (!f)
        return out;
    // MP3 through libsndfile is left to mpg123 (gapless handling).
    if (info.channels > 0 && info.samplerate > 0 && (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG) {
        const int ch = info.channels;
        std::vector<float> block(size_t(4096 * ch));
        while (true) {
            const sf_count_t got = sf_readf_float(f, block.data(), 4096);
            if (got <= 0)
                break;
            out.samples.insert(out.samples.end(), block.begin(), block.begin() + got * ch);
            if (out.samples.size() > size_t(ch) * size_t(info.samplerate) * MaxSeconds)
                break;
        }
        out.rate = info.samplerate;
        out.channels = ch;
    }
    sf_close(f);
    return out;
}

struct MpgMemory {
    const QByteArray* bytes;
    off_t pos = 0;
};
ssize_t mpgRead(void* ud, void* dst, size_t n) {
    auto* m = static_cast<MpgMemory*>(ud);
    const off_t left = off_t(m->bytes->size()) - m->pos;
    const size_t k = size_t(std::max<off_t>(0, std::min<off_t>(off_t(n), left)));
    if (k)
        std::memcpy(dst, m->bytes->constData() + m->pos, k);
    m->pos += off_t(k);
    return ssize_t(k);
}
off_t mpgSeek(void* ud, off_t off, int whence) {
    auto* m = static_cast<MpgMemory*>(ud);
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : off_t(m->bytes->size());
    const off_t np = base + off;
    if (np < 0 || np > off_t(m->bytes->size()))
        return -1;
    m->pos = np;
    return np;
}

DecodedAudio decodeMpg123(const QByteArray& bytes) {
    EnsureMpg123();
    DecodedAudio out;
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h)
        return out;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_QUIET, 0.);
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t nrates = 0;
    mpg123_rates(&rates, &nrates);
    for (size_t i = 0; i < nrates; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    MpgMemory mm{&bytes};
    mpg123_replace_reader_handle(h, mpgRead, mpgSeek, nullptr);
    if (mpg123_open_handle(h, &mm) != MPG123_OK) {
        mpg123_delete(h);
        return out;
    }
    std::vector<unsigned char> buf(1 << 16);
    long rate = 0;
    int channels = 0, enc = 0;
    int guard = 0;
    while (true) {
        size_t done = 0;
        const int r = mpg123_read(h, buf.data(), buf.size(), &done);
        if (r == MPG123_NEW_FORMAT) {
            long nr = 0;
            int nc = 0;
            mpg123_getformat(h, &nr, &nc, &enc);
            if (rate == 0) {
                rate = nr;
                channels = nc;
            } else if (nr != rate || nc != channels) {
                break; // a format change mid-stream: keep what came in the first format
            }
        }
        if (done > 0 && channels > 0) {
            const float* f = reinterpret_cast<const float*>(buf.data());
            out.samples.insert(out.samples.end(), f, f + done / sizeof(float));
            guard = 0;
            if (out.samples.size() > size_t(MaxSeconds) * size_t(rate) * size_t(channels))
                break;
        } else if (++guard > 64) {
            break;
        }
        if (r == MPG123_DONE || (r != MPG123_OK && r != MPG123_NEW_FORMAT))
            break;
    }
    mpg123_close(h);
    mpg123_delete(h);
    out.rate = int(rate);
    out.channels = channels;
    out.samples.resize(channels > 0 ? out.samples.size() / size_t(channels) * size_t(channels) : 0);
    return out;
}

bool looksLikeContainer(const QByteArray& b) {
    return b.startsWith("RIFF") || b.startsWith("RIFX") || b.startsWith("FORM") || b.startsWith("fLaC") ||
           b.startsWith("OggS") || b.startsWith(".snd") || b.startsWith("RF64");
}

} // namespace

DecodedAudio DecodeAudio(const QByteArray& bytes) {
    if (bytes.size() < 4)
        return {};
    if (looksLikeContainer(bytes)) {
        DecodedAudio d = decodeSndfile(bytes);
        if (d.ok())
            return d;
    }
    DecodedAudio d = decodeMpg123(bytes);
    if (d.ok())
        return d;
    if (!looksLikeContainer(bytes))
        return decodeSndfile(bytes);
    return {};
}

std::vector<float> ToStereo(const DecodedAudio& in, int rate) {
    if (!in.ok())
        return {};
    std::vector<float> st;
    const size_t frames = in.frames();
    if (in.channels == 2) {
        st = in.samples;
    } else {
        st.resize(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            const float* f = &in.samples[i * size_t(in.channels)];
            st[2 * i] = f[0];
            st[2 * i + 1] = in.channels == 1 ? f[0] : f[1];
        }
    }
    if (in.rate != rate)
        st = Resampler::Convert(st, 2, in.rate, rate);
    return st;
}
