/*
 * Common frame of the word games: it builds the option panel, keeps the lesson position and drives
 * loading, countdown and sound, while derived classes supply the board through virtual methods. A
 * derived constructor calls buildPanels() once; startModule() then restores the settings, calls
 * initialiseGame() and starts the load timer, whose tick calls loadLesson(). Picking another
 * lesson restarts that same timer. The countdown feeds the gauge and ends in timeUp(). Settings
 * are read and written under m_section, so each game keeps its own options, and m_rng serves all
 * random draws.
 */
#include "games/GameFrameBase.h"

#include "lesson/NamedTimer.h"
#include "lesson/ui/LessonHint.h"
#include "lesson/ui/WordWidgets.h"

#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/Fonts.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "games/logic/GameCountdown.h"
#include "games/logic/GameKeys.h"
#include "lesson/LessonRun.h"
#include "store/Catalogue.h"
#include "store/Database.h"

namespace games {

GameFrameBase::GameFrameBase(const ModuleDescriptor& module, AppContext& c, ModuleHost& h, QWidget* parent,
                             const QString& section)
    : ModuleFrame(module, c, h, parent), m_position(services().settings(), section, CatalogueKind::Word),
      m_section(section) {
    setObjectName(QStringLiteral("T") + moduleName()); // the games' frames are "TGameFrame1", "TGameFrame2"
    m_countdown = new GameCountdown(this);
    // Lets the countdown ask whether this game is the module in front.
    m_countdown->setActiveCheck([this] { return isCurrentModule(); });
    connect(m_countdown, &GameCountdown::remainingChanged, this, [this](int s) {
        // The gauge does not exist until the derived constructor has called buildPanels().
        if (m_timeGauge)
            m_timeGauge->setValue(s);
    });
    connect(m_countdown, &GameCountdown::expired, this, [this] { timeUp(); });
    // A one millisecond timer puts the load into the event loop, so startModule() and the lesson
    // menu handler return before the book is read.
    m_loadTimer = makeTimer("Timer1", 1);
    connect(m_loadTimer, &QTimer::timeout, this, [this] {
        // Stopped first, so one start gives one load, even if loadLesson() opens a message.
        m_loadTimer->stop();
        loadLesson();
    });
    m_hintTimer = makeTimer("Timer_Hint", 2000);
    connect(m_hintTimer, &QTimer::timeout, this, &GameFrameBase::showHint);
}

GameFrameBase::~GameFrameBase() = default;

QTimer* GameFrameBase::makeTimer(const char* name, int ms) {
    QTimer* t = lesson::NamedTimer(this, name, ms);
    // The unscaled interval is kept on the timer itself; restart() works from it each time, so
    // scaling never builds up over repeated starts.
    t->setProperty("designInterval", ms);
    return t;
}

void GameFrameBase::restart(QTimer* t) {
    // A time scale set later takes effect at the next restart; a timer already running keeps its
    // interval. Starting a running timer begins its wait again.
    t->setInterval(lesson::ScaledMs(t->property("designInterval").toInt(), m_timeScale));
    t->start();
}

// Call it from the derived constructor before startModule(), which uses these widgets without
// checking them. The returned panel has no layout yet; the derived class adds its own.
QWidget* GameFrameBase::buildPanels() {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("sPanel1"));
    top->setFixedHeight(80);
    top->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(top);
    rows->setContentsMargins(10, 4, 10, 4);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);

    auto box = [&](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, top);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(vkfont::chinese(14));
        first->addWidget(b);
        return b;
    };
    m_speakBox = box("sCheckBox1", QStringLiteral("朗读发音"));
    m_promptBox = box("sCheckBox2", QStringLiteral("声音提示"));
    m_iconBox = box("sCheckBox3", QStringLiteral("图标提示"));
    m_unlimitedBox = box("sCheckBox4", QStringLiteral("不限时间"));
    first->addStretch(1);
    auto caption = [&](const char* name, const QString& text, QHBoxLayout* row) {
        auto* l = new QLabel(text, top);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(vkfont::chinese(14));
        row->addWidget(l);
        return l;
    };
    caption("sLabel3", QStringLiteral("朗读速度"), first);
    m_speedBar = new QSlider(Qt::Horizontal, top);
    m_speedBar->setObjectName(QStringLiteral("sTrackBar1"));
    // The same limits as the qBound in startModule() and the value that speak() passes on.
    m_speedBar->setRange(-50, 50);
    m_speedBar->setFixedWidth(140);
    first->addWidget(m_speedBar);

    caption("sLabel5", QStringLiteral("学习课程:"), second);
    m_lessonLabel = new lesson::ClickLabel(top);
    m_lessonLabel->setObjectName(QStringLiteral("SelLessonLabel"));
    m_lessonLabel->setFont(vkfont::chinese(14, true));
    m_lessonLabel->setStyleSheet(QStringLiteral("color:#1d4f86;text-decoration:underline;"));
    m_lessonLabel->setCursor(Qt::PointingHandCursor);
    m_lessonLabel->setMinimumWidth(160);
    second->addWidget(m_lessonLabel, 1);
    caption("sLabel1", QStringLiteral("计    时:"), second);
    m_timeGauge = new QProgressBar(top);
    m_timeGauge->setObjectName(QStringLiteral("sGauge1"));
    m_timeGauge->setFormat(QStringLiteral("%p%"));
    m_timeGauge->setFixedWidth(260);
    second->addWidget(m_timeGauge);
    v->addWidget(top);

    m_playPanel = new QWidget(this);
    m_playPanel->setObjectName(QStringLiteral("sPanel2"));
    v->addWidget(m_playPanel, 1);

    // clicked is emitted for user clicks but not for setChecked(), so restoring the boxes in
    // startModule() neither writes settings nor calls iconsToggled(). That is why initialiseGame()
    // in each game sets the icon state of its view itself.
    connect(m_speakBox, &QCheckBox::clicked, this, [this] { optionClicked(m_speakBox, key::SpeakWords); });
    connect(m_promptBox, &QCheckBox::clicked, this,
            [this] { optionClicked(m_promptBox, key::PromptSounds); });
    connect(m_iconBox, &QCheckBox::clicked, this, [this](bool on) {
        optionClicked(m_iconBox, key::ShowIcons);
        iconsToggled(on);
    });
    connect(m_unlimitedBox, &QCheckBox::clicked, this, &GameFrameBase::onUnlimitedClicked);
    connect(m_lessonLabel, &lesson::ClickLabel::clicked, this, [this] {
        // The start-up hint points at this label, so it goes away before the menu opens.
        host().hideBalloonHint();
        host().popupLessonMenu(LessonMenu::Word, QCursor::pos());
    });
    return m_playPanel;
}

