/*
 * Derives the application's whole look from one table of base colours and a small table of
 * schemes. SkinManager::apply() stores the chosen index, then colour() looks up each role and
 * passes it through SkinRecolour() with that scheme's shifts. The results fill a palette for
 * ordinary widgets and a style sheet for the shell's named parts. Both go to the QApplication,
 * when there is one, before schemeChanged is emitted.
 */
#include "app/Skin.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <algorithm>

// The row number is what applySavedSkin() reads from the settings, so reordering rows changes the
// look of existing installations. Row 0 has no shifts and gives the base look.
static const SkinScheme kSchemes[kSkinSchemeCount] = {
    {QColor(0x80, 0xA4, 0xBD), 0, 0, QColor(0x36, 0x85, 0xFC)},
    {QColor(0xCD, 0x7A, 0xAC), 40, 120, QColor(0xFF, 0x00, 0xFF)},
    {QColor(0x9A, 0xCD, 0x72), 50, 250, QColor(0x00, 0x80, 0x00)},
    {QColor(0xA7, 0x6F, 0xCF), 60, 70, QColor(0x80, 0x00, 0xFF)},
    {QColor(0xCC, 0x99, 0x00), 50, 210, QColor(0x80, 0x80, 0x00)},
};

// An index outside the table is pulled to the nearest end: -1 gives row 0 and 9 gives row 4.
const SkinScheme& SkinSchemeAt(int index) {
    return kSchemes[std::clamp(index, 0, kSkinSchemeCount - 1)];
}

// Works in HSV and touches only hue and saturation, so the light and dark relations of the look
// and its alpha survive. With saturation 50 and offset 250, hue 210 and saturation 100 become hue
// 100 and saturation 150.
QColor SkinRecolour(const QColor& base, int saturation, int hueOffset) {
    int h, s, v, a;
    base.getHsv(&h, &s, &v, &a);
    // Qt reports hue -1 for greys; rotating that would turn it into a real hue.
    if (h < 0) // achromatic: nothing to rotate or saturate
        return base;
    // In C++ the remainder of a negative number is negative, so 360 is added and the remainder
    // taken again: -30 becomes 330, while 460 becomes 100.
    h = ((h + hueOffset) % 360 + 360) % 360;
    // The clamp matters for strong colours: 200 raised by 50 percent would be 300, beyond the 255
    // that HSV allows.
    s = std::clamp(s * (100 + saturation) / 100, 0, 255);
    return QColor::fromHsv(h, s, v, a);
}

// The built-in look: a calm blue-grey; every colour a scheme re-colours is here.
struct Role {
    const char* name;
    // Written without alpha; QColor::fromRgb() ignores that part and makes the colour opaque.
    QRgb rgb;
};
// The names are matched as plain strings at run time, so a renamed role must be changed in apply()
// too.
static const Role kRoles[] = {
    {"window", 0xE3EBF2},       {"text", 0x1C2A38},         {"base", 0xFBFCFE},
    {"button", 0xE8EFF6},       {"buttonBorder", 0x8FAAC3}, {"highlight", 0x3C78BE},
    {"work", 0xD3DFEA},         {"page", 0xF4F7FB},         {"pageBorder", 0x9BB6CF},
    {"navBack", 0x35618C},      {"navTitleTop", 0x6A9AC5},  {"navTitleBottom", 0x3F6D98},
    {"navTitleOpen", 0x2B5580}, {"navPanel", 0xEAF1F8},     {"navButtonHover", 0xD2E3F2},
    {"navButtonOn", 0x9EC0DE},  {"status", 0xC5D6E6},       {"statusBorder", 0x93AEC8},
    {"bigTop", 0x76A3CB},       {"bigBottom", 0x45729E},    {"bigHover", 0x5A8DBC},
    {"link", 0x1F5FA8},         {"title", 0x1F4E7A},
};

// Before the first apply() the index is -1, and the max makes that scheme 0. An unknown role comes
// back magenta, so a misspelt name shows on screen.
QColor SkinManager::colour(const char* role) const {
    const SkinScheme& sc = SkinSchemeAt(std::max(m_current, 0));
    for (const Role& r : kRoles)
        if (qstrcmp(r.name, role) == 0)
            return SkinRecolour(QColor::fromRgb(r.rgb), sc.saturation, sc.hueOffset);
    return QColor(Qt::magenta);
}

SkinManager::SkinManager(QObject* parent) : QObject(parent) {}

