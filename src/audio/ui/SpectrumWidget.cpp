/*
 * Draws the recorder's band levels as bars over a host panel. A timer runs while the display is
 * shown; each tick reads the recorder, updates the held levels and asks for a repaint, and
 * painting uses those held levels alone. An event filter on the panel keeps the widget at the
 * panel's size.
 */
#include "audio/ui/SpectrumWidget.h"

#include "audio/SoundRecorder.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

SpectrumWidget::SpectrumWidget(SoundRecorder& recorder, QWidget* parent)
    : QWidget(parent), m_recorder(recorder), m_levels(SoundRecorder::SpectrumBands, 0.f), m_timer(this) {
    setObjectName(QStringLiteral("SpectrumWidget"));
    m_timer.setObjectName(QStringLiteral("SpectrumPollTimer"));
    // paintEvent fills the whole rectangle, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setInterval(33);
    connect(&m_timer, &QTimer::timeout, this, &SpectrumWidget::poll);
    hide();
}

// The filter moves from the old panel to the new one. A null panel just ends the following: parent
// and visibility stay as they are.
void SpectrumWidget::SpectrumAttach(QWidget* panel) {
    if (m_panel)
        m_panel->removeEventFilter(this);
    m_panel = panel;
    if (!panel)
        return;
    setParent(panel);
    panel->installEventFilter(this);
    setGeometry(panel->rect());
    // setParent hides a widget, so the wanted state is applied again.
    setVisible(m_shown);
}

void SpectrumWidget::SpectrumColours(const QColor& background, const QColor& border, const QColor& shadow) {
    m_background = background;
    m_border = border;
    m_shadow = shadow;
    update();
}

void SpectrumWidget::SpectrumShow(bool shown) {
    m_shown = shown;
    if (shown) {
        if (m_panel)
            setGeometry(m_panel->rect());
        show();
        raise();
        m_timer.start();
    } else {
        m_timer.stop();
        // Cleared so that the next showing does not begin with old bars.
        std::fill(m_levels.begin(), m_levels.end(), 0.f);
        hide();
    }
}

bool SpectrumWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_panel && event->type() == QEvent::Resize)
        setGeometry(m_panel->rect());
    return QWidget::eventFilter(watched, event);
}

// A bar drops by at most 0.04 per tick, so a full one needs 25 ticks, about 0.8 s, to reach zero
// in silence.
void SpectrumWidget::poll() {
    const QVector<float> now = m_recorder.spectrum();
    if (m_levels.size() != now.size())
        m_levels = QVector<float>(now.size(), 0.f);
    // Rise at once, fall back gently.
    for (int i = 0; i < now.size(); ++i)
        m_levels[i] = std::max(now[i], m_levels[i] - 0.04f);
    update();
}

void SpectrumWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_background);
    const int n = m_levels.size();
    if (n > 0) {
        // Two pixels stay free on each side. At width 204 with 20 bands, w is 10: bar 3 starts at
        // 2 + 30 + 1 = 33 and is 8 wide.
        const double w = double(width() - 4) / n;
        const int h = height() - 4;
        for (int i = 0; i < n; ++i) {
            const int bh = int(m_levels[i] * h);
            if (bh <= 0)
                continue;
            const QRectF bar(2 + i * w + 1, 2 + h - bh, std::max(1.0, w - 2), bh);
            p.fillRect(bar.translated(1, 0), m_shadow.darker(160));
            p.fillRect(bar, m_shadow);
        }
    }
    p.setPen(m_border);
    // A one-pixel outline reaches one pixel past its rectangle, hence the -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
