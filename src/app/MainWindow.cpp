/*
 * Runs the main window: a work area holding the home page or one current module, a status bar, a
 * navigation bar, and modules in windows of their own. The first show event applies the saved
 * settings; the home page's first paint then releases the work that may wait, such as the database
 * checks. An application-wide event filter lets the window and the current module see keys before
 * the focused control does. Both ways of ending the run meet in one close-down, which raises
 * m_closing first, closes the modules and then emits exitConfirmed.
 */
#include "app/MainWindow.h"

#include "app/AppContext.h"
#include "app/BalloonHint.h"
#include "app/CatalogueMenus.h"
#include "app/Fonts.h"
#include "app/FullScreenForm.h"
#include "app/HelpViewer.h"
#include "app/HomePage.h"
#include "app/ModuleFrame.h"
#include "app/ModuleRegistry.h"
#include "app/NavigationBar.h"
#include "app/Services.h"
#include "app/Skin.h"
#include "app/Startup.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "core/ShellRules.h"
#include "core/TextRoutines.h"
#include "review/logic/ReviewStore.h"
#include "store/Database.h"
#include "store/UserDatabaseCheck.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

using shell::kSystemSet;

MainWindow::MainWindow(AppContext& ctx, const ModuleRegistry& modules, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_modules(modules), m_pictures(ctx.paths().cacheDir()) {
    setObjectName(QStringLiteral("MainForm"));
    m_openUrl = [](const QUrl& u) { return QDesktopServices::openUrl(u); };

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);

    m_work = new QWidget(central);
    m_work->setObjectName(QStringLiteral("WorkAreaPan"));
    m_work->setAttribute(Qt::WA_StyledBackground);
    // Resizes of the work area reach eventFilter, which places the home page and the module again;
    // the home page is in no layout that would move it.
    m_work->installEventFilter(this);
    TraceStartup("main window: frame");
    m_home = new HomePage(m_modules, m_pictures, m_work);
    TraceStartup("main window: home page");
    connect(m_home, &HomePage::bigButtonClicked, this, &MainWindow::HomeButtonClick);
    // Watched for its first paint, from which firstPaint is sent.
    m_home->installEventFilter(this);
    left->addWidget(m_work, 1);

    buildStatusBar(central);
    left->addWidget(m_statusBar);
    row->addLayout(left, 1);
    TraceStartup("main window: status bar");

    m_nav = new NavigationBar(NavigationGroups(m_modules), m_pictures, central);
    m_nav->setFixedWidth(188);
    m_nav->setDisabledReason([this](const NavButtonSpec& s) { return disabledReason(s); });
    // Code 0 tells the bar that no module is open.
    m_nav->setCurrentCodeSource([this] { return m_current ? m_current->moduleCode() : 0; });
    // A note is asked for only while content is available and only from a module that supplies
    // one; every other button gets an empty note.
    m_nav->setNoteSource([this](const NavButtonSpec& s) {
        const ModuleDescriptor* d = m_modules.find(s.code);
        return m_contentAvailable && d && d->buttonNote ? d->buttonNote(m_ctx) : QString();
    });
    connect(m_nav, &NavigationBar::titleClicked, this, &MainWindow::navTitleClicked);
    // Opening a group only arms the single-shot timer. Another group opened within its 100 ms
    // starts the wait again, so clickPendingButton runs once, for the last of them.
    connect(m_nav, &NavigationBar::groupOpened, this, [this](int) { m_pendingButtonDelay.start(); });
    connect(m_nav, &NavigationBar::buttonTriggered, this, &MainWindow::navButtonTriggered);
    row->addWidget(m_nav);
    setCentralWidget(central);
    TraceStartup("main window: navigation bar");

    m_balloon = new BalloonHint(this);
    // Tells the menus which frame a lesson menu belongs to. Every kind but SeparateWord goes to
    // the current module, which may be none.
    m_menus = new CatalogueMenus(m_ctx, m_modules, *this, this, [this](LessonMenu which) -> ModuleFrame* {
        if (which != LessonMenu::SeparateWord)
            return m_current;
        // The first window still alive whose descriptor has a word menu of this kind is taken.
        // Entries whose window has been destroyed read as null and are passed over.
        for (const QPointer<ModuleFrame>& w : m_windows) {
            const ModuleDescriptor* d = w ? m_modules.find(w->moduleCode()) : nullptr;
            if (d && d->wordMenu && d->wordLessonMenu() == which)
                return w;
        }
        return nullptr;
    });
    // Created without a parent, so it is a top-level window of its own and the destructor has to
    // delete it.
    m_fullScreen = new TFullScreenForm(m_ctx, [this](ModuleFrame* m) { return fullScreenSourceOf(m); });
    connect(m_menus, &CatalogueMenus::lessonMenuReady, m_fullScreen, &TFullScreenForm::setLessonMenu);
    TraceStartup("main window: menus and full-screen view");

    // The badges drawn for this run are written once the window is on the screen.
    connect(
        this, &MainWindow::firstPaint, this, [this] { m_pictures.keep(); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));

    // Timers of the window.
    m_elapsedTick.setObjectName(QStringLiteral("Timer_JS"));
    // The text shows whole seconds; asking ten times a second keeps it no more than about a tenth
    // of a second behind.
    m_elapsedTick.setInterval(100);
    connect(&m_elapsedTick, &QTimer::timeout, this, &MainWindow::showElapsedTime);
    m_f12HintDelay.setObjectName(QStringLiteral("FirstPageTS_Timer"));
    m_f12HintDelay.setParent(this); // reachable as a child, as the tests fire it
    m_f12HintDelay.setInterval(1000);
    m_f12HintDelay.setSingleShot(true);
    connect(&m_f12HintDelay, &QTimer::timeout, this, &MainWindow::showF12Hint);
    // F12 starts this delay and its end clicks the button, so key and mouse take the same path to
    // the home page. Presses less than 200 ms apart restart it and end in one click.
    m_f12Delay.setObjectName(QStringLiteral("Timer1"));
    m_f12Delay.setInterval(200);
    m_f12Delay.setSingleShot(true);
    connect(&m_f12Delay, &QTimer::timeout, this, [this] { m_firstPage->click(); });
    m_pendingButtonDelay.setObjectName(QStringLiteral("ButtonClickTimer"));
    m_pendingButtonDelay.setParent(this);
    m_pendingButtonDelay.setInterval(100);
    m_pendingButtonDelay.setSingleShot(true);
    connect(&m_pendingButtonDelay, &QTimer::timeout, this, &MainWindow::clickPendingButton);
    // Notes that change while the bar shows (answers in a drill) are asked again once per
    // turn of the event loop, however many answers came.
    m_noteRefresh.setSingleShot(true);
    m_noteRefresh.setInterval(0);
    connect(&m_noteRefresh, &QTimer::timeout, m_nav, &NavigationBar::refreshNotes);
    // The callbacks handed out below can be called after the window is gone. The pointer is null
    // by then, and the call does nothing.
    QPointer<MainWindow> watcher(this);
    for (const ModuleDescriptor& d : m_modules.all())
        if (d.watchNote)
            d.watchNote(m_ctx, [watcher] {
                if (watcher)
                    watcher->m_noteRefresh.start();
            });

    // The window sees keys before the focused control.
    qApp->installEventFilter(this);

    // The player reports each outage of the output device once; the learner hears of it once.
    connect(&m_ctx.services().player(), &SoundPlay::outputUnavailable, this,
            &MainWindow::onOutputUnavailable);
    // Settings are written from anywhere (also worker threads): the notice comes on this one.
    QPointer<MainWindow> self(this);
    // The handler may run on a worker thread, so it touches no widget there. The call is queued on
    // qApp rather than on the window, and self is tested on the main thread, the one on which the
    // window is destroyed. The reason travels as a copy.
    m_ctx.services().settings().setWriteFailureHandler([self](const QString& reason) {
        QMetaObject::invokeMethod(
            qApp,
            [self, reason] {
                if (self)
                    self->onSettingsNotSaved(reason);
            },
            Qt::QueuedConnection);
    });

    // Size: 1002 x 666 client area, centred; never smaller than that (600 high on small screens).
    resize(1002, 666);
    const QScreen* scr = QGuiApplication::primaryScreen();
    const int minH = scr && scr->geometry().width() < 768 ? 566 : 666;
    setMinimumSize(1002, minH);
    // 501 and 333 are half of 1002 and 666. On an available area of 1920 x 1040 at the origin the
    // centre is (959, 519), and the window moves to (458, 186).
    if (scr)
        move(scr->availableGeometry().center() - QPoint(501, 333));

    // FormCreate: the run's hint countdown; group 0's caption.
    m_ctx.hintCountdown = shell::TakeHintCountdown(m_ctx.services().settings());
    if (QToolButton* t = m_nav->title(0))
        t->setText(QStringLiteral("德语发音"));
}

