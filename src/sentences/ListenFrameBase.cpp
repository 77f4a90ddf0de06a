/*
 * Drives a listening page that works on either word or text lessons: it builds the option
 * controls, keeps a lesson position for each kind and fills one working table from the chosen
 * lesson. Lesson picks, a change of kind and the random-order box do not fill the table
 * themselves; they restart the load timer, whose timeout runs rebuild(). That opens the book,
 * fills m_run, hands over to the subclass through afterRebuild() and emits rebuilt().
 * buildOptionColumn() and the creation of the three display labels must come before
 * readCommonSettings(), which writes straight to those widgets. m_loading makes the option
 * handlers ignore clicks during a rebuild.
 */
#include "sentences/ListenFrameBase.h"

#include "app/AppContext.h"
#include "app/Fonts.h"
#include "app/Services.h"
#include "core/Settings.h"
#include "lesson/LessonRows.h"
#include "lesson/LessonRun.h"
#include "lesson/LessonText.h"
#include "lesson/NamedTimer.h"
#include "lesson/ui/DisplayPanel.h"
#include "lesson/ui/LessonHint.h"
#include "lesson/ui/ReadingBar.h"
#include "lesson/ui/WordWidgets.h"
#include "sentences/logic/ListenRules.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/WorkTable.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace sentences {

namespace {
const QString kDefLearn = QStringLiteral("DefLearn");
const QString kRandomOrder = QStringLiteral("RandomOrder");
} // namespace

ListenFrameBase::ListenFrameBase(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                                 QWidget* parent, const QString& section)
    : ModuleFrame(module, ctx, host, parent), m_section(section),
      m_wordPos(ctx.services().settings(), section, CatalogueKind::Word, QStringLiteral("c")),
      m_sentPos(ctx.services().settings(), section, CatalogueKind::Sentence, QStringLiteral("j")) {
    // Starts with the word table because m_contentKind starts at 0; rebuild() replaces the run if
    // the stored kind turns out to be texts.
    m_run =
        std::make_unique<LessonRun>(ctx.services().databases().memory(), WorkTableKind::WordTextTempWords);
    m_loadTimer = makeTimer("Timer1", 1);
    m_hintTimer = makeTimer("Timer_Hint", 2000);
    connect(m_loadTimer, &QTimer::timeout, this, &ListenFrameBase::rebuild);
    connect(m_hintTimer, &QTimer::timeout, this, &ListenFrameBase::showHint);
}

ListenFrameBase::~ListenFrameBase() = default;

QTimer* ListenFrameBase::makeTimer(const char* name, int ms, bool singleShot) {
    return lesson::NamedTimer(this, name, ms, singleShot);
}

// Intervals pass through here each time a timer is started, not when it is made, so a scale set
// after construction still takes effect at the next start.
int ListenFrameBase::scaled(int ms) const {
    return lesson::ScaledMs(ms, m_timeScale);
}

// Starting a QTimer that is already running begins its interval again, so several changes in quick
// succession end in one rebuild. The rebuild runs from the event loop, after the calling handler
// has returned.
void ListenFrameBase::restartLoadTimer() {
    m_loadTimer->setInterval(scaled(1));
    m_loadTimer->start();
}

