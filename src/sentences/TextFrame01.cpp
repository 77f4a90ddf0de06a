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

#include "lesson/LessonText.h"
#include "app/AppContext.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "lesson/LessonAutoPlay.h"
#include "lesson/LessonRun.h"
#include "sentences/SentenceGridModel.h"
#include "sentences/logic/SentenceSettings.h"
#include "sentences/logic/TypingPractice.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "lesson/ui/ReadingBar.h"
#include "lesson/ui/WordWidgets.h"

using namespace sentences;
using lesson::ChineseFont;
using lesson::GermanFont;

namespace sentences {
// Input practice walks the sentence run: a right sentence leaves it, a wrong one
// goes to its end; either way the first row is current again.
class RunAdapter : public PracticeRun {
public:
    explicit RunAdapter(SentenceRun& run) : m_run(run) {}
    int count() const override { return m_run.exists() ? m_run.left() : 0; }
    QString currentSentence() const override { return m_run.current().juZi; }
    void removeCurrent() override { m_run.right(); }
    void moveCurrentToEnd() override { m_run.wrong(); }

private:
    SentenceRun& m_run;
};
} // namespace sentences

TTextFrame01::TTextFrame01(const ModuleDescriptor& module, AppContext& c, ModuleHost& h, QWidget* parent)
    : ModuleFrame(module, c, h, parent),
      m_settings(std::make_unique<SentenceSettings>(services().settings())),
      m_position(services().settings(), key::Section, CatalogueKind::Sentence),
      m_run(std::make_unique<SentenceRun>(services().databases().memory())) {
    m_practiceRun = std::make_unique<RunAdapter>(*m_run);
    m_practice = std::make_unique<TypingPractice>(*m_practiceRun);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    root->addWidget(buildSideBar());
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(buildSettingsBar());
    sPageControl1 = new QStackedWidget(this);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->addWidget(buildBrowsePage());
    sPageControl1->addWidget(buildPracticePage());
    auto* start = new QWidget(this);
    start->setObjectName(QStringLiteral("StartPage"));
    sPageControl1->addWidget(start);
    sPageControl1->setCurrentIndex(StartPage);
    right->addWidget(sPageControl1, 1);
    root->addLayout(right, 1);

    Timer1 = makeTimer("Timer1", 1);
    connect(Timer1, &QTimer::timeout, this, &TTextFrame01::buildRun);
    Speak_Timer = makeTimer("Speak_Timer", 100);
    connect(Speak_Timer, &QTimer::timeout, this, [this] { speak(0); });
    TXie_Timer = makeTimer("TXie_Timer", 2000);
    connect(TXie_Timer, &QTimer::timeout, this, &TTextFrame01::onPracticeTimer);
    Timer_Hint = makeTimer("Timer_Hint", 2000);
    connect(Timer_Hint, &QTimer::timeout, this, &TTextFrame01::showHint);

    // Automatic reading of the browse page: German, then Chinese, the pause, the next sentence.
    LessonAutoPlay::Hooks hooks;
    hooks.speak = [this](int language) { speak(language); };
    hooks.isActive = [this] { return currentPage() == BrowsePage; };
    hooks.isCurrent = [this] { return isCurrentModule(); };
    hooks.isRunning = [this] { return ctx().autoPlayRunning(); };
    hooks.setRunning = [this](bool on) { ctx().setAutoPlayRunning(on); };
    hooks.moved = [this] { browseDisplay(); };
    m_autoPlay =
        new LessonAutoPlay(services().settings(), services().player(), *m_run, key::Section, hooks, this);
    m_autoPlay->setCounts(key::VkSpeakCiShu, 3, key::ChiSpeakCiShu, 1);
    m_autoPlay->setPauseDefault(1);
    m_autoPlay->setLoop(LessonAutoPlay::Loop::FromSetting, key::LoopSpeak);
    connect(m_autoPlay, &LessonAutoPlay::finished, this, &TTextFrame01::onStop);
    applyFonts();
}

TTextFrame01::~TTextFrame01() = default;

QTimer* TTextFrame01::makeTimer(const char* name, int ms) {
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setSingleShot(true);
    t->setInterval(ms);
    return t;
}

void TTextFrame01::restart(QTimer* t, int ms) {
    t->setInterval(qMax(1, int(ms * m_timeScale + 0.5)));
    t->start();
}

void TTextFrame01::setTimeScale(double scale) {
    m_timeScale = scale > 0 ? scale : 1.0;
    m_autoPlay->setPauseUnitMs(qMax(1, int(1000 * m_timeScale)));
}

