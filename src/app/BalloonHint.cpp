#include "app/BalloonHint.h"

#include "app/Fonts.h"
#include "app/WindowTranslucency.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

static constexpr int kTail = 12;
static const QColor kFill(0xFF, 0xFF, 0xE1);

BalloonHint::BalloonHint(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_shaped(!WindowTranslucencyAvailable()) {
    setObjectName(QStringLiteral("BalloonHint"));
    // Transparent corners need a compositor; without one they would show black.
    setAttribute(Qt::WA_TranslucentBackground, !m_shaped);
    if (m_shaped) { // the few pixels between the mask's edge and the border take the balloon's colour
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kFill);
        setPalette(pal);
    }
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 8, 12, 8 + kTail);
    lay->setSpacing(4);
    m_title = new QLabel(this);
    m_title->setFont(vkfont::chinese(13, true));
    m_text = new QLabel(this);
    m_text->setFont(vkfont::chinese(13));
    m_text->setWordWrap(false);
    for (QLabel* l : {m_title, m_text}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
    }
    lay->addWidget(m_title);
    lay->addWidget(m_text);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BalloonHint::hideHint);
}

void BalloonHint::showAt(const QPoint& anchor, const QString& title, const QString& text, int ms) {
    m_title->setText(title);
    m_text->setText(text);
    adjustSize();
    // The tail sits at the lower left; the body extends up and to the right.
    move(anchor.x() - 16, anchor.y() - height());
    show();
    raise();
    m_timer.start(ms);
}

void BalloonHint::hideHint() {
    m_timer.stop();
    hide();
}

QString BalloonHint::title() const {
    return m_title->text();
}
QString BalloonHint::text() const {
    return m_text->text();
}

QPainterPath BalloonHint::outline(qreal inset) const {
    const QRectF body(inset, inset, width() - 2 * inset, height() - kTail - 2 * inset);
    QPainterPath path;
    path.addRoundedRect(body, 6, 6);
    QPolygonF tail;
    tail << QPointF(10, body.bottom() - 1) << QPointF(16, height() - inset) << QPointF(26, body.bottom() - 1);
    QPainterPath t;
    t.addPolygon(tail);
    return path.united(t);
}

void BalloonHint::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    if (m_shaped) // the outer edge of the border, so the pen stays inside
        setMask(QRegion(outline(0).toFillPolygon().toPolygon(), Qt::WindingFill));
}

void BalloonHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Soft edges blend with what is behind only when the window is translucent.
    p.setRenderHint(QPainter::Antialiasing, !m_shaped);
    p.setPen(QPen(QColor(0x76, 0x76, 0x76), 1));
    p.setBrush(kFill);
    p.drawPath(outline(0.5));
}
