/*
 * A small floating window that plays the words of a lesson in a loop. startModule() reads the
 * settings, opens the book and calls playLesson(), whose short timer leads to buildRun(); that
 * fills m_run, shows the first word and starts m_autoPlay, which calls back into speak() and
 * display() through hooks. Whether playing is on is a flag in the shared application context, so
 * stopping has to clear it along with the timers. closeEvent() and closeDown() share one teardown,
 * shutDown().
 */
#include "words/mini/MiniForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include "app/AppContext.h"
#include "app/Services.h"
#include "audio/Voicing.h"
#include "lesson/LessonAutoPlay.h"
#include "lesson/LessonRun.h"
#include "lesson/LessonText.h"
#include "lesson/NamedTimer.h"
#include "lesson/ui/WordWidgets.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "words/mini/logic/MiniMenuRules.h"
#include "words/mini/logic/MiniWordSettings.h"

using namespace miniword;

TMiniForm::TMiniForm(const ModuleDescriptor& module, AppContext& c, ModuleHost& h, QWidget* parent)
    : ModuleFrame(module, c, h, parent),
      m_settings(std::make_unique<MiniWordSettings>(services().settings())),
      m_position(services().settings(), key::Section, CatalogueKind::Word),
      m_run(std::make_unique<WordRun>(services().databases().memory(), WorkTableKind::WordMiniTemp)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("迷你单词"));
    setFont(lesson::ChineseFont(14));
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("TMiniForm{background:#fdfbe8;border:1px solid #8a8a60;}"
                                 "#sPanel2{background:#d9d6b0;color:#4a4a30;}"));

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(1, 1, 1, 1);
    root->setSpacing(0);
    root->setSizeConstraint(QLayout::SetFixedSize); // the window is as large as its words
    m_grip = new QLabel(QStringLiteral("+"), this);
    m_grip->setObjectName(QStringLiteral("sPanel2"));
    m_grip->setAlignment(Qt::AlignCenter);
    m_grip->setFixedWidth(14);
    m_grip->setCursor(Qt::SizeAllCursor);
    // The grip and the word panel share one eventFilter(), which tells them apart by the watched
    // object.
    m_grip->installEventFilter(this);
    root->addWidget(m_grip);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("MinisPanel"));
    m_panel->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(m_panel);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(18);
    m_wordLabel = new QLabel(m_panel);
    m_wordLabel->setObjectName(QStringLiteral("LearnDisp_Label"));
    m_wordLabel->setFont(lesson::GermanFont(20, true));
    m_meaningLabel = new QLabel(m_panel);
    m_meaningLabel->setObjectName(QStringLiteral("ChineseDisp_Label"));
    m_meaningLabel->setFont(lesson::ChineseFont(17));
    for (QLabel* l : {m_wordLabel, m_meaningLabel}) {
        l->setMinimumWidth(140); // short words do not make the strip jump
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);
        row->addWidget(l);
    }
    m_panel->installEventFilter(this);
    root->addWidget(m_panel);

    m_menu = buildMenu();
    // The load runs from the event loop, after the method that asked for it has returned.
    m_loadTimer = makeTimer("Timer1", 1);
    connect(m_loadTimer, &QTimer::timeout, this, &TMiniForm::buildRun);
    m_hintTimer = makeTimer("Timer_Hint", 2000);
    connect(m_hintTimer, &QTimer::timeout, this, &TMiniForm::showHint);

    // The lesson over and over: after the last word the first again.
    LessonAutoPlay::Hooks hooks;
    // The player reaches the window only through these hooks. The running flag is read and written
    // in the context, so the player, the menu and buildRun() go by the same value.
    hooks.speak = [this](int language) { speak(language); };
    hooks.isCurrent = [this] { return isCurrentModule(); };
    hooks.isRunning = [this] { return ctx().autoPlayRunning(); };
    hooks.setRunning = [this](bool on) { ctx().setAutoPlayRunning(on); };
    hooks.moved = [this] { display(); };
    m_autoPlay =
        new LessonAutoPlay(services().settings(), services().player(), *m_run, key::Section, hooks, this);
    m_autoPlay->setCounts(key::VkSpeakCiShu, 1, key::ChiSpeakCiShu, 1);
    m_autoPlay->setPauseDefault(2);
    m_autoPlay->setLoop(LessonAutoPlay::Loop::Always);

    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TMiniForm::applicationStateChanged);
}