MainWindow::~MainWindow() {
    // Removed first, so that events sent during the steps below no longer pass through the
    // application-wide filter.
    qApp->removeEventFilter(this);
    m_pictures.keep(); // those drawn since, for the panels opened later
    // The modules closed below may still write settings; with an empty handler a failure there no
    // longer calls back here.
    m_ctx.services().settings().setWriteFailureHandler({});
    // After a normal exit closeDown has emptied this already. The branch serves a window destroyed
    // without it, and it too clears the member before closing the module, so that nothing reached
    // from there finds it as the current one.
    if (m_current) {
        ModuleFrame* m = m_current;
        m_current = nullptr;
        m->closeDown();
        delete m;
    }
    for (const QPointer<ModuleFrame>& w : std::as_const(m_windows)) {
        if (!w)
            continue;
        // closeDown has closed and hidden the visible windows, so a hidden one is only deleted
        // here.
        if (w->isVisible())
            w->closeDown();
        delete w.data();
    }
    // The form's lesson menu comes from m_menus, so it is taken out before the form is deleted.
    m_fullScreen->detachLessonMenu();
    delete m_fullScreen;
    delete m_help.data(); // a window of its own, not a child
}

void MainWindow::buildStatusBar(QWidget* host) {
    m_statusBar = new QWidget(host);
    m_statusBar->setObjectName(QStringLiteral("sStatusBar1"));
    m_statusBar->setAttribute(Qt::WA_StyledBackground);
    m_statusBar->setFixedHeight(30);
    auto* lay = new QHBoxLayout(m_statusBar);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The widths add up to 717. At the window's smallest width the bar gets 1002 - 188 = 814, so
    // the panels fit and the stretch at the end takes the other 97. The position in this list is
    // the panel number used in the rest of the class.
    const int widths[] = {210, 172, 125, 80, 80, 50};
    const QFont font = vkfont::chinese(13);
    for (int i = 0; i < 6; ++i) {
        auto* p = new QLabel(m_statusBar);
        p->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        p->setProperty("statusPanel", true);
        p->setFixedWidth(widths[i]);
        p->setFont(font);
        if (i == 0 || i == 2)
            p->setAlignment(Qt::AlignCenter);
        lay->addWidget(p);
        m_panels.append(p);
    }
    lay->addStretch(1);

    // Panel 1: "肤色:" and the five colour buttons.
    auto* p1 = new QHBoxLayout(m_panels[1]);
    p1->setContentsMargins(4, 0, 4, 0);
    p1->setSpacing(2);
    auto* skinLab = new QLabel(QStringLiteral("肤色:"), m_panels[1]);
    skinLab->setFont(font);
    p1->addWidget(skinLab);
    for (int i = 0; i < kSkinSchemeCount; ++i) {
        auto* b = new QToolButton(m_panels[1]);
        // Numbered from 10: colour 0 is sSpeedButton10.
        b->setObjectName(QStringLiteral("sSpeedButton%1").arg(10 + i));
        b->setText(QStringLiteral("●"));
        b->setToolTip(QStringLiteral("肤色"));
        b->setFixedSize(23, 20);
        b->setAutoRaise(true);
        b->setFont(vkfont::german(15));
        // The index is both applied and stored, and FormShow reads it back under the same key at
        // the next start.
        connect(b, &QToolButton::clicked, this, [this, i] {
            ChangeSkinColor(i);
            m_ctx.services().settings().WriteInteger(kSystemSet, QStringLiteral("SkinColor"), i);
        });
        p1->addWidget(b);
        m_colourButtons.append(b);
    }
    p1->addStretch(1);
    m_panels[2]->setText(QStringLiteral("显示学习时间"));

    auto* p3 = new QHBoxLayout(m_panels[3]);
    p3->setContentsMargins(2, 2, 2, 2);
    m_firstPage = new QToolButton(m_panels[3]);
    m_firstPage->setObjectName(QStringLiteral("FirstPage_SpeedButton"));
    m_firstPage->setText(QStringLiteral("首页[F12]"));
    m_firstPage->setFont(font);
    m_firstPage->setAutoRaise(true);
    m_firstPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_firstPage, &QToolButton::clicked, this, &MainWindow::showHomePage);
    p3->addWidget(m_firstPage);

    auto* p4 = new QHBoxLayout(m_panels[4]);
    p4->setContentsMargins(2, 2, 2, 2);
    p4->setSpacing(2);
    m_backup = new QToolButton(m_panels[4]);
    m_backup->setObjectName(QStringLiteral("Backups_SpeedButton"));
    m_backup->setText(QStringLiteral("备份"));
    m_backup->setToolTip(QStringLiteral("备份用户单词与句子"));
    m_restore = new QToolButton(m_panels[4]);
    m_restore->setObjectName(QStringLiteral("Restore_SpeedButton"));
    m_restore->setText(QStringLiteral("恢复"));
    m_restore->setToolTip(QStringLiteral("恢复用户单词与句子"));
    for (QToolButton* b : {m_backup, m_restore}) {
        b->setFont(font);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        p4->addWidget(b);
        // Their action comes from the feature that registers it; without one they stay off.
        const ShellCommand* command = m_modules.command(b->objectName());
        b->setEnabled(command != nullptr);
        if (command)
            connect(b, &QToolButton::clicked, this, [this, name = b->objectName()] {
                showHomePage();
                // Looked up again by name at the click, so no pointer into the registry is kept
                // from construction.
                if (const ShellCommand* c = m_modules.command(name))
                    c->run(m_ctx, *this);
            });
    }
}

