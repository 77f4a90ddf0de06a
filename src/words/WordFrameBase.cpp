/*
 * Builds the bars and pages the word frames share, loads a lesson's words into a run and carries
 * each answer through to the next word. Picking a lesson starts m_loadTimer, whose timeout calls
 * the derived buildRun; restoreRun and fillRun are the two ways to give the run its words. An
 * answer is reported, then endOfRun checks for the last word, and otherwise stepRun advances the
 * run and calls the derived showWord. The flags m_runBuilt, m_runFinished and m_continuingStored
 * connect these steps with storeProgress. The widget pointers start as null, so the build methods
 * must run before anything that uses their widgets.
 */
#include "words/WordFrameBase.h"
#include "words/logic/WordKeys.h"

#include "lesson/LessonText.h"
#include "lesson/ui/ReadingBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/Services.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "lesson/AnswerCheck.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/WorkTable.h"
#include "words/logic/ProgressStore.h"

using namespace words;

WordFrameBase::WordFrameBase(const ModuleDescriptor& descriptor, AppContext& c, ModuleHost& h,
                             QWidget* parent, const QString& section, WordModule module, WorkTableKind kind)
    : ReadingFrame(descriptor, c, h, parent, section, CatalogueKind::Word), m_section(section),
      m_drillAnswers(c.services().reviewReporter(), descriptor.name) {
    m_run = std::make_unique<WordRun>(services().databases().memory(), kind);
    m_progress = std::make_unique<ProgressStore>(services().settings(), services().databases().memory(),
                                                 services().databases().get(DbName::UnFinishedDB), module,
                                                 ctx().paths().userFile(QStringLiteral("WZStrList.dat")));
    m_loadTimer = makeTimer("Timer1", 1);
    // buildRun is pure virtual, so it is called from the timeout, when the derived frame is
    // complete, and not from this constructor.
    connect(m_loadTimer, &QTimer::timeout, this, [this] { buildRun(); });
}

// Defined here and not in the header, where ProgressStore is only forward-declared: the unique_ptr
// needs the complete type to delete it.
WordFrameBase::~WordFrameBase() = default;

int WordFrameBase::readInt(const QString& key, int def) const {
    return services().settings().ReadInteger(section(), key, def);
}

// The limits come from the box itself, so its range must be set before the value is read.
int WordFrameBase::readFor(const QSpinBox* box, const QString& key, int def) const {
    return services().settings().ReadIntegerIn(section(), key, def, box->minimum(), box->maximum());
}

bool WordFrameBase::readBool(const QString& key, bool def) const {
    return services().settings().ReadBool(section(), key, def);
}

void WordFrameBase::writeInt(const QString& key, int value) {
    services().settings().WriteInteger(section(), key, value);
}

void WordFrameBase::writeBool(const QString& key, bool value) {
    services().settings().WriteBool(section(), key, value);
}

// ---------------------------------------------------------------- construction

QWidget* WordFrameBase::newPage(const char* name, QVBoxLayout** v) {
    // The page belongs to this frame and the layout to the page; *v is only a borrowed pointer for
    // adding rows.
    auto* page = new QWidget(this);
    page->setObjectName(QString::fromLatin1(name));
    *v = new QVBoxLayout(page);
    (*v)->setContentsMargins(0, 0, 0, 0);
    return page;
}

QFrame* WordFrameBase::buildSettingsBar(const char* muteName) {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("SettingsBar"));
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(3);
    lesson::ReadingBarSpec spec;
    spec.thirdName = muteName;
    adoptReadingBar(lesson::MakeReadingRow(bar, l, spec));
    l->addStretch(1);
    l->addWidget(lesson::Caption(QStringLiteral("朗读速度"), bar));
    l->addWidget(m_speedBar);
    return bar;
}

