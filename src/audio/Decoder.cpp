/*
 * Decodes a sound file image held in memory to interleaved float samples, through libsndfile or
 * libmpg123. Both libraries pull their input through callbacks over a MemoryFile cursor, so
 * nothing here touches the disk. DecoderStream opens one backend in its constructor, after which
 * ok() must hold before read() yields anything. StereoStream turns native blocks into stereo at
 * the wanted rate through push() calls and one closing finish(). DecodeAudio and ToStereo run
 * these two over a whole sound at once.
 */
#include "audio/Decoder.h"

#include "audio/Resampler.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <mutex>

// Callers on several threads may race here: call_once lets one run the init and holds the others
// until it has returned.
void EnsureMpg123() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

namespace {

// Far beyond any sound the program holds in memory; keeps a huge file from exhausting it.
constexpr size_t MaxSeconds = 30 * 60;

// The user data of both callback sets. It borrows the bytes, so the QByteArray has to outlive the
// decoder handle that reads through it.
struct MemoryFile {
    const QByteArray* bytes;
    qint64 pos = 0;
};

sf_count_t memLength(void* ud) {
    return static_cast<MemoryFile*>(ud)->bytes->size();
}
// A target outside the image is clamped to its start or end, and the position really reached is
// returned. mpgSeek refuses such a target instead.
sf_count_t memSeek(sf_count_t offset, int whence, void* ud) {
    auto* m = static_cast<MemoryFile*>(ud);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->bytes->size();
    m->pos = std::clamp<sf_count_t>(base + offset, 0, m->bytes->size());
    return m->pos;
}
// A request past the end is cut to what is left: with 100 bytes in the image and pos at 90, asking
// for 64 copies 10. At the end it returns 0.
sf_count_t memRead(void* ptr, sf_count_t count, void* ud) {
    auto* m = static_cast<MemoryFile*>(ud);
    const sf_count_t n =
        std::max<sf_count_t>(0, std::min<sf_count_t>(count, sf_count_t(m->bytes->size()) - m->pos));
    if (n > 0)
        std::memcpy(ptr, m->bytes->constData() + m->pos, size_t(n));
    m->pos += n;
    return n;
}
sf_count_t memWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t memTell(void* ud) {
    return static_cast<MemoryFile*>(ud)->pos;
}

ssize_t mpgRead(void* ud, void* dst, size_t n) {
    auto* m = static_cast<MemoryFile*>(ud);
    const qint64 left = m->bytes->size() - m->pos;
    const size_t k = size_t(std::max<qint64>(0, std::min<qint64>(qint64(n), left)));
    if (k)
        std::memcpy(dst, m->bytes->constData() + m->pos, k);
    m->pos += qint64(k);
    return ssize_t(k);
}
// An out-of-range target returns -1 and leaves pos where it was. A seek to exactly the size is
// allowed, and the next read then gives 0 bytes.
off_t mpgSeek(void* ud, off_t off, int whence) {
    auto* m = static_cast<MemoryFile*>(ud);
    const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->bytes->size();
    const qint64 np = base + qint64(off);
    if (np < 0 || np > m->bytes->size())
        return -1;
    m->pos = np;
    return off_t(np);
}

bool looksLikeContainer(const QByteArray& b) {
    return b.startsWith("RIFF") || b.startsWith("RIFX") || b.startsWith("FORM") || b.startsWith("fLaC") ||
           b.startsWith("OggS") || b.startsWith(".snd") || b.startsWith("RF64");
}

} // namespace

struct DecoderStream::Snd {
    MemoryFile file;
    SNDFILE* sf = nullptr;
    qint64 frames = 0;
    // A destructor body runs before the members are destroyed, so the handle is closed while its
    // MemoryFile still exists.
    ~Snd() {
        if (sf)
            sf_close(sf);
    }
};

struct DecoderStream::Mpg {
    MemoryFile file;
    mpg123_handle* h = nullptr;
    std::vector<unsigned char> buf;
    int emptyReads = 0;
    bool ended = false;
    ~Mpg() {
        if (h) {
            mpg123_close(h);
            mpg123_delete(h);
        }
    }
};

