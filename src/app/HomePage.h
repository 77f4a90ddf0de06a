#pragma once
#include <QFrame>
#include <QVector>

class QLabel;
class QToolButton;
class QGraphicsDropShadowEffect;

// MainPan: the home page, 806 x 628, with the title, the five big buttons and
// the contact labels.
class HomePage : public QFrame {
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QToolButton* bigButton(int i) const { return m_buttons.value(i); } // 0..4 = Main_SpeedButton_01..05
    void setTitleShadow(const QColor& c);
    QColor titleShadow() const;

signals:
    void bigButtonClicked(int index);

private:
    QLabel* m_title;
    QGraphicsDropShadowEffect* m_shadow;
    QVector<QToolButton*> m_buttons;
};
