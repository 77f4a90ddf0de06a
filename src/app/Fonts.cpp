#include "app/Fonts.h"
#include "app/FontHinting.h"

#include <QApplication>
#include <QFontDatabase>

namespace vkfont {

QStringList chineseCandidates() {
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("Noto Sans CJK"), QStringLiteral("DejaVu Sans")};
}

QStringList germanCandidates() {
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("WenQuanYi Micro Hei")};
}

// The wanted families that are installed, in order. Qt asks fontconfig to sort every
// font against a family it does not have, for each script: a missing first choice made
// each new font cost milliseconds at start, for the same face in the end.
static QStringList installed(const QStringList& wanted) {
    static const QStringList all = QFontDatabase::families();
    QStringList out;
    for (const QString& f : wanted)
        if (all.contains(f, Qt::CaseInsensitive))
            out << f;
    return out.isEmpty() ? wanted : out;
}

QStringList chineseFamilies() {
    static const QStringList families = installed(chineseCandidates());
    return families;
}

QStringList germanFamilies() {
    static const QStringList families = installed(germanCandidates());
    return families;
}

// The system's word on hinting, which Qt does not ask for. Set both ways: a new QFont
// starts from the application's, which is Chinese.
static void followSystemHinting(QFont& f, const QStringList& families) {
    const bool off = !families.isEmpty() && SystemHintingOff(families.first());
    f.setHintingPreference(off ? QFont::PreferNoHinting : QFont::PreferDefaultHinting);
}

static QFont make(const QStringList& families, int px, bool bold) {
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(px);
    f.setBold(bold);
    followSystemHinting(f, families);
    return f;
}

QFont chinese(int px, bool bold) {
    return make(chineseFamilies(), px, bold);
}
QFont german(int px, bool bold) {
    return make(germanFamilies(), px, bold);
}

void applyApplicationFont() {
    QFont f;
    f.setFamilies(chineseFamilies());
    f.setPointSize(10);
    followSystemHinting(f, chineseFamilies());
    QApplication::setFont(f);
}

} // namespace vkfont
