/*
 * Holds the two language lists as fixed tables and answers questions about them by list position
 * or service code. The lists order the same three captions differently, so a position in one does
 * not carry over to the other.
 */
#include "translate/logic/Languages.h"

namespace translate {

namespace {
const QString German = QStringLiteral("德语");
const QString Simplified = QStringLiteral("汉语（简体）");
const QString Traditional = QStringLiteral("汉语（繁体）");

int IndexOf(const QVector<Language>& list, const QString& caption) {
    for (int i = 0; i < list.size(); ++i)
        if (list[i].caption == caption)
            return i;
    return -1;
}
} // namespace

QVector<Language> SourceLanguages() {
    return {{German, QStringLiteral("de")},
            {Simplified, QStringLiteral("zh-CHS")},
            {Traditional, QStringLiteral("zh-CHT")}};
}

QVector<Language> TargetLanguages() {
    return {{Simplified, QStringLiteral("zh-CHS")},
            {Traditional, QStringLiteral("zh-CHT")},
            {German, QStringLiteral("de")}};
}

// An index outside the list, such as the -1 of a combo box with no selection, gives an empty code.
QString SourceCode(int index) {
    const auto l = SourceLanguages();
    return index >= 0 && index < l.size() ? l[index].code : QString();
}

QString TargetCode(int index) {
    const auto l = TargetLanguages();
    return index >= 0 && index < l.size() ? l[index].code : QString();
}

bool IsGermanCode(const QString& code) {
    return code == QLatin1String("de");
}

TextFont FontFor(const QString& code) {
    return IsGermanCode(code) ? TextFont::German : TextFont::Chinese;
}

// Goes by caption because the orders differ: {0, 0}, German to simplified Chinese, becomes {1, 2}.
// Both results come from the old indices, so one out of range leaves only the opposite list
// unchanged.
std::pair<int, int> SwapIndices(int sourceIndex, int targetIndex) {
    const auto src = SourceLanguages();
    const auto tgt = TargetLanguages();
    int newSource = sourceIndex, newTarget = targetIndex;
    if (targetIndex >= 0 && targetIndex < tgt.size())
        if (const int i = IndexOf(src, tgt[targetIndex].caption); i >= 0)
            newSource = i;
    if (sourceIndex >= 0 && sourceIndex < src.size())
        if (const int i = IndexOf(tgt, src[sourceIndex].caption); i >= 0)
            newTarget = i;
    return {newSource, newTarget};
}

} // namespace translate