int GameFrameBase::readGameTime() const {
    // The lower bound matters to resetGauge(): a time of 0 would give the range 0..0, which
    // QProgressBar shows as a busy indicator.
    return services().settings().ReadIntegerIn(m_section, key::GameTime, DefaultGameTime, 1, 3600);
}

void GameFrameBase::resetGauge() {
    const int t = readGameTime();
    m_timeGauge->setRange(0, t);
    m_timeGauge->setValue(t);
}

void GameFrameBase::startModule() {
    m_initialising = true;
    // Must precede the label and switchBook(), which both use the position read here.
    m_position.read();
    m_lessonLabel->setText(m_position.lesson());
    switchBook();
    Settings& s = services().settings();
    m_speakBox->setChecked(s.ReadBool(m_section, key::SpeakWords, true));
    m_promptBox->setChecked(s.ReadBool(m_section, key::PromptSounds, true));
    m_iconBox->setChecked(s.ReadBool(m_section, key::ShowIcons, true));
    // Unlimited time is not stored: every start of the module begins with the clock on. Loading a
    // lesson only enables the box again and leaves its tick alone.
    m_unlimitedBox->setChecked(false);
    m_unlimitedBox->setEnabled(true);
    m_countdown->setUnlimited(false);
    resetGauge();
    // The reading speed is shared through the context and may lie outside the slider: 80 becomes
    // 50.
    m_speedBar->setValue(qBound(-50, ctx().readingSpeed, 50));
    // Comes after the boxes are set, because the games read m_iconBox in it, and before the load
    // timer starts.
    initialiseGame();
    m_initialising = false;
    restart(m_loadTimer);
    if (ctx().hintCountdown > 0)
        restart(m_hintTimer);
}