QWidget* ListenFrameBase::buildOptionColumn(const QString& check3Caption) {
    auto* col = new QFrame(this);
    col->setObjectName(QStringLiteral("OptionPanel"));
    col->setFrameShape(QFrame::StyledPanel);
    col->setFixedWidth(214);
    auto* v = new QVBoxLayout(col);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(6);

    v->addWidget(lesson::Caption(QStringLiteral("学习内容:"), col));
    auto* kinds = new QHBoxLayout;
    m_wordsRadio = new QRadioButton(QStringLiteral("单词"), col);
    m_wordsRadio->setObjectName(QStringLiteral("sRadioButton1"));
    m_textsRadio = new QRadioButton(QStringLiteral("课文"), col);
    m_textsRadio->setObjectName(QStringLiteral("sRadioButton2"));
    kinds->addWidget(m_wordsRadio);
    kinds->addWidget(m_textsRadio);
    kinds->addStretch();
    v->addLayout(kinds);

    v->addWidget(lesson::Caption(QStringLiteral("学习课程:"), col));
    m_lessonLabel = new lesson::ClickLabel(col);
    m_lessonLabel->setObjectName(QStringLiteral("SelLessonLabel"));
    m_lessonLabel->setCursor(Qt::PointingHandCursor);
    m_lessonLabel->setWordWrap(true);
    m_lessonLabel->setMinimumHeight(40);
    m_lessonLabel->setFont(vkfont::chinese(13, true));
    m_lessonLabel->setStyleSheet(QStringLiteral("color: #1a4f9c; text-decoration: underline;"));
    v->addWidget(m_lessonLabel);

    v->addWidget(lesson::Caption(QStringLiteral("朗读速度"), col));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    lesson::ReadingBarSpec spec;
    spec.maxPause = 5;
    spec.pauseCaption = QStringLiteral("朗读间隔时间:");
    spec.thirdCaption = check3Caption;
    const lesson::ReadingBar r = lesson::MakeReadingGrid(col, grid, spec);
    m_speedBar = r.speed;
    m_randomBox = r.randomOrder;
    m_germanCountCaption = r.germanCountCaption;
    m_germanCount = r.germanCount;
    m_chineseCount = r.chineseCount;
    m_pauseSeconds = r.pause;
    m_chineseBox = r.speakChinese;
    m_muteOrLyricsBox = r.third;
    v->addWidget(m_speedBar);
    v->addWidget(m_randomBox);
    v->addLayout(grid);
    v->addWidget(m_chineseBox);
    v->addWidget(m_muteOrLyricsBox);
    v->addStretch();

    // These use clicked, which setChecked() does not emit. readCommonSettings() can therefore
    // restore the controls without writing the settings back or asking for another rebuild.
    connect(m_wordsRadio, &QRadioButton::clicked, this, [this] { onContentKind(true); });
    connect(m_textsRadio, &QRadioButton::clicked, this, [this] { onContentKind(false); });
    connect(m_randomBox, &QCheckBox::clicked, this, &ListenFrameBase::onRandom);
    connect(m_lessonLabel, &lesson::ClickLabel::clicked, this, [this] {
        host().hideBalloonHint();
        host().popupLessonMenu(words() ? LessonMenu::Word : LessonMenu::Sentence, QCursor::pos());
    });
    return col;
}

// The order matters: both positions and the content kind must be read before showLessonName(),
// which picks the position by kind.
void ListenFrameBase::readCommonSettings() {
    Settings& s = services().settings();
    m_germanCountCaption->setText(QStringLiteral("德语发音次数:"));
    m_wordPos.read();
    m_sentPos.read();
    // Any stored value other than 1 counts as words, so a 5 in the settings becomes 0 and words()
    // sees just 0 or 1.
    m_contentKind = s.ReadInteger(m_section, kDefLearn, 0) == 1 ? 1 : 0;
    (words() ? m_wordsRadio : m_textsRadio)->setChecked(true);
    showLessonName();
    m_randomBox->setChecked(s.ReadBool(m_section, kRandomOrder, true));
    m_speedBar->setValue(ctx().readingSpeed);
    clearDisplay();
    setDisplayFonts();
}

void ListenFrameBase::startTimers() {
    restartLoadTimer();
    if (ctx().hintCountdown > 0) {
        m_hintTimer->setInterval(scaled(2000));
        m_hintTimer->start();
    }
}

void ListenFrameBase::showLessonName() {
    m_lessonLabel->setText(currentPosition().lesson());
}

void ListenFrameBase::setDisplayFonts() {
    m_germanLine->setFont(vkfont::german(26, true));
    m_transcriptionLine->setFont(vkfont::german(18));
    m_meaningLine->setFont(vkfont::chinese(22));
}

void ListenFrameBase::clearDisplay() {
    m_germanLine->clear();
    m_transcriptionLine->clear();
    m_meaningLine->clear();
}

// The table is reached through m_run, which rebuild() replaces when the kind changes. Ask for it
// again after rebuilt() instead of keeping the pointer.
WorkTable* ListenFrameBase::workTable() const {
    return &m_run->table();
}

QByteArray ListenFrameBase::currentGermanSound() const {
    return m_run->isEmpty() ? QByteArray() : m_run->table().blob(column::SoundVk);
}

QString ListenFrameBase::currentGermanText() const {
    return m_run->isEmpty() ? QString() : m_run->table().text(words() ? column::DanCi : column::JuZi);
}

