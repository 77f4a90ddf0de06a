/*
 * Makes test sound and measures what comes back. Tones are computed in memory, written through
 * AudioFile into a temporary file and returned as that file's bytes, while float dumps are loaded
 * whole and searched or measured. The measuring functions take interleaved stereo, so frame i
 * begins at index 2 * i, and the two that estimate pitch and length look at the left channel only.
 */
#include "AudioTestSupport.h"

#include "audio/AudioFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace audiotest {

void SetupEnvironment(const QString& driver, const QString& outFile, const QString& inFile, int delayMs) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", driver.toUtf8());
    // An empty name leaves the variable as it was, so a value set earlier in the process or by the
    // shell stays in force.
    if (!outFile.isEmpty())
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(outFile));
    if (!inFile.isEmpty())
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(inFile));
    qputenv("SDL_DISKAUDIODELAY", QByteArray::number(delayMs));
    // Made only when the session has no runtime directory. The user id in the name keeps users
    // apart, and the directory is open to its owner alone, as the XDG rules demand.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/vk-xdg-%1").arg(getuid());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
}

QVector<qint16> Tone(double hz, double seconds, int rate, int channels, double amplitude) {
    // Rounded, not cut: a length given as frames / rate may come back a hair below the whole
    // number, and truncation would then lose a frame.
    const int frames = int(std::lround(seconds * rate));
    QVector<qint16> v(frames * channels);
    for (int i = 0; i < frames; ++i) {
        // An amplitude of 1.0 peaks at 32767, the largest qint16, so callers must not go above it.
        const qint16 s = qint16(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c)
            v[i * channels + c] = s;
    }
    return v;
}

QByteArray EncodeMp3(const QVector<qint16>& pcm, int rate, int channels, int outRate, int outChannels) {
    QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/vk-tone-XXXXXX.mp3"));
    if (!tmp.open())
        return {};
    const QString path = tmp.fileName();
    // The file was opened only to get a unique name. The object must outlive the read at the end,
    // because its destructor deletes the file.
    tmp.close();
    AudioFile w;
    w.WriterSetOutput(outRate, 128, outChannels);
    if (!w.WriterCreate(path, AudioFile::Mp3))
        return {};
    w.WriterSetInput(channels, rate);
    w.WriterWrite(pcm);
    w.WriterClose();
    return ReadAll(path);
}

QByteArray EncodeWav(const QVector<qint16>& pcm, int rate, int channels) {
    QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/vk-tone-XXXXXX.wav"));
    if (!tmp.open())
        return {};
    tmp.close();
    AudioFile w;
    w.WriterSetOutput(rate, 0, channels);
    if (!w.WriterCreate(tmp.fileName(), AudioFile::Wav))
        return {};
    w.WriterSetInput(channels, rate);
    if (!w.WriterWrite(pcm) || !w.WriterClose())
        return {};
    return ReadAll(tmp.fileName());
}

QByteArray ToneMp3(double hz, double seconds, int rate, int channels, double amplitude) {
    return EncodeMp3(Tone(hz, seconds, rate, channels, amplitude), rate, channels, rate, channels);
}

std::vector<float> ReadFloats(const QString& path) {
    const QByteArray b = ReadAll(path);
    // The division drops an incomplete last float: 10 bytes give 2 floats and the last 2 bytes are
    // ignored.
    std::vector<float> v(size_t(b.size()) / sizeof(float));
    std::memcpy(v.data(), b.constData(), v.size() * sizeof(float));
    return v;
}

bool WriteFloats(const QString& path, const std::vector<float>& samples) {
    return WriteAll(path, QByteArray(reinterpret_cast<const char*>(samples.data()),
                                     qsizetype(samples.size() * sizeof(float))));
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

long FindExact(const std::vector<float>& out, const std::vector<float>& ref, int step) {
    const size_t outFrames = out.size() / 2, refFrames = ref.size() / 2;
    // An empty reference is refused, since comparing zero bytes would match at offset 0.
    if (refFrames == 0 || outFrames < refFrames)
        return -1;
    for (size_t off = 0; off + refFrames <= outFrames; off += size_t(step)) {
        // Compares bytes, so the match is bit for bit with no tolerance; even 0.0 and -0.0 differ.
        if (std::memcmp(out.data() + off * 2, ref.data(), ref.size() * sizeof(float)) == 0)
            return long(off);
    }
    return -1;
}

double ZeroCrossingHz(const std::vector<float>& st, size_t from, size_t frames, int rate) {
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = from + 1; i < from + frames && i < st.size() / 2; ++i) {
        if (st[2 * (i - 1)] < 0.f && st[2 * i] >= 0.f) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    // One crossing spans no full period, and first would equal last in the division below.
    if (crossings < 2)
        return 0.0;
    // N crossings enclose N - 1 periods: 5 crossings from frame 100 to frame 500 at 44100 Hz give
    // 4 * 44100 / 400 = 441 Hz.
    return double(crossings - 1) * rate / double(last - first);
}

size_t AudibleFrames(const std::vector<float>& st, float threshold) {
    long first = -1, last = -1;
    for (size_t i = 0; i < st.size() / 2; ++i) {
        if (std::abs(st[2 * i]) > threshold) {
            if (first < 0)
                first = long(i);
            last = long(i);
        }
    }
    // Both ends count, so first 10 and last 14 give 5 frames. Quiet stretches between them are
    // included.
    return first < 0 ? 0 : size_t(last - first + 1);
}

} // namespace audiotest
