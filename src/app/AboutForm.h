#pragma once
#include <QDialog>
#include <QTimer>

class QLabel;

// The start-up window: a borderless splash shown for four seconds before the
// main window, and the About window of the help group (centred over the work
// area by the main window). What the run shares is made by the entry (Services).
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // showMs: how long a show lasts (4000; 0 closes at once, for tests and benchmarks).
    explicit TAboutForm(int showMs = 4000, QWidget* parent = nullptr);

    void setShowMs(int ms) { m_showMs = ms; }
    void done(int) override; // always closes with OK
    QTimer& closeTimer() { return m_closeTimer; }

protected:
    void showEvent(QShowEvent*) override;

private:
    int m_showMs;
    QLabel* m_name;
    QLabel* m_version;
    QTimer m_closeTimer; // "Timer1": ends a show
};
