#pragma once
#include <QFrame>
#include <QStringList>
#include <QVector>

class QLabel;
class QToolButton;
class QGraphicsDropShadowEffect;
class ModuleRegistry;
class PictureCache;

// MainPan: the home page, 806 x 628, with the title, the six big buttons and
// the contact labels. Big button N (Main_SpeedButton_0N) opens the module whose
// descriptor names home slot N, with that module's caption and glyph.
class HomePage : public QFrame {
    Q_OBJECT
public:
    HomePage(const ModuleRegistry& modules, PictureCache& pictures, QWidget* parent = nullptr);
    static constexpr int kSlots = 6;
    QLabel* titleLabel() const { return m_title; }
    QToolButton* bigButton(int i) const { return m_buttons.value(i); } // 0..5 = Main_SpeedButton_01..06
    // The caption of slot's button followed by a note (empty: the caption alone).
    void setNote(int slot, const QString& note);
    void setTitleShadow(const QColor& c);
    QColor titleShadow() const;

signals:
    void bigButtonClicked(int slot); // 1..6

private:
    QLabel* m_title;
    QGraphicsDropShadowEffect* m_shadow;
    QVector<QToolButton*> m_buttons;
    QStringList m_captions;
};