QFrame* WordFrameBase::buildModeBar(const QStringList& captions) {
    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("ModeBar"));
    bottom->setFrameShape(QFrame::StyledPanel);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(6, 4, 6, 4);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new lesson::ModeButton(captions[i], bottom);
        b->setObjectName(QStringLiteral("sSpeedButton%1").arg(i + 1));
        m_modeButtons << b;
        bl->addWidget(b);
        // Modes are numbered from 1 while the buttons are indexed from 0: the first button calls
        // modeClicked(1). setModeImages and openStartMode rely on the same offset.
        connect(b, &QToolButton::clicked, this, [this, i] { modeClicked(i + 1); });
    }
    bl->addSpacing(12);
    addLessonRow(bl, bottom);
    m_lessonLabel->setMinimumWidth(120);
    m_modeLabel->setMinimumWidth(70);
    return bottom;
}

// The texts set here are bare captions. counters() later replaces each with the same caption plus
// a number, so the two places have to agree on the wording.
void WordFrameBase::addCountLabels(QHBoxLayout* row, QWidget* page, const QString& prefix, QLabel** done,
                                   QLabel** total) {
    *done = new QLabel(QStringLiteral("完成:"), page);
    (*done)->setObjectName(prefix + QStringLiteral("JSLabel"));
    *total = new QLabel(QStringLiteral("总共:"), page);
    (*total)->setObjectName(prefix + QStringLiteral("RecCount_Label"));
    for (QLabel* l : {*done, *total}) {
        l->setFont(lesson::ChineseFont(14, true));
        l->setMinimumWidth(80);
        row->addWidget(l);
    }
}

// The frame keeps one set of typing widgets. A second call would point m_answerEdit, m_answerMark
// and m_answerSpeakButton at the newer row and leave the first one without its members.
void WordFrameBase::buildTypingRow(QWidget* page, QVBoxLayout* v) {
    auto* input = new QHBoxLayout;
    m_answerEdit = new QLineEdit(page);
    m_answerEdit->setObjectName(QStringLiteral("sEdit1"));
    m_answerEdit->setFont(lesson::GermanFont(22));
    m_answerEdit->setMinimumHeight(40);
    m_answerEdit->setPlaceholderText(QStringLiteral("输入听到的单词，按回车确认"));
    m_answerMark = new QLabel(page);
    m_answerMark->setObjectName(QStringLiteral("Image2"));
    m_answerMark->setFixedSize(44, 44);
    m_answerSpeakButton = lesson::BigButton("sSpeedButton12", QStringLiteral("发 音"), page);
    input->addWidget(m_answerEdit, 1);
    input->addWidget(m_answerMark);
    input->addWidget(m_answerSpeakButton);
    v->addLayout(input);
    v->addWidget(new lesson::UmlautBar(m_answerEdit, page));
}

void WordFrameBase::addModeRadios(QHBoxLayout* row, QWidget* page, const QString& prefix,
                                  const char* const captions[3], QRadioButton* out[3],
                                  std::function<void(int)> picked) {
    for (int i = 0; i < 3; ++i) {
        out[i] = new QRadioButton(QString::fromUtf8(captions[i]), page);
        out[i]->setObjectName(prefix + QStringLiteral("sRadioButton%1").arg(i + 1));
        out[i]->setFont(lesson::ChineseFont(13));
        row->addWidget(out[i]);
        // A change of choice toggles two radios, the one going off and the one coming on; the test
        // on `on` lets picked run once. Unlike clicked, toggled also fires when code calls
        // setChecked, so picked must cope with being called while settings are loaded.
        connect(out[i], &QRadioButton::toggled, this, [picked, i](bool on) {
            if (on)
                picked(i + 1);
        });
    }
}

