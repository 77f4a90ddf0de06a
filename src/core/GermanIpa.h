#pragma once
#include <QString>

// The transcription of a learner's own German entry in the notation of the built
// books. espeak-ng writes its own dialect of IPA: the stress mark right before the
// stressed vowel ("bəkˈɔmən"), a tapped or trilled r, "ɜ" for the vocalised r,
// "ɑː" for long a, "ɔø" for eu, diphthongs without their non-syllabic mark. The
// books mark stress before the syllable ("bəˈkɔmən") and write ʁ, ɐ, aː, aɪ̯, aʊ̯, ɔʏ̯.

// The text a noun is transcribed from: without its article ("das Haus" -> "Haus"),
// as the books transcribe nouns. Other texts are returned trimmed.
QString TranscribedPart(const QString& german);

// espeak-ng's IPA in the books' notation (without brackets).
QString BookIpa(const QString& espeakIpa);
