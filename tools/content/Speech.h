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
VoiceSpec German();        // words, sentences, sample words, VkGer.mp3
VoiceSpec Chinese();       // from numbered pinyin
VoiceSpec GermanModel();   // letters and phonetic symbols (the "真人女声" models)
} // namespace Voices

// espeak-ng in process. The library keeps global state, so every call goes through
// one lock; a phrase takes about a millisecond, the encoding is what runs in parallel.
class Speech {
public:
    // Loads espeak-ng once; false with *error when its data cannot be found.
    static bool init(QString* error);
    // The raw voice of text (mono, espeak's own rate). Text within [[ ]] is phoneme input.
    static bool synthesize(const VoiceSpec& voice, const QString& text, Pcm* out, QString* error);
    // espeak-ng's version, part of every cache key.
    static QString version();
};