// Mode radios and counters share the top row, and the word panel below has stretch 1, so it takes
// the spare height. Whatever the caller later adds through *v goes under the panel.
QWidget* WordFrameBase::newDrillPage(const char* name, const QString& prefix, const char* const captions[3],
                                     QRadioButton* radios[3], std::function<void(int)> picked, QLabel** done,
                                     QLabel** total, QLabel** disp, QLabel** roman, QLabel** chinese,
                                     QVBoxLayout** v) {
    QWidget* page = newPage(name, v);
    auto* top = new QHBoxLayout;
    addModeRadios(top, page, prefix, captions, radios, std::move(picked));
    top->addStretch(1);
    addCountLabels(top, page, prefix, done, total);
    (*v)->addLayout(top);
    (*v)->addWidget(drillDisplay(page, prefix, disp, roman, chinese), 1);
    return page;
}

QFrame* WordFrameBase::drillDisplay(QWidget* page, const QString& prefix, QLabel** disp, QLabel** roman,
                                    QLabel** chinese) {
    *disp = new QLabel;
    (*disp)->setObjectName(prefix + QStringLiteral("DispLabel"));
    (*disp)->setFont(lesson::GermanFont(40, true));
    *roman = new QLabel;
    (*roman)->setObjectName(prefix + QStringLiteral("RomanLabel"));
    (*roman)->setFont(lesson::GermanFont(20));
    (*roman)->setStyleSheet(QStringLiteral("color:#2f5f8f;"));
    *chinese = new QLabel;
    (*chinese)->setObjectName(prefix + QStringLiteral("ChineseLabel"));
    (*chinese)->setFont(lesson::ChineseFont(26));
    return lesson::WordDisplay(page, prefix + QStringLiteral("DisplayPanel"), *disp, *roman, *chinese);
}

// The order of the pages in m_judgePages is a contract with the callers, which switch by index: 0
// is the caller's own page, 1 right and wrong, 2 the next word.
QHBoxLayout* WordFrameBase::buildJudgeBar(QWidget* page, QVBoxLayout* v,
                                          const std::function<void(QWidget*)>& fillFirst) {
    m_promptLabel = new QLabel(page);
    m_promptLabel->setObjectName(QStringLiteral("sLabel7"));
    m_promptLabel->setFont(lesson::ChineseFont(15));
    m_promptLabel->setStyleSheet(QStringLiteral("color:#8a3a00;"));
    v->addWidget(m_promptLabel);

    auto* bar = new QHBoxLayout;
    m_judgePages = new QStackedWidget(page);
    m_judgePages->setObjectName(QStringLiteral("sPageControl2"));
    QWidget* p[3];
    // The loop variable is a reference to the pointer, so each new widget is stored in p for the
    // buttons below.
    for (QWidget*& w : p) {
        w = new QWidget(m_judgePages);
        m_judgePages->addWidget(w);
    }
    // One fixed height for all three pages, so the bar keeps its size when the page changes or is
    // blank.
    m_judgePages->setFixedHeight(44);
    // An empty function is allowed and leaves page 0 without content.
    if (fillFirst)
        fillFirst(p[0]);
    m_rightButton = lesson::BigButton("sSpeedButton8", QStringLiteral("正 确"), p[1]);
    m_wrongButton = lesson::BigButton("sSpeedButton9", QStringLiteral("错 误"), p[1]);
    m_nextButton = lesson::BigButton("sSpeedButton10", QStringLiteral("下一个"), p[2]);
    centredRow(p[1], {m_rightButton, m_wrongButton});
    centredRow(p[2], {m_nextButton});
    bar->addWidget(m_judgePages, 1);
    m_judgeSpeakButton = lesson::BigButton("sSpeedButton11", QStringLiteral("发 音"), page);
    bar->addWidget(m_judgeSpeakButton);
    v->addLayout(bar);
    return bar;
}

// Equal stretches on both sides keep the widgets in the middle. The host must not have a layout
// yet, since a new one is installed on it.
void WordFrameBase::centredRow(QWidget* host, std::initializer_list<QWidget*> widgets) {
    auto* h = new QHBoxLayout(host);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    for (QWidget* w : widgets)
        h->addWidget(w);
    h->addStretch(1);
}

