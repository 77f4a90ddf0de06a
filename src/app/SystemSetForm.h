#pragma once
#include <QDialog>

class AppContext;
class QSlider;
class QRadioButton;
class QComboBox;
class QToolButton;

// The settings dialog: lets the learner hear the two sample recordings at a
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
    QRadioButton* m_r1;
    QRadioButton* m_r4;
    QComboBox* m_c1;
    QComboBox* m_c2;
    QSlider* m_t1;
    QSlider* m_t2;
};
