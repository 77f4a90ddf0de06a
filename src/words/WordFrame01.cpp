/*
 * Runs a vocabulary lesson in four modes: browsing, follow-reading, word by word and spelling.
 * modeClicked clears the pages, stops what is still timed and arms m_loadTimer; buildRun then
 * restores or fills m_run, and showBuiltRun or tryRestore puts the current record on the page. The
 * word is read from m_run at the moment it is needed, so a timer left running across a change of
 * run would voice the wrong word. m_loading is the shared guard: while it is set, onSpin and
 * onRandomOrder take changes as the program's own. closeDown ends what startModule began and saves
 * progress before it closes the run.
 */
#include "words/logic/WordKeys.h"

#include "lesson/LessonText.h"
#include "words/WordFrame01.h"

#include "lesson/ui/BrowseFlow.h"
#include "lesson/ui/RecordingBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "audio/ui/SpectrumWidget.h"
#include "core/Settings.h"
#include "lesson/LessonAutoPlay.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/LessonFill.h"
#include "store/WorkTable.h"
#include "words/WordGridModel.h"
#include "words/logic/Countdown.h"
#include "words/logic/ProgressStore.h"
#include "words/logic/WordText.h"

using namespace words;

namespace {
// Hands back the same pointer with its concrete type, so a widget can be named inside the call
// that stores or adds it. The name is read as Latin-1, so keep it to plain ASCII.
template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

// Order matters here: buildBar and the page builders set the members that the auto-play set-up and
// applyFonts use at the end.
TWordFrame01::TWordFrame01(const ModuleDescriptor& module, AppContext& c, ModuleHost& h, QWidget* parent)
    : WordFrameBase(module, c, h, parent, QStringLiteral("WordSteno"), WordModule::FirstMemory,
                    WorkTableKind::WordTemp) {
    m_speakTimer = makeTimer("Speak_Timer", 100);
    // The record is looked up when the timer fires, not when it is armed, so whoever changes the
    // run has to stop this timer first.
    connect(m_speakTimer, &QTimer::timeout, this, [this] { speak(0); });
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    root->addWidget(buildBar());
    // Pages must be added in the order of enum Page, because modeClicked selects them by number:
    // mode 3 shows index 2, WordPage.
    m_pages = named(new QStackedWidget(this), "sPageControl1");
    m_pages->addWidget(buildBrowsePage());
    m_pages->addWidget(buildFollowPage());
    m_pages->addWidget(buildWordPage());
    m_pages->addWidget(buildSpellPage());
    // An empty page shown until a mode is chosen. Its index 4 lies outside the range for which
    // closeDown stores progress.
    m_pages->addWidget(named(new QWidget(this), "StartPage"));
    m_pages->setCurrentIndex(StartPage);
    root->addWidget(m_pages, 1);

    // bottom bar: the four modes, lesson and position
    root->addWidget(buildModeBar({QStringLiteral("浏览记忆"), QStringLiteral("跟读记忆"),
                                  QStringLiteral("逐词记忆"), QStringLiteral("拼写记忆")}));
    m_browseModeButton = m_modeButtons[0];
    m_followModeButton = m_modeButtons[1];
    m_wordDrillModeButton = m_modeButtons[2];
    m_spellModeButton = m_modeButtons[3];

    m_countdownTimer = makeTimer("ZC_JSTimer", 100);
    m_countdownTimer->setSingleShot(false); // the countdown steps until it is stopped
    connect(m_countdownTimer, &QTimer::timeout, this, &TWordFrame01::onCountdownTick);
    m_spellTimer = makeTimer("PX_Timer", 2000);
    connect(m_spellTimer, &QTimer::timeout, this, &TWordFrame01::onSpellTimer);

    m_autoPlay = m_browse->makeAutoPlay(services().settings(), services().player(), section(),
                                        [this] { return isCurrentModule(); });
    // These fallbacks (1, 1 and a pause of 2) differ from the 3, 0 and 1 that modeClicked gives
    // the boxes in browse mode. The two agree only because modeClicked writes the shown values to
    // the settings.
    m_autoPlay->setCounts(key::VkSpeakCiShu, 1, key::ChiSpeakCiShu, 1);
    m_autoPlay->setPauseDefault(2);
    m_autoPlay->setLoop(LessonAutoPlay::Loop::FromSetting, key::LoopSpeak);
    // A hand-edited count or pause plays as its box shows it.
    m_autoPlay->setRanges(m_germanCountBox->minimum(), m_germanCountBox->maximum(), m_pauseBox->minimum(),
                          m_pauseBox->maximum());
    applyFonts();
}

TWordFrame01::~TWordFrame01() = default;

// buildSettingsBar has to come first, as the connections below need its boxes. The numbers 1, 2
// and 3 tell onSpin which box changed and so which key to write.
QWidget* TWordFrame01::buildBar() {
    m_settingsBar = buildSettingsBar("sCheckBox3");
    connect(m_germanCountBox, &QSpinBox::valueChanged, this, [this] { onSpin(1); });
    connect(m_chineseCountBox, &QSpinBox::valueChanged, this, [this] { onSpin(2); });
    connect(m_pauseBox, &QSpinBox::valueChanged, this, [this] { onSpin(3); });
    connect(m_speakChineseBox, &QCheckBox::toggled, this, &TWordFrame01::storeSpeakChinese);
    connect(m_randomOrderBox, &QCheckBox::toggled, this, &TWordFrame01::onRandomOrder);
    connect(m_muteBox, &QCheckBox::toggled, this, &TWordFrame01::storeMute);
    return m_settingsBar;
}

void TWordFrame01::setTimeScale(double scale) {
    WordFrameBase::setTimeScale(scale);
    // The base class call above must come first, as m_timeScale is read here. A scale of 0.01
    // gives a unit of 10 ms; 0.0005 would truncate to 0, so qMax lifts it to 1.
    m_autoPlay->setPauseUnitMs(qMax(1, int(1000 * m_timeScale)));
}

bool TWordFrame01::silent() const {
    return m_muteBox->isChecked();
}

float TWordFrame01::tempo() const {
    return float(m_speedBar->value());
}

// Does nothing without a current record. The voiced signal is emitted even when the mute box is
// ticked, because muting is merely passed on to SpeakRecord.
void TWordFrame01::speak(int language) {
    if (!m_run->exists() || m_run->isEmpty())
        return;
    const WordRow w = m_run->current();
    const QByteArray sound = w.sound(language);
    emit voiced(language, w.danCi);
    services().voicing().SpeakRecord(sound, silent(), tempo());
}

// Swaps the font family but keeps each label's own size and weight, so it can run again at every
// start. QFont::pixelSize() is -1 for a font set in points; such a label gets 20 pixels.
void TWordFrame01::applyFonts() {
    for (QLabel* l : {static_cast<QLabel*>(m_browseWord), m_followPrevious, m_followWord, m_followIpa,
                      m_followNextWord, m_wordDrillWord, m_wordDrillIpa, m_spellWord, m_spellIpa}) {
        if (!l)
            continue;
        QFont f =
            lesson::GermanFont(l->font().pixelSize() > 0 ? l->font().pixelSize() : 20, l->font().bold());
        l->setFont(f);
    }
    for (QLabel* l :
         {static_cast<QLabel*>(m_browseMeaning), m_followMeaning, m_wordDrillMeaning, m_spellMeaning}) {
        if (!l)
            continue;
        l->setFont(
            lesson::ChineseFont(l->font().pixelSize() > 0 ? l->font().pixelSize() : 20, l->font().bold()));
    }
    if (m_answerEdit)
        m_answerEdit->setFont(lesson::GermanFont(22));
}

// ---------------------------------------------------------------- start

void TWordFrame01::startModule() {
    // Held until the mode is open, so that filling the boxes from the settings is not stored back
    // as a learner's change and does not ask for a rebuild.
    m_loading = true;
    m_germanCountCaption->setText(QStringLiteral("德语发音次数:"));
    m_recordingBar->open();
    {
        // The voicing service keeps this callback beyond the call. The QPointer turns null when
        // the bar is destroyed, so a late call does nothing; closeDown replaces the callback with
        // an empty one.
        QPointer<lesson::RecordingBar> bar = m_recordingBar;
        services().voicing().setHideSpectrum([bar] {
            if (bar)
                bar->showSpectrum(false);
        });
    }
    readSettings();
    switchBook();
    openStartMode(QStringLiteral(" 在智能记忆中已学习完！可选择新内容进行学习。"));
    applyFonts();
    m_loading = false;
    m_started = true;
    startHintTimer();
}

// The 1, 1 and 2 are the same numbers the constructor hands to m_autoPlay, so keep the two places
// in step.
void TWordFrame01::readSettings() {
    readBarSettings(1, 1, 2);
    m_speakChineseBox->setEnabled(true);
    m_speakChineseBox->setChecked(readBool(key::SpeakChinese, true));
}

// ---------------------------------------------------------------- settings handlers

void TWordFrame01::onSpin(int which) {
    // The argument must be 1, 2 or 3, as keys is indexed with which - 1: 2 writes ChiSpeakCiShu
    // from m_chineseCountBox. Any other number would read outside the array.
    if (m_loading)
        return;
    const QString* keys[] = {&key::VkSpeakCiShu, &key::ChiSpeakCiShu, &key::JGTime};
    QSpinBox* spin = which == 1 ? m_germanCountBox : which == 2 ? m_chineseCountBox : m_pauseBox;
    // Stored as the box's text, the same form modeClicked compares with when it checks whether key
    // and box agree.
    services().settings().WriteString(section(), *keys[which - 1], spin->text());
}

// Changes the order for the next build: m_randomOrder is set first, automatic reading over the old
// order is stopped, and the load timer is armed for 200 ms.
void TWordFrame01::onRandomOrder() {
    if (m_loading)
        return;
    writeBool(key::RandomOrder, m_randomOrderBox->isChecked());
    m_randomOrder = m_randomOrderBox->isChecked();
    if (currentPage() == BrowsePage && ctx().autoPlayRunning())
        m_browse->stop();
    restart(m_loadTimer, 200);
}

void TWordFrame01::markLessonDone() {
    m_fullScreenButton->setProperty("imageIndex", 2);
    m_fullScreenButton->setStyleSheet(QStringLiteral("QToolButton{background:#dff2df;}"));
    m_modeLabel->setText(QStringLiteral("浏览记忆"));
}

bool TWordFrame01::hintBlocked() const {
    return host().fullScreen().isShowing();
}

// ---------------------------------------------------------------- modes

void TWordFrame01::modeClicked(int mode) {
    // Has to run before the page is switched below, since currentPage() must still name the page
    // being left.
    if (currentPage() == BrowsePage && ctx().autoPlayRunning())
        m_browse->stop();
    // A pending voice or the move after a judged spelling belongs to the old mode and would
    // otherwise fire into the new one.
    m_speakTimer->stop();
    m_spellTimer->stop();
    for (QLabel* l :
         {static_cast<QLabel*>(m_browseWord), static_cast<QLabel*>(m_browseMeaning), m_browsePosition,
          m_followPrevious, m_followWord, m_followIpa, m_followMeaning, m_followNextWord, m_followPosition,
          m_wordDrillWord, m_wordDrillIpa, m_wordDrillMeaning, m_spellWord, m_spellIpa, m_spellMeaning})
        l->clear();
    m_readAlongMark->setVisible(false);
    stopCountdown();
    m_promptLabel->clear();
    m_wordDrillDone->setText(QStringLiteral("完成:"));
    m_wordDrillTotal->setText(QStringLiteral("总共:"));
    m_spellDone->setText(QStringLiteral("完成:"));
    m_spellTotal->setText(QStringLiteral("总共:"));
    m_answerMark->clear();
    m_answerEdit->clear();
    // Back to the first judge page, the one with the remember and forgot buttons.
    m_judgePages->setCurrentIndex(0);
    m_mode = mode;
    m_pages->setCurrentIndex(mode - 1);
    setModeImages(mode);
    if (mode == 1) {
        // Saved and put back instead of simply cleared, because a caller may already hold the flag
        // and still need it afterwards.
        const bool was = m_loading;
        m_loading = true; // programmatic: the box handlers stay quiet
        m_germanCountBox->setValue(readFor(m_germanCountBox, key::VkSpeakCiShu, 3));
        m_chineseCountBox->setValue(readFor(m_chineseCountBox, key::ChiSpeakCiShu, 0));
        m_pauseBox->setValue(readFor(m_pauseBox, key::JGTime, 1));
        m_loading = was;
        // What the boxes show is what auto-play plays (it reads other defaults): a key
        // that is missing or holds anything else takes the value shown.
        const std::pair<const QString*, QSpinBox*> shown[] = {{&key::VkSpeakCiShu, m_germanCountBox},
                                                              {&key::ChiSpeakCiShu, m_chineseCountBox},
                                                              {&key::JGTime, m_pauseBox}};
        // The comparison is on text, so a stored "03" beside a box showing 3 counts as different
        // and is rewritten as 3.
        for (const auto& [k, box] : shown)
            if (services().settings().ReadString(section(), *k, QString()) != box->text())
                writeInt(*k, box->value());
        // Undoes the disabling done by the other three modes.
        for (QWidget* w : {static_cast<QWidget*>(m_germanCountBox), static_cast<QWidget*>(m_chineseCountBox),
                           static_cast<QWidget*>(m_pauseBox), static_cast<QWidget*>(m_speakChineseBox),
                           static_cast<QWidget*>(m_randomOrderBox), static_cast<QWidget*>(m_muteBox)})
            w->setEnabled(true);
        m_modeLabel->setText(QStringLiteral("浏览记忆"));
        writeInt(key::UnfinishedWZ, 1);
        m_gridModel->setTable(&m_run->table());
    } else {
        // m_loading is not raised here, so the forced 1s reach the settings and browse mode later
        // finds them there. If a caller already holds the flag, onSpin returns at once and nothing
        // is written.
        m_germanCountBox->setValue(1);
        m_chineseCountBox->setValue(1);
        m_pauseBox->setValue(1);
        // the same value again still counts as a change the keys must show
        onSpin(1);
        onSpin(2);
        onSpin(3);
        for (QSpinBox* sp : {m_germanCountBox, m_chineseCountBox, m_pauseBox})
            sp->setEnabled(false);
        quietReadingSwitches();
        // Takes the run's table away from the browse grid, which has no part in the other modes.
        m_gridModel->setTable(nullptr);
        if (mode == 3) {
            m_promptLabel->setText(CountdownPrompt(15));
            m_judgePages->setCurrentIndex(0);
            // Keeps a stray stored number inside the three radios: 7 becomes 3 and checks index 2,
            // 0 becomes 1 and checks index 0.
            const int zc = qBound(1, readInt(key::WordDrillMode, 1), 3);
            m_wordDrillRadios[zc - 1]->setChecked(true);
        } else if (mode == 4) {
            const int px = qBound(1, readInt(key::SpellDrillMode, 1), 3);
            m_spellRadios[px - 1]->setChecked(true);
        }
    }
    // The run is not built yet at this point. Until buildRun is done the page stays cleared.
    restart(m_loadTimer, 200);
}

// ---------------------------------------------------------------- building a run

void TWordFrame01::buildRun() {
    m_loadTimer->stop();
    // Covers the whole build, so that the grid's row changes are not taken for moves by the
    // learner. It is dropped before runShown on both paths, so receivers find the frame ready for
    // input.
    m_loading = true;
    stopCountdown();
    m_spellTimer->stop();
    m_speakTimer->stop();
    // A recording made for a word of the old run has nothing to be compared with in the new one.
    services().recorder().RecorderDiscard();
    // Browse mode skips this and fills a new run each time. In the other modes a successful
    // tryRestore has already displayed the run, hence the return without showBuiltRun.
    if (m_mode != 1 && tryRestore()) {
        m_loading = false;
        emit runShown();
        return;
    }
    fillRun();
    showBuiltRun();
    m_loading = false;
    emit runShown();
}

// Shows the current record for the present mode without moving the run. An unknown mode, such as 0
// before the first mode button, shows nothing.
void TWordFrame01::showBuiltRun() {
    switch (m_mode) {
    case 1: {
        m_modeLabel->setText(QStringLiteral("浏览记忆"));
        m_gridModel->reload();
        if (m_run->isEmpty()) {
            m_browseWord->clear();
            m_browseMeaning->clear();
            m_browsePosition->clear();
        } else {
            const WordRow row = m_run->current();
            const QString w = row.danCi;
            const QString m = row.ciYi;
            // Inside a lesson that has records, a missing word or meaning is marked with a visible
            // character; blank labels are left to mean an empty run.
            m_browseWord->setText(w.isEmpty() ? QStringLiteral("无") : w);
            m_browseMeaning->setText(m.isEmpty() ? QStringLiteral("无") : m);
            m_browsePosition->setText(lesson::PositionText(m_run->recNo(), m_run->total()));
        }
        m_browse->showBuilt(false);
        break;
    }
    case 2:
        m_modeLabel->setText(QStringLiteral("跟读记忆"));
        buildWordList();
        followDisplay();
        // A voicing still pending here would repeat the word after the direct call below.
        m_speakTimer->stop();
        if (!m_run->isEmpty())
            speak(0); // "发 音"
        break;
    case 3:
    case 4: {
        const int page = m_mode == 3 ? WordPage : SpellPage;
        m_modeLabel->setText(m_mode == 3 ? QStringLiteral("逐词记忆") : QStringLiteral("拼写记忆"));
        showDrillWord(page);
        break;
    }
    default:
        break;
    }
}

// Returns false when nothing was restored, which tells buildRun to fill the run itself; true means
// the page is already showing it.
bool TWordFrame01::tryRestore() {
    int recordWZ = 0;
    if (!restoreRun(&recordWZ))
        return false;
    if (m_mode == 2) {
        m_modeLabel->setText(QStringLiteral("跟读记忆"));
        buildWordList();
        // Record numbers start at 1. With 20 records, 1 to 20 are moved to, while 0 or 21 leaves
        // the run at its present record. The move comes before followDisplay so that the page
        // opens on the restored word.
        if (recordWZ >= 1 && recordWZ <= m_run->total())
            m_run->moveTo(recordWZ);
        followDisplay();
        m_speakTimer->stop();
        if (!m_run->isEmpty())
            speak(0);
    } else {
        showBuiltRun();
    }
    return true;
}

// ---------------------------------------------------------------- lesson, save-word, close

void TWordFrame01::lessonChanging() {
    // Nothing of the old lesson may be shown or voiced until the new one is built.
    m_speakTimer->stop();
    // Otherwise the move to the next word after a judged spelling could still hit the old run.
    m_spellTimer->stop();
    stopCountdown();
    m_browse->stopForLessonChange();
}

void TWordFrame01::stopAutoPlay() {
    m_browse->halt();
}

// Everything that could still touch the run is stopped first, then progress is stored, and only
// then is the run closed.
void TWordFrame01::closeDown() {
    for (QTimer* t : {m_loadTimer, m_speakTimer, m_hintTimer, m_spellTimer})
        t->stop();
    stopCountdown();
    m_autoPlay->stop();
    // Turns the page index back into a mode number, so SpellPage (3) is stored as mode 4.
    // StartPage is skipped because no mode was opened.
    const int page = currentPage();
    if (page >= BrowsePage && page <= SpellPage)
        storeProgress(page + 1);
    m_run->close();
    m_wordList.clear();
    services().recorder().RecorderDiscard();
    // Removes the callback startModule installed, so the service no longer refers to this frame's
    // bar.
    services().voicing().setHideSpectrum({});
    m_started = false;
}

// ---------------------------------------------------------------- keys, layout

bool TWordFrame01::handleMainWindowKey(QKeyEvent* e) {
    // Returns true only for a key it used; false lets the caller go on with it. The keys work on
    // the follow-reading page alone.
    if (currentPage() != FollowPage)
        return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // During automatic reading the key is passed on, so it cannot voice a word over the
        // running one.
        if (ctx().autoPlayRunning())
            return false;
        m_followSpeakButton->click();
        return true;
    case Qt::Key_Left:
        // click() does nothing on a disabled button, so without this check the key would be
        // swallowed with no effect.
        if (!m_followPriorButton->isEnabled())
            return false;
        m_followPriorButton->click();
        return true;
    case Qt::Key_Right:
        if (!m_followNextButton->isEnabled())
            return false;
        m_followNextButton->click();
        return true;
    default:
        return false;
    }
}

void TWordFrame01::resizeEvent(QResizeEvent* e) {
    ModuleFrame::resizeEvent(e);
    // A hint placed for the old size would point at the wrong spot.
    host().hideBalloonHint();
    m_browse->layoutGrid();
}