QMessageBox::StandardButton TTextFrame01::ask(QMessageBox::Icon icon, const QString& text,
                                              QMessageBox::StandardButtons b) {
    return host().ask(icon, text, b, QStringLiteral("提示"), this);
}

int TTextFrame01::currentPage() const {
    return sPageControl1->currentIndex();
}

// ---------------------------------------------------------------- construction

QWidget* TTextFrame01::buildSideBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ModeBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(bar);
    v->setContentsMargins(6, 8, 6, 8);
    v->setSpacing(8);
    sSpeedButton1 = new lesson::ModeButton(QStringLiteral("浏览句子"), bar);
    sSpeedButton1->setObjectName(QStringLiteral("sSpeedButton1"));
    sSpeedButton2 = new lesson::ModeButton(QStringLiteral("输入练习"), bar);
    sSpeedButton2->setObjectName(QStringLiteral("sSpeedButton2"));
    for (lesson::ModeButton* b : {sSpeedButton1, sSpeedButton2}) {
        b->setMinimumHeight(48);
        v->addWidget(b);
    }
    v->addStretch(1);
    connect(sSpeedButton1, &QToolButton::clicked, this, [this] { modeClicked(1); });
    connect(sSpeedButton2, &QToolButton::clicked, this, [this] { modeClicked(2); });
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
    lesson::ReadingBarSpec spec;
    spec.maxCount = MaxRepeats;
    spec.maxPause = MaxInterval;
    const lesson::ReadingBar r = lesson::MakeReadingRow(m_settingsBar, l, spec);
    sLabel2 = r.germanCountCaption;
    sSpinEdit1 = r.germanCount;
    sSpinEdit2 = r.chineseCount;
    sSpinEdit3 = r.pause;
    sCheckBox1 = r.speakChinese;
    sCheckBox2 = r.randomOrder;
    sCheckBox3 = r.third;
    l->addStretch(1);
    rows->addWidget(m_settingsBar);

    // the lesson, stretched to the bar's right edge, and the module's position
    auto* lesson = new QHBoxLayout;
    lesson->setSpacing(3);
    lesson->addWidget(lesson::Caption(QStringLiteral("学习课程:"), bar));
    SelLessonLabel = new lesson::ClickLabel(bar);
    SelLessonLabel->setObjectName(QStringLiteral("SelLessonLabel"));
    SelLessonLabel->setFont(lesson::ChineseFont(13, true));
    SelLessonLabel->setStyleSheet(QStringLiteral("color:#1d4f86;text-decoration:underline;"));
    SelLessonLabel->setCursor(Qt::PointingHandCursor);
    lesson->addWidget(SelLessonLabel, 1);
    lesson->addWidget(lesson::Caption(QStringLiteral("当前位置:"), bar));
    LearnPositionLabel = new QLabel(QStringLiteral("朗读句子"), bar);
    LearnPositionLabel->setObjectName(QStringLiteral("LearnPositionLabel"));
    LearnPositionLabel->setFont(lesson::ChineseFont(13, true));
    lesson->addWidget(LearnPositionLabel);
    // the reading speed, beside the lesson (off with the counts while auto-play runs)
    m_speedBox = new QWidget(bar);
    m_speedBox->setObjectName(QStringLiteral("SpeedBox"));
    auto* sp = new QHBoxLayout(m_speedBox);
    sp->setContentsMargins(12, 0, 0, 0);
    sp->setSpacing(3);
    sp->addWidget(lesson::Caption(QStringLiteral("朗读速度"), m_speedBox));
    sTrackBar1 = r.speed;
    sTrackBar1->setParent(m_speedBox);
    sp->addWidget(sTrackBar1);
    lesson->addWidget(m_speedBox);
    rows->addLayout(lesson);

    connect(sSpinEdit1, &QSpinBox::valueChanged, this, [this] { onSpin(1); });
    connect(sSpinEdit2, &QSpinBox::valueChanged, this, [this] { onSpin(2); });
    connect(sSpinEdit3, &QSpinBox::valueChanged, this, [this] { onSpin(3); });
    connect(sCheckBox1, &QCheckBox::toggled, this, &TTextFrame01::onSpeakChinese);
    connect(sCheckBox2, &QCheckBox::toggled, this, &TTextFrame01::onRandomOrder);
    connect(sCheckBox3, &QCheckBox::toggled, this, &TTextFrame01::onMute);
    lesson::WireSpeedSlider(
        sTrackBar1, this, [this](int value) { onSpeed(value); },
        [this](int value) {
            if (!m_loading)
                lesson::StoreReadingSpeed(services().settings(), value);
        });
    connect(SelLessonLabel, &lesson::ClickLabel::clicked, this, [this] {
        host().hideBalloonHint();
        host().popupLessonMenu(LessonMenu::Sentence, QCursor::pos());
    });
    return bar;
}

