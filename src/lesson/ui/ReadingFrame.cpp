/*
 * Gives the lesson-reading frames their common behaviour: they adopt the bar's controls, store
 * switch changes in the section of m_position, and run the lesson link with its balloon. A derived
 * frame supplies the page stack and calls adoptReadingBar() and addLessonRow() before using what
 * depends on those controls. m_loading is the shared guard: while it is set, values put into the
 * controls are not written back. Delays go through restart(), so m_timeScale affects them all
 * alike.
 */
#include "lesson/ui/ReadingFrame.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

#include "app/AppContext.h"
#include "app/ModuleHost.h"
#include "app/Services.h"
#include "core/Settings.h"
#include "lesson/NamedTimer.h"
#include "lesson/ReadingSettings.h"
#include "lesson/ui/BrowseFlow.h"
#include "lesson/ui/LessonHint.h"
#include "lesson/ui/ReadingBar.h"
#include "lesson/ui/WordWidgets.h"
#include "store/Catalogue.h"

namespace lesson {

// The base class is initialised first, which is why services() can already be used to build
// m_position. The hint timer is only created here; startHintTimer() sets it going.
ReadingFrame::ReadingFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent,
                           const QString& section, CatalogueKind kind)
    : ModuleFrame(module, ctx, host, parent), m_position(services().settings(), section, kind) {
    m_hintTimer = makeTimer("Timer_Hint", 2000);
    connect(m_hintTimer, &QTimer::timeout, this, &ReadingFrame::showHint);
}

ReadingFrame::~ReadingFrame() = default;

// m_pages starts as null, so the derived frame must set it before this is called.
int ReadingFrame::currentPage() const {
    return m_pages->currentIndex();
}

QTimer* ReadingFrame::makeTimer(const char* name, int ms) {
    return NamedTimer(this, name, ms);
}

int ReadingFrame::scaled(int ms) const {
    return ScaledMs(ms, m_timeScale);
}

// start() on a running timer begins its wait again, so repeated calls push the timeout back
// instead of adding further ones.
void ReadingFrame::restart(QTimer* t, int ms) {
    t->setInterval(scaled(ms));
    t->start();
}

QMessageBox::StandardButton ReadingFrame::ask(QMessageBox::Icon icon, const QString& text,
                                              QMessageBox::StandardButtons b, const QString& title) {
    return host().ask(icon, text, b, title, this);
}

void ReadingFrame::adoptReadingBar(const ReadingBar& r) {
    m_germanCountCaption = r.germanCountCaption;
    m_germanCountBox = r.germanCount;
    m_chineseCountBox = r.chineseCount;
    m_pauseBox = r.pause;
    m_speakChineseBox = r.speakChinese;
    m_randomOrderBox = r.randomOrder;
    m_muteBox = r.third;
    m_speedBar = r.speed;
    // Only the slider is connected here; the other controls are just remembered. Both callbacks
    // test m_loading, because showing the stored speed with setValue() fires them as well.
    WireSpeedSlider(
        m_speedBar, this,
        [this](int value) {
            if (!m_loading)
                ctx().readingSpeed = value;
        },
        [this](int value) {
            if (!m_loading)
                StoreReadingSpeed(services().settings(), value);
        });
}

void ReadingFrame::storeSpeakChinese() {
    if (!m_loading)
        services().settings().WriteBool(m_position.section(), readkey::SpeakChinese,
                                        m_speakChineseBox->isChecked());
}

void ReadingFrame::storeMute() {
    if (!m_loading)
        services().settings().WriteBool(m_position.section(), readkey::Mute, m_muteBox->isChecked());
}

// The explicit store calls write both values even when a box was already clear and so emitted no
// change. While m_loading is set, the boxes still change but nothing is written.
void ReadingFrame::quietReadingSwitches() {
    m_speakChineseBox->setChecked(false);
    m_muteBox->setChecked(false);
    storeSpeakChinese();
    storeMute();
    m_speakChineseBox->setEnabled(false);
    m_muteBox->setEnabled(false);
    m_randomOrderBox->setEnabled(true);
}

void ReadingFrame::addLessonRow(QBoxLayout* row, QWidget* parent) {
    row->addWidget(Caption(QStringLiteral("学习课程:"), parent));
    m_lessonLabel = new ClickLabel(parent);
    m_lessonLabel->setObjectName(QStringLiteral("SelLessonLabel"));
    m_lessonLabel->setFont(ChineseFont(13, true));
    m_lessonLabel->setStyleSheet(QStringLiteral("color:#1d4f86;text-decoration:underline;"));
    m_lessonLabel->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_lessonLabel, 1);
    row->addWidget(Caption(QStringLiteral("当前位置:"), parent));
    m_modeLabel = new QLabel(parent);
    m_modeLabel->setObjectName(QStringLiteral("LearnPositionLabel"));
    m_modeLabel->setFont(ChineseFont(13, true));
    row->addWidget(m_modeLabel);
    connect(m_lessonLabel, &ClickLabel::clicked, this, [this] {
        // The balloon points at this link, so it is taken away before the menu opens at the mouse.
        host().hideBalloonHint();
        host().popupLessonMenu(m_position.kind() == CatalogueKind::Word ? LessonMenu::Word
                                                                        : LessonMenu::Sentence,
                               QCursor::pos());
    });
}

// The flow keeps the address of `run`, which must outlive it. The mute box is copied as a pointer
// now, so adoptReadingBar() has to come first; the lesson text, loading flag and current page are
// read afresh through lambdas at each call.
BrowseFlow* ReadingFrame::makeBrowseFlow(const BrowseControls& controls, QTableView* grid, LessonRun& run,
                                         std::vector<double> shares, std::vector<QWidget*> offWhilePlaying,
                                         std::function<std::pair<QString, QString>()> current, int browsePage,
                                         QTimer* speakTimer, std::function<void(int language)> speak) {
    BrowseFlow::Page p;
    p.controls = controls;
    p.grid = grid;
    p.run = &run;
    p.columnShares = std::move(shares);
    p.offWhilePlaying = std::move(offWhilePlaying);
    p.muteBox = m_muteBox;
    p.lesson = [this] { return m_lessonLabel->text(); };
    p.current = std::move(current);
    p.loading = [this] { return m_loading; };
    p.active = [this, browsePage] { return currentPage() == browsePage; };
    p.speak = std::move(speak);
    // Restarting one timer merges quick moves: at scale 1, moves at 0, 200 and 400 ms give a
    // single timeout at 900 ms, when the learner has settled on a row.
    p.speakSoon = [this, speakTimer] { restart(speakTimer, 500); };
    p.cancelSpeak = [speakTimer] { speakTimer->stop(); };
    return new BrowseFlow(ctx(), host(), *this, std::move(p));
}

// A failed switch without a message passes silently; the caller gets no result either way.
void ReadingFrame::switchBook() {
    const SwitchResult r = services().catalogue().SwitchBookDatabase(m_position.kind(), m_position.book());
    if (!r.ok && !r.message.isEmpty())
        ask(QMessageBox::Question, r.message, QMessageBox::Ok);
}

void ReadingFrame::startHintTimer() {
    if (ctx().hintCountdown > 0)
        restart(m_hintTimer, 2000);
}

// The timer is stopped before the test, so a blocked hint is dropped, not postponed, until
// startHintTimer() runs again.
void ReadingFrame::showHint() {
    m_hintTimer->stop();
    if (hintBlocked())
        return;
    // at a third of the lesson label's width, below it
    ShowLessonLinkHint(host(), m_lessonLabel, QPoint(m_lessonLabel->width() / 3, m_lessonLabel->height()));
}

} // namespace lesson
