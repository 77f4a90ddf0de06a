#pragma once
#include <QString>

namespace sentences {

// The three display modes of input practice, numbered as TXie_Learn_Mode stores them.
enum class PracticeMode { Compare = 1, Mask = 2, Dictation = 3 };

PracticeMode PracticeModeFrom(int stored); // 1..3; anything else is Compare

// What the two labels of the input page show for a sentence.
struct PracticeView {
    QString sentence;    // TXie_DispLabel: the sentence, or its mask
    QString translation; // TXie_ChineseLabel
    bool sentenceVisible = true;
    bool translationVisible = true;
};

// Before the learner's answer: "对照练习" both shown, "对位练习" the mask and the
// translation, "听写练习" neither. After Enter (revealed) both labels show, the
// mask staying a mask.
PracticeView PracticeDisplay(PracticeMode mode, const QString& juZi, const QString& juYi,
                             bool revealed = false);

} // namespace sentences