// ---------------------------------------------------------------- start-up and lesson

void WordFrameBase::readBarSettings(int vkCount, int chiCount, int interval) {
    // The position is read first because the lesson label at the end is filled from it. The boxes,
    // the speed bar and the labels must already be built.
    m_position.read();
    // Values outside the range are pulled to its ends: a reading speed of 80 sets 50, and -70 sets
    // -50.
    m_speedBar->setValue(qBound(-50, ctx().readingSpeed, 50));
    m_germanCountBox->setValue(readFor(m_germanCountBox, key::VkSpeakCiShu, vkCount));
    m_chineseCountBox->setValue(readFor(m_chineseCountBox, key::ChiSpeakCiShu, chiCount));
    m_pauseBox->setValue(readFor(m_pauseBox, key::JGTime, interval));
    m_randomOrder = readBool(key::RandomOrder, true);
    m_randomOrderBox->setChecked(m_randomOrder);
    m_muteBox->setChecked(readBool(key::Mute, true));
    m_lessonLabel->setText(m_position.lesson());
}

void WordFrameBase::warnLessonDone(const QString& text) {
    const QString mainCaption = window() ? window()->windowTitle() : QString();
    ask(QMessageBox::Warning, m_position.lesson() + text, QMessageBox::Ok,
        mainCaption + QStringLiteral("提示"));
}

// FinishProgress picks the start: 1 reopens the stored mode, 2 opens the first mode and then
// reports the lesson as done, and other values just open the first mode.
void WordFrameBase::openStartMode(const QString& doneText) {
    const int finish = readInt(key::FinishProgress, 0);
    if (finish == 1) {
        // The stored number is held within the existing buttons: with four of them, 7 opens mode 4
        // and 0 opens mode 1. At least one mode button must exist, or the upper bound falls below
        // the lower one.
        modeClicked(qBound(1, readInt(key::UnfinishedWZ, 1), int(m_modeButtons.size())));
        return;
    }
    modeClicked(1);
    if (finish != 2)
        return;
    // Comes after modeClicked(1), so the done image wins over whatever that call gave the buttons.
    for (lesson::ModeButton* b : m_modeButtons)
        b->setImageIndex(2);
    markLessonDone();
    warnLessonDone(doneText);
}

// Image 1 marks the active mode, 2 a mode whose LearnDone key is not zero, 0 the rest. The active
// test comes first, so a mode already learnt shows as active while it is open.
void WordFrameBase::setModeImages(int active) {
    for (int i = 0; i < m_modeButtons.size(); ++i) {
        int img = 0;
        if (i + 1 == active)
            img = 1;
        else if (services().settings().ReadInteger(section(), key::LearnDone.arg(i + 1), 0) != 0)
            img = 2;
        m_modeButtons[i]->setImageIndex(img);
    }
}

// The pick is remembered before anything else, because fillRun takes the lesson from m_position
// when the timer later starts the load.
void WordFrameBase::wordLessonPicked(const CataloguePick& pick) {
    m_position.remember(pick);
    m_lessonLabel->setText(pick.lesson);
    lessonChanging();
    restart(m_loadTimer, 200);
}

// On false the row is left as the caller passed it, so its contents count only when true is
// returned.
bool WordFrameBase::currentWordRow(WordRowText& row) const {
    if (!m_run->exists() || m_run->isEmpty())
        return false;
    const WordRow w = m_run->current();
    row.danCi = w.danCi;
    row.yinBiao = w.yinBiao;
    row.ciXing = w.ciXing;
    row.ciYi = w.ciYi;
    row.soundVk = w.soundVk;
    row.soundChi = w.soundChi;
    return true;
}

// ---------------------------------------------------------------- runs