TMiniForm::~TMiniForm() {
    // Needed again here for a window destroyed without shutDown(); taking off an action that is
    // already gone does nothing.
    hangLessonMenu(false); // the lesson menu belongs to the shell
}

QTimer* TMiniForm::makeTimer(const char* name, int ms) {
    return lesson::NamedTimer(this, name, ms);
}

void TMiniForm::setTimeScale(double scale) {
    m_timeScale = scale > 0 ? scale : 1.0;
    // A scale of 0.1 gives a pause unit of 100 ms and a hint after 200 ms. qMax keeps a tiny scale
    // from rounding down to 0, and a scale of 0 or less counts as 1.
    m_autoPlay->setPauseUnitMs(qMax(1, int(1000 * m_timeScale)));
    m_hintTimer->setInterval(qMax(1, int(2000 * m_timeScale)));
}

// Builds the menu once; its ticks, captions and enabled states are refreshed by updateMenu() each
// time it is about to show.
QMenu* TMiniForm::buildMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MiniForm_PopupMenu"));
    menu->setFont(lesson::ChineseFont(14));
    auto add = [](QMenu* m, const char* name, const QString& text, bool checkable = false) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };
    m_autoPlayAction = add(menu, "M_AutoPlay", QStringLiteral("自动播放"));
    m_stopAction = add(menu, "M_StopPlay", QStringLiteral("停止播放"));
    menu->addSeparator();
    // QMenu folds neighbouring separators into one, so the pair shows as a single line while no
    // lesson menu hangs between them.
    m_lessonAnchor = menu->addSeparator(); // "选择课程" goes in before it, at position 3
    m_randomAction = add(menu, "M_RandomOrder", QStringLiteral("随机顺序"), true);
    m_chineseAction = add(menu, "M_SpeakChinese", QStringLiteral("汉语发音"), true);
    m_muteAction = add(menu, "M_Mute", QStringLiteral("关闭发音"), true);
    QMenu* times = menu->addMenu(QStringLiteral("发音次数"));
    times->setObjectName(QStringLiteral("M_TimesMenu"));
    m_moreTimes = add(times, "M_MoreTimes", QStringLiteral("增加一次"));
    m_fewerTimes = add(times, "M_FewerTimes", QStringLiteral("减少一次"));
    times->addSeparator();
    // The caption stays empty until updateMenu() fills in the current count.
    m_timesAction = add(times, "M_Timers", QString());
    m_timesAction->setEnabled(false); // information only
    QMenu* pause = menu->addMenu(QStringLiteral("间隔时间"));
    pause->setObjectName(QStringLiteral("M_PauseMenu"));
    m_longerPause = add(pause, "M_LongerPause", QStringLiteral("增加一秒"));
    m_shorterPause = add(pause, "M_ShorterPause", QStringLiteral("减少一秒"));
    pause->addSeparator();
    m_pauseAction = add(pause, "M_JGTimer", QString());
    m_pauseAction->setEnabled(false);
    menu->addSeparator();
    m_backAction = add(menu, "M_Back", QStringLiteral("返    回"));

    connect(menu, &QMenu::aboutToShow, this, &TMiniForm::updateMenu);
    connect(m_autoPlayAction, &QAction::triggered, this, &TMiniForm::onAutoPlay);
    connect(m_stopAction, &QAction::triggered, this, &TMiniForm::onStopPlay);
    connect(m_randomAction, &QAction::triggered, this, &TMiniForm::onRandomOrder);
    connect(m_chineseAction, &QAction::triggered, this, [this](bool on) { m_settings->setSpeakChinese(on); });
    // Lasts until the next startModule(), which sets m_muted from the settings again.
    connect(m_muteAction, &QAction::triggered, this, [this](bool on) { m_muted = on; }); // not a setting
    // the counts are read again at the next word, the pause at the next pause
    connect(m_moreTimes, &QAction::triggered, this, [this] { m_settings->stepCount(+1); });
    connect(m_fewerTimes, &QAction::triggered, this, [this] { m_settings->stepCount(-1); });
    connect(m_longerPause, &QAction::triggered, this, [this] { m_settings->stepInterval(+1); });
    connect(m_shorterPause, &QAction::triggered, this, [this] { m_settings->stepInterval(-1); });
    connect(m_backAction, &QAction::triggered, this, &QWidget::close);
    // Has to follow the creation of the entries above, since updateMenu() uses their pointers
    // unchecked.
    updateMenu();
    return menu;
}