void GameFrameBase::closeDown() {
    // The search is recursive, so timers owned by child objects stop too. A pending load, deal or
    // win message is thereby cancelled.
    for (QTimer* t : findChildren<QTimer*>())
        t->stop();
    services().player().PlayerStop(Voicing::VoiceSlot);
}

void GameFrameBase::wordLessonPicked(const CataloguePick& pick) {
    // Remembered before the restart, because bookReady() and fillRun() take book and lesson from
    // m_position when the load runs. Several quick picks end in one load, that of the last.
    m_position.remember(pick);
    m_lessonLabel->setText(pick.lesson);
    // The gauge stays empty until the load calls resetGauge().
    m_timeGauge->setValue(0);
    services().player().PlayerStop(Voicing::VoiceSlot);
    services().player().PlayerClose(Voicing::VoiceSlot);
    restart(m_loadTimer);
}

void GameFrameBase::switchBook() {
    const SwitchResult r = services().catalogue().SwitchBookDatabase(CatalogueKind::Word, m_position.book());
    // The only place where a failed switch is reported; bookReady() makes the same call for each
    // load and returns just the result.
    if (!r.ok && !r.message.isEmpty())
        tell(QMessageBox::Information, r.message, QStringLiteral("提示"));
}

bool GameFrameBase::bookReady() {
    return services().catalogue().SwitchBookDatabase(CatalogueKind::Word, m_position.book()).ok;
}

int GameFrameBase::fillRun(WordRun& run, bool random) {
    QString error;
    // The shared generator is passed in, so setSeed() also fixes the random order of the words.
    const int n = run.build(services().databases().get(DbName::WordData), m_position.lesson(),
                            random ? LessonRun::Order::Random : LessonRun::Order::Stored,
                            services().ciphers(), &error, &m_rng);
    if (!error.isEmpty())
        tell(QMessageBox::Warning,
             QStringLiteral("课程『%1』的单词没能读取，请重新选择词库。\n").arg(m_position.lesson()) + error,
             QStringLiteral("提示"));
    // Whatever was read before an error is not counted: the callers then see a lesson of 0 words.
    return error.isEmpty() ? n : 0;
}

QMessageBox::StandardButton GameFrameBase::tell(QMessageBox::Icon icon, const QString& text,
                                                const QString& title) {
    return host().ask(icon, text, QMessageBox::Ok, title, this);
}

void GameFrameBase::playPrompt(const QString& fileName, int slot, bool optional) {
    if (optional && !m_promptBox->isChecked())
        return;
    // Emitted before the playing is tried, so it records the request, not that anything was heard.
    emit promptPlayed(fileName);
    services().voicing().PlayPrompt(fileName, slot);
}

void GameFrameBase::speak(const QString& word, const QByteArray& sound) {
    if (!m_speakBox->isChecked() || word.isEmpty())
        return;
    // Sent even when the sound data is empty, as happens for a word without a matching record.
    emit voiced(word);
    services().voicing().SpeakRecord(sound, false, float(m_speedBar->value()), false);
}

void GameFrameBase::optionClicked(QCheckBox* box, const QString& k) {
    // Keeps values that are only being restored from being written back.
    if (!m_initialising)
        services().settings().WriteBool(m_section, k, box->isChecked());
}

void GameFrameBase::onUnlimitedClicked(bool on) {
    m_countdown->setUnlimited(on);
    if (!on) // counts again from the next board's first click
        return;
    // Once ticked, the box cannot be unticked in the middle of a board; loading a lesson or
    // winning enables it again. The clock stops at once and the gauge shows the full time.
    m_unlimitedBox->setEnabled(false);
    m_countdown->stop();
    resetGauge();
    unlimitedTicked();
}

void GameFrameBase::showHint() {
    // The hint comes once per start of the module.
    m_hintTimer->stop();
    // The hint points a third of the way along the label: at x 53 for a width of 160.
    lesson::ShowLessonLinkHint(host(), m_lessonLabel, QPoint(qRound(m_lessonLabel->width() / 3.0), 0));
}

} // namespace games
