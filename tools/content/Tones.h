#pragma once
#include <QString>
#include <QVector>

#include "content/Pcm.h"

// The prompt and game sounds, made here from plain arithmetic (bell-like partials
// under decaying envelopes), 44.1 kHz mono: the same build gives the same bytes.
struct PromptSound {
    QString fileName; // as the app names it, e.g. "ok.wav"
    Pcm pcm;
};

// ok.wav, no.wav, click.wav, fail.wav, WRONG.wav, pass.wav, Win.wav and the
// differently-cased OK.wav and Fail.wav of the matching game.
QVector<PromptSound> MakePromptSounds();

// Exactly `seconds` of silence, 44.1 kHz stereo (the MP3 maker's own format).
Pcm Silence(int seconds);
