// The module slot of the main window: navigation, home-page requests, opening,
// placing, closing down; the host services modules ask for; the dialogs and
// links of the navigation bar. Every decision about a module reads its descriptor.
#include "app/AppContext.h"
#include "app/BalloonHint.h"
#include "app/CatalogueMenus.h"
#include "app/FullScreenForm.h"
#include "app/HelpViewer.h"
#include "app/HomePage.h"
#include "app/MainWindow.h"
#include "app/ModuleFrame.h"
#include "app/ModuleRegistry.h"
#include "app/NavigationBar.h"
#include "app/Services.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "core/ShellRules.h"
#include "store/Catalogue.h"
#include "store/Database.h"

#include <QAbstractButton>
#include <QDate>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

#include <cstdio>

namespace {
// Runs the main window's one hosted module and the modules with windows of their own. A click on
// the navigation bar or a home-page button ends in openModule, which looks up the descriptor and
// either replaces the hosted module in the work area or brings up a separate window with the main
// window hidden. m_current is the hosted module, while m_ctx.moduleCode names the module the run
// is working with; the two differ while a separate window is up. Closing goes through CloseModule,
// which expects m_current to be cleared already. The rest answers modules' requests for menus,
// hints, questions, status text and help.
const QString kNotYet = QStringLiteral("该功能尚未提供");
const QString kNoContent = QStringLiteral("学习内容缺失，请重新安装『Vokabro』软件");
} // namespace

QMenu* MainWindow::wordLessonMenu() const {
    return m_menus->wordMenu();
}
QMenu* MainWindow::sentenceLessonMenu() const {
    return m_menus->sentenceMenu();
}
QMenu* MainWindow::saveWordMenu() const {
    return m_menus->saveWordMenu();
}

const ModuleDescriptor* MainWindow::currentDescriptor() const {
    // Goes by the run's module code, not by m_current: while a separate window is open this is
    // that window's descriptor, although another module may still be hosted behind it.
    return m_modules.find(m_ctx.moduleCode);
}

ModuleFrame* MainWindow::moduleWindow(int code) const {
    // Compares descriptors instead of raw codes, so codes that resolve to the same module find the
    // same window. Entries whose window has been destroyed have become null and are skipped.
    for (const QPointer<ModuleFrame>& w : m_windows)
        if (w && m_modules.find(w->moduleCode()) == m_modules.find(code))
            return w;
    return nullptr;
}

QString MainWindow::disabledReason(const NavButtonSpec& s) const {
    // An empty result means the button may be enabled; other text is the tooltip saying why not. A
    // module that is not available is reported as such even when the content is missing too.
    switch (s.action) {
    case NavAction::Module:
        if (!m_modules.available(s.code))
            return kNotYet;
        return m_contentAvailable ? QString() : kNoContent;
    case NavAction::None:
        return kNotYet; // "软件升级", "单词打字": no action, shown inert
    default:
        return {};
    }
}

void MainWindow::setContentAvailable(bool on) {
    // Set first, because disabledReason and refreshHomeNotes read it below.
    m_contentAvailable = on;
    // The notes read the stores (the daily review's due cards opens its database): before
    // the home page is first painted they wait for it, and come a moment after it.
    if (m_painted)
        refreshHomeNotes();
    else
        connect(this, &MainWindow::firstPaint, this, &MainWindow::refreshHomeNotes,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection | Qt::SingleShotConnection));
    m_nav->refreshEnabled();
    for (int slot = 1; slot <= HomePage::kSlots; ++slot) {
        const ModuleDescriptor* d = m_modules.atHomeSlot(slot);
        // Wraps the descriptor in a temporary button spec so that home buttons obey the same rule
        // as navigation buttons. A slot without a module counts as not yet provided.
        const QString why = d ? disabledReason({d->caption, NavAction::Module, d->code, false, {}}) : kNotYet;
        // Slots count from 1 and buttons from 0: slot 1 is bigButton(0).
        QToolButton* b = m_home->bigButton(slot - 1);
        b->setEnabled(why.isEmpty());
        b->setToolTip(why);
    }
}

