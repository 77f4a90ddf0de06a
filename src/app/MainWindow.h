#pragma once
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVector>
#include <functional>

#include "app/ModuleHost.h"
#include "app/PictureCache.h"
#include "app/Question.h"

class AppContext;
class BalloonHint;
class FullScreenSource;
class CatalogueMenus;
class HelpViewer;
class HomePage;
class ModuleFrame;
class ModuleRegistry;
class NavigationBar;
class QLabel;
class QMenu;
class QToolButton;
class TFullScreenForm;
struct ModuleDescriptor;
struct NavButtonSpec;

// The main window: work area with the home page or one module, the navigation
// bar on the right, the status bar below the work area. It hosts the modules of
// the table (ModuleRegistry) and is their ModuleHost.
class MainWindow : public QMainWindow, public ModuleHost {
    Q_OBJECT
public:
    MainWindow(AppContext& ctx, const ModuleRegistry& modules, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Module hosting.
    bool openModule(int code); // OpenModule: false when no such module exists
    ModuleFrame* currentModule() const { return m_current; }
    // The separate window of a module of that placement, once it was opened.
    ModuleFrame* moduleWindow(int code) const;
    void closeCurrentModule(); // CloseModule on the slot; the home page is shown
    void showHomePage();       // FirstPage_SpeedButtonClick
    // The descriptor of the module the run's module code names (null before the first).
    const ModuleDescriptor* currentDescriptor() const;

    // The catalogue menus (modules pop them at their lesson label).
    QMenu* wordLessonMenu() const;
    QMenu* sentenceLessonMenu() const;
    QMenu* saveWordMenu() const;
    CatalogueMenus* catalogueMenus() const { return m_menus; }

    void ChangeSkinColor(int index);
    // The exit without its question (SIGTERM, SIGINT): the open module is closed down
    // (its unfinished run stored) and exitConfirmed is emitted. From here on nothing
    // is asked or shown modally: a box's text goes to stderr and it is answered with
    // its most careful button (Cancel, No, else Ok), so a failure cannot hang the end.
    void closeWithoutQuestion();

    // Parts other windows and the tests reach.
    NavigationBar* navigationBar() const { return m_nav; }
    HomePage* homePage() const { return m_home; }
    QWidget* workArea() const { return m_work; }
    BalloonHint* balloonHint() const { return m_balloon; }
    TFullScreenForm* fullScreenForm() const { return m_fullScreen; }
    HelpViewer* helpViewer();
    int pendingHomeRequest() const { return m_pendingHome; } // the module code a home button asked for
    QString statusText(int panel) const;
    bool f12HintThisRun() const { return m_showF12Hint; }
    bool f12HintPending() const { return m_f12Pending; }
    // Elapsed-time display from a given number of seconds (the tick's own text).
    void setElapsedForTest(qint64 msOffset) { m_startOffsetMs = msOffset; }

    // Long-lived dialogs: given ready-made (tests), or made by the entry's maker the
    // first time they are needed, so that none of them delays the first paint.
    using DialogMaker = std::function<QDialog*()>;
    void setAboutWindow(QDialog* about) { m_about = about; }
    void setSettingsDialog(QDialog* dialog) { m_settingsDialog = dialog; }
    void setAboutWindowMaker(DialogMaker make) { m_makeAbout = std::move(make); }
    void setSettingsDialogMaker(DialogMaker make) { m_makeSettingsDialog = std::move(make); }
    QDialog* aboutWindow();    // null without one and without a maker
    QDialog* settingsDialog(); // null without one and without a maker

    // Opens web and mail addresses (replaceable so tests see what would open).
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    // Every question of the shell and of its modules (replaceable so tests answer them).
    void setAsker(Asker asker) { m_asker = std::move(asker); }
    void openHelp(const QString& topic = QStringLiteral("Main.htm"));
    // Content missing at start: module buttons stay disabled.
    void setContentAvailable(bool on);

    // ModuleHost
    QMenu* lessonMenu(LessonMenu which) override;
    void popupLessonMenu(LessonMenu which, const QPoint& globalPos) override;
    void refreshLessonMenu(LessonMenu which) override;
    void popupSaveWordMenu(const QPoint& globalPos) override;
    void showBalloonHint(const QPoint& globalAnchor, const QString& title, const QString& text,
                         int ms) override;
    void hideBalloonHint() override;
    using ModuleHost::ask;
    QMessageBox::StandardButton ask(const Question& question) override;
    FullScreenView& fullScreen() override;
    void showStatusText(const QString& text) override;
    void showStatusNote(const QString& text, const QString& toolTip) override;
    void centreOverWorkArea(QWidget* dialog) override;
    void moduleWindowClosed(ModuleFrame& module) override;

    // The player found no output device: the learner is told once in the run.
    void onOutputUnavailable();
    // A settings write did not reach the disk: the learner is told once in the run.
    void onSettingsNotSaved(const QString& reason);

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

private:
    void buildStatusBar(QWidget* host);
    void FormShow();
    void showElapsedTime();
    void showF12Hint();
    void clickPendingButton();
    void HomeButtonClick(int slot);
    void navTitleClicked(int group);
    void navButtonTriggered(int group, int index);
    void ShowModule(const ModuleDescriptor& d);
    void CloseModule(ModuleFrame* module);
    void openModuleWindow(const ModuleDescriptor& d);
    void layoutWorkArea();
    void writeFormState();
    void checkProgressStore();
    void checkReviewStore();
    // The home page's and the open panel's notes from the descriptors (the daily review's
    // due count).
    void refreshHomeNotes();
    void checkUserLibrary();
    QString disabledReason(const NavButtonSpec& spec) const;
    FullScreenSource* fullScreenSourceOf(ModuleFrame* module) const;
    void closeDown();

    AppContext& m_ctx;
    const ModuleRegistry& m_modules;
    PictureCache m_pictures; // the badges, kept between runs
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
    TFullScreenForm* m_fullScreen = nullptr;
    QPointer<HelpViewer> m_help;
    QPointer<QDialog> m_about;
    QPointer<QDialog> m_settingsDialog;
    DialogMaker m_makeAbout, m_makeSettingsDialog;
    QVector<QPointer<ModuleFrame>> m_windows; // separate-window modules, created on first opening

    QTimer m_elapsedTick;        // "Timer_JS": the status bar's time since start
    QTimer m_f12HintDelay;       // "FirstPageTS_Timer": the F12 hint after a module opened
    QTimer m_f12Delay;           // "Timer1": F12 goes to the home page a moment later
    QTimer m_pendingButtonDelay; // "ButtonClickTimer": a home button's module once its group is open
    QTimer m_noteRefresh;        // the navigation buttons' notes asked again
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
    bool m_outputNoticeShown = false;
    bool m_settingsNoticeShown = false;
    bool m_quiet = false; // ending on a signal: no modal box any more
    std::function<bool(const QUrl&)> m_openUrl;
    Asker m_asker;
    const QEvent* m_lastKey = nullptr;
};
