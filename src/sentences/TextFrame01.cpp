/*
 * Presents one sentence lesson in two modes that share m_run: browsing a grid with auto-play (mode
 * 1) and typing practice (mode 2). startModule() reads the settings and enters mode 1. Mode
 * clicks, lesson picks and the random-order box restart m_loadTimer, whose timeout runs buildRun()
 * to fill the run and refresh the page in use. m_loading tells handlers that a control is being
 * set by code, so that nothing is written back. closeDown() stops the timers, detaches the grid
 * and closes the run.
 */
#include "sentences/TextFrame01.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "lesson/LessonAutoPlay.h"
#include "lesson/LessonRun.h"
#include "lesson/LessonText.h"
#include "lesson/ui/BrowseFlow.h"
#include "lesson/ui/ReadingBar.h"
#include "lesson/ui/WordWidgets.h"
#include "sentences/SentenceGridModel.h"
#include "sentences/logic/SentenceSettings.h"
#include "sentences/logic/TypingPractice.h"
#include "store/Catalogue.h"
#include "store/Database.h"

using namespace sentences;
using lesson::ChineseFont;
using lesson::GermanFont;

namespace sentences {
// Input practice walks the sentence run: a right sentence leaves it, a wrong one
// goes to its end; either way the first row is current again.
class RunAdapter : public PracticeRun {
public:
    explicit RunAdapter(SentenceRun& run) : m_run(run) {}
    // A run without a table counts as 0 sentences, so practice sees an empty lesson and left() is
    // not asked.
    int count() const override { return m_run.exists() ? m_run.left() : 0; }
    QString currentSentence() const override { return m_run.current().juZi; }
    void removeCurrent() override { m_run.right(); }
    void moveCurrentToEnd() override { m_run.wrong(); }

private:
    // Not owned: the frame's run must outlive this adapter.
    SentenceRun& m_run;
};
} // namespace sentences

TTextFrame01::TTextFrame01(const ModuleDescriptor& module, AppContext& c, ModuleHost& h, QWidget* parent)
    : ReadingFrame(module, c, h, parent, key::Section, CatalogueKind::Sentence),
      m_settings(std::make_unique<SentenceSettings>(services().settings())),
      m_run(std::make_unique<SentenceRun>(services().databases().memory())) {
    // The adapter refers to the run and the practice is built on the adapter, so they are made in
    // this order. The run object has to be refilled in place, as buildRun() does; a new one would
    // leave the adapter with a dangling reference.
    m_practiceRun = std::make_unique<RunAdapter>(*m_run);
    m_practice = std::make_unique<TypingPractice>(*m_practiceRun);
    m_speakTimer = makeTimer("Speak_Timer", 100);
    connect(m_speakTimer, &QTimer::timeout, this, [this] { speak(0); });

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    root->addWidget(buildSideBar());
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(buildSettingsBar());
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("sPageControl1"));
    // Pages are selected by index, so the order of these calls must match BrowsePage, PracticePage
    // and StartPage.
    m_pages->addWidget(buildBrowsePage());
    m_pages->addWidget(buildPracticePage());
    auto* start = new QWidget(this);
    start->setObjectName(QStringLiteral("StartPage"));
    m_pages->addWidget(start);
    m_pages->setCurrentIndex(StartPage);
    right->addWidget(m_pages, 1);
    root->addLayout(right, 1);

    m_loadTimer = makeTimer("Timer1", 1);
    connect(m_loadTimer, &QTimer::timeout, this, &TTextFrame01::buildRun);
    m_practiceTimer = makeTimer("TXie_Timer", 2000);
    connect(m_practiceTimer, &QTimer::timeout, this, &TTextFrame01::onPracticeTimer);

    m_autoPlay = m_browse->makeAutoPlay(services().settings(), services().player(), key::Section,
                                        [this] { return isCurrentModule(); });
    m_autoPlay->setCounts(key::VkSpeakCiShu, 3, key::ChiSpeakCiShu, 1);
    m_autoPlay->setPauseDefault(1);
    m_autoPlay->setLoop(LessonAutoPlay::Loop::FromSetting, key::LoopSpeak);
    applyFonts();
}

TTextFrame01::~TTextFrame01() = default;

// A scale of zero or less falls back to 1.0. The pause unit is 1000 ms times the scale, cut to a
// whole number and held to at least 1: a scale of 0.5 gives 500, while 0.0005 would give 0 and is
// raised to 1.
void TTextFrame01::setTimeScale(double scale) {
    m_timeScale = scale > 0 ? scale : 1.0;
    m_autoPlay->setPauseUnitMs(qMax(1, int(1000 * m_timeScale)));
}