void TTextFrame01::applyFonts() {
    LL_DispLabel->setFont(lesson::GermanFont(30, true));
    TXie_DispLabel->setFont(lesson::GermanFont(28, true));
    sEdit1->setFont(lesson::GermanFont(20));
    LL_ChineseLabel->setFont(lesson::ChineseFont(22));
    TXie_ChineseLabel->setFont(lesson::ChineseFont(22));
}

// ---------------------------------------------------------------- start

void TTextFrame01::startModule() {
    m_loading = true;
    sPageControl1->setCurrentIndex(BrowsePage);
    sLabel2->setText(QStringLiteral("德语发音次数:"));
    m_position.read();
    SelLessonLabel->setText(m_position.lesson());
    switchBook();
    // One default per count, the one the boxes show, written when missing: the
    // chain reads the keys itself and then plays what the boxes show.
    m_settings->settleCounts();
    readBar();
    sCheckBox1->setEnabled(true);
    sCheckBox1->setChecked(m_settings->speakChinese());
    applyFonts();
    modeClicked(1);
    m_loading = false;
    m_started = true;
    if (ctx().hintCountdown > 0)
        restart(Timer_Hint, 2000);
}

void TTextFrame01::readBar() {
    sTrackBar1->setRange(-50, 50);
    sTrackBar1->setValue(qBound(-50, ctx().readingSpeed, 50));
    readCounts();
    m_randomOrder = m_settings->randomOrder();
    sCheckBox2->setChecked(m_randomOrder);
    sCheckBox3->setChecked(m_settings->mute());
}

void TTextFrame01::readCounts() {
    const bool was = m_loading;
    m_loading = true; // the boxes show the keys: nothing to write back
    sSpinEdit1->setValue(m_settings->germanCount());
    sSpinEdit2->setValue(m_settings->chineseCount());
    sSpinEdit3->setValue(m_settings->interval());
    m_loading = was;
    for (QSpinBox* s : {sSpinEdit1, sSpinEdit2, sSpinEdit3})
        s->setEnabled(true);
}

void TTextFrame01::switchBook() {
    const SwitchResult r =
        services().catalogue().SwitchBookDatabase(CatalogueKind::Sentence, m_position.book());
    if (!r.ok && !r.message.isEmpty())
        ask(QMessageBox::Question, r.message, QMessageBox::Ok);
}

// ---------------------------------------------------------------- settings handlers

void TTextFrame01::onSpin(int which) {
    if (m_loading)
        return;
    const QString* keys[] = {&key::VkSpeakCiShu, &key::ChiSpeakCiShu, &key::JGTime};
    QSpinBox* spin = which == 1 ? sSpinEdit1 : which == 2 ? sSpinEdit2 : sSpinEdit3;
    m_settings->setCount(*keys[which - 1], spin->text());
}

void TTextFrame01::onSpeakChinese() {
    if (!m_loading)
        m_settings->setFlag(key::SpeakChinese, sCheckBox1->isChecked());
}

void TTextFrame01::onRandomOrder() {
    if (m_loading)
        return;
    m_randomOrder = sCheckBox2->isChecked();
    m_settings->setFlag(key::RandomOrder, m_randomOrder);
    restart(Timer1, 200); // the run again, in the new order
}

void TTextFrame01::onMute() {
    if (!m_loading)
        m_settings->setFlag(key::Mute, sCheckBox3->isChecked());
}

void TTextFrame01::onSpeed(int value) {
    if (m_loading)
        return;
    ctx().readingSpeed = value;
}

// ---------------------------------------------------------------- modes

void TTextFrame01::setModeImages(int active) {
    sSpeedButton1->setImageIndex(active == 1 ? 1 : 0);
    sSpeedButton2->setImageIndex(active == 2 ? 1 : 0);
}

