#pragma once
#include <QFrame>
#include <QLabel>

class QToolButton;

namespace lesson {

// The white display: German on the upper row, the transcription in the middle, the
// meaning on the lower row; the upper and lower rows each take `rowShare` of the
// height, rounded, the middle row the rest.
class DisplayPanel : public QFrame {
    Q_OBJECT
public:
    DisplayPanel(const QString& name, QLabel* german, QLabel* roman, QLabel* chinese, double rowShare,
                 QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel *m_german, *m_roman, *m_chinese;
    double m_share;
};

// A text button of the bars.
QToolButton* BarButton(const char* name, const QString& text, QWidget* parent);

} // namespace lesson
