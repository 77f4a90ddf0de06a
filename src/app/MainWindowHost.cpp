// The module slot of the main window: navigation, home-page requests, opening,
// placing, closing down; the dialogs and links of the navigation bar.
#include "app/AppContext.h"
#include "app/BalloonHint.h"
#include "app/CatalogueMenus.h"
#include "app/HelpViewer.h"
#include "app/HomePage.h"
#include "app/MainWindow.h"
#include "app/ModuleFrame.h"
#include "app/ModuleRegistry.h"
#include "app/NavigationBar.h"
#include "app/core/Settings.h"
#include "app/core/ShellRules.h"
#include "audio/Voicing.h"
#include "store/Catalogue.h"
#include "store/Database.h"

#include <QAbstractButton>
#include <QDate>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

int MainWindow::moduleCode() const {
    return m_ctx.moduleCode;
}

QMenu* MainWindow::wordLessonMenu() const {
    return m_menus->wordMenu();
}
QMenu* MainWindow::sentenceLessonMenu() const {
    return m_menus->sentenceMenu();
}
QMenu* MainWindow::saveWordMenu() const {
    return m_menus->saveWordMenu();
}

bool MainWindow::navButtonEnabled(const NavButtonSpec& s) const {
    switch (s.action) {
    case NavAction::Module:
        return m_contentAvailable && ModuleRegistry::instance().has(s.code);
    case NavAction::MiniWindow:
        return m_contentAvailable && m_mini;
    case NavAction::None:
        return false; // "软件升级", "单词打字": no action, shown inert
    default:
        return true;
    }
}

void MainWindow::setContentAvailable(bool on) {
    m_contentAvailable = on;
    m_nav->refreshEnabled();
    int count = 0;
    const shell::HomeButton* hb = shell::HomeButtons(&count);
    for (int i = 0; i < count; ++i) {
        NavButtonSpec spec;
        spec.action = hb[i].code == 6 ? NavAction::MiniWindow : NavAction::Module;
        spec.code = hb[i].code;
        m_home->bigButton(i)->setEnabled(navButtonEnabled(spec));
    }
}

// A home-page button: remember the request, open its group, let the timer click.
void MainWindow::HomeButtonClick(int index) {
    int count = 0;
    const shell::HomeButton* hb = shell::HomeButtons(&count);
    if (index < 0 || index >= count)
        return;
    m_pendingHome = hb[index].request;
    if (m_nav->openGroup() != hb[index].group)
        m_nav->open(hb[index].group);
    m_buttonClick.start();
}

void MainWindow::ButtonClickTimerTimer() {
    m_buttonClick.stop();
    if (m_nav->openGroup() < 0)
        return;
    const int idx = shell::HomeRequestButton(m_pendingHome);
    if (QAbstractButton* b = m_nav->button(idx))
        b->click(); // a disabled button ignores the click
}

void MainWindow::navTitleClicked(int group) {
    m_pendingHome = 0; // a title click never opens a module by itself
    if (group == 4 && m_nav->openGroup() != 4) {
        m_balloon->hideHint();
        if (m_current)
            closeCurrentModule();
    }
}

void MainWindow::navButtonTriggered(int group, int index) {
    const auto& groups = m_nav->groups();
    if (group < 0 || group >= groups.size() || index < 0 || index >= groups[group].buttons.size())
        return;
    const NavButtonSpec& s = groups[group].buttons[index];
    switch (s.action) {
    case NavAction::Module:
        openModule(s.code);
        break;
    case NavAction::MiniWindow:
        openMiniWindow();
        break;
    case NavAction::SettingsDialog:
        if (m_settingsDialog) {
            centreOverWorkArea(m_settingsDialog);
            m_settingsDialog->exec();
        }
        break;
    case NavAction::Help:
        openHelp(QStringLiteral("Main.htm"));
        break;
    case NavAction::About:
        if (m_about) {
            centreOverWorkArea(m_about);
            m_about->exec();
        }
        break;
    case NavAction::HomePage:
        m_openUrl(QUrl(QString::fromLatin1(shell::kHomePageUrl)));
        break;
    case NavAction::Feedback:
        m_openUrl(
            QUrl(shell::FeedbackMailUrl(QString::fromLatin1(shell::kFeedbackMailbox), QDate::currentDate()),
                 QUrl::TolerantMode));
        break;
    case NavAction::None:
        break;
    }
}

