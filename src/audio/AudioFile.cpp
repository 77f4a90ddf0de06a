/*
 * Reads WAV and MP3 files as 16-bit samples and writes such samples to either format. ReaderOpen
 * picks libsndfile or mpg123 and keeps the open file in a Reader, from which ReaderRead takes
 * blocks. For writing, the output format is set before WriterCreate, then blocks go through
 * WriterWrite, and WriterClose completes the file. A block whose layout or rate differs from the
 * output passes through convert and, where the rates differ, a resampler before it is encoded. A
 * write error is remembered in the Writer, so WriterClose reports it even if the caller ignored it
 * earlier.
 */
#include "audio/AudioFile.h"

#include "audio/Decoder.h"
#include "audio/Resampler.h"

#include <lame/lame.h>
#include <mpg123.h>
#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>

// ---- reader ----------------------------------------------------------------

struct AudioFile::Reader {
    mpg123_handle* mh = nullptr;
    SNDFILE* sf = nullptr;
    int rate = 0, channels = 0;
    qint64 frames = 0;
    // Owns both library handles, so an opener that fails halfway can simply return and leave the
    // closing to this.
    ~Reader() {
        if (mh) {
            mpg123_close(mh);
            mpg123_delete(mh);
        }
        if (sf)
            sf_close(sf);
    }
};

// The definitions below leave out static; they keep the internal linkage given here.
static std::unique_ptr<AudioFile::Reader> openWav(const QString& path);
static std::unique_ptr<AudioFile::Reader> openMp3(const QString& path);

AudioFile::AudioFile() = default;
// Closing here still completes a file being written, but its result is lost. A caller that must
// know whether the file is whole calls WriterClose itself.
AudioFile::~AudioFile() {
    ReaderClose();
    WriterClose();
}

// Looks at the last suffix, ignoring case: "a.WAV" gives Wav, "a.wav.bak" gives 0.
int AudioFile::KindOfPath(const QString& path) {
    const QString s = QFileInfo(path).suffix().toLower();
    return s == QLatin1String("wav") ? Wav : s == QLatin1String("mp3") ? Mp3 : 0;
}

// The writer works on files: a temporary one, read back whole.
QByteArray AudioFile::EncodeMp3(const QVector<qint16>& samples, int channels, int rate, int outChannels,
                                int kbps, QString* error) {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/vokabro-encode-XXXXXX.mp3"));
    if (!file.open()) {
        *error = QStringLiteral("无法写入临时文件");
        return {};
    }
    // Closing keeps the file and its name, so the writer can open it by path; QTemporaryFile
    // deletes it when this function returns.
    file.close();
    AudioFile w;
    w.WriterSetOutput(44100, kbps, outChannels);
    w.WriterSetInput(channels, rate);
    // WriterClose belongs to the test: it writes the last MP3 data and the tag, and the file is
    // not complete before it succeeds.
    if (!w.WriterCreate(file.fileName(), Mp3) || !w.WriterWrite(samples) || !w.WriterClose()) {
        *error = QStringLiteral("无法生成 MP3");
        return {};
    }
    QFile f(file.fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<AudioFile::Reader> openWav(const QString& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return nullptr;
    // libsndfile can be built to open MPEG audio too. Such a file is refused here, and ReaderOpen
    // then hands it to mpg123.
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG || info.channels <= 0 || info.samplerate <= 0) {
        sf_close(f);
        return nullptr;
    }
    auto r = std::make_unique<AudioFile::Reader>();
    r->sf = f;
    r->rate = info.samplerate;
    r->channels = info.channels;
    r->frames = info.frames;
    return r;
}

std::unique_ptr<AudioFile::Reader> openMp3(const QString& path) {
    EnsureMpg123();
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h)
        return nullptr;
    auto r = std::make_unique<AudioFile::Reader>();
    r->mh = h;
    // Gapless decoding drops the encoder's padding, so the silence it adds at both ends does not
    // show up in the samples.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.);
    if (mpg123_open(h, QFile::encodeName(path).constData()) != MPG123_OK)
        return nullptr;
    long rate = 0;
    int ch = 0, enc = 0;
    if (mpg123_getformat(h, &rate, &ch, &enc) != MPG123_OK || rate <= 0 || ch <= 0)
        return nullptr;
    // Clears the accepted formats and allows one: 16-bit at the file's own rate and channel count.
    // ReaderRead counts on that sample size.
    mpg123_format_none(h);
    mpg123_format(h, rate, ch, MPG123_ENC_SIGNED_16);
    // Parses the whole file so that the length is exact and not estimated; opening a long file
    // takes longer for it.
    mpg123_scan(h);
    const off_t len = mpg123_length(h);
    r->rate = int(rate);
    r->channels = ch;
    // An unknown length is reported as 0 frames, so 0 does not prove that the file is empty.
    r->frames = len > 0 ? qint64(len) : 0;
    return r;
}

