#pragma once
#include <QColor>
#include <QObject>
#include <QString>

// The one built-in look and its five colour schemes. A scheme rotates the hue
// of every colour of the look and raises its saturation (greys stay grey).
struct SkinScheme {
    QColor glyph;       // the "●" of the status-bar button that selects it
    int saturation;     // percent added
    int hueOffset;      // degrees
    QColor titleShadow; // home-page title
};

inline constexpr int kSkinSchemeCount = 5;
const SkinScheme& SkinSchemeAt(int index); // index 0..4
QColor SkinRecolour(const QColor& base, int saturation, int hueOffset);

// sSkinManager1: applies a scheme to the whole application (palette + style sheet).
class SkinManager : public QObject {
    Q_OBJECT
public:
    explicit SkinManager(QObject* parent = nullptr);
    // False and nothing changed when index is outside 0..4.
    bool apply(int index);
    int current() const { return m_current; }
    QColor colour(const char* role) const; // a colour of the look under the current scheme
    QString styleSheet() const { return m_sheet; }

signals:
    void schemeChanged(int index);

private:
    int m_current = -1;
    QString m_sheet;
};