void ListenFrameBase::showRow() {
    if (m_run->isEmpty()) {
        clearDisplay();
        return;
    }
    const RowDisplay d = DisplayOf(m_run->table().currentRow(), words());
    m_germanLine->setText(d.german);
    m_transcriptionLine->setText(d.roman);
    m_meaningLine->setText(d.chinese);
}

CataloguePick ListenFrameBase::wordPosition() const {
    return m_wordPos.pick();
}
CataloguePick ListenFrameBase::sentencePosition() const {
    return m_sentPos.pick();
}

void ListenFrameBase::wordLessonPicked(const CataloguePick& pick) {
    lessonPicked(m_wordPos, true, pick);
}
void ListenFrameBase::sentenceLessonPicked(const CataloguePick& pick) {
    lessonPicked(m_sentPos, false, pick);
}

// Remembers the pick for its own kind even while the other kind is shown. A sentence lesson picked
// while words are on display goes into m_sentPos and leaves the label alone, yet the reload still
// runs, for the word lesson.
void ListenFrameBase::lessonPicked(LessonPosition& pos, bool wordsPick, const CataloguePick& pick) {
    pos.remember(pick);
    if (wordsPick == words())
        showLessonName();
    restartLoadTimer();
}

void ListenFrameBase::onContentKind(bool wordsChosen) {
    if (m_loading)
        return;
    m_contentKind = wordsChosen ? 0 : 1;
    services().settings().WriteInteger(m_section, kDefLearn, m_contentKind);
    // From here currentPosition() means the newly chosen kind, because m_contentKind was set
    // above. Its path is read before the label and the coming rebuild use it.
    currentPosition().read();
    showLessonName();
    contentKindChosen(wordsChosen);
    restartLoadTimer();
}

void ListenFrameBase::onRandom(bool on) {
    if (m_loading)
        return;
    // The setting is for the next opening; rebuild() takes the order from the box itself.
    services().settings().WriteBool(m_section, kRandomOrder, on);
    restartLoadTimer();
}

void ListenFrameBase::rebuild() {
    m_loadTimer->stop();
    m_loading = true;
    clearDisplay();
    const bool w = words();
    const LessonPosition& pos = currentPosition();
    Services& s = services();
    // A failed switch does not end the rebuild. Its message is shown if there is one, and the run
    // is still built from the database held for this kind.
    const SwitchResult sw =
        s.catalogue().SwitchBookDatabase(w ? CatalogueKind::Word : CatalogueKind::Sentence, pos.book());
    if (!sw.ok && !sw.message.isEmpty())
        host().ask(QMessageBox::Warning, sw.message, QMessageBox::Ok);
    Database& book = s.databases().get(w ? DbName::WordData : DbName::SentenceData);
    const WorkTableKind kind = w ? WorkTableKind::WordTextTempWords : WorkTableKind::WordTextTempSentences;
    // Words and sentences need different table kinds, so a change of kind takes a new run, while
    // another lesson of the same kind refills the existing one.
    if (m_run->kind() != kind)
        m_run = std::make_unique<LessonRun>(s.databases().memory(), kind);
    QString error;
    m_run->build(book, pos.lesson(),
                 m_randomBox->isChecked() ? LessonRun::Order::Random : LessonRun::Order::Stored, s.ciphers(),
                 &error);
    if (!error.isEmpty())
        host().ask(
            QMessageBox::Warning,
            LessonReadFailureText(pos.lesson(), w ? QStringLiteral("单词") : QStringLiteral("句子"), error),
            QMessageBox::Ok);
    // Also reached after a read error, so the subclass must cope with a run that has no rows.
    // m_loading falls only after this call, which keeps the option handlers quiet meanwhile, and
    // before rebuilt(), so receivers find them working again.
    afterRebuild();
    m_loading = false;
    emit rebuilt();
}

void ListenFrameBase::showHint() {
    m_hintTimer->stop();
    // The hint points at the label's lower edge, a third of the way along: a label 180 wide and 40
    // high gives the point (60, 40).
    lesson::ShowLessonLinkHint(host(), m_lessonLabel,
                               QPoint(m_lessonLabel->width() / 3, m_lessonLabel->height()));
}

// The hint was placed from the label's earlier size, so it is taken down when the layout changes.
void ListenFrameBase::resizeEvent(QResizeEvent* e) {
    ModuleFrame::resizeEvent(e);
    host().hideBalloonHint();
}

} // namespace sentences