bool AudioFile::ReaderOpen(const QString& path, int kind) {
    ReaderClose();
    m_error = NoError;
    m_errorText.clear();
    if (kind == 0)
        kind = KindOfPath(path);
    // Any kind but Wav, also an unknown suffix, tries MP3 first.
    std::unique_ptr<Reader> r = kind == Wav ? openWav(path) : openMp3(path);
    if (!r)
        r = kind == Wav ? openMp3(path) : openWav(path); // the content decides, not the name
    if (!r) {
        m_error = OpenFailed;
        m_errorText = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    m_reader = std::move(r);
    return true;
}

int AudioFile::ReaderSampleRate() const {
    return m_reader ? m_reader->rate : 0;
}
int AudioFile::ReaderChannels() const {
    return m_reader ? m_reader->channels : 0;
}
qint64 AudioFile::ReaderFrames() const {
    return m_reader ? m_reader->frames : 0;
}
qint64 AudioFile::ReaderDuration() const {
    // Milliseconds, rounded down; multiplying first keeps the fraction of a second: 66150 frames
    // at 44100 Hz give 1500.
    return m_reader && m_reader->rate > 0 ? m_reader->frames * 1000 / m_reader->rate : 0;
}

// The argument counts single values, not frames, and is cut to whole frames: 4097 for stereo reads
// 2048 frames, or 4096 values. A request smaller than one frame still reads one. The result is
// shorter near the end of the file and empty once it is reached.
QVector<qint16> AudioFile::ReaderRead(int samples) {
    QVector<qint16> out;
    if (!m_reader || samples <= 0)
        return out;
    const int ch = m_reader->channels;
    const int frames = std::max(1, samples / ch);
    out.resize(frames * ch);
    qint64 gotFrames = 0;
    if (m_reader->sf) {
        gotFrames = sf_readf_short(m_reader->sf, out.data(), frames);
    } else {
        size_t bytes = 0;
        auto* dst = reinterpret_cast<unsigned char*>(out.data());
        const size_t want = size_t(frames) * size_t(ch) * sizeof(qint16);
        while (bytes < want) {
            size_t done = 0;
            const int r = mpg123_read(m_reader->mh, dst + bytes, want - bytes, &done);
            // Added before the result is checked, since the call that reports the end or a format
            // change can still have delivered bytes.
            bytes += done;
            if (r == MPG123_NEW_FORMAT)
                continue; // forced to one format: the output stays the same
            if (r != MPG123_OK)
                break;
            if (done == 0)
                break;
        }
        gotFrames = qint64(bytes / (sizeof(qint16) * size_t(ch)));
    }
    out.resize(int(std::max<qint64>(0, gotFrames)) * ch);
    return out;
}

void AudioFile::ReaderClose() {
    m_reader.reset();
}

// ---- writer ----------------------------------------------------------------

struct AudioFile::Writer {
    int kind = Mp3;
    int rate = 44100, channels = 2, kbps = 128;
    int inRate = 44100, inChannels = 2;
    lame_global_flags* lame = nullptr;
    FILE* file = nullptr;
    SNDFILE* sf = nullptr;
    std::unique_ptr<Resampler> resampler;
    std::vector<unsigned char> mp3;
    std::vector<float> conv, res;
    std::vector<short> pcm;
    bool failed = false;

    // Frees whatever is still open. WriterClose closes the MP3 file itself to see the result and
    // clears the pointer, so it is not closed twice here.
    ~Writer() {
        if (lame)
            lame_close(lame);
        if (file)
            std::fclose(file);
        if (sf)
            sf_close(sf);
    }

    // Channels to the output layout, as float.
    void convert(const QVector<qint16>& block) {
        // A trailing incomplete frame is dropped. For mono output the first two channels are
        // averaged: 1000 and 3000 become 2000 / 32768. Mono input to stereo puts the same value on
        // both sides.
        const int frames = block.size() / std::max(1, inChannels);
        conv.resize(size_t(frames) * size_t(channels));
        for (int i = 0; i < frames; ++i) {
            const qint16* f = block.constData() + i * inChannels;
            if (channels == 1) {
                float s = 0.f;
                for (int c = 0; c < std::min(inChannels, 2); ++c)
                    s += f[c];
                conv[size_t(i)] = s / float(std::min(inChannels, 2)) / 32768.f;
            } else {
                conv[size_t(i) * 2] = f[0] / 32768.f;
                conv[size_t(i) * 2 + 1] = (inChannels > 1 ? f[1] : f[0]) / 32768.f;
            }
        }
    }

    // Scales back by the 32768 used in convert. The clamp is needed because 1.0 would give 32768,
    // one more than a short can hold, and a resampler can overshoot as well.
    bool emitFloat(const std::vector<float>& v) {
        const size_t frames = v.size() / size_t(channels);
        pcm.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            pcm[i] = short(std::lrint(std::clamp(v[i] * 32768.f, -32768.f, 32767.f)));
        return emitPcm(pcm.data(), frames);
    }

    bool emitPcm(const short* p, size_t frames) {
        if (frames == 0)
            return true;
        if (sf)
            return sf_writef_short(sf, p, sf_count_t(frames)) == sf_count_t(frames);
        // LAME's worst-case size for one call: 1152 frames need 1.25 * 1152 + 7200 = 8640 bytes.
        mp3.resize(size_t(1.25 * double(frames) + 7200));
        const int n = channels == 1
                          ? lame_encode_buffer(lame, p, nullptr, int(frames), mp3.data(), int(mp3.size()))
                          : lame_encode_buffer_interleaved(lame, const_cast<short*>(p), int(frames),
                                                           mp3.data(), int(mp3.size()));
        if (n < 0)
            return false;
        // LAME returns 0 while it is still gathering samples for a frame, which is no error.
        return n == 0 || std::fwrite(mp3.data(), 1, size_t(n), file) == size_t(n);
    }

    // Writes what the resampler still holds back and removes it. Without this the end of the sound
    // would be missing.
    bool flushResampler() {
        if (!resampler)
            return true;
        res.clear();
        resampler->finish(res);
        resampler.reset();
        return emitFloat(res);
    }
};

void AudioFile::WriterSetOutput(int sampleRate, int kbps, int channels) {
    m_outRate = sampleRate > 0 ? sampleRate : 44100;
    m_outKbps = kbps > 0 ? kbps : 128;
    m_outChannels = channels == 1 ? 1 : 2;
}

bool AudioFile::WriterCreate(const QString& path, int kind) {
    WriterClose();
    m_error = NoError;
    m_errorText.clear();
    if (kind == 0)
        kind = KindOfPath(path);
    auto w = std::make_unique<Writer>();
    // Anything other than Wav is written as MP3, including a path whose suffix is not known.
    w->kind = kind == Wav ? Wav : Mp3;
    w->rate = m_outRate;
    w->channels = m_outChannels;
    w->kbps = m_outKbps;
    // An input rate or channel count that was not set is taken to equal the output's, so no
    // conversion takes place.
    w->inRate = m_inRate > 0 ? m_inRate : m_outRate;
    w->inChannels = m_inChannels > 0 ? m_inChannels : m_outChannels;
    const QByteArray name = QFile::encodeName(path);
    if (w->kind == Wav) {
        SF_INFO info{};
        info.samplerate = w->rate;
        info.channels = w->channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        w->sf = sf_open(name.constData(), SFM_WRITE, &info);
    } else {
        w->file = std::fopen(name.constData(), "wb+");
        if (w->file) {
            w->lame = lame_init();
            lame_set_in_samplerate(w->lame, w->rate);
            lame_set_out_samplerate(w->lame, w->rate);
            lame_set_num_channels(w->lame, w->channels);
            lame_set_mode(w->lame, w->channels == 1 ? MONO : JOINT_STEREO);
            lame_set_brate(w->lame, w->kbps);
            lame_set_VBR(w->lame, vbr_off);
            lame_set_quality(w->lame, 3);
            lame_set_bWriteVbrTag(w->lame, 1); // the Info/LAME tag: exact length for decoders
            lame_set_write_id3tag_automatic(w->lame, 0);
            if (lame_init_params(w->lame) < 0) {
                // A null lame marks the failure for the check below; the file itself is closed by
                // the Writer's destructor.
                lame_close(w->lame);
                w->lame = nullptr;
            }
        }
    }
    if (!w->sf && !w->lame) {
        m_error = CreateFailed;
        m_errorText = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    // The resampler gets the output's channel count because convert has already changed the layout
    // by then.
    if (w->inRate != w->rate)
        w->resampler = std::make_unique<Resampler>(w->channels, w->inRate, w->rate);
    m_writer = std::move(w);
    return true;
}

void AudioFile::WriterSetInput(int channels, int sampleRate) {
    m_inChannels = std::max(1, channels);
    m_inRate = sampleRate;
    if (!m_writer)
        return; // applies at WriterCreate
    Writer& w = *m_writer;
    // The input may change in the middle of a file. Samples of the old rate must be written before
    // the new resampler replaces the old one, or they would be lost.
    if (!w.flushResampler())
        w.failed = true;
    w.inChannels = std::max(1, channels);
    w.inRate = sampleRate > 0 ? sampleRate : w.rate;
    if (w.inRate != w.rate)
        w.resampler = std::make_unique<Resampler>(w.channels, w.inRate, w.rate);
}

bool AudioFile::WriterWrite(const QVector<qint16>& block) {
    if (!m_writer) {
        m_error = NotOpen;
        return false;
    }
    Writer& w = *m_writer;
    bool ok;
    // Same layout and same rate: the samples go to the encoder as they are, without the detour
    // through float.
    if (!w.resampler && w.inChannels == w.channels) {
        ok = w.emitPcm(reinterpret_cast<const short*>(block.constData()), size_t(block.size() / w.channels));
    } else {
        w.convert(block);
        if (w.resampler) {
            w.res.clear();
            w.resampler->process(w.conv.data(), w.conv.size() / size_t(w.channels), w.res);
            ok = w.emitFloat(w.res);
        } else {
            ok = w.emitFloat(w.conv);
        }
    }
    if (!ok) {
        w.failed = true;
        m_error = WriteFailed;
    }
    return ok;
}

bool AudioFile::WriterClose() {
    if (!m_writer)
        return true;
    Writer& w = *m_writer;
    // The resampler's rest has to reach the encoder before lame_encode_flush below closes the
    // stream.
    bool ok = w.flushResampler() && !w.failed;
    if (w.lame) {
        std::vector<unsigned char> tail(7200);
        const int n = lame_encode_flush(w.lame, tail.data(), int(tail.size()));
        if (n < 0 || (n > 0 && std::fwrite(tail.data(), 1, size_t(n), w.file) != size_t(n)))
            ok = false;
        // The tag frame replaces the placeholder LAME left at the start of the stream.
        unsigned char tag[2880];
        const size_t tn = lame_get_lametag_frame(w.lame, tag, sizeof tag);
        // A size above the buffer means that the tag did not fit and was not delivered, so nothing
        // is written over the start of the file.
        if (tn > 0 && tn <= sizeof tag) {
            if (std::fseek(w.file, 0, SEEK_SET) != 0 || std::fwrite(tag, 1, tn, w.file) != tn)
                ok = false;
        }
        // fclose writes out buffered data, so a full disk may show up only here.
        if (std::fclose(w.file) != 0)
            ok = false;
        w.file = nullptr;
    }
    if (w.sf && sf_error(w.sf) != SF_ERR_NO_ERROR)
        ok = false;
    m_writer.reset();
    if (!ok)
        m_error = WriteFailed;
    return ok;
}
