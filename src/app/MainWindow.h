#pragma once
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVector>
#include <functional>

class AppContext;
class BalloonHint;
class CatalogueMenus;
class HelpViewer;
class HomePage;
class ModuleFrame;
class NavigationBar;
class QLabel;
class QMenu;
class QToolButton;
class SkinManager;
struct NavButtonSpec;

// The main window: work area with the home page or one module, the navigation
// bar on the right, the status bar below the work area.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppContext& ctx, SkinManager& skin, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Module hosting.
    bool openModule(int code); // OpenModule: false when no such module exists
    ModuleFrame* currentModule() const { return m_current; }
    void closeCurrentModule(); // CloseModule on the slot; the home page is shown
    void showHomePage();       // FirstPage_SpeedButtonClick
    int moduleCode() const;

    // The catalogue menus (modules pop them at their lesson label).
    QMenu* wordLessonMenu() const;
    QMenu* sentenceLessonMenu() const;
    QMenu* saveWordMenu() const;
    CatalogueMenus* catalogueMenus() const { return m_menus; }

    void ChangeSkinColor(int index);
    // The exit without its question (SIGTERM, SIGINT): the open module is closed down
    // (its unfinished run stored) and exitConfirmed is emitted.
    void closeWithoutQuestion();

    // Parts other windows and the tests reach.
    NavigationBar* navigationBar() const { return m_nav; }
    HomePage* homePage() const { return m_home; }
    QWidget* workArea() const { return m_work; }
    BalloonHint* balloonHint() const { return m_balloon; }
    HelpViewer* helpViewer();
    int pendingHomeRequest() const { return m_pendingHome; }
    QString statusText(int panel) const;
    bool f12HintThisRun() const { return m_showF12Hint; }
    bool f12HintPending() const { return m_f12Pending; }
    // Elapsed-time display from a given number of seconds (the tick's own text).
    void setElapsedForTest(qint64 msOffset) { m_startOffsetMs = msOffset; }

    // Long-lived windows the entry creates.
    void setAboutWindow(QDialog* about) { m_about = about; }
    void setSettingsDialog(QDialog* dialog) { m_settingsDialog = dialog; }
    // The mini word window, when the module exists (it hides the main window while shown).
    void setMiniWindow(QWidget* mini) { m_mini = mini; }

    // Opens web and mail addresses (replaceable so tests see what would open).
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    void openHelp(const QString& topic = QStringLiteral("Main.htm"));
    // Dialogs are centred over the work area.
    void centreOverWorkArea(QWidget* dialog) const;
    // Content missing at start: module buttons stay disabled.
    void setContentAvailable(bool on);

signals:
    void moduleOpened(int code);
    void moduleClosed(int code);
    void homePageShown();
    void firstPaint();
    void exitConfirmed(); // the entry ends the run (hidden long-lived windows must not keep it alive)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildStatusBar(QWidget* host);
    void FormShow();
    void Timer_JSTimer();
    void FirstPageTS_TimerTimer();
    void ButtonClickTimerTimer();
    void HomeButtonClick(int index);
    void navTitleClicked(int group);
    void navButtonTriggered(int group, int index);
    void ShowModule();
    void CloseModule(ModuleFrame* module);
    void layoutWorkArea();
    void writeFormState();
    void closeDown();
    bool navButtonEnabled(const NavButtonSpec& spec) const;
    void openMiniWindow();

    AppContext& m_ctx;
    SkinManager& m_skin;
    QWidget* m_work = nullptr;
    HomePage* m_home = nullptr;
    NavigationBar* m_nav = nullptr;
    QWidget* m_statusBar = nullptr;
    QVector<QLabel*> m_panels;
    QVector<QToolButton*> m_colourButtons;
    QToolButton* m_firstPage = nullptr;
    QToolButton* m_backup = nullptr;
    QToolButton* m_restore = nullptr;
    BalloonHint* m_balloon = nullptr;
    CatalogueMenus* m_menus = nullptr;
    QPointer<HelpViewer> m_help;
    QPointer<QDialog> m_about;
    QPointer<QDialog> m_settingsDialog;
    QPointer<QWidget> m_mini;

    QTimer m_timerJS, m_firstPageTS, m_timer1, m_buttonClick;
    QElapsedTimer m_start;
    qint64 m_startOffsetMs = 0;
    ModuleFrame* m_current = nullptr;
    bool m_showF12Hint = false;
    bool m_f12Pending = false;
    int m_pendingHome = 0;
    bool m_shown = false;
    bool m_painted = false;
    bool m_closing = false;
    bool m_contentAvailable = true;
    std::function<bool(const QUrl&)> m_openUrl;
    const QEvent* m_lastKey = nullptr;
};
