#pragma once
#include <QFont>

// Fonts of the program. Chinese names a CJK SC face explicitly (with the Noto
// family installed Qt would otherwise pick its Japanese face); German and IPA use
// DejaVu Sans, which carries umlauts and the phonetic symbols.
namespace vkfont {
// The families wanted, in order, whether installed or not (no font database needed).
QStringList chineseCandidates();
QStringList germanCandidates();
// Those of them installed (once the application exists).
QStringList chineseFamilies();
QStringList germanFamilies();
QFont chinese(int pixelSize, bool bold = false);
QFont german(int pixelSize, bool bold = false);
// The application's default font: Chinese UI text at a readable size.
void applyApplicationFont();
} // namespace vkfont
