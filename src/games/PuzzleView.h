#pragma once
#include <QImage>
#include <QPixmap>
#include <QVector>
#include <QWidget>

#include "games/CellText.h"

namespace games {

class PuzzleBoard;

// The picture puzzle's play area, drawn in one widget: the picture stretched over
// it and the board's 30 cells (6 rows of 5) on top; a matched cell leaves its part
// of the picture uncovered. Each cell shows its pair icon above its text.
class PuzzleView : public QWidget {
    Q_OBJECT
public:
    PuzzleView(const PuzzleBoard& board, QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    // Icons of ICO rows 1..n (entry 0 is row 1).
    void setIcons(const QVector<QPixmap>& icons) { m_icons = icons; }
    void setIconsShown(bool shown);
    bool iconsShown() const { return m_iconsShown; }
    // The board changed (dealt, a pair matched, the selection): redraw.
    void boardChanged();

    // Cell n (1..30) in widget coordinates; 0 where no cell is.
    QRect cellRect(int n) const;
    int cellAt(const QPoint& pos) const;
    // The text layout of every cell for the current size (what a paint uses).
    void layoutCells();
    const FittedText& fitted(int n) const { return m_fitted.at(n - 1); }
    QRect textRect(int n) const;

signals:
    void cellClicked(int n);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    const PuzzleBoard& m_board;
    QImage m_picture;
    QPixmap m_scaled; // the picture at the widget's size
    QVector<QPixmap> m_icons;
    QVector<FittedText> m_fitted;
    bool m_layoutValid = false;
    bool m_iconsShown = true;
};

} // namespace games
