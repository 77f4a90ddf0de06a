/*
 * Makes short recordings for the listening tests and measures decoded ones. The tone and silence
 * makers compute 16-bit samples and pass them to encode(), which returns the encoded bytes, empty
 * on failure. WriteMuteData() stores such silences as numbered files, and Onsets() finds where
 * sounds begin.
 */
#include "SoundMaker.h"

#include "audio/AudioFile.h"
#include "common/WordFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cmath>

namespace listentest {

void SetupEnvironment() {
    wordtest::SetupEnvironment();
}

static QVector<qint16> tone(double hz, int ms, double amplitude, int rate, int channels) {
    // Multiplied in 64 bits: at 44100 Hz an int would overflow beyond about 48 seconds.
    const int frames = int(qint64(ms) * rate / 1000);
    QVector<qint16> pcm(frames * channels);
    for (int i = 0; i < frames; ++i) {
        const qint16 s = qint16(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c)
            pcm[i * channels + c] = s;
    }
    return pcm;
}

static QByteArray encode(const QVector<qint16>& pcm, int rate, int channels, int kbps, int kind) {
    QTemporaryFile tmp(QDir::tempPath() + (kind == AudioFile::Mp3 ? QStringLiteral("/vk-listen-XXXXXX.mp3")
                                                                  : QStringLiteral("/vk-listen-XXXXXX.wav")));
    // Opening only reserves a unique name; AudioFile then writes to that path, and the file is
    // removed when tmp goes out of scope, after ReadAll() has taken its bytes.
    if (!tmp.open())
        return {};
    const QString path = tmp.fileName();
    tmp.close();
    AudioFile w;
    w.WriterSetOutput(rate, kbps, channels);
    w.WriterSetInput(channels, rate);
    if (!w.WriterCreate(path, kind) || !w.WriterWrite(pcm) || !w.WriterClose())
        return {};
    return ReadAll(path);
}

QByteArray ToneMp3(double hz, int ms, double amplitude, int rate, int channels, int kbps) {
    return encode(tone(hz, ms, amplitude, rate, channels), rate, channels, kbps, AudioFile::Mp3);
}

QByteArray ToneWav(double hz, int ms, double amplitude, int rate, int channels) {
    return encode(tone(hz, ms, amplitude, rate, channels), rate, channels, 0, AudioFile::Wav);
}

QByteArray SilenceMp3(int ms, int rate, int channels, int kbps) {
    return encode(QVector<qint16>(int(qint64(ms) * rate / 1000) * channels, 0), rate, channels, kbps,
                  AudioFile::Mp3);
}

// msOfPause needs at least five entries, as at() throws on a missing one; entry 0 becomes 1.MP3.
bool WriteMuteData(const QString& dir, const std::vector<int>& msOfPause, int rate, int channels, int kbps) {
    if (!QDir().mkpath(dir))
        return false;
    for (int n = 1; n <= 5; ++n) {
        QFile f(QDir(dir).filePath(QStringLiteral("%1.MP3").arg(n)));
        const QByteArray bytes = SilenceMp3(msOfPause.at(size_t(n - 1)), rate, channels, kbps);
        if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

DecodedAudio DecodeFile(const QString& path) {
    return DecodeAudio(ReadAll(path));
}

// Looks at the first channel only and reports a loud frame when more than quietMs of quiet
// precedes it. At 44100 Hz and 50 ms, need is 2205: loud frames 2205 apart belong to one sound,
// 2206 apart to two.
std::vector<long> Onsets(const DecodedAudio& a, float threshold, int quietMs) {
    std::vector<long> out;
    const long need = long(a.rate) * quietMs / 1000;
    // Far enough back that a loud frame 0 counts as an onset: 0 - (-need - 1) is need + 1.
    long lastLoud = -need - 1;
    const size_t frames = a.frames();
    for (size_t i = 0; i < frames; ++i) {
        if (std::fabs(a.samples[i * size_t(a.channels)]) <= threshold)
            continue;
        if (long(i) - lastLoud > need)
            out.push_back(long(i));
        lastLoud = long(i);
    }
    return out;
}

} // namespace listentest
