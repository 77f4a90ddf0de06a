#pragma once
#include <QString>
#include <QStringList>

// Whether the system's font configuration turns hinting off for a family. The CJK
// fonts' own packages do (their strokes are drawn to be shown unhinted); Qt reads only
// the hint style and so had FreeType's autohinter work through every CJK glyph, the
// largest part of the home page's first paint.
namespace vkfont {

// Asks fontconfig about the families, in order, until one is installed (any thread:
// FontWarmUp does it while the application connects to the display).
void ReadSystemHinting(const QStringList& familiesInOrder);

// True when fontconfig has the family itself and says it is not to be hinted. A family
// not read before is asked about now.
bool SystemHintingOff(const QString& family);

} // namespace vkfont
