/*
 * Builds the program's fonts from ordered family lists, sized in pixels for single widgets and in
 * points for the application default. Each list also holds the other script's main family as a
 * fallback, so mixed German and Chinese text can find glyphs the first family lacks.
 */
#include "app/Fonts.h"

#include <QApplication>

namespace vkfont {

QStringList chineseFamilies() {
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("Noto Sans CJK"), QStringLiteral("DejaVu Sans")};
}

QStringList germanFamilies() {
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("WenQuanYi Micro Hei")};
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