// A panel number outside the bar gives an empty string.
QString MainWindow::statusText(int panel) const {
    return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->text() : QString();
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A window gets a show event each time it is shown again; the flag lets the start-up work run
    // for the first one only.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// FormShow, in its order.
void MainWindow::FormShow() {
    // The learning time counts from the first show, not from construction.
    m_start.start();
    m_elapsedTick.start();
    setContentAvailable(m_contentAvailable); // home buttons of modules that do not exist are disabled
    m_home->titleLabel()->setText(SpaceOutText(QString::fromLatin1(shell::kProductName)));
    setWindowTitle(QStringLiteral("Vokabro v3.0"));
    m_panels[0]->setText(QStringLiteral("欢迎使用Vokabro学习软件"));
    // A style sheet rule takes precedence over the palette, so the glyph colour is given in both.
    for (int i = 0; i < m_colourButtons.size(); ++i) {
        QPalette p = m_colourButtons[i]->palette();
        p.setColor(QPalette::ButtonText, SkinSchemeAt(i).glyph);
        m_colourButtons[i]->setPalette(p);
        m_colourButtons[i]->setStyleSheet(QStringLiteral("color: %1;").arg(SkinSchemeAt(i).glyph.name()));
    }
    Settings* s = &m_ctx.services().settings();
    // A stored index outside the known colours is ignored by ChangeSkinColor, and the skin stays
    // as it was.
    ChangeSkinColor(s->ReadInteger(kSystemSet, QStringLiteral("SkinColor"), 0));
    // The counterpart of writeFormState: 1 maximizes the window, 0 clears the maximized and
    // minimized flags, and another value leaves the state alone.
    const int state = s->ReadInteger(kSystemSet, QStringLiteral("MyFormState"), 0);
    if (state == 1)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (state == 0)
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    // showF12Hint needs both this flag and the one below, and clears this one once the balloon has
    // been shown.
    m_f12Pending = true;
    m_showF12Hint = shell::TakeFirstPageHint(*s);
    m_ctx.readingSpeed = Voicing::ReadingSpeedFromSettings(*s);
    // A missing entry counts as a first run. The flag is written at once, not when the help opens,
    // so the next start goes without it.
    if (s->ReadBool(kSystemSet, QStringLiteral("FirstRun"), true)) {
        // After the window is up, so the help opens in front of it.
        QTimer::singleShot(0, this, [this] { openHelp(QStringLiteral("Main.htm")); });
        s->WriteBool(kSystemSet, QStringLiteral("FirstRun"), false);
    }
    layoutWorkArea();
    if (m_ctx.services().contentAvailable()) { // without content they are not bound
        // Once the home page is on the screen: the checks open and read the stores.
        connect(
            this, &MainWindow::firstPaint, this,
            [this] {
                // Each check may end in a question that returns only with its answer, so the
                // notices come one after another in this order.
                checkUserLibrary();
                checkProgressStore();
                checkReviewStore();
            },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    // The box waits for the event loop; asked right here, it would hold up the show event until it
    // was answered.
    if (s->damagedFileSetAside()) {
        QTimer::singleShot(0, this, [this] {
            Question q;
            q.icon = QMessageBox::Warning;
            q.text = QStringLiteral("设置文件 Config.ini 已损坏，已改名为 Config.ini.damaged，"
                                    "本次使用默认设置。");
            q.objectName = QStringLiteral("SettingsDamagedBox");
            ask(q);
        });
    }
}

// The store of unfinished runs is checked once at start: a damaged file is moved
// aside and made afresh, and the learner hears that the stored runs are gone. No
// section may then offer a run the new file does not hold.
void MainWindow::checkProgressStore() {
    QString message;
    bool replaced = false;
    const bool kept = m_ctx.services().databases().checkProgressDatabase(&message, &replaced);
    // Clearing depends on the replacement alone, so it also happens when there is no message to
    // show.
    if (replaced)
        shell::ClearStoredRuns(m_ctx.services().settings());
    if (!kept && !message.isEmpty()) {
        Question q;
        q.icon = QMessageBox::Warning;
        q.text = message;
        q.objectName = QStringLiteral("ProgressStoreBox");
        ask(q);
    }
}

// The daily review's file is checked once at start: a damaged one is moved aside and
// made afresh, and the learner hears that the review history is gone.
void MainWindow::checkReviewStore() {
    // An empty result means there is nothing to tell the learner.
    const QString message = review::CheckReviewStore(m_ctx.services().databases().get(DbName::Review));
    if (message.isEmpty())
        return;
    Question q;
    q.icon = QMessageBox::Warning;
    q.text = message;
    q.objectName = QStringLiteral("ReviewStoreBox");
    ask(q);
}

// The learner's own library is checked once at start: a damaged one is moved aside,
// a fresh one made, and the learner pointed to the latest backup.
void MainWindow::checkUserLibrary() {
    // The backup folder the learner last used, else the standard one.
    QString folder = m_ctx.services().settings().ReadString(kSystemSet, QStringLiteral("BackupPath"), {});
    // A stored folder that has been deleted since, or is on a drive no longer connected, fails
    // isDir and falls back as well.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = m_ctx.paths().backupDir();
    const QString message = RenewDamagedUserDatabase(m_ctx.services().databases(), folder);
    if (message.isEmpty())
        return;
    Question q;
    q.icon = QMessageBox::Warning;
    q.text = message;
    q.objectName = QStringLiteral("UserLibraryDamagedBox");
    ask(q);
}

void MainWindow::onSettingsNotSaved(const QString& reason) {
    // Every failure is written to the error stream, while the box below comes once in the window's
    // life.
    std::fprintf(stderr, "vokabro: %s\n", reason.toLocal8Bit().constData());
    if (m_settingsNoticeShown)
        return;
    // Raised before the box opens: further failures can be delivered while it waits for its
    // answer, and they must not open a second one.
    m_settingsNoticeShown = true;
    Question q;
    q.icon = QMessageBox::Warning;
    q.text = QStringLiteral("设置无法保存：%1。\n"
                            "设置文件保持上次保存时的样子；本次更改的设置和学习位置可能不会保留。\n"
                            "请腾出磁盘空间或检查文件夹是否可写。")
                 .arg(reason);
    q.objectName = QStringLiteral("SettingsNotSavedBox");
    ask(q);
}

void MainWindow::onOutputUnavailable() {
    if (m_outputNoticeShown)
        return;
    // Raised before asking, for the same reason as in onSettingsNotSaved.
    m_outputNoticeShown = true;
    Question q;
    q.icon = QMessageBox::Warning;
    q.text = QStringLiteral("没有找到声音输出设备，暂时听不到单词和句子的发音。\n"
                            "请检查扬声器或耳机是否已连接；连接后再次播放即可。");
    q.objectName = QStringLiteral("NoOutputDeviceBox");
    ask(q);
}

// Made at the first request and handed out again afterwards. Without a maker the result is null,
// so callers have to test it.
QDialog* MainWindow::aboutWindow() {
    if (!m_about && m_makeAbout)
        m_about = m_makeAbout();
    return m_about;
}

// Made on demand like the about window, and null under the same condition.
QDialog* MainWindow::settingsDialog() {
    if (!m_settingsDialog && m_makeSettingsDialog)
        m_settingsDialog = m_makeSettingsDialog();
    return m_settingsDialog;
}

// The offset is added in milliseconds before the division drops the fraction: 61900 ms with no
// offset give 61 seconds.
void MainWindow::showElapsedTime() {
    const qint64 t = (m_start.elapsed() + m_startOffsetMs) / 1000;
    m_panels[2]->setText(shell::ElapsedTimeText(t));
}

void MainWindow::showF12Hint() {
    m_f12HintDelay.stop();
    if (!(m_showF12Hint && m_f12Pending))
        return;
    // The middle of the button's lower edge, in screen coordinates.
    const QPoint anchor = m_firstPage->mapToGlobal(QPoint(m_firstPage->width() / 2, m_firstPage->height()));
    m_balloon->showAt(anchor, QStringLiteral("提示："),
                      QStringLiteral("点击这里或按F12键，返回到首页（导航页面）！"), 5000);
    m_f12Pending = false;
}

void MainWindow::ChangeSkinColor(int index) {
    // An index outside the schemes leaves skin, shadow and module untouched.
    if (index < 0 || index >= kSkinSchemeCount)
        return;
    // isHidden asks for the page's own flag, whatever its parents do, so the page is put back as
    // it was found. In between it is shown, so that the skin is not applied to a hidden page.
    const bool hidden = m_home->isHidden();
    if (hidden)
        m_home->show();
    m_ctx.services().skin().apply(index);
    m_home->setTitleShadow(SkinSchemeAt(index).titleShadow);
    if (hidden)
        m_home->hide();
    // The module is told last, when the new skin is already in force.
    if (m_current)
        m_current->onSkinChanged(index);
}

// Installed on the application too, so events of every object on this thread pass here, those of
// dialogs included. Each branch therefore checks the object or its window before acting, and
// whatever is not consumed goes on to the base class.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_work && event->type() == QEvent::Resize) {
        layoutWorkArea();
    } else if (watched == m_home && event->type() == QEvent::Paint && !m_painted) {
        // Only the first paint counts. The signal is queued, so its receivers run after the paint
        // event has been finished.
        m_painted = true;
        QMetaObject::invokeMethod(this, &MainWindow::firstPaint, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyRelease) {
        m_lastKey = nullptr; // the press has finished travelling
    } else if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys typed in a dialog or in a module's separate window have another top-level window
        // and are left alone.
        if (w && w->window() == this) {
            auto* ke = static_cast<QKeyEvent*>(event);
            // An ignored key travels up to the parents and passes here again: see it once.
            if (ke == m_lastKey)
                return false;
            // Only the address is kept. The event is gone after its delivery, so the pointer may
            // be compared but not read.
            m_lastKey = ke;
            if (ke->key() == Qt::Key_F12) {
                // Returning true takes F12 from the focused control; the timer does the rest.
                m_f12Delay.start();
                return true;
            }
            // The module comes before the focused control: true from it consumes the key, false
            // lets the key travel on.
            if (m_current && m_current->handleMainWindowKey(ke))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Centres the home page in the work area. At the smallest width and a height of 666 the area is
// 814 x 636, which puts the 806 x 628 page at (4, 4). An area lower than the page gives a negative
// offset, so top and bottom are cut equally: 536 high gives -46.
void MainWindow::layoutWorkArea() {
    const QSize area = m_work->size();
    m_home->move(int(std::lround((area.width() - m_home->width()) / 2.0)),
                 int(std::lround((area.height() - m_home->height()) / 2.0)));
    if (m_current) {
        // A module the registry does not know is laid out with an invalid size, as one without a
        // fixed size.
        const ModuleDescriptor* d = m_modules.find(m_current->moduleCode());
        m_current->setGeometry(shell::ModuleGeometry(area, d ? d->fixedSize : QSize()));
    }
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The balloon was placed at a screen position that may no longer be the button's after a
    // resize.
    m_balloon->hideHint();
}

void MainWindow::writeFormState() {
    // A minimized window says nothing about the size to restore, so the value stored earlier
    // stays.
    if (windowState() & Qt::WindowMinimized)
        return;
    m_ctx.services().settings().WriteInteger(kSystemSet, QStringLiteral("MyFormState"),
                                             (windowState() & Qt::WindowMaximized) ? 1 : 0);
}

void MainWindow::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    m_balloon->hideHint();
    // A spontaneous hide comes from the window system, such as minimizing, and stores nothing.
    // During the exit the state has been written before closeDown began.
    if (!e->spontaneous() && !m_closing)
        writeFormState();
}

// FormCloseQuery.
void MainWindow::closeEvent(QCloseEvent* e) {
    if (m_closing) { // the run is ending already (the quit closes every window)
        e->accept();
        return;
    }
    // Written before the question, so the state is stored even if the learner answers no.
    writeFormState();
    Question q;
    q.icon = QMessageBox::Question;
    q.text = QStringLiteral("确认要退出『Vokabro』吗？");
    q.buttons = QMessageBox::Yes | QMessageBox::No;
    q.objectName = QStringLiteral("ExitQuestion");
    const bool yes = ask(q) == QMessageBox::Yes;
    // closeWithoutQuestion can run while the question is open. The close-down is done by then and
    // must not run a second time.
    if (m_closing) { // ended without the question meanwhile
        e->accept();
        return;
    }
    if (!yes) {
        e->ignore();
        return;
    }
    e->accept();
    closeDown();
}

void MainWindow::closeWithoutQuestion() {
    // Set even if the run is ending already; the test below only keeps closeDown from running
    // twice.
    m_quiet = true;
    if (m_closing)
        return;
    writeFormState();
    closeDown();
}

// The exit's close-down: menus detached, the module closed (its run stored), the run ended.
void MainWindow::closeDown() {
    // Raised before anything else, so that close and hide events caused by the steps below find
    // the run ending: no question, no second write of the window state.
    m_closing = true;
    m_fullScreen->detachLessonMenu();
    m_menus->detachShared();
    // The slot is emptied before the module goes: nothing may close it a second time.
    if (ModuleFrame* m = m_current) {
        m_current = nullptr;
        CloseModule(m);
    }
    // These windows are closed and hidden but not deleted; the destructor does that and, finding
    // them hidden, does not close them again.
    for (const QPointer<ModuleFrame>& w : std::as_const(m_windows))
        if (w && w->isVisible()) {
            w->closeDown();
            w->hide();
        }
    m_elapsedTick.stop();
    m_balloon->hideHint();
    if (m_help)
        m_help->close();
    m_fullScreen->hide();
    // Comes last, so receivers find the modules closed and the timer stopped.
    emit exitConfirmed();
}