// ---------------------------------------------------------------- construction

QWidget* TTextFrame01::buildSideBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ModeBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(bar);
    v->setContentsMargins(6, 8, 6, 8);
    v->setSpacing(8);
    m_browseModeButton = new lesson::ModeButton(QStringLiteral("浏览句子"), bar);
    m_browseModeButton->setObjectName(QStringLiteral("sSpeedButton1"));
    m_practiceModeButton = new lesson::ModeButton(QStringLiteral("输入练习"), bar);
    m_practiceModeButton->setObjectName(QStringLiteral("sSpeedButton2"));
    for (lesson::ModeButton* b : {m_browseModeButton, m_practiceModeButton}) {
        b->setMinimumHeight(48);
        v->addWidget(b);
    }
    v->addStretch(1);
    connect(m_browseModeButton, &QToolButton::clicked, this, [this] { modeClicked(1); });
    connect(m_practiceModeButton, &QToolButton::clicked, this, [this] { modeClicked(2); });
    return bar;
}

QWidget* TTextFrame01::buildSettingsBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("SettingsBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(4, 2, 5, 2);
    rows->setSpacing(2);

    // the reading settings (m_settingsBar: disabled while auto-play runs)
    m_settingsBar = new QWidget(bar);
    m_settingsBar->setObjectName(QStringLiteral("ReadingSettings"));
    auto* l = new QHBoxLayout(m_settingsBar);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(3);
    adoptReadingBar(lesson::MakeReadingRow(m_settingsBar, l, lesson::ReadingBarSpec()));
    l->addStretch(1);
    rows->addWidget(m_settingsBar);

    // the lesson, stretched to the bar's right edge, and the module's position
    auto* lesson = new QHBoxLayout;
    lesson->setSpacing(3);
    addLessonRow(lesson, bar);
    m_modeLabel->setText(QStringLiteral("朗读句子"));
    // the reading speed, beside the lesson (off with the counts while auto-play runs)
    m_speedBox = new QWidget(bar);
    m_speedBox->setObjectName(QStringLiteral("SpeedBox"));
    auto* sp = new QHBoxLayout(m_speedBox);
    sp->setContentsMargins(12, 0, 0, 0);
    sp->setSpacing(3);
    sp->addWidget(lesson::Caption(QStringLiteral("朗读速度"), m_speedBox));
    // The slider comes from the reading row adopted above, so that call must run first. With
    // m_speedBox as its parent it is enabled and disabled together with that box and no longer
    // with m_settingsBar.
    m_speedBar->setParent(m_speedBox);
    sp->addWidget(m_speedBar);
    lesson->addWidget(m_speedBox);
    rows->addLayout(lesson);

    // valueChanged and toggled also fire when code sets a value, which is why onSpin() and
    // onRandomOrder() check m_loading first.
    connect(m_germanCountBox, &QSpinBox::valueChanged, this, [this] { onSpin(1); });
    connect(m_chineseCountBox, &QSpinBox::valueChanged, this, [this] { onSpin(2); });
    connect(m_pauseBox, &QSpinBox::valueChanged, this, [this] { onSpin(3); });
    connect(m_speakChineseBox, &QCheckBox::toggled, this, &TTextFrame01::storeSpeakChinese);
    connect(m_randomOrderBox, &QCheckBox::toggled, this, &TTextFrame01::onRandomOrder);
    connect(m_muteBox, &QCheckBox::toggled, this, &TTextFrame01::storeMute);
    return bar;
}

// Touches labels on both the browse and the practice page, so it may run only once both pages
// exist.
void TTextFrame01::applyFonts() {
    m_browseSentence->setFont(lesson::GermanFont(30, true));
    m_practiceSentence->setFont(lesson::GermanFont(28, true));
    m_answerEdit->setFont(lesson::GermanFont(20));
    m_browseMeaning->setFont(lesson::ChineseFont(22));
    m_practiceMeaning->setFont(lesson::ChineseFont(22));
}

// ---------------------------------------------------------------- start

