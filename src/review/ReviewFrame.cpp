/*
 * Runs the daily review in a stack of three pages: the current card, a message when there is none,
 * and the statistics with their settings. The session holds the cards and what has been revealed,
 * and this frame draws it: showCard() asks, reveal() uncovers the answer and the grade buttons,
 * and onGrade() stores the grade and moves on. Buttons, keys and the typed answer lead into these
 * same methods, which check the session before they act. The session exists from startModule() on.
 */
#include "review/ReviewFrame.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "lesson/AnswerCheck.h"
#include "lesson/ui/WordWidgets.h"
#include "review/ReviewStatsPage.h"
#include "review/logic/ReviewStatistics.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/FieldCipher.h"

using lesson::ReviewDirection;
using review::CardState;
using review::Grade;

namespace {
// Both arrays are indexed by button, and button i grades with Grade(i + 1): entry 2 belongs to the
// button that sends Grade(3). Their order is tied to the enum and to the number keys.
const char* const kGradeNames[] = {"ReviewAgainButton", "ReviewHardButton", "ReviewGoodButton",
                                   "ReviewEasyButton"};
const char* const kGradeCaptions[] = {"重来", "困难", "良好", "简单"};
const QString kTypingKey = QStringLiteral("TypingMode");
const QString kExportFolderKey = QStringLiteral("ExportFolder");
} // namespace

