/*
 * Works out what the practice and browse pages show, purely from the arguments and with no state
 * kept between calls.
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
    // Depends on the mode alone; revealing changes only visibility, so the mask is not swapped for
    // the sentence.
    v.sentence = mode == PracticeMode::Mask ? MaskSentenceLetters(juZi) : juZi;
    v.translation = juYi;
    const bool shown = revealed || mode != PracticeMode::Dictation;
    v.sentenceVisible = shown;
    v.translationVisible = shown;
    return v;
}

StepButtons StepButtonsAt(int recNo, int count, bool autoPlayRunning) {
    StepButtons b;
    // A row outside 1..count leaves both buttons off. At row 1 of 3 only next is on, at row 3 only
    // prior.
    if (autoPlayRunning || count <= 1 || recNo < 1 || recNo > count)
        return b;
    b.prior = recNo > 1;
    b.next = recNo < count;
    return b;
}

} // namespace sentences
