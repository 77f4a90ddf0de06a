#pragma once
#include <QDialog>
#include <QTimer>
#include <memory>

class AppContext;
class QLabel;
class Settings;
class SkinManager;
class SoundPlay;
class SoundRecorder;
class Voicing;

// The start-up window: a borderless splash shown for four seconds before the
// main window. Creating it sets up what the whole run shares (settings, skin,
// player, recorder, an empty Temp); it then stays alive, hidden, forwards the
// player's and recorder's events to the open module, and comes back as the
// About window.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // showMs: how long a show lasts (4000; 0 closes at once, for tests and benchmarks).
    explicit TAboutForm(AppContext& ctx, int showMs = 4000, QWidget* parent = nullptr);
    ~TAboutForm() override;

    SkinManager& skin() const { return *m_skin; }
    void setShowMs(int ms) { m_showMs = ms; }
    void done(int) override; // always closes with OK
    QTimer& timer1() { return m_timer1; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void FormCreate();
    void forwardToModule(const std::function<void(class ModuleFrame*)>& f);

    AppContext& m_ctx;
    int m_showMs;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<SkinManager> m_skin;
    SoundPlay* m_player = nullptr;
    SoundRecorder* m_recorder = nullptr;
    Voicing* m_voicing = nullptr;
    QLabel* m_name;
    QLabel* m_version;
    QTimer m_timer1;
};