bool SkinManager::apply(int index) {
    if (index < 0 || index >= kSkinSchemeCount)
        return false;
    // Set before any colour is fetched, because colour() reads the scheme from m_current.
    m_current = index;
    // Gives the "#rrggbb" form that style sheets accept. In the sheet below, the first arg() call
    // fills %1 to %9 and the second %10 to %18, so argument order must follow the numbers.
    auto c = [this](const char* role) { return colour(role).name(); };

    QPalette p;
    p.setColor(QPalette::Window, colour("window"));
    p.setColor(QPalette::WindowText, colour("text"));
    p.setColor(QPalette::Base, colour("base"));
    p.setColor(QPalette::AlternateBase, colour("window"));
    p.setColor(QPalette::Text, colour("text"));
    p.setColor(QPalette::Button, colour("button"));
    p.setColor(QPalette::ButtonText, colour("text"));
    p.setColor(QPalette::Highlight, colour("highlight"));
    // White here, the tooltip pair and the disabled grey are fixed and stay the same in every
    // scheme.
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Link, colour("link"));
    // The calls above set a role for all colour groups, disabled included, so these overrides have
    // to come after them.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8A, 0x8F, 0x96));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8A, 0x8F, 0x96));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8A, 0x8F, 0x96));

    // Object names select the shell's own parts; modules follow the palette.
    m_sheet =
        QStringLiteral(
            "#WorkAreaPan { background: %1; }"
            "#MainPan { background: %2; border: 1px solid %3; border-radius: 6px; }"
            "#sFrameLookBar1 { background: %4; }"
            "QToolButton[navTitle=\"true\"] { color: white; font-weight: bold; border: none; border-bottom: "
            "1px solid %4;"
            "  text-align: left; padding-left: 8px;"
            "  background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 %5, stop:1 %6); }"
            "QToolButton[navTitle=\"true\"]:hover { background: %6; }"
            "QToolButton[navTitle=\"true\"][open=\"true\"] { background: %7; }"
            "QWidget[navPanel=\"true\"] { background: %8; }"
            "QToolButton[navButton=\"true\"] { color: %9; background: transparent; border: 1px solid "
            "transparent;"
            "  border-radius: 4px; padding: 3px; }"
            "QToolButton[navButton=\"true\"]:hover { background: %10; border-color: %11; }"
            "QToolButton[navButton=\"true\"]:checked { background: %12; border-color: %11; }"
            "QToolButton[navButton=\"true\"]:disabled { color: #8a8f96; }"
            "#sStatusBar1 { background: %13; border-top: 1px solid %14; }"
            "#sStatusBar1 QLabel[statusPanel=\"true\"] { border-right: 1px solid %14; padding: 0 4px; }"
            "QToolButton[homeButton=\"true\"] { color: white; font-weight: bold; border: 1px solid %16; "
            "border-radius: 10px;"
            "  background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 %15, stop:1 %16); padding: 6px; }"
            "QToolButton[homeButton=\"true\"]:hover { background: %17; }"
            "QToolButton[homeButton=\"true\"]:disabled { background: #b9c0c7; border-color: #a0a7ae; color: "
            "#eef0f2; }"
            "#TitleLab { color: %18; }"
            "#TAboutForm { border: 1px solid %4;"
            "  background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 %5, stop:1 %4); }"
            "#TAboutForm QLabel { color: white; }")
            .arg(c("work"), c("page"), c("pageBorder"), c("navBack"), c("navTitleTop"), c("navTitleBottom"),
                 c("navTitleOpen"), c("navPanel"), c("text"))
            .arg(c("navButtonHover"), c("buttonBorder"), c("navButtonOn"), c("status"), c("statusBorder"),
                 c("bigTop"), c("bigBottom"), c("bigHover"), c("title"));

    // Without a QApplication the sheet and index are still updated and the signal still goes out.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Static, so the style is set once per process, however many managers exist. It is marked
        // done even when Fusion cannot be created, and no later call tries again.
        static bool styled = false;
        if (!styled) {
            if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
                QApplication::setStyle(fusion);
            styled = true;
        }
        // The same look again (the entry's, then the window's first show) would only
        // polish every widget once more.
        if (QApplication::palette() != p || app->styleSheet() != m_sheet) {
            QApplication::setPalette(p);
            app->setStyleSheet(m_sheet);
        }
    }
    // Emitted also when the same scheme is applied again. By now index, sheet and application
    // agree, so a slot may call colour() or styleSheet().
    emit schemeChanged(index);
    return true;
}
