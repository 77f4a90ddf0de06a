#pragma once
#include <QByteArray>
#include <QString>

#include "content/Pcm.h"

// A voice of the build: espeak-ng voice name (with variant), speed in words per
// minute and base pitch (0..99).
struct VoiceSpec {
    QString name;
    int rate = 150;
    int pitch = 50;
    QByteArray signature() const; // part of the recording cache key
};

// The voices the content uses.
namespace Voices {
VoiceSpec German();      // words, sentences, sample words, VkGer.mp3
VoiceSpec Chinese();     // from numbered pinyin
VoiceSpec GermanModel(); // letters and phonetic symbols (the "真人女声" models)
} // namespace Voices

// espeak-ng, one process per recording (deterministic; callable from any thread).
class Speech {
public:
    // False with *error when the espeak-ng program is missing.
    static bool init(QString* error);
    // The raw voice of text (mono, espeak's own rate). Text within [[ ]] is phoneme input.
    static bool synthesize(const VoiceSpec& voice, const QString& text, Pcm* out, QString* error);
    // espeak-ng's version, part of every cache key.
    static QString version();
};