void TTextFrame01::modeClicked(int mode) {
    if (currentPage() == BrowsePage && ctx().autoPlayRunning())
        onStop();
    Speak_Timer->stop();
    TXie_Timer->stop();
    m_practice->cancel();
    for (QLabel* l : {static_cast<QLabel*>(LL_DispLabel), static_cast<QLabel*>(LL_ChineseLabel),
                      TXie_DispLabel, TXie_ChineseLabel, Image2})
        l->clear();
    sEdit1->clear();
    m_mode = mode;
    readCounts();
    if (mode == 1) {
        LL_JSPanel->clear();
        TXie_JSLabel->setText(QStringLiteral("完成:"));
        TXie_RecCount_Label->setText(QStringLiteral("总共:"));
        sPageControl1->setCurrentIndex(BrowsePage);
        // Enabled while browsing, unlike input practice: otherwise, once practice
        // had turned it off, Chinese could never be heard in auto-play again.
        sCheckBox1->setEnabled(true);
        sCheckBox2->setEnabled(true);
        sCheckBox3->setEnabled(true);
        m_gridModel->setTable(&m_run->table());
    } else {
        sPageControl1->setCurrentIndex(PracticePage);
        // programmatic changes are stored like the learner's (unless loading)
        sCheckBox1->setChecked(false);
        sCheckBox3->setChecked(false);
        onSpeakChinese();
        onMute();
        sCheckBox1->setEnabled(false);
        sCheckBox3->setEnabled(false);
        sCheckBox2->setEnabled(true);
        m_gridModel->setTable(nullptr);
        TXie_sRadioButton[m_settings->learnMode() - 1]->setChecked(true);
        m_practiceMode = PracticeModeFrom(m_settings->learnMode());
    }
    setModeImages(mode);
    restart(Timer1, 200);
}

// ---------------------------------------------------------------- building a run

void TTextFrame01::buildRun() {
    Timer1->stop();
    m_loading = true;
    Speak_Timer->stop();
    TXie_Timer->stop();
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
    if (!m_run->exists())
        m_run->clear();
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
    m_gridModel->reload();
    showSentence();
    sBitBtn1->setText(QStringLiteral("播 放"));
    sBitBtn1->setEnabled(true);
    sBitBtn1->show();
    sBitBtn2->hide();
    sBitBtn3->setEnabled(false);
    sBitBtn4->setEnabled(false);
    sBitBtn5->setEnabled(m_run->left() > 1);
    selectGridRow();
    if (fullScreenShowing()) {
        mirror();
        host().fullScreen().showFor(*this); // takes the focus back and the lesson label
    } else {
        DBGridEh1->setFocus();
    }
    m_lastClickedRow = m_run->recNo();
    // the first sentence is heard half a second after it is shown, like every move
    if (!m_run->isEmpty())
        restart(Speak_Timer, 500);
}

// ---------------------------------------------------------------- lesson, hint, close

CataloguePick TTextFrame01::sentencePosition() const {
    return m_position.pick();
}

void TTextFrame01::sentenceLessonPicked(const CataloguePick& pick) {
    m_position.remember(pick);
    SelLessonLabel->setText(pick.lesson);
    stopForLessonChange();
    restart(Timer1, 200);
}

// Nothing of the old lesson may show or sound once another is picked.
void TTextFrame01::stopForLessonChange() {
    if (ctx().autoPlayRunning()) {
        if (fullScreenShowing())
            host().fullScreen().stopPlayback();
        if (ctx().autoPlayRunning())
            onStop();
    }
    Speak_Timer->stop();
    TXie_Timer->stop();
    m_practice->cancel();
}

bool TTextFrame01::fullScreenShowing() const {
    return host().fullScreen().isShowing();
}

void TTextFrame01::showHint() {
    Timer_Hint->stop();
    if (fullScreenShowing() || !SelLessonLabel->isVisible())
        return;
    const QPoint at =
        SelLessonLabel->mapToGlobal(QPoint(SelLessonLabel->width() / 3, SelLessonLabel->height()));
    host().showBalloonHint(at, QStringLiteral("提示："), QStringLiteral("点击这里，选择学习课程！"), 5000);
}

void TTextFrame01::closeDown() {
    if (currentPage() == BrowsePage && ctx().autoPlayRunning())
        onStop();
    for (QTimer* t : {Timer1, Speak_Timer, TXie_Timer, Timer_Hint})
        t->stop();
    m_autoPlay->stop();
    m_practice->cancel();
    m_gridModel->setTable(nullptr);
    m_run->close(); // nothing of a sentence run is kept
    host().hideBalloonHint();
    m_started = false;
}

void TTextFrame01::speak(int language) {
    if (!m_run->exists() || m_run->isEmpty())
        return;
    const SentenceRow s = m_run->current();
    emit voiced(language, s.juZi);
    services().voicing().SpeakRecord(s.sound(language), sCheckBox3->isChecked(), float(sTrackBar1->value()));
}

void TTextFrame01::resizeEvent(QResizeEvent* e) {
    ModuleFrame::resizeEvent(e);
    host().hideBalloonHint();
    layoutGrid();
}