void TTextFrame01::startModule() {
    // Stays set until the controls are filled, so that showing the stored values does not store
    // them again or restart the load timer through onRandomOrder().
    m_loading = true;
    m_pages->setCurrentIndex(BrowsePage);
    m_germanCountCaption->setText(QStringLiteral("德语发音次数:"));
    m_position.read();
    m_lessonLabel->setText(m_position.lesson());
    switchBook();
    // One default per count, the one the boxes show, written when missing: the
    // chain reads the keys itself and then plays what the boxes show.
    m_settings->settleCounts();
    readBar();
    m_speakChineseBox->setEnabled(true);
    m_speakChineseBox->setChecked(m_settings->speakChinese());
    applyFonts();
    // Enters browsing and starts the load timer, so the run is not yet built for this lesson when
    // startModule() returns; runShown() tells when it is.
    modeClicked(1);
    m_loading = false;
    m_started = true;
    startHintTimer();
}

void TTextFrame01::readBar() {
    // A slider clamps each value to its current range, so the range has to be set first. qBound()
    // then limits the shared speed: 70 is shown as 50.
    m_speedBar->setRange(-50, 50);
    m_speedBar->setValue(qBound(-50, ctx().readingSpeed, 50));
    readCounts();
    m_randomOrder = m_settings->randomOrder();
    m_randomOrderBox->setChecked(m_randomOrder);
    m_muteBox->setChecked(m_settings->mute());
}

void TTextFrame01::readCounts() {
    // The earlier state is put back instead of plain false, because startModule() reaches this
    // with loading already under way and needs the flag to stay set.
    const bool was = m_loading;
    m_loading = true; // the boxes show the keys: nothing to write back
    m_germanCountBox->setValue(m_settings->germanCount());
    m_chineseCountBox->setValue(m_settings->chineseCount());
    m_pauseBox->setValue(m_settings->interval());
    m_loading = was;
    for (QSpinBox* s : {m_germanCountBox, m_chineseCountBox, m_pauseBox})
        s->setEnabled(true);
}

// ---------------------------------------------------------------- settings handlers

void TTextFrame01::onSpin(int which) {
    if (m_loading)
        return;
    // The entries follow the numbers given in the connections, less one: for 2 the key is keys[1],
    // ChiSpeakCiShu, and the box is m_chineseCountBox. Keep both choices in step.
    const QString* keys[] = {&key::VkSpeakCiShu, &key::ChiSpeakCiShu, &key::JGTime};
    QSpinBox* spin = which == 1 ? m_germanCountBox : which == 2 ? m_chineseCountBox : m_pauseBox;
    m_settings->setCount(*keys[which - 1], spin->text());
}

void TTextFrame01::onRandomOrder() {
    if (m_loading)
        return;
    // buildRun() takes the order from this field, not from the box.
    m_randomOrder = m_randomOrderBox->isChecked();
    m_settings->setFlag(key::RandomOrder, m_randomOrder);
    restart(m_loadTimer, 200); // the run again, in the new order
}

// ---------------------------------------------------------------- modes

void TTextFrame01::setModeImages(int active) {
    m_browseModeButton->setImageIndex(active == 1 ? 1 : 0);
    m_practiceModeButton->setImageIndex(active == 2 ? 1 : 0);
}

void TTextFrame01::modeClicked(int mode) {
    // Checked before the page changes, since currentPage() must still name the page being left.
    // The running auto-play is stopped before its labels are cleared.
    if (currentPage() == BrowsePage && ctx().autoPlayRunning())
        m_browse->stop();
    m_speakTimer->stop();
    m_practiceTimer->stop();
    m_practice->cancel();
    for (QLabel* l : {static_cast<QLabel*>(m_browseSentence), static_cast<QLabel*>(m_browseMeaning),
                      m_practiceSentence, m_practiceMeaning, m_answerMark})
        l->clear();
    m_answerEdit->clear();
    m_mode = mode;
    // This enables the three count boxes again, so it has to come before quietReadingSwitches(),
    // which then has the last word in practice mode.
    readCounts();
    if (mode == 1) {
        m_browsePosition->clear();
        m_practiceDone->setText(QStringLiteral("完成:"));
        m_practiceTotal->setText(QStringLiteral("总共:"));
        m_pages->setCurrentIndex(BrowsePage);
        // Enabled while browsing, unlike input practice: otherwise, once practice
        // had turned it off, Chinese could never be heard in auto-play again.
        m_speakChineseBox->setEnabled(true);
        m_randomOrderBox->setEnabled(true);
        m_muteBox->setEnabled(true);
        // Attaching the table loads the grid at once with whatever the run holds now; buildRun()
        // reloads it when the lesson has been filled in.
        m_gridModel->setTable(&m_run->table());
    } else {
        m_pages->setCurrentIndex(PracticePage);
        quietReadingSwitches();
        // Without a table the grid is empty and no longer reloads while practice removes and moves
        // sentences.
        m_gridModel->setTable(nullptr);
        // Learn modes count from 1 and the radio buttons from 0, so mode 2 checks
        // m_practiceRadios[1].
        m_practiceRadios[m_settings->learnMode() - 1]->setChecked(true);
        m_practiceMode = PracticeModeFrom(m_settings->learnMode());
    }
    setModeImages(mode);
    // A click on the mode already active is not filtered out, so it starts the lesson afresh.
    restart(m_loadTimer, 200);
}

