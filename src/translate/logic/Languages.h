#pragma once
#include <QString>
#include <QVector>
#include <utility>

// The two language lists of reading translation and what follows from a language:
// the service's code, the memo's font, the voice that reads it.
namespace translate {

struct Language {
    QString caption; // as listed
    QString code;    // the service's code
};

enum class TextFont { German, Chinese };

// "德语" de, "汉语（简体）" zh-CHS, "汉语（繁体）" zh-CHT.
QVector<Language> SourceLanguages();
// "汉语（简体）" zh-CHS, "汉语（繁体）" zh-CHT, "德语" de.
QVector<Language> TargetLanguages();

QString SourceCode(int index); // "" out of range
QString TargetCode(int index);

bool IsGermanCode(const QString& code);
TextFont FontFor(const QString& code);

// Swap: the source list gets the entry captioned like the target's current one and the
// target list the entry captioned like the source's (an index stays when the other list
// has no such caption). Returns {new source index, new target index}.
std::pair<int, int> SwapIndices(int sourceIndex, int targetIndex);

} // namespace translate
