#pragma once
#include <QDialog>

class AppContext;
class QSlider;
class QRadioButton;
class QComboBox;
class QToolButton;

// The settings dialog: names the voices the program speaks with (stored recordings, and
// espeak-ng for what has none) and lets the learner hear the two sample recordings at a
// chosen speed. Nothing chosen here is stored.
class TSystemSetForm : public QDialog {
    Q_OBJECT
public:
    explicit TSystemSetForm(AppContext& ctx, QWidget* parent = nullptr);

    void sSpeedButton1Click(); // German try-out
    void sSpeedButton2Click(); // Chinese try-out
    void done(int r) override; // every way of closing stops slot 0

protected:
    void showEvent(QShowEvent*) override;

private:
    void tryOut(const QString& file, int tempo);

    AppContext& m_ctx;
    QRadioButton* m_germanMode;  // sRadioButton1
    QRadioButton* m_chineseMode; // sRadioButton4
    QComboBox* m_germanVoice;    // sComboBox1
    QComboBox* m_chineseVoice;   // sComboBox2
    QSlider* m_germanSpeed;      // sTrackBar1
    QSlider* m_chineseSpeed;     // sTrackBar2
};
