#include "app/Fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace vkfont {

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
    static const QStringList families =
        installed({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                   QStringLiteral("Noto Sans CJK"), QStringLiteral("DejaVu Sans")});
    return families;
}

QStringList germanFamilies() {
    static const QStringList families =
        installed({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("WenQuanYi Micro Hei")});
    return families;
}

static QFont make(const QStringList& families, int px, bool bold) {
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(px);
    f.setBold(bold);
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
    QApplication::setFont(f);
}

} // namespace vkfont