void TMiniForm::updateMenu() {
    const MiniMenuState s = MiniMenuFor(*m_settings, ctx().autoPlayRunning(), m_muted);
    m_autoPlayAction->setEnabled(s.autoPlayEnabled);
    m_stopAction->setEnabled(s.stopEnabled);
    // setChecked() emits toggled but not triggered, so refreshing the ticks does not run the
    // handlers connected in buildMenu(), which would stop playback or write settings.
    m_randomAction->setChecked(s.randomChecked);
    m_chineseAction->setChecked(s.chineseChecked);
    m_muteAction->setChecked(s.muteChecked);
    m_timesAction->setText(s.timesCaption);
    m_pauseAction->setText(s.intervalCaption);
    m_moreTimes->setEnabled(s.moreTimesEnabled);
    m_fewerTimes->setEnabled(s.fewerTimesEnabled);
    m_longerPause->setEnabled(s.longerPauseEnabled);
    m_shorterPause->setEnabled(s.shorterPauseEnabled);
    if (QMenu* lessons = host().lessonMenu(LessonMenu::SeparateWord))
        lessons->menuAction()->setVisible(!lessons->isEmpty()); // shown once the job has built it
}

// "选择课程": the shell's mini lesson menu, rebuilt in place by its job.
void TMiniForm::hangLessonMenu(bool on) {
    QMenu* lessons = host().lessonMenu(LessonMenu::SeparateWord);
    if (!lessons)
        return;
    QAction* a = lessons->menuAction();
    // Removed in both cases: hanging the menu twice then moves the entry instead of doubling it.
    // Only the action leaves m_menu; the submenu itself lives on with its owner.
    m_menu->removeAction(a);
    if (!on)
        return;
    a->setText(QStringLiteral("选择课程"));
    m_menu->insertAction(m_lessonAnchor, a);
}

void TMiniForm::popupMenu(const QPoint& globalPos) {
    // The balloon points at this menu, so it has done its work once the menu opens.
    host().hideBalloonHint();
    m_menu->popup(globalPos);
}

// ---------------------------------------------------------------- showing and closing

void TMiniForm::startModule() {
    // Arms shutDown(), which does nothing while this is false.
    m_shown = true;
    // The pause has one default, the one that plays: the menu then shows it too.
    m_settings->settleCounts();
    // Must come before the book is opened, because m_position.book() depends on the position read
    // here.
    readSettings();
    m_muted = m_settings->mute();
    // A failed switch is reported but does not end the start: the lesson is still tried, and
    // buildRun() reports its own errors.
    const SwitchResult r = services().catalogue().SwitchBookDatabase(CatalogueKind::Word, m_position.book());
    if (!r.ok && !r.message.isEmpty())
        host().ask(QMessageBox::Question, r.message, QMessageBox::Ok, QStringLiteral("提示"), this);
    hangLessonMenu(true);
    playLesson();
    if (ctx().hintCountdown > 0)
        m_hintTimer->start();
}