// A home-page button: remember the request, open its module's group, let the timer click.
void MainWindow::HomeButtonClick(int slot) {
    const ModuleDescriptor* d = m_modules.atHomeSlot(slot);
    if (!d)
        return;
    m_pendingHome = d->code;
    if (m_nav->openGroup() != d->group)
        m_nav->open(d->group);
    // Starting a running timer restarts it, so with two quick clicks only the later request, held
    // in m_pendingHome, is carried out.
    m_pendingButtonDelay.start();
}

void MainWindow::clickPendingButton() {
    // Stopped first, so one request gives one click.
    m_pendingButtonDelay.stop();
    const ModuleDescriptor* d = m_modules.find(m_pendingHome);
    // The learner may have opened another group during the delay. position counts within the
    // module's own group, so clicking then would press a different module's button.
    if (m_nav->openGroup() < 0 || !d || d->group != m_nav->openGroup())
        return;
    // position is 1-based: position 3 is button(2).
    if (QAbstractButton* b = m_nav->button(d->position - 1))
        b->click(); // a disabled button ignores the click
}

void MainWindow::navTitleClicked(int group) {
    m_pendingHome = 0; // a title click never opens a module by itself
    const auto& groups = m_nav->groups();
    // Only a group marked closesModule ends the hosted module, and not when it is the group
    // already open.
    if (group >= 0 && group < groups.size() && groups[group].closesModule && m_nav->openGroup() != group) {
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
    case NavAction::SettingsDialog:
        if (QDialog* d = settingsDialog()) {
            centreOverWorkArea(d);
            d->exec();
        }
        break;
    case NavAction::Help:
        openHelp(QStringLiteral("Main.htm"));
        break;
    case NavAction::About:
        if (QDialog* d = aboutWindow()) {
            centreOverWorkArea(d);
            d->exec();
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
    const ModuleDescriptor* d = m_modules.find(code);
    // Refused before anything is touched: the hosted module keeps running when the requested one
    // cannot be opened.
    if (!m_contentAvailable || !d || !d->available())
        return false;
    if (d->placement == ModulePlacement::SeparateWindow) {
        // The window takes the voice over: nothing of the hosted module may sound under it.
        if (m_current)
            m_current->stopAutoPlay();
        openModuleWindow(*d);
        // The window is looked up again because its factory may have returned null; a window kept
        // from an earlier opening counts as success.
        return moduleWindow(code) != nullptr;
    }
    // The slot is emptied before the old module closes down, so code reached from there no longer
    // finds it as current. Opening the code that is already hosted takes this path too: the module
    // is closed and built afresh.
    if (m_current) {
        ModuleFrame* previous = m_current;
        m_current = nullptr;
        CloseModule(previous);
    }
    ModuleFrame* m = m_modules.create(code, m_ctx, *this, m_work);
    if (!m)
        return false;
    // Kept hidden until ShowModule has laid out the work area, so it does not appear at a
    // provisional size.
    m->hide();
    m_current = m;
    ShowModule(*d);
    emit moduleOpened(d->code);
    return true;
}

void MainWindow::ShowModule(const ModuleDescriptor& d) {
    // Held locally because startModule may lead to the module being closed or replaced; the check
    // after it then keeps the menu jobs from starting for a module that is gone.
    ModuleFrame* m = m_current;
    m_home->hide();
    m_f12HintDelay.start();
    layoutWorkArea();
    m->show();
    m->raise();
    // Read at each opening, so a speed changed in the settings applies from the next hosted module
    // on.
    m_ctx.readingSpeed = Voicing::ReadingSpeedFromSettings(m_ctx.services().settings());
    // The catalogue jobs read the module's position, so the code must be known first.
    m_ctx.moduleCode = d.code;
    m->startModule();
    if (m_current == m)
        m_menus->startForModule(d);
}

// A module of its own window: made once, placed at the top of the screen, centred;
// the main window hides while it shows.
void MainWindow::openModuleWindow(const ModuleDescriptor& d) {
    ModuleFrame* w = moduleWindow(d.code);
    if (!w) {
        // Created without a parent and kept in m_windows, so the next opening finds it and only
        // starts it again.
        w = m_modules.create(d.code, m_ctx, *this, nullptr);
        if (!w)
            return;
        m_windows.append(w);
    }
    w->adjustSize();
    // The screen's own left edge is added so the window lands on the right monitor. On a screen
    // starting at 1920 and 1920 wide, a window 1000 wide goes to 1920 + 460 = 2380. Dividing by
    // 2.0 keeps the half pixel, which lround rounds away from zero.
    if (const QScreen* scr = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        w->move(scr->geometry().left() + int(std::lround((scr->geometry().width() - w->width()) / 2.0)),
                scr->geometry().top());
    w->show();
    hide();
    // m_current is left alone: the hosted module stays alive behind the window, and
    // moduleWindowClosed gives the code back to it.
    m_ctx.moduleCode = d.code;
    w->startModule();
    m_menus->startForModule(d);
    emit moduleOpened(d.code);
}

void MainWindow::moduleWindowClosed(ModuleFrame& module) {
    const ModuleDescriptor* d = m_modules.find(module.moduleCode());
    show();
    // The hosted module behind it is the current one again (its sounds, its full-screen view).
    if (m_current)
        m_ctx.moduleCode = m_current->moduleCode();
    // Buttons are reached by position in the open group, so the pressed state is touched only when
    // that group is this module's.
    if (d && m_nav->openGroup() == d->group)
        if (QAbstractButton* b = m_nav->button(d->position - 1))
            b->setChecked(false);
    // The module behind it shows pressed again when its group is open.
    const ModuleDescriptor* behind = m_current ? m_modules.find(m_current->moduleCode()) : nullptr;
    if (behind && m_nav->openGroup() == behind->group)
        if (QAbstractButton* b = m_nav->button(behind->position - 1))
            b->setChecked(true);
}

void MainWindow::CloseModule(ModuleFrame* m) {
    if (!m)
        return;
    const int code = m->moduleCode();
    if (m_fullScreen->isShowing())
        m_fullScreen->hide(); // it mirrors the module that is going away
    // Runs while the databases are still connected, so the module can finish its work with them
    // before they are released below.
    m->closeDown();
    m_ctx.setAutoPlayRunning(false); // no chain outlives its module
    showStatusText(QString());       // what a module said there was about it
    // Catalogue jobs still running keep the databases connected.
    if (!m_ctx.services().catalogue().jobsRunning())
        m_ctx.services().databases().disconnectAll();
    m->hide();
    // Deletion waits for the event loop, since the close may have been set off from one of the
    // module's own handlers.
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
    refreshHomeNotes();
    layoutWorkArea();
}

void MainWindow::refreshHomeNotes() {
    if (m_nav)
        m_nav->refreshNotes();
    if (!m_contentAvailable)
        return;
    // Asks only modules that supply a note. An empty answer is passed on as well, which leaves the
    // caption alone and removes an outdated count.
    for (int slot = 1; slot <= HomePage::kSlots; ++slot)
        if (const ModuleDescriptor* d = m_modules.atHomeSlot(slot); d && d->buttonNote)
            m_home->setNote(slot, d->buttonNote(m_ctx));
}

// FirstPage_SpeedButtonClick (also F12).
void MainWindow::showHomePage() {
    m_balloon->hideHint();
    if (m_current)
        closeCurrentModule();
    // Needed when no module was hosted; otherwise closeCurrentModule has already shown it.
    m_home->show();
    refreshHomeNotes();
    const int open = m_nav->openGroup();
    if (open >= 0 && open < m_nav->groups().size() && m_nav->groups()[open].releasedAtHome)
        m_nav->releaseAll();
    emit homePageShown();
}

FullScreenSource* MainWindow::fullScreenSourceOf(ModuleFrame* module) const {
    const ModuleDescriptor* d = module ? m_modules.find(module->moduleCode()) : nullptr;
    // The hosted module must also be the one the run's code names, so it offers no full-screen
    // source while a separate window has taken over.
    if (!d || !d->fullScreen || currentDescriptor() != d)
        return nullptr;
    return module->fullScreenSource();
}

// ---------------------------------------------------------------- ModuleHost

QMenu* MainWindow::lessonMenu(LessonMenu which) {
    return m_menus->menu(which);
}

void MainWindow::popupLessonMenu(LessonMenu which, const QPoint& globalPos) {
    m_menus->menu(which)->popup(globalPos);
}

void MainWindow::refreshLessonMenu(LessonMenu which) {
    m_menus->startJob(which);
}

void MainWindow::popupSaveWordMenu(const QPoint& globalPos) {
    m_menus->saveWordMenu()->popup(globalPos);
}

void MainWindow::showBalloonHint(const QPoint& anchor, const QString& title, const QString& text, int ms) {
    m_balloon->showAt(anchor, title, text, ms);
}

void MainWindow::hideBalloonHint() {
    m_balloon->hideHint();
}

QMessageBox::StandardButton MainWindow::ask(const Question& question) {
    if (m_quiet) {
        std::fprintf(stderr, "vokabro: %s\n", question.text.toLocal8Bit().constData());
        std::fflush(stderr);
        // Anything but a plain message is answered with Cancel, whatever buttons it has. A message
        // offering Yes and No gives No; one with just Ok gives Ok.
        if (question.kind != Question::Kind::Message || question.buttons.testFlag(QMessageBox::Cancel))
            return QMessageBox::Cancel;
        return question.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    }
    // Copied because the caller's question is const and may need a parent filled in.
    Question q = question;
    if (!q.parent)
        q.parent = this;
    return m_asker ? m_asker(q) : ShowQuestion(q);
}

FullScreenView& MainWindow::fullScreen() {
    return *m_fullScreen;
}

void MainWindow::showStatusText(const QString& text) {
    showStatusNote(text, QString());
}

void MainWindow::showStatusNote(const QString& text, const QString& toolTip) {
    // Empty text brings back the welcome line. The tooltip is replaced each time, so a plain
    // status text also clears the one left by an earlier note.
    m_panels[0]->setText(text.isEmpty() ? QStringLiteral("欢迎使用Vokabro学习软件") : text);
    m_panels[0]->setToolTip(toolTip);
}

void MainWindow::centreOverWorkArea(QWidget* dialog) {
    const QRect area(m_work->mapToGlobal(QPoint(0, 0)), m_work->size());
    // Sized before centring, as the position is computed from the dialog's final size.
    dialog->adjustSize();
    dialog->move(shell::CentredIn(area, dialog->frameGeometry().size()).topLeft());
}

HelpViewer* MainWindow::helpViewer() {
    // m_help turns null by itself if the viewer is destroyed, and the next request then builds a
    // new one.
    if (!m_help)
        m_help = new HelpViewer(m_ctx.paths().file(QStringLiteral("Help")), m_openUrl, nullptr);
    return m_help;
}

void MainWindow::openHelp(const QString& topic) {
    HelpViewer* h = helpViewer();
    h->openTopic(topic);
    // Centred only when it is not yet visible, so a viewer the learner has moved stays put when
    // another topic opens.
    if (!h->isVisible())
        h->move(shell::CentredIn(frameGeometry(), h->frameGeometry().size()).topLeft());
    h->show();
    h->raise();
    h->activateWindow();
}
