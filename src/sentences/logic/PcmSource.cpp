/*
 * Decodes sound images to 16-bit samples in the run's output format, and keeps the five pauses
 * decoded that way. PauseBank::load must succeed before pause() is relied on, as the blocks are
 * empty until then.
 */
#include "sentences/logic/PcmSource.h"

#include "audio/Decoder.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace sentences {

static inline qint16 toInt16(float v) {
    // Clamped before the cast because full scale does not fit: 1.0 scales to 32768 and is held at
    // 32767, while -1.0 reaches -32768 exactly.
    return qint16(std::lrint(std::clamp(v * 32768.f, -32768.f, 32767.f)));
}

bool DecodeToOutput(const QByteArray& bytes, const AudioParams& format, PcmBlock* out) {
    out->clear();
    const DecodedAudio d = DecodeAudio(bytes);
    if (!d.ok())
        return false;
    const std::vector<float> st = ToStereo(d, format.sampleRate);
    const size_t frames = st.size() / 2;
    if (format.channels == 1) {
        out->resize(frames);
        // Mono is the average of left and right, so two full-scale channels do not overflow as a
        // plain sum would.
        for (size_t i = 0; i < frames; ++i)
            (*out)[i] = toInt16(0.5f * (st[2 * i] + st[2 * i + 1]));
    } else {
        out->resize(st.size());
        std::transform(st.begin(), st.end(), out->begin(), toInt16);
    }
    return !out->empty();
}

QString PauseBank::pauseFile(const QString& muteDir, int n) {
    const QString name = QStringLiteral("%1.MP3").arg(n);
    const QDir dir(muteDir);
    // Name filters ignore case by default in QDir, so "1.mp3" is found too. Without a hit the
    // expected name is returned, which gives load() a path to report.
    const QStringList hits = dir.entryList({name}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return dir.filePath(hits.isEmpty() ? name : hits.first());
}

bool PauseBank::load(const QString& muteDir, const AudioParams& format, QString* error) {
    for (int n = 1; n <= 5; ++n) {
        const QString path = pauseFile(muteDir, n);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || !DecodeToOutput(f.readAll(), format, &m_pauses[size_t(n - 1)])) {
            if (error)
                *error = path + QStringLiteral(" 文件读取失败！");
            return false;
        }
    }
    return true;
}

const PcmBlock& PauseBank::pause(int n) const {
    return m_pauses[size_t(PauseFileNumber(n) - 1)];
}

} // namespace sentences