// An image under four bytes, or one no backend opens, leaves m_rate at 0, and ok() reports that.
DecoderStream::DecoderStream(const QByteArray& bytes, Backend backend) : m_bytes(bytes) {
    if (m_bytes.size() < 4)
        return;
    switch (backend) {
    case Backend::Sndfile:
        openSndfile();
        break;
    case Backend::Mpg123:
        openMpg123();
        break;
    case Backend::Auto:
        if (looksLikeContainer(m_bytes) && openSndfile())
            break;
        // libsndfile comes last for an image without a known signature. For a container it has
        // already been tried above, so it is not tried again.
        if (!openMpg123() && !looksLikeContainer(m_bytes))
            openSndfile();
        break;
    }
}

// Defined here because unique_ptr needs the complete Mpg and Snd types to delete them, and the
// header only declares them.
DecoderStream::~DecoderStream() = default;

bool DecoderStream::ok() const {
    return m_rate > 0 && m_channels > 0 && (m_mpg || m_snd);
}

bool DecoderStream::openSndfile() {
    auto s = std::make_unique<Snd>();
    // Points at the member, not at the constructor's argument, so the bytes live as long as the
    // stream.
    s->file.bytes = &m_bytes;
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    // libsndfile keeps the address of s->file for later reads. Snd is on the heap, so that address
    // stays valid when the unique_ptr moves into m_snd.
    s->sf = sf_open_virtual(&io, SFM_READ, &info, &s->file);
    // MP3 through libsndfile is left to mpg123 (gapless handling).
    if (!s->sf || info.channels <= 0 || info.samplerate <= 0 ||
        (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG)
        return false;
    s->frames = info.frames;
    m_rate = info.samplerate;
    m_channels = info.channels;
    m_snd = std::move(s);
    return true;
}

bool DecoderStream::openMpg123() {
    EnsureMpg123();
    auto m = std::make_unique<Mpg>();
    m->file.bytes = &m_bytes;
    int err = 0;
    m->h = mpg123_new(nullptr, &err);
    if (!m->h)
        return false;
    mpg123_param(m->h, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_QUIET, 0.);
    // Clears the accepted output formats, then allows 32-bit float alone at each rate mpg123
    // lists, mono or stereo. read() depends on this when it takes the decoded bytes as floats.
    mpg123_format_none(m->h);
    const long* rates = nullptr;
    size_t nrates = 0;
    mpg123_rates(&rates, &nrates);
    for (size_t i = 0; i < nrates; ++i)
        mpg123_format(m->h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    mpg123_replace_reader_handle(m->h, mpgRead, mpgSeek, nullptr);
    if (mpg123_open_handle(m->h, &m->file) != MPG123_OK)
        return false;
    // With a custom reader the size is given by hand; mpg123 uses it to estimate the length when
    // no tag tells it.
    mpg123_set_filesize(m->h, off_t(m_bytes.size()));
    long rate = 0;
    int channels = 0, enc = 0;
    if (mpg123_getformat(m->h, &rate, &channels, &enc) != MPG123_OK || rate <= 0 || channels <= 0)
        return false;
    // The members are set after the last check, so a failed attempt leaves them untouched for the
    // other backend.
    m_rate = int(rate);
    m_channels = channels;
    m_mpg = std::move(m);
    return true;
}

qint64 DecoderStream::frames() const {
    if (m_snd)
        return m_snd->frames;
    if (m_mpg) {
        const off_t n = mpg123_length(m_mpg->h);
        return n >= 0 ? qint64(n) : -1;
    }
    return -1;
}

void DecoderStream::scan() {
    if (!m_mpg)
        return;
    // An Info/LAME tag already gives the exact length.
    long accurate = 0;
    double unused = 0.;
    if (mpg123_getstate(m_mpg->h, MPG123_ACCURATE, &accurate, &unused) == MPG123_OK && accurate == 1)
        return;
    mpg123_scan(m_mpg->h);
}

bool DecoderStream::read(std::vector<float>& out, size_t maxFrames) {
    if (!ok() || maxFrames == 0)
        return false;
    const size_t ch = size_t(m_channels);
    if (m_snd) {
        const size_t at = out.size();
        // Grows `out` for a full block, then cuts it back to the frames received; at the end or on
        // an error it is back at its old size.
        out.resize(at + maxFrames * ch);
        const sf_count_t got = sf_readf_float(m_snd->sf, out.data() + at, sf_count_t(maxFrames));
        out.resize(at + size_t(std::max<sf_count_t>(0, got)) * ch);
        return got > 0;
    }
    Mpg& m = *m_mpg;
    if (m.ended)
        return false;
    m.buf.resize(maxFrames * ch * sizeof(float));
    while (true) {
        size_t done = 0;
        const int r = mpg123_read(m.h, m.buf.data(), m.buf.size(), &done);
        if (r == MPG123_NEW_FORMAT) {
            long nr = 0;
            int nc = 0, enc = 0;
            mpg123_getformat(m.h, &nr, &nc, &enc);
            // MPG123_NEW_FORMAT with the same rate and channels is no change: decoding goes on,
            // and samples that came with it are kept.
            if (nr != m_rate || nc != m_channels) {
                m.ended = true; // a format change mid-stream: keep what came in the first format
                return false;
            }
        }
        if (done > 0) {
            m.emptyReads = 0;
            const float* f = reinterpret_cast<const float*>(m.buf.data());
            // The divisions round down to whole frames: 20 bytes of stereo are 5 floats, of which
            // 4 are appended.
            out.insert(out.end(), f, f + done / sizeof(float) / ch * ch);
            // Samples that arrive together with the end or an error are still handed over; the
            // next call then returns false.
            if (r != MPG123_OK && r != MPG123_NEW_FORMAT)
                m.ended = true;
            return true;
        }
        // Reads without data are repeated, but the 65th in a row ends the stream, so the loop
        // cannot run forever.
        if (++m.emptyReads > 64 || (r != MPG123_OK && r != MPG123_NEW_FORMAT)) {
            m.ended = true;
            return false;
        }
    }
}

// The resampler always gets two channels, because push() reduces or doubles the input to stereo
// first.
StereoStream::StereoStream(int channels, int inRate, int outRate) : m_channels(std::max(1, channels)) {
    if (inRate != outRate)
        m_resampler = std::make_unique<Resampler>(2, inRate, outRate);
}

StereoStream::~StereoStream() = default;

// Stereo input is used in place; other channel counts go through m_stereo, which is kept between
// calls to reuse its memory.
void StereoStream::push(const float* in, size_t frames, std::vector<float>& out) {
    const float* stereo = in;
    if (m_channels != 2) {
        m_stereo.resize(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            const float* f = in + i * size_t(m_channels);
            m_stereo[2 * i] = f[0];
            m_stereo[2 * i + 1] = m_channels == 1 ? f[0] : f[1];
        }
        stereo = m_stereo.data();
    }
    if (m_resampler)
        m_resampler->process(stereo, frames, out);
    else
        out.insert(out.end(), stereo, stereo + frames * 2);
}

void StereoStream::finish(std::vector<float>& out) {
    if (m_resampler)
        m_resampler->finish(out);
    // Call this once, after the last push(). Without a resampler there is no tail, and a push()
    // after it would pass frames on at the input rate.
    m_resampler.reset();
}

namespace {
DecodedAudio decodeAll(const QByteArray& bytes, DecoderStream::Backend backend) {
    DecodedAudio out;
    DecoderStream s(bytes, backend);
    if (!s.ok())
        return out;
    // The cap counts floats, not frames: 1800 s at 44 100 Hz in stereo is 158 760 000. It is
    // tested before each block, so the result may pass it by up to one block.
    const size_t cap = MaxSeconds * size_t(s.rate()) * size_t(s.channels());
    while (out.samples.size() <= cap && s.read(out.samples, 16384)) {
    }
    out.rate = s.rate();
    out.channels = s.channels();
    return out;
}
} // namespace

// A backend counts as successful when it delivered samples, not when it merely opened. A container
// that opens in libsndfile but gives nothing is therefore still tried with mpg123.
DecodedAudio DecodeAudio(const QByteArray& bytes) {
    if (bytes.size() < 4)
        return {};
    const bool container = looksLikeContainer(bytes);
    if (container) {
        DecodedAudio d = decodeAll(bytes, DecoderStream::Backend::Sndfile);
        if (d.ok())
            return d;
    }
    DecodedAudio d = decodeAll(bytes, DecoderStream::Backend::Mpg123);
    if (d.ok())
        return d;
    if (!container)
        return decodeAll(bytes, DecoderStream::Backend::Sndfile);
    return {};
}

std::vector<float> ToStereo(const DecodedAudio& in, int rate) {
    if (!in.ok())
        return {};
    if (in.channels == 2 && in.rate == rate)
        return in.samples;
    std::vector<float> st;
    // Room for the expected stereo output plus 64 spare frames, so the appends seldom need to
    // reallocate.
    st.reserve(size_t(double(in.frames()) * rate / in.rate + 64) * 2);
    StereoStream s(in.channels, in.rate, rate);
    s.push(in.samples.data(), in.frames(), st);
    s.finish(st);
    return st;
}
