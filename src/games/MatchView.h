#pragma once
#include <QPixmap>
#include <QVector>
#include <QWidget>

namespace games {

class MatchBoard;

// The matching game's play area, drawn in one widget: the words down the left
// column, the meanings down the right one (seven rows each, an icon at the left
// of every cell), and the links drawn as lines across the middle.
class MatchView : public QWidget {
    Q_OBJECT
public:
    MatchView(const MatchBoard& board, QWidget* parent = nullptr);

    void setIcons(const QVector<QPixmap>& icons) { m_icons = icons; }
    void setIconsShown(bool shown);
    void boardChanged() { update(); }

    QRect cellRect(int n) const; // 1..7 words, 8..14 meanings
    int cellAt(const QPoint& pos) const;
    QRect textRect(int n) const;
    // The middle strip where the links are drawn.
    QRect linkArea() const;

signals:
    void cellClicked(int n);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QRect column(bool words) const;

    const MatchBoard& m_board;
    QVector<QPixmap> m_icons;
    bool m_iconsShown = true;
};

} // namespace games
