/*
 * Arranges three labels handed in by the caller as rows on a white frame, and makes the text
 * buttons of the bars. The panel has no layout object: the constructor takes the labels in as
 * children, and each resize computes their places anew.
 */
#include "lesson/ui/DisplayPanel.h"

#include "app/Fonts.h"

#include <QResizeEvent>
#include <QToolButton>
#include <cmath>

namespace lesson {

DisplayPanel::DisplayPanel(const QString& name, QLabel* german, QLabel* roman, QLabel* chinese,
                           double rowShare, QWidget* parent)
    : QFrame(parent), m_german(german), m_roman(roman), m_chinese(chinese), m_share(rowShare) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(20, 20, 20));
    setPalette(p);
    for (QLabel* l : {german, roman, chinese}) {
        l->setParent(this);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
    }
}

void DisplayPanel::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    const QRect r = contentsRect();
    // At a height of 101 and a share of 0.3 the outer rows get 30 each and the middle one 41, so
    // rounding loses no pixel.
    const int row = int(std::lround(r.height() * m_share));
    m_german->setGeometry(r.x(), r.y(), r.width(), row);
    m_roman->setGeometry(r.x(), r.y() + row, r.width(), r.height() - 2 * row);
    // QRect::bottom() is the last row inside the rectangle, hence the 1 added.
    m_chinese->setGeometry(r.x(), r.bottom() + 1 - row, r.width(), row);
}

QToolButton* BarButton(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setFont(vkfont::chinese(13));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(72, 28);
    b->setAutoRaise(false);
    return b;
}

} // namespace lesson
