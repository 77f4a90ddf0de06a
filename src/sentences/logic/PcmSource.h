#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

#include "sentences/logic/Mp3Steps.h"

namespace sentences {

// Interleaved 16-bit samples in the output format of a making run.
using PcmBlock = std::vector<qint16>;

// A whole sound (MP3 or WAV file image) decoded and brought to the output rate and
// channel count. False (and an empty block) when it does not decode.
bool DecodeToOutput(const QByteArray& bytes, const AudioParams& format, PcmBlock* out);

// The pause files "MuteData/1.MP3" … "MuteData/5.MP3", decoded once per run and
// shared read-only by every lesson of it.
class PauseBank {
public:
    // False with *error naming the first file that is missing or does not decode.
    bool load(const QString& muteDir, const AudioParams& format, QString* error);
    // The pause of n seconds (1..5); the opening of every file is pause(1).
    const PcmBlock& pause(int n) const;
    // The file of pause n, found without regard to case.
    static QString pauseFile(const QString& muteDir, int n);

private:
    std::array<PcmBlock, 5> m_pauses;
};

} // namespace sentences
