#include "content/Pcm.h"

#include "audio/AudioFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>

Pcm TrimAndNormalise(const Pcm& in, double peakDb, int leadMs, int tailMs) {
    Pcm out;
    out.rate = in.rate;
    out.channels = in.channels;
    const qint64 frames = in.frames();
    if (frames == 0 || in.channels < 1)
        return out;
    int peak = 0;
    for (qint16 s : in.samples)
        peak = std::max(peak, std::abs(int(s)));
    if (peak == 0)
        return out;
    // Sound starts where a 10 ms window first exceeds 2 % of the peak.
    const int threshold = std::max(64, peak / 50);
    const int win = std::max(1, in.rate / 100);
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
    first = std::max<qint64>(0, first - win);
    last = std::min<qint64>(frames - 1, last + 3 * win);

    const double target = 32767.0 * std::pow(10.0, peakDb / 20.0);
    const double gain = target / peak;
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
            out.samples.append(qint16(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    out.samples.resize(out.samples.size() + int(tail * in.channels), 0);
    return out;
}

namespace {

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

} // namespace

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
        pos = body + int(size) + int(size & 1);
    }
    return false;
}

QByteArray EncodeMp3(const Pcm& pcm, int outRate, int kbps, int outChannels) {
    if (pcm.channels < 1 || pcm.channels > 2)
        return {};
    // The audio engine's writer (LAME with the LAME tag), through a scratch file.
    QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/vokabro-content-XXXXXX.mp3"));
    if (!tmp.open())
        return {};
    tmp.close();
    AudioFile writer;
    writer.WriterSetOutput(outRate, kbps, outChannels);
    writer.WriterSetInput(pcm.channels, pcm.rate);
    if (!writer.WriterCreate(tmp.fileName(), AudioFile::Mp3) || !writer.WriterWrite(pcm.samples) ||
        !writer.WriterClose() || writer.ConverterError() != 0)
        return {};
    QFile f(tmp.fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
