/*
 * Paints the puzzle's cells over a stretched picture and reports left clicks as cell numbers,
 * leaving the board itself untouched. Two results are kept between paints: the picture scaled to
 * the widget and the fitted text of each cell. Setters, boardChanged and resizeEvent only discard
 * what has become stale, and the next paintEvent rebuilds it, so several changes before one paint
 * cost one rebuild. The board must outlive the view.
 */
#include "games/PuzzleView.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/Fonts.h"
#include "games/logic/PuzzleBoard.h"

namespace games {

namespace {
constexpr int kIconHeight = 32;
constexpr int kGap = 2;
} // namespace

PuzzleView::PuzzleView(const PuzzleBoard& board, QWidget* parent) : QWidget(parent), m_board(board) {
    setObjectName(QStringLiteral("RzGridPanel1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(400, 300);
    // One entry per cell from the start, because layoutCells assigns by index and does not grow
    // the list.
    m_fitted.resize(PuzzleBoard::Cells);
}

void PuzzleView::setPicture(const QImage& picture) {
    m_picture = picture;
    // paintEvent compares only sizes, so without this a new picture at an unchanged widget size
    // would leave the old one on screen.
    m_scaled = QPixmap();
    update();
}

void PuzzleView::setIconsShown(bool shown) {
    m_iconsShown = shown;
    // Showing or hiding the icons changes the height textRect leaves for the text, so the earlier
    // fits no longer hold.
    m_layoutValid = false;
    update();
}

void PuzzleView::boardChanged() {
    // Besides new texts, a moved selection also needs a new layout, since the selected cell is
    // fitted with a different font.
    m_layoutValid = false;
    update();
}

QRect PuzzleView::cellRect(int n) const {
    if (n < 1 || n > PuzzleBoard::Cells)
        return {};
    const int row = (n - 1) / PuzzleBoard::Columns, col = (n - 1) % PuzzleBoard::Columns;
    // Neighbouring cells share their computed edge, so the columns fill the width exactly: at 402
    // the edges are 0, 80, 160, 241, 321 and 402. The gap is taken off afterwards.
    const int x0 = width() * col / PuzzleBoard::Columns, x1 = width() * (col + 1) / PuzzleBoard::Columns;
    const int y0 = height() * row / PuzzleBoard::Rows, y1 = height() * (row + 1) / PuzzleBoard::Rows;
    return QRect(x0, y0, x1 - x0, y1 - y0).adjusted(kGap, kGap, -kGap, -kGap);
}

int PuzzleView::cellAt(const QPoint& pos) const {
    for (int n = 1; n <= PuzzleBoard::Cells; ++n)
        if (cellRect(n).contains(pos))
            return n;
    return 0;
}

QRect PuzzleView::textRect(int n) const {
    QRect r = cellRect(n).adjusted(4, 2, -4, -2);
    // The icon strip is reserved in every cell while icons are on, even where no icon gets drawn,
    // so the texts start at one height across a row.
    if (m_iconsShown)
        r.setTop(r.top() + kIconHeight);
    return r;
}

void PuzzleView::layoutCells() {
    for (int n = 1; n <= PuzzleBoard::Cells; ++n) {
        const PuzzleCell& c = m_board.cell(n);
        const bool bold = m_board.selected() == n;
        const QFont base = c.kind == CellKind::Word ? vkfont::german(16, bold) : vkfont::chinese(16, bold);
        m_fitted[n - 1] = FitText(c.text, textRect(n), base);
    }
    m_layoutValid = true;
}

void PuzzleView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_scaled = QPixmap();
    m_layoutValid = false;
}

void PuzzleView::paintEvent(QPaintEvent*) {
    if (!m_layoutValid)
        layoutCells();
    QPainter p(this);
    if (!m_picture.isNull()) {
        // Scaling is slow and therefore done once per size. Ignoring the aspect ratio makes the
        // result exactly size(); a proportional fit could differ from it and be rescaled on every
        // paint.
        if (m_scaled.size() != size())
            m_scaled =
                QPixmap::fromImage(m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        p.drawPixmap(0, 0, m_scaled);
    } else {
        // Without a picture this fill is what covers the widget, which the opaque paint attribute
        // requires.
        p.fillRect(rect(), QColor(0xdd, 0xe6, 0xee));
    }
    p.setRenderHint(QPainter::Antialiasing);
    for (int n = 1; n <= PuzzleBoard::Cells; ++n) {
        const PuzzleCell& c = m_board.cell(n);
        // Skipping a matched cell is all it takes to uncover its part of the picture, as the whole
        // picture was drawn first.
        if (!c.shown)
            continue;
        const QRect r = cellRect(n);
        const bool selected = m_board.selected() == n;
        p.setPen(QPen(selected ? QColor(0xe0, 0x8a, 0x00) : QColor(0x8a, 0x9b, 0xb0), selected ? 3 : 1));
        p.setBrush(selected ? QColor(0xff, 0xf4, 0xc8) : QColor(0xfb, 0xfb, 0xf6));
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        if (c.text.isEmpty())
            continue;
        if (m_iconsShown && c.icon >= 1 && c.icon <= m_icons.size()) {
            const QPixmap& icon = m_icons.at(c.icon - 1);
            const QSize s = icon.size().scaled(kIconHeight, kIconHeight, Qt::KeepAspectRatio);
            p.drawPixmap(QRect(QPoint(r.center().x() - s.width() / 2, r.top() + 2), s), icon);
        }
        p.setPen(c.kind == CellKind::Word ? QColor(0xc0, 0x10, 0x10) : QColor(0x10, 0x30, 0xc0));
        DrawFitted(p, textRect(n), c.text, m_fitted.at(n - 1));
    }
}

void PuzzleView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    if (const int n = cellAt(e->position().toPoint()))
        emit cellClicked(n);
}

} // namespace games