void TMiniForm::readSettings() {
    m_position.read();
    // Kept as a copy that buildRun() uses, so a changed order setting takes effect only after the
    // next readSettings().
    m_randomOrder = m_settings->randomOrder();
}

void TMiniForm::playLesson() {
    m_autoPlay->stop(); // nothing of the run before goes on
    // Set after stop(), which clears the flag. buildRun() starts the player only if it is still
    // set when the load is done.
    ctx().setAutoPlayRunning(true);
    // Starting a timer that is already running restarts it, so two quick requests end in one load,
    // with the later position.
    m_loadTimer->start();
}

void TMiniForm::closeEvent(QCloseEvent* e) {
    shutDown();
    ModuleFrame::closeEvent(e);
    // The host hears of the closing last, when playback has ended and the lesson menu has been
    // taken off.
    host().moduleWindowClosed(*this);
}

void TMiniForm::closeDown() {
    shutDown();
}

void TMiniForm::shutDown() {
    // Lets the teardown run once per start. A second pass would clear the shared auto-play flag
    // again, even if it had been set for something else in the meantime.
    if (!m_shown)
        return;
    m_shown = false;
    host().hideBalloonHint();
    // A load still pending would otherwise build the run again after the close below.
    m_loadTimer->stop();
    m_hintTimer->stop();
    m_autoPlay->stop(); // clears the auto-play flag, stops slot 3
    ctx().setAutoPlayRunning(false);
    hangLessonMenu(false);
    m_run->close();
}

// ---------------------------------------------------------------- the run

void TMiniForm::buildRun() {
    // A QTimer repeats unless it is single-shot. Stopping it first keeps one start to one build,
    // even if a message below keeps the event loop turning.
    m_loadTimer->stop();
    QString error;
    // Without content nothing is built and error stays empty, so no message appears.
    if (services().contentAvailable())
        m_run->build(services().databases().get(DbName::WordData), m_position.lesson(),
                     m_randomOrder ? LessonRun::Order::Random : LessonRun::Order::Stored,
                     services().ciphers(), &error);
    if (!error.isEmpty())
        host().ask(QMessageBox::Warning,
                   LessonReadFailureText(m_position.lesson(), QStringLiteral("单词"), error), QMessageBox::Ok,
                   QStringLiteral("提示"), this);
    if (!m_run->exists())
        m_run->clear();
    display();
    emit runShown();
    // The word is shown even if playing was stopped meanwhile; only the start of the player
    // depends on the flag.
    if (!ctx().autoPlayRunning())
        return;
    if (m_run->isEmpty()) {
        ctx().setAutoPlayRunning(false); // an empty lesson: auto-play stays idle
        return;
    }
    m_autoPlay->start();
}

// Called after a load and, through the moved hook, by the player. A missing table or invalid row
// blanks both labels.
void TMiniForm::display() {
    const WordRow w = m_run->exists() ? m_run->current() : WordRow();
    m_wordLabel->setText(w.valid ? w.danCi : QString());
    m_meaningLabel->setText(w.valid ? w.meaningText(true) : QString());
    adjustSize(); // the strip follows the word; resizeEvent keeps it centred
}

// Growing from 300 to 400 pixels moves the strip by 150 - 200 = -50, so it spreads equally to both
// sides. The first resize has no valid old size and is skipped, as are resizes during a drag,
// where the mouse sets the position.
void TMiniForm::resizeEvent(QResizeEvent* e) {
    ModuleFrame::resizeEvent(e);
    // The fixed-size layout resizes the strip after the text has changed, from its left
    // edge: it is moved back about the centre it had.
    if (isVisible() && !m_dragging && e->oldSize().isValid() && e->oldSize().width() != width())
        move(x() + e->oldSize().width() / 2 - width() / 2, y());
}

void TMiniForm::speak(int language) {
    if (!m_run->exists() || m_run->isEmpty())
        return;
    const WordRow w = m_run->current();
    // Emitted when muted too; the mute acts only in the call below, so listeners still learn which
    // word was due.
    emit voiced(language, w.danCi);
    services().voicing().SpeakRecord(w.sound(language), m_muted, float(ctx().readingSpeed));
}