// ---------------------------------------------------------------- building a run

void TTextFrame01::buildRun() {
    // All three timers are stopped before the run changes, so that no speech or practice step
    // meant for the old sentences falls on the new ones.
    m_loadTimer->stop();
    m_loading = true;
    m_speakTimer->stop();
    m_practiceTimer->stop();
    QString error;
    if (services().contentAvailable())
        m_run->build(services().databases().get(DbName::SentenceData), m_position.lesson(),
                     m_randomOrder ? LessonRun::Order::Random : LessonRun::Order::Stored,
                     services().ciphers(), &error);
    else
        m_run->clear();
    if (!error.isEmpty())
        ask(QMessageBox::Warning, LessonReadFailureText(m_position.lesson(), QStringLiteral("句子"), error),
            QMessageBox::Ok);
    // build() can end without a table, for which clear() is called before the practice and the
    // page ask the run for its contents.
    if (!m_run->exists())
        m_run->clear();
    // Done in browse mode too, so the practice always starts from the total of the run just built.
    m_practice->begin(m_run->total());
    showBuiltRun();
    m_loading = false;
    emit runShown();
}

void TTextFrame01::showBuiltRun() {
    if (m_mode == 2) {
        m_loading = false; // the practice display fills the labels
        practiceDisplay();
        return;
    }
    // The grid works on copied rows, so they are refreshed before the browse flow shows its texts.
    m_gridModel->reload();
    m_browse->showTexts();
    m_browse->showBuilt(true);
}

// ---------------------------------------------------------------- lesson, hint, close

CataloguePick TTextFrame01::sentencePosition() const {
    return m_position.pick();
}

// The old lesson is silenced before the load timer starts. buildRun() reads the lesson from
// m_position when that timer fires, so of several quick picks the last one counts.
void TTextFrame01::sentenceLessonPicked(const CataloguePick& pick) {
    m_position.remember(pick);
    m_lessonLabel->setText(pick.lesson);
    stopForLessonChange();
    restart(m_loadTimer, 200);
}

// Nothing of the old lesson may show or sound once another is picked.
void TTextFrame01::stopForLessonChange() {
    m_browse->stopForLessonChange();
    m_speakTimer->stop();
    m_practiceTimer->stop();
    m_practice->cancel();
}

bool TTextFrame01::fullScreenShowing() const {
    return host().fullScreen().isShowing();
}

bool TTextFrame01::hintBlocked() const {
    return fullScreenShowing();
}

void TTextFrame01::stopAutoPlay() {
    m_browse->halt();
}

void TTextFrame01::closeDown() {
    if (currentPage() == BrowsePage && ctx().autoPlayRunning())
        m_browse->stop();
    // Pending timeouts would otherwise reach buildRun(), speak() or the practice step after the
    // run has been closed below.
    for (QTimer* t : {m_loadTimer, m_speakTimer, m_practiceTimer, m_hintTimer})
        t->stop();
    m_autoPlay->stop();
    m_practice->cancel();
    // The grid lets go of the table before the run that provides it is closed.
    m_gridModel->setTable(nullptr);
    m_run->close(); // nothing of a sentence run is kept
    host().hideBalloonHint();
    m_started = false;
}

void TTextFrame01::speak(int language) {
    if (!m_run->exists() || m_run->isEmpty())
        return;
    // Takes the sentence once, so the signal and the sound belong to the same row even if a
    // receiver of voiced() moves the run on.
    const SentenceRow s = m_run->current();
    emit voiced(language, s.juZi);
    // Muting is left to SpeakRecord(), so voiced() is emitted for a muted sentence as well. The
    // slider's value goes along as the speed.
    services().voicing().SpeakRecord(s.sound(language), m_muteBox->isChecked(), float(m_speedBar->value()));
}

void TTextFrame01::resizeEvent(QResizeEvent* e) {
    ModuleFrame::resizeEvent(e);
    host().hideBalloonHint();
    // The grid's layout depends on the space available, so it is worked out again after the base
    // class has handled the new size.
    m_browse->layoutGrid();
}