TReviewFrame::TReviewFrame(const ModuleDescriptor& module, AppContext& c, ModuleHost& h, QWidget* parent)
    : ModuleFrame(module, c, h, parent) {
    setFocusPolicy(Qt::StrongFocus);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(10);

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("今日复习"), this);
    title->setObjectName(QStringLiteral("ReviewTitleLabel"));
    title->setFont(lesson::ChineseFont(22, true));
    top->addWidget(title);
    top->addStretch(1);
    m_flipRadio = new QRadioButton(QStringLiteral("看答案"), this);
    m_flipRadio->setObjectName(QStringLiteral("ReviewFlipRadio"));
    m_typeRadio = new QRadioButton(QStringLiteral("拼写"), this);
    m_typeRadio->setObjectName(QStringLiteral("ReviewTypeRadio"));
    for (QRadioButton* r : {m_flipRadio, m_typeRadio}) {
        r->setFont(lesson::ChineseFont(15));
        r->setFocusPolicy(Qt::NoFocus);
        top->addWidget(r);
    }
    m_statsButton = lesson::BigButton("ReviewStatsButton", QStringLiteral("统计"), this);
    m_exportButton = lesson::BigButton("ReviewExportButton", QStringLiteral("导出记录"), this);
    top->addSpacing(12);
    top->addWidget(m_statsButton);
    top->addWidget(m_exportButton);
    v->addLayout(top);
    // The counts on a line of their own: the top row has no room left for them in the
    // smallest work area.
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("ReviewCountLabel"));
    m_countLabel->setFont(lesson::ChineseFont(15));
    v->addWidget(m_countLabel);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("ReviewPages"));
    // Pages are added in the order of the Page enum, because currentPage() and setCurrentIndex()
    // work with bare indexes: card 0, empty 1, statistics 2. A page put in between would shift the
    // ones after it.
    m_pages->addWidget(buildCardPage());
    m_emptyLabel = new QLabel(this);
    m_emptyLabel->setObjectName(QStringLiteral("ReviewEmptyLabel"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    m_emptyLabel->setFont(lesson::ChineseFont(20));
    m_pages->addWidget(m_emptyLabel);
    m_stats = new ReviewStatsPage(services().skin(), this);
    // The values are written first because applySettings() and showStats() read them back from the
    // settings, not from the page. applySettings() comes before showStats(), which takes the
    // target retention from the scheduler it replaces.
    connect(m_stats, &ReviewStatsPage::settingsEdited, this, [this] {
        review::WriteReviewSettings(services().settings(), m_stats->settings());
        applySettings();
        showStats();
        services().reviewRecorder().notifyChanged(); // the limits change what is due
    });
    m_pages->addWidget(m_stats);
    v->addWidget(m_pages, 1);

    // The saved mode is checked before the toggled signal is connected, so restoring it neither
    // writes the setting again nor draws a card before there is a session.
    const bool typingMode = services().settings().ReadBool(QStringLiteral("Review"), kTypingKey, false);
    (typingMode ? m_typeRadio : m_flipRadio)->setChecked(true);
    connect(m_typeRadio, &QRadioButton::toggled, this, [this](bool on) {
        services().settings().WriteBool(QStringLiteral("Review"), kTypingKey, on);
        showCard();
    });
    connect(m_statsButton, &QToolButton::clicked, this, [this] {
        if (currentPage() == StatsPage) {
            m_statsButton->setText(QStringLiteral("统计"));
            if (m_session)
                m_session->start(); // the settings may have changed what is due
            showCard();
        } else
            showStats();
    });
    connect(m_exportButton, &QToolButton::clicked, this, &TReviewFrame::exportLog);
}

TReviewFrame::~TReviewFrame() = default;

QWidget* TReviewFrame::buildCardPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("ReviewCardPage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    m_directionLabel = new QLabel(page);
    m_directionLabel->setObjectName(QStringLiteral("ReviewDirectionLabel"));
    m_directionLabel->setFont(lesson::ChineseFont(15));
    v->addWidget(m_directionLabel);
    m_wordLabel = new QLabel(page);
    m_ipaLabel = new QLabel(page);
    m_meaningLabel = new QLabel(page);
    m_wordLabel->setObjectName(QStringLiteral("ReviewWordLabel"));
    m_ipaLabel->setObjectName(QStringLiteral("ReviewIpaLabel"));
    m_meaningLabel->setObjectName(QStringLiteral("ReviewMeaningLabel"));
    m_wordLabel->setFont(lesson::GermanFont(40, true));
    m_ipaLabel->setFont(lesson::GermanFont(22));
    m_meaningLabel->setFont(lesson::ChineseFont(30));
    m_meaningLabel->setWordWrap(true);
    v->addWidget(lesson::WordDisplay(page, QStringLiteral("ReviewDisplayPanel"), m_wordLabel, m_ipaLabel,
                                     m_meaningLabel),
                 1);

    m_typingRow = new QWidget(page);
    m_typingRow->setObjectName(QStringLiteral("ReviewTypingRow"));
    auto* typing = new QHBoxLayout(m_typingRow);
    typing->setContentsMargins(0, 0, 0, 0);
    m_answerEdit = new QLineEdit(m_typingRow);
    m_answerEdit->setObjectName(QStringLiteral("ReviewAnswerEdit"));
    m_answerEdit->setFont(lesson::GermanFont(22));
    m_answerEdit->setPlaceholderText(QStringLiteral("请输入德语单词，按回车键确认"));
    m_answerMark = new QLabel(m_typingRow);
    m_answerMark->setObjectName(QStringLiteral("ReviewAnswerMark"));
    m_answerMark->setFixedSize(44, 44);
    typing->addWidget(m_answerEdit, 1);
    typing->addWidget(m_answerMark);
    typing->addWidget(new lesson::UmlautBar(m_answerEdit, m_typingRow));
    v->addWidget(m_typingRow);
    connect(m_answerEdit, &QLineEdit::returnPressed, this, &TReviewFrame::onTyped);

    m_promptLabel = new QLabel(page);
    m_promptLabel->setObjectName(QStringLiteral("ReviewPromptLabel"));
    m_promptLabel->setFont(lesson::ChineseFont(15));
    v->addWidget(m_promptLabel);

    auto* buttons = new QHBoxLayout;
    m_speakButton = lesson::BigButton("ReviewSpeakButton", QStringLiteral("发音"), page);
    m_showButton = lesson::BigButton("ReviewShowButton", QStringLiteral("显示答案"), page);
    buttons->addWidget(m_speakButton);
    buttons->addStretch(1);
    buttons->addWidget(m_showButton);
    for (int i = 0; i < 4; ++i) {
        m_gradeButtons[i] = lesson::BigButton(kGradeNames[i], QString::fromUtf8(kGradeCaptions[i]), page);
        m_gradeButtons[i]->setMinimumWidth(120);
        buttons->addWidget(m_gradeButtons[i]);
        connect(m_gradeButtons[i], &QToolButton::clicked, this, [this, i] { onGrade(Grade(i + 1)); });
    }
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(m_speakButton, &QToolButton::clicked, this, [this] { speak(0); });
    connect(m_showButton, &QToolButton::clicked, this, &TReviewFrame::reveal);
    // Without focus of their own these two leave the keyboard where it was when they are clicked,
    // in the answer field or on the frame, so typing and the shortcut keys go on working.
    for (QToolButton* b : {m_speakButton, m_showButton})
        b->setFocusPolicy(Qt::NoFocus);
    return page;
}

void TReviewFrame::startModule() {
    // The default limits last until the next line: applySettings() sets the stored ones, and needs
    // the session to exist for that. start() comes last so that it already works with the stored
    // limits and scheduler.
    m_session = std::make_unique<review::ReviewSession>(services().reviewRecorder(), review::DailyLimits{});
    applySettings();
    m_session->start();
    showCard();
}

void TReviewFrame::applySettings() {
    services().reviewRecorder().setScheduler(
        review::Scheduler(review::ParametersFrom(services().settings())));
    if (m_session)
        m_session->setLimits(review::LimitsFrom(services().settings()));
}

void TReviewFrame::closeDown() {
    // A card's recording must not go on over the next module.
    services().player().PlayerStop(Voicing::VoiceSlot);
    services().player().PlayerClose(Voicing::VoiceSlot);
}

int TReviewFrame::currentPage() const {
    return m_pages->currentIndex();
}

bool TReviewFrame::typing() const {
    return m_typeRadio->isChecked();
}

void TReviewFrame::showCounts() {
    if (!m_session)
        return;
    const review::TodayPlan& p = m_session->plan();
    int fresh = 0;
    for (const review::StoredCard& c : p.cards)
        if (c.memory.state == CardState::New)
            ++fresh;
    m_countLabel->setText(QStringLiteral("待复习：%1    其中新卡片：%2    今日已复习：%3")
                              .arg(m_session->left())
                              .arg(fresh)
                              .arg(m_session->doneToday()));
}

// Puts the current card up as a question, or the empty page when there is no session or no card.
// It also clears what reveal() and onTyped() left on the page from the card before.
void TReviewFrame::showCard() {
    showCounts();
    if (!m_session || !m_session->hasCard()) {
        QString text = QStringLiteral("今天没有需要复习的卡片。");
        if (m_session && m_session->waitingLater() > 0)
            text +=
                QStringLiteral("\n还有 %1 张卡片稍后到期，请过一会儿再来。").arg(m_session->waitingLater());
        else
            text += QStringLiteral("\n在“单词初记”和“单词复习”中学过的单词会自动加入复习。");
        m_emptyLabel->setText(text);
        m_pages->setCurrentIndex(EmptyPage);
        return;
    }
    // The card page must be current before the isVisible() tests below. A child of a hidden page
    // reports false even after setVisible(true), and the typing prompt and the focus on the answer
    // field would then be missed.
    m_pages->setCurrentIndex(CardPage);
    const review::StoredCard& c = m_session->card();
    const bool toMeaning = c.word.direction == ReviewDirection::GermanToMeaning;
    QString where = c.word.book;
    if (!c.word.lesson.isEmpty())
        where += QStringLiteral(" · ") + c.word.lesson;
    m_directionLabel->setText((toMeaning ? QStringLiteral("德语 → 中文：回想这个单词的意思")
                                         : QStringLiteral("中文 → 德语：回想这个意思的德语单词")) +
                              (where.isEmpty() ? QString() : QStringLiteral("　（%1）").arg(where)));
    m_wordLabel->setText(c.word.word);
    m_ipaLabel->setText(c.word.transcription);
    const QString meaning = c.word.partOfSpeech.isEmpty()
                                ? c.word.meaning
                                : QStringLiteral("[%1] %2").arg(c.word.partOfSpeech, c.word.meaning);
    m_meaningLabel->setText(meaning);
    // The labels already hold both sides of the card, so the question is made by hiding the answer
    // side, and reveal() has just to show it again.
    m_wordLabel->setVisible(toMeaning);
    m_ipaLabel->setVisible(toMeaning);
    m_meaningLabel->setVisible(!toMeaning);
    m_typingRow->setVisible(typing() && !toMeaning);
    m_answerEdit->clear();
    m_answerEdit->setEnabled(true);
    m_answerMark->clear();
    m_answerMark->setProperty("mark", QString());
    m_showButton->setVisible(true);
    for (QToolButton* b : m_gradeButtons)
        b->setVisible(false);
    // Space is part of a typed answer ("der Tisch"): while typing only the button shows it.
    if (m_typingRow->isVisible())
        m_promptLabel->setText(QStringLiteral("输入德语单词后按回车键；想不起来时点击“显示答案”。"));
    else if (typing())
        m_promptLabel->setText(
            QStringLiteral("拼写只用于“中文 → 德语”的卡片。想好意思后按空格键（或点击“显示答案”）。"));
    else
        m_promptLabel->setText(QStringLiteral("想好后按空格键（或点击“显示答案”）查看答案。"));
    if (m_typingRow->isVisible())
        m_answerEdit->setFocus();
    else
        setFocus();
    // The question side is spoken at once: German (0) for a German to meaning card, Chinese (1)
    // for the reverse. There the German is the answer, and reveal() plays it.
    speak(toMeaning ? 0 : 1);
}

// Uncovers the answer side, whether by button, key or typed answer. The session is told first,
// because onGrade() refuses a card that does not count as revealed, and the buttons shown here
// would do nothing.
void TReviewFrame::reveal() {
    if (!m_session || !m_session->hasCard() || currentPage() != CardPage)
        return;
    m_session->reveal();
    m_wordLabel->setVisible(true);
    m_ipaLabel->setVisible(true);
    m_meaningLabel->setVisible(true);
    m_answerEdit->setEnabled(false);
    m_showButton->setVisible(false);
    const auto intervals = m_session->intervals();
    // The second line of a button is the interval its grade would give this card, so the texts are
    // set anew at each reveal.
    for (int i = 0; i < 4; ++i) {
        m_gradeButtons[i]->setText(QString::fromUtf8(kGradeCaptions[i]) + QLatin1Char('\n') + intervals[i]);
        m_gradeButtons[i]->setToolTip(QStringLiteral("按 %1 键").arg(i + 1));
        m_gradeButtons[i]->setVisible(true);
    }
    m_promptLabel->setText(
        QStringLiteral("您记得怎么样？按 1–4 键或点击下面的按钮（按钮上是下次复习的时间）。"));
    // The answer field has just been disabled and can't take keys; the frame takes the focus so
    // that 1 to 4 reach handleMainWindowKey().
    setFocus();
    if (m_session->card().word.direction == ReviewDirection::MeaningToGerman)
        speak(0);
}

// A blank line is ignored rather than counted as a wrong answer, and so is a further Enter once
// the answer is revealed.
void TReviewFrame::onTyped() {
    if (!m_session || !m_session->hasCard() || m_session->revealed() ||
        lesson::AnswerIsBlank(m_answerEdit->text()))
        return;
    const bool right = m_session->checkTyped(m_answerEdit->text());
    m_answerMark->setPixmap(right ? lesson::TickPixmap(40) : lesson::CrossPixmap(40));
    m_answerMark->setProperty("mark", right ? QStringLiteral("ok") : QStringLiteral("no"));
    // This must come before the focus is set below, since reveal() moves it to the frame. A right
    // answer then lands on index 2, which sends Grade(3), a wrong one on index 0, which sends
    // Grade(1).
    reveal();
    // The suggestion follows the drills: right is good, wrong is again.
    m_gradeButtons[right ? 2 : 0]->setFocus();
}

void TReviewFrame::onGrade(Grade g) {
    if (!m_session || !m_session->hasCard() || !m_session->revealed())
        return;
    // When the grade can't be stored the method stops at the message and showCard() is not called,
    // so the same card stays on the screen.
    if (!m_session->grade(g)) {
        host().ask(
            QMessageBox::Warning,
            QStringLiteral("复习记录无法保存：%1").arg(services().reviewRecorder().store().lastError()),
            QMessageBox::Ok);
        return;
    }
    showCard();
}

void TReviewFrame::speak(int language) {
    if (!m_session || !m_session->hasCard())
        return;
    const review::CardWord& w = m_session->card().word;
    // The signal goes out before the recording is looked up, so a listener hears of the request
    // even when there is no sound to play.
    emit voiced(language, w.word);
    const QByteArray sound = recording(w, language);
    if (!sound.isEmpty())
        services().voicing().SpeakRecord(sound, false, float(ctx().readingSpeed));
}

// The word's recordings from its book, found by lesson and text; empty when the book or
// the word is gone (the card still works without them).
QByteArray TReviewFrame::recording(const review::CardWord& w, int language) {
    if (w.book.isEmpty() || w.lesson.isEmpty())
        return {};
    // A lesson L1 and a word Tisch make the key L1|Tisch. The rows stored below build it the same
    // way, and the two must stay alike or no lookup succeeds.
    const QString key = w.lesson + QLatin1Char('|') + w.word;
    // The cache holds one book at a time and grows by whole lessons: the first word asked for
    // loads its lesson, and the others there are found without a query. A word from another book
    // empties it, since the key does not name the book.
    if (m_recordingBook != w.book || !m_recordings.contains(key)) {
        if (m_recordingBook != w.book) {
            m_recordings.clear();
            m_recordingBook = w.book;
        }
        // The query below runs on the book open as WordData, so the switch comes before it on each
        // load. A failure here or in the query returns nothing and caches nothing, so the next
        // request tries again.
        if (!services().catalogue().SwitchBookDatabase(CatalogueKind::Word, w.book).ok)
            return {};
        Query q(services().databases().get(DbName::WordData));
        q.setSql({QStringLiteral("select DanCi, Sound_Vk, Sound_Chi From TB_Word"),
                  QStringLiteral("Where Lesson=:dept1")});
        q.bind(QStringLiteral("dept1"), w.lesson);
        if (!q.exec())
            return {};
        for (int r = 0; r < q.rowCount(); ++r)
            m_recordings.insert(
                w.lesson + QLatin1Char('|') +
                    services().ciphers().decDanCi(q.text(r, QStringLiteral("DanCi"))),
                {q.blob(r, QStringLiteral("Sound_Vk")), q.blob(r, QStringLiteral("Sound_Chi"))});
        // A word the lesson does not have gets an empty pair, so it is not queried for again each
        // time its card is shown.
        if (!m_recordings.contains(key))
            m_recordings.insert(key, {});
    }
    const auto& pair = m_recordings[key];
    return language == 0 ? pair.first : pair.second;
}

void TReviewFrame::showStats() {
    review::ReviewRecorder& recorder = services().reviewRecorder();
    m_stats->showStats(review::ComputeStats(recorder.store(), recorder.now(),
                                            recorder.scheduler().parameters().desiredRetention));
    m_stats->showSettings(review::ReadReviewSettings(services().settings()));
    m_pages->setCurrentIndex(StatsPage);
    m_statsButton->setText(QStringLiteral("返回复习"));
}

void TReviewFrame::exportLog() {
    Settings& settings = services().settings();
    const QString lastFolder = settings.ReadString(QStringLiteral("Review"), kExportFolderKey, QString());
    QString path;
    Question q;
    q.kind = Question::Kind::SaveFile;
    q.title = QStringLiteral("导出复习记录");
    q.folder = !lastFolder.isEmpty() && QDir(lastFolder).exists() ? lastFolder : QDir::homePath();
    q.text = QStringLiteral("Vokabro复习记录(%1).csv")
                 .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    q.filter = QStringLiteral("CSV 文件 (*.csv)");
    q.answer = &path;
    if (host().ask(q) != QMessageBox::Ok || path.isEmpty())
        return;
    // The ending is added before the test for an existing file, so that the test is made on the
    // final name: log becomes log.csv, and log.csv is what must not be replaced unasked.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv"); // so that a spreadsheet program opens it
    // The save dialog does not ask before replacing a file: the learner's other file stays
    // unless they say so.
    if (QFileInfo::exists(path) &&
        host().ask(QMessageBox::Question,
                   QStringLiteral("文件“%1”已经存在，要替换它吗？").arg(QFileInfo(path).fileName()),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Remembered once the learner has settled on a file but before the export, so the folder is
    // kept even if writing fails.
    settings.WriteString(QStringLiteral("Review"), kExportFolderKey, QFileInfo(path).absolutePath());
    QString error;
    if (review::ExportLogCsv(services().reviewRecorder().store(), path, &error))
        host().ask(QMessageBox::Information,
                   QStringLiteral("复习记录已导出到\n%1").arg(QDir::toNativeSeparators(path)),
                   QMessageBox::Ok);
    else
        host().ask(QMessageBox::Warning, QStringLiteral("导出失败：") + error, QMessageBox::Ok);
}

// Returns true when the key was used. A key that does not fit the state, such as 3 before the
// answer is shown, goes back to the caller.
bool TReviewFrame::handleMainWindowKey(QKeyEvent* e) {
    if (!m_session || currentPage() != CardPage || !m_session->hasCard())
        return false;
    if (m_answerEdit->hasFocus() && !m_session->revealed())
        return false; // typing: the keys are letters
    const int k = e->key();
    if (!m_session->revealed() && (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        reveal();
        return true;
    }
    if (m_session->revealed() && k >= Qt::Key_1 && k <= Qt::Key_4) {
        // The digit keys have consecutive codes, so Key_3 - Key_1 + 1 = 3 gives Grade(3), the same
        // as the third button.
        onGrade(Grade(k - Qt::Key_1 + 1));
        return true;
    }
    return false;
}

void TReviewFrame::keyPressEvent(QKeyEvent* e) {
    if (!handleMainWindowKey(e))
        ModuleFrame::keyPressEvent(e);
}