int WordFrameBase::fillRun() {
    if (m_continuingStored) {
        // The continued run is given up for a fresh one: the stored one goes as a No would.
        m_continuingStored = false;
        if (m_progress)
            m_progress->resetKeys(m_mode, false);
    }
    // Set before the build, so both flags also hold when it fails. From here on storeProgress no
    // longer returns early for want of a run, and an earlier run's finished state does not carry
    // over.
    m_runBuilt = true;
    m_runFinished = false;
    m_drillAnswers.restart();
    QString error;
    const int n = m_run->build(services().databases().get(DbName::WordData), m_position.lesson(),
                               m_randomOrder ? LessonRun::Order::Random : LessonRun::Order::Stored,
                               services().ciphers(), &error);
    if (!error.isEmpty()) // an empty page must not pass for an empty lesson
        ask(QMessageBox::Warning, LessonReadFailureText(m_position.lesson(), QStringLiteral("单词"), error),
            QMessageBox::Ok);
    return n;
}

// Returns true only when the user chose to continue a stored run, which is then the current one.
// On false no run has been set up, and the caller still needs fillRun.
bool WordFrameBase::restoreRun(int* recordWZ) {
    if (!m_progress)
        return false;
    if (m_continuingStored) {
        // A new build replaces the continued run: the stored one is given up as a No would.
        m_continuingStored = false;
        m_progress->resetKeys(m_mode, false);
        return false;
    }
    const OfferDecision o = m_progress->offer(m_mode);
    if (!o.applies)
        return false;
    bool yes = false;
    if (o.ask)
        yes = ask(QMessageBox::Question, o.question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    // Filled in for a No as well as a Yes, and read before the keys are reset. The earlier returns
    // leave it untouched, so the caller needs a starting value of its own.
    if (recordWZ)
        *recordWZ = m_progress->recordWZ();
    // Also reached when the offer applies but asks nothing: yes then stays false and the stored
    // keys are reset without a question.
    if (!yes) {
        m_progress->resetKeys(m_mode, false);
        return false;
    }
    // Continued: the stored state is kept until this run is stored again.
    m_continuingStored = true;
    m_runBuilt = true;
    m_runFinished = false;
    // The rows go straight into the run's own table, behind the run's back, so it has to adopt
    // them before it is used.
    if (m_progress->restoreTable(m_run->table()))
        m_run->adopt();
    else
        m_run->clear(); // nothing stored: an empty run
    return true;
}

void WordFrameBase::counters(QLabel* done, QLabel* total, bool all) {
    // endOfRun passes all = true because the word just answered has not been removed yet. In a run
    // of 10 words both labels then show 10.
    const int n = all ? m_run->total() : m_run->done();
    done->setText(QStringLiteral("完成:") + QString::number(n));
    total->setText(QStringLiteral("总共:") + QString::number(m_run->total()));
}

void WordFrameBase::storeProgress(int mode, const QStringList& remainingChoices) {
    // Before this opening's first build WordTemp holds another module's run or an old
    // one: storing it would replace (or drop) the run kept on disk.
    if (!m_progress || !m_started || !m_runBuilt)
        return;
    QString failure;
    m_continuingStored = false;
    // A finished run passes no table, so none of its words are kept as unfinished, although the
    // last one is still in the run.
    m_progress->store(mode, m_runFinished ? nullptr : &m_run->table(), remainingChoices, &failure);
    if (!failure.isEmpty())
        ask(QMessageBox::Warning,
            QStringLiteral("没能保存这次未学完的单词，下次打开时将重新开始这一课。\n") + failure,
            QMessageBox::Ok);
}

// The single way forward for both outcomes: right() when the word is to be removed, wrong() when
// it goes to the end. m_moving is set only while the run changes and is cleared before showWord,
// so the display code does not run as part of the move.
void WordFrameBase::stepRun(bool removeCurrent) {
    m_moving = true;
    if (removeCurrent)
        m_run->right();
    else
        m_run->wrong();
    m_moving = false;
    showWord();
}

// ---------------------------------------------------------------- typed answers

void WordFrameBase::playPrompt(bool right, const QString& soundSection) {
    const QString file = right ? QStringLiteral("ok.wav") : QStringLiteral("no.wav");
    // The switch is looked up in the section the caller names, which need not be the module's own;
    // dictation passes key::System. Without a stored value the sounds are on.
    const bool on = services().settings().ReadBool(soundSection, key::PromptSounds, true);
    if (!on)
        return;
    // The signal goes out only when prompt sounds are switched on, and before playback is
    // requested.
    emit promptPlayed(file);
    services().voicing().PlayPrompt(file, 2);
}

// Judges the typed text against the current word, so the run must not be empty. The verdict stays
// in m_typedRight because the word is not moved here: onTypedTimer does that once the next timer
// has run out, and until then the revealed answer stays on screen.
void WordFrameBase::judgeTyped(const QString& input, std::initializer_list<QLabel*> reveal, QLabel* done,
                               QLabel* total, QTimer* next, const QString& finishedText,
                               const QString& soundSection, const QString& drill) {
    m_typedRight = lesson::AnswerIsRight(input, m_run->current().danCi);
    reportAnswer(m_typedRight, lesson::ReviewDirection::MeaningToGerman, drill);
    m_answerMark->setPixmap(m_typedRight ? lesson::TickPixmap(40) : lesson::CrossPixmap(40));
    m_answerMark->setProperty("mark", m_typedRight ? QStringLiteral("ok") : QStringLiteral("no"));
    playPrompt(m_typedRight, soundSection);
    // The answer is uncovered before endOfRun, which may open a question, so the last word's
    // solution is already shown behind it.
    for (QLabel* l : reveal)
        l->setVisible(true);
    // On the last word the next timer is not started. Ok starts m_hintTimer with 500 instead, and
    // Cancel leads to a fresh load.
    if (endOfRun(done, total, finishedText, [this] { restart(m_hintTimer, 500); }))
        return;
    // A wrong answer stays up longer, 3500 against 1500, which leaves time to read the uncovered
    // word.
    restart(next, m_typedRight ? 1500 : 3500);
}

bool WordFrameBase::endOfRun(QLabel* done, QLabel* total, const QString& finishedText,
                             const std::function<void()>& onOk) {
    // The word just answered still counts here, as callers ask before removing it. With 2 left
    // another word follows; with 1 the run is over. judgeTyped asks after wrong answers too, so a
    // mistyped last word also ends the run.
    if (m_run->left() >= 2)
        return false;
    m_runFinished = true; // completed: closing the module now stores no unfinished word
    counters(done, total, true);
    const QString text = m_position.lesson() + QLatin1Char('\n') + finishedText;
    if (ask(QMessageBox::Information, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
        onOk();
    else
        restart(m_loadTimer, 200);
    return true;
}

// Has to be called before stepRun, since it takes whichever word is current. Nothing is reported
// without a table or with an empty run.
void WordFrameBase::reportAnswer(bool right, lesson::ReviewDirection direction, const QString& drill) {
    if (!m_run->exists() || m_run->isEmpty())
        return;
    WordRow row = m_run->current();
    // A word that carries no book of its own gets the one from the current position. Only this
    // copy is changed, not the run.
    if (row.book.isEmpty())
        row.book = m_position.book();
    if (right)
        m_drillAnswers.right(row, direction, drill);
    else
        m_drillAnswers.wrong(row, direction, drill);
}

void WordFrameBase::onTypedTimer(QTimer* next) {
    // Stopping makes it fire once per judgement. It also reopens the input: onDictationEnter
    // ignores the return key while this timer is active, so a timer left running would block the
    // next word.
    next->stop();
    if (m_run->isEmpty())
        return;
    // With the run A, B, C and A typed right, B and C remain; typed wrong, the order becomes B, C,
    // A and A is asked again.
    if (m_typedRight)
        removeCurrentWord();
    else
        moveCurrentToEnd();
}
