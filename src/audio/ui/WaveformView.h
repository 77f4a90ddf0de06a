#pragma once
#include <QImage>
#include <QWidget>

// Shows a waveform picture (SoundPlay::WaveBitmap) the way the recording panel
// draws it: top at 0, left at (width - peaks) / 2 rounded half to even.
class WaveformView : public QWidget {
    Q_OBJECT
public:
    explicit WaveformView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture, int peaks);
    void clearPicture();
    int peaks() const { return m_peaks; }
    int pictureLeft() const; // where the picture's left edge is drawn
    static int LeftFor(int panelWidth, int peaks);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_picture;
    int m_peaks = 0;
};
