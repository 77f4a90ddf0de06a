#pragma once
#include <QFrame>
#include <QPainterPath>
#include <QTimer>

class QLabel;

// A small balloon with a title and a text, pointing at an anchor; hides itself
// after a while. One instance per window.
class BalloonHint : public QFrame {
    Q_OBJECT
public:
    explicit BalloonHint(QWidget* parent = nullptr);
    // The balloon opens up and to the right of the anchor point (global coordinates).
    void showAt(const QPoint& anchor, const QString& title, const QString& text, int ms);
    void hideHint();
    QString title() const;
    QString text() const;
    // Without window translucency the balloon is cut to its outline by a mask.
    bool isShaped() const { return m_shaped; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QPainterPath outline(qreal inset) const; // body and tail, in widget coordinates

    bool m_shaped;
    QLabel* m_title;
    QLabel* m_text;
    QTimer m_timer;
};
