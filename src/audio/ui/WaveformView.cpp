/*
 * Holds a ready-made waveform image and paints it centred by its peak count, not by the image's
 * own width; with no peaks or a null image it paints nothing.
 */
#include "audio/ui/WaveformView.h"

#include <QPainter>
#include <cmath>

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {}

void WaveformView::setPicture(const QImage& picture, int peaks) {
    m_picture = picture;
    m_peaks = peaks;
    update();
}

void WaveformView::clearPicture() {
    m_picture = QImage();
    m_peaks = 0;
    update();
}

// 325 wide with 320 peaks gives 2.5, so 2; 327 gives 3.5, so 4.
int WaveformView::LeftFor(int panelWidth, int peaks) {
    return int(std::nearbyint((panelWidth - peaks) / 2.0)); // default rounding: halves to even
}

int WaveformView::pictureLeft() const {
    return LeftFor(width(), m_peaks);
}

void WaveformView::paintEvent(QPaintEvent*) {
    if (m_peaks == 0 || m_picture.isNull())
        return;
    QPainter p(this);
    p.drawImage(QPoint(pictureLeft(), 0), m_picture);
}
