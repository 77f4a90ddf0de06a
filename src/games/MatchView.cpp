/*
 * Paints a matching board and turns left clicks into cell numbers. The view reads the board
 * through a const reference and never changes it: a click goes out as cellClicked, and the new
 * state shows after boardChanged asks for a repaint. Painting and hit testing take their
 * rectangles from the same functions, computed from the current widget size on each call, so
 * nothing has to be refreshed on a resize. The board must outlive the view.
 */
#include "games/MatchView.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/Fonts.h"
#include "games/CellText.h"
#include "games/logic/MatchBoard.h"

namespace games {

namespace {
constexpr int kBevel = 5;
constexpr int kIconWidth = 42;
const QColor kLinkBlue(0x10, 0x40, 0xd0);
} // namespace

MatchView::MatchView(const MatchBoard& board, QWidget* parent) : QWidget(parent), m_board(board) {
    setObjectName(QStringLiteral("RzGridPanel1"));
    // Qt no longer clears the background with this set, so paintEvent has to cover the whole
    // widget itself; its first fillRect does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(400, 300);
}

void MatchView::setIconsShown(bool shown) {
    m_iconsShown = shown;
    update();
}

// columns of 38 %, 24 % and 38 %
QRect MatchView::column(bool words) const {
    // Both side columns get the same rounded width and the middle takes the remainder: at width
    // 401 the sides are 152 wide and the strip is 97.
    const int left = width() * 38 / 100, right = width() - width() * 38 / 100;
    return words ? QRect(0, 0, left, height()) : QRect(right, 0, width() - right, height());
}

QRect MatchView::linkArea() const {
    // QRect::right() is the last pixel inside the rectangle, hence the +1 and -1. At width 400 the
    // strip starts at 152 and is 96 wide.
    return QRect(column(true).right() + 1, 0, column(false).left() - column(true).right() - 1, height());
}

QRect MatchView::cellRect(int n) const {
    if (n < 1 || n > MatchBoard::Cells)
        return {};
    const QRect col = column(MatchBoard::isWordCell(n)).adjusted(kBevel, kBevel, -kBevel, -kBevel);
    // Word and meaning cells share the row numbering: cells 1 and 8 both give row 0, cells 7 and
    // 14 row 6.
    const int row = (n - 1) % MatchBoard::MaxPairs;
    // Both edges are computed from the full height, so rounding never adds up: with 290 pixels the
    // first rows run 0-41, 41-82 and 82-124.
    const int y0 = col.top() + col.height() * row / MatchBoard::MaxPairs;
    const int y1 = col.top() + col.height() * (row + 1) / MatchBoard::MaxPairs;
    return QRect(col.left(), y0, col.width(), y1 - y0).adjusted(2, 2, -2, -2);
}

int MatchView::cellAt(const QPoint& pos) const {
    for (int n = 1; n <= MatchBoard::Cells; ++n)
        if (cellRect(n).contains(pos))
            return n;
    return 0;
}

QRect MatchView::textRect(int n) const {
    return cellRect(n).adjusted(kIconWidth, 2, -4, -2);
}

void MatchView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf4, 0xf7, 0xfb));
    p.setRenderHint(QPainter::Antialiasing);
    for (bool words : {true, false}) {
        p.setPen(QPen(QColor(0x9a, 0xaa, 0xbf), 1));
        p.setBrush(QColor(0xe6, 0xed, 0xf5));
        p.drawRect(column(words).adjusted(1, 1, -2, -2));
    }
    p.fillRect(linkArea(), Qt::white);
    for (int n = 1; n <= MatchBoard::Cells; ++n) {
        const MatchBoard::Cell& c = m_board.cell(n);
        const QRect r = cellRect(n);
        const bool marked = c.linked || m_board.selected() == n;
        p.setPen(QPen(m_board.selected() == n ? QColor(0xe0, 0x8a, 0x00) : QColor(0xb5, 0xc2, 0xd2),
                      m_board.selected() == n ? 3 : 1));
        p.setBrush(c.linked ? QColor(0xe4, 0xee, 0xff) : QColor(0xff, 0xff, 0xff));
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        if (c.empty())
            continue;
        // Icon numbers count from 1, the list from 0. A number beyond the loaded icons just draws
        // no icon, and the text keeps its place.
        if (m_iconsShown && c.icon >= 1 && c.icon <= m_icons.size()) {
            const QPixmap& icon = m_icons.at(c.icon - 1);
            const QSize s = icon.size().scaled(32, 32, Qt::KeepAspectRatio);
            p.drawPixmap(
                QRect(QPoint(r.left() + (kIconWidth - s.width()) / 2, r.center().y() - s.height() / 2), s),
                icon);
        }
        const bool word = MatchBoard::isWordCell(n);
        const QFont base = word ? vkfont::german(19, marked) : vkfont::chinese(16, marked);
        p.setPen(marked ? kLinkBlue : Qt::black);
        DrawFitted(p, textRect(n), c.text, FitText(c.text, textRect(n), base));
    }
    const QRect area = linkArea();
    p.setPen(QPen(kLinkBlue, 2.0));
    // Each link is three segments: level from the word cell to the strip, slanted across it, then
    // level to the meaning cell. They come after the cells so that no cell paints over them.
    for (const auto& [word, meaning] : m_board.links()) {
        const QRect a = cellRect(word), b = cellRect(meaning);
        p.drawLine(QPointF(a.right() + 1, a.center().y()), QPointF(area.left(), a.center().y()));
        p.drawLine(QPointF(area.left(), a.center().y()), QPointF(area.right() + 1, b.center().y()));
        p.drawLine(QPointF(area.right() + 1, b.center().y()), QPointF(b.left(), b.center().y()));
    }
}

void MatchView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // cellAt gives 0 for the gaps between cells, so a click there emits nothing.
    if (const int n = cellAt(e->position().toPoint()))
        emit cellClicked(n);
}

} // namespace games