// ---------------------------------------------------------------- menu entries

void TMiniForm::onAutoPlay() {
    // Picks up a changed order or position before the fresh load. The labels stay blank until
    // buildRun() shows the first word.
    readSettings();
    m_wordLabel->clear();
    m_meaningLabel->clear();
    playLesson();
}

void TMiniForm::onStopPlay() {
    // Also cancels a load that has not fired yet, which would otherwise fill the labels after the
    // stop.
    m_loadTimer->stop();
    m_autoPlay->stop();
    ctx().setAutoPlayRunning(false);
}

void TMiniForm::onRandomOrder() {
    // A checkable action has already flipped when triggered arrives, so this is the new state.
    const bool on = m_randomAction->isChecked();
    onStopPlay();
    // Saved before readSettings(), which reads it back into m_randomOrder. Playback stays off and
    // the labels empty until auto-play is chosen again, which builds the run in the new order.
    m_settings->setRandomOrder(on);
    readSettings();
    m_wordLabel->clear();
    m_meaningLabel->clear();
}

// ---------------------------------------------------------------- lesson menu

CataloguePick TMiniForm::wordPosition() const {
    return m_position.pick();
}

void TMiniForm::wordLessonPicked(const CataloguePick& pick) {
    // Remembered before the load is requested, because buildRun() takes the lesson from
    // m_position.
    m_position.remember(pick);
    playLesson(); // the shell switches the book before Timer1 fires
}

// ---------------------------------------------------------------- hint, mouse, activation

void TMiniForm::showHint() {
    // Shows the hint once per start, since the timer would otherwise fire again.
    m_hintTimer->stop();
    if (!isVisible())
        return;
    // On a panel of 350 by 42 pixels the balloon points at (250, 14), inside the area that opens
    // the menu.
    const QPoint at = m_panel->mapToGlobal(QPoint(m_panel->width() * 5 / 7, m_panel->height() / 3));
    host().showBalloonHint(at, QStringLiteral("提示："), QStringLiteral("点击这里，有选择菜单！"), 5000);
}

bool TMiniForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grip) {
        // the grip moves the window as its title bar would
        // read as a mouse event only in the mouse cases: the filter sees every event of the grip
        const auto mouse = [event] { return static_cast<QMouseEvent*>(event); };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse()->button() != Qt::LeftButton)
                break;
            // On success the window system carries out the move, so m_dragging stays false and the
            // MouseMove case below has nothing to do.
            if (windowHandle() && windowHandle()->startSystemMove())
                return true;
            m_dragging = true; // no window manager to ask: move it ourselves
            // The distance from the window's corner to the cursor stays fixed: pressed at (510,
            // 305) with the window at (500, 300) it is (10, 5), and a cursor at (610, 325) puts
            // the window at (600, 320).
            m_dragOffset = mouse()->globalPosition().toPoint() - pos();
            return true;
        case QEvent::MouseMove:
            if (m_dragging) {
                move(mouse()->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        default:
            break;
        }
        return ModuleFrame::eventFilter(watched, event);
    }
    // What remains comes from the panel and its two labels. The type is checked before the cast,
    // as the filter sees other events as well; left and right button both open the menu.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton) {
            popupMenu(me->globalPosition().toPoint());
            return true;
        }
    }
    return ModuleFrame::eventFilter(watched, event);
}

// The strip stays in front: raised when the program loses the focus, and made
// the active window again when the program comes back.
void TMiniForm::applicationStateChanged(Qt::ApplicationState state) {
    // A hidden strip must not come to the front or take the focus.
    if (!isVisible())
        return;
    if (state == Qt::ApplicationActive) {
        raise();
        activateWindow();
    } else if (state == Qt::ApplicationInactive) {
        // Raised without being activated, which would pull the focus back from the program the
        // user has just switched to.
        raise();
    }
}
