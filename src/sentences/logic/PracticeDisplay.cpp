/*
 * Maps a stored number to a practice mode and works out what the two labels hold and whether they
 * show, keeping no state.
 */
#include "sentences/logic/PracticeDisplay.h"

#include "core/TextRoutines.h"

namespace sentences {

PracticeMode PracticeModeFrom(int stored) {
    switch (stored) {
    case 2:
        return PracticeMode::Mask;
    case 3:
        return PracticeMode::Dictation;
    default:
        return PracticeMode::Compare;
    }
}

PracticeView PracticeDisplay(PracticeMode mode, const QString& juZi, const QString& juYi, bool revealed) {
    PracticeView v;
    v.sentence = mode == PracticeMode::Mask ? MaskSentenceLetters(juZi) : juZi;
    v.translation = juYi;
    // Only dictation before the answer hides the labels; both texts are filled in even then.
    const bool shown = revealed || mode != PracticeMode::Dictation;
    v.sentenceVisible = shown;
    v.translationVisible = shown;
    return v;
}

} // namespace sentences
