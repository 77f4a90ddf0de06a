#pragma once
#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

class SoundRecorder;

// The recorder's live spectrum display. Attached to a panel it fills the panel
// and follows its size; it polls the recorder's spectrum about 30 times a second
// while shown and lets the bars fall back when the input stops.
class SpectrumWidget : public QWidget {
    Q_OBJECT
public:
    explicit SpectrumWidget(SoundRecorder& recorder, QWidget* parent = nullptr);

    void SpectrumAttach(QWidget* panel);
    void SpectrumColours(const QColor& background, const QColor& border, const QColor& shadow);
    void SpectrumShow(bool shown);
    bool spectrumShown() const { return m_shown; }
    QVector<float> levels() const { return m_levels; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();

    SoundRecorder& m_recorder;
    QPointer<QWidget> m_panel;
    QColor m_background = QColor(20, 30, 40), m_border = QColor(90, 110, 130), m_shadow = QColor(0, 150, 220);
    QVector<float> m_levels;
    QTimer m_timer;
    bool m_shown = false;
};