// OpenModule.
bool MainWindow::openModule(int code) {
    if (!m_contentAvailable || !ModuleRegistry::instance().has(code))
        return false;
    if (m_current) {
        ModuleFrame* previous = m_current;
        m_current = nullptr;
        CloseModule(previous);
    }
    ModuleFrame* m = ModuleRegistry::instance().create(code, m_ctx, m_work);
    if (!m)
        return false;
    m->hide();
    m_current = m;
    ShowModule();
    m_ctx.moduleCode = m->moduleCode();
    emit moduleOpened(m_ctx.moduleCode);
    return true;
}

void MainWindow::ShowModule() {
    ModuleFrame* m = m_current;
    m_home->hide();
    m_firstPageTS.start();
    layoutWorkArea();
    m->show();
    m->raise();
    if (m_ctx.settings)
        m_ctx.readingSpeed = Voicing::ReadingSpeedFromSettings(*m_ctx.settings);
    // The catalogue jobs read the module's position, so the code must be known first.
    m_ctx.moduleCode = m->moduleCode();
    m->startModule();
    if (m_current == m)
        m_menus->startForModule(m);
}

void MainWindow::CloseModule(ModuleFrame* m) {
    if (!m)
        return;
    const int code = m->moduleCode();
    if (m_ctx.fullScreen && m_ctx.fullScreen->isShowing())
        if (auto* fs = dynamic_cast<QWidget*>(m_ctx.fullScreen))
            fs->hide(); // it mirrors the module that is going away
    m->closeDown();
    m_ctx.setAutoPlayRunning(false); // no chain outlives its module
    if (m_ctx.databases && !(m_ctx.catalogue && m_ctx.catalogue->jobsRunning()))
        m_ctx.databases->disconnectAll();
    m->hide();
    m->deleteLater();
    emit moduleClosed(code);
}

void MainWindow::closeCurrentModule() {
    if (!m_current)
        return;
    ModuleFrame* m = m_current;
    m_current = nullptr;
    CloseModule(m);
    m_home->show();
    layoutWorkArea();
}

// FirstPage_SpeedButtonClick (also F12).
void MainWindow::showHomePage() {
    m_balloon->hideHint();
    if (m_current)
        closeCurrentModule();
    m_home->show();
    if (m_nav->openGroup() >= 0 && m_nav->openGroup() <= 4)
        m_nav->releaseAll();
    emit homePageShown();
}

void MainWindow::openMiniWindow() {
    if (!m_mini)
        return;
    m_mini->adjustSize();
    if (const QScreen* scr = m_mini->screen() ? m_mini->screen() : QGuiApplication::primaryScreen())
        m_mini->move(scr->geometry().left() +
                         int(std::lround((scr->geometry().width() - m_mini->width()) / 2.0)),
                     scr->geometry().top());
    m_mini->show();
    hide();
    m_ctx.moduleCode = 6;
}

void MainWindow::centreOverWorkArea(QWidget* dialog) const {
    const QRect area(m_work->mapToGlobal(QPoint(0, 0)), m_work->size());
    dialog->adjustSize();
    dialog->move(shell::CentredIn(area, dialog->frameGeometry().size()).topLeft());
}

HelpViewer* MainWindow::helpViewer() {
    if (!m_help)
        m_help = new HelpViewer(m_ctx.paths.file(QStringLiteral("Help")), m_openUrl, nullptr);
    return m_help;
}

void MainWindow::openHelp(const QString& topic) {
    HelpViewer* h = helpViewer();
    h->openTopic(topic);
    if (!h->isVisible())
        h->move(shell::CentredIn(frameGeometry(), h->frameGeometry().size()).topLeft());
    h->show();
    h->raise();
    h->activateWindow();
}
