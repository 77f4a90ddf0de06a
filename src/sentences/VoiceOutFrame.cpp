/*
 * Turns the picked lesson, or the lessons of its book, into MP3 files with lyric files if wanted.
 * A start builds jobs, and beginRun locks the controls and hands the jobs to m_run. Its signals
 * then drive display and gauge until onFinished unlocks the controls. While startModule fills the
 * controls from the settings, m_loading keeps their signals from writing the values back. A picked
 * lesson or the closing of the module abandons the run first, because the display follows the run
 * by row number in the current lesson's table.
 */
#include "sentences/VoiceOutFrame.h"

#include "app/AppContext.h"
#include "app/Fonts.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "lesson/LessonRun.h"
#include "lesson/LessonText.h"
#include "lesson/ui/DisplayPanel.h"
#include "lesson/ui/OutDirForm.h"
#include "lesson/ui/WordWidgets.h"
#include "sentences/logic/LessonRecords.h"
#include "sentences/logic/ListenRules.h"
#include "sentences/logic/VoiceOutSettings.h"
#include "store/FieldCipher.h"
#include "store/WorkTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace sentences;

namespace {
constexpr int kFailuresListed = 12; // more lines would push the box off the screen
} // namespace

// Builds the bars from top to bottom and connects them at the end. No saved value is read here:
// startModule fills the controls each time it is called.
TVoiceOutFrame::TVoiceOutFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                               QWidget* parent)
    : ListenFrameBase(module, ctx, host, parent, voiceout::Section) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(6, 6, 6, 6);
    h->setSpacing(6);
    m_optionColumn = buildOptionColumn(QStringLiteral("输出歌词"));
    h->addWidget(m_optionColumn);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    m_germanLine = new QLabel;
    m_germanLine->setObjectName(QStringLiteral("DispLabel"));
    m_transcriptionLine = new QLabel;
    m_transcriptionLine->setObjectName(QStringLiteral("RomanLabel"));
    m_meaningLine = new QLabel;
    m_meaningLine->setObjectName(QStringLiteral("ChineseLabel"));
    right->addWidget(new lesson::DisplayPanel(QStringLiteral("DispPanel"), m_germanLine, m_transcriptionLine,
                                              m_meaningLine, 0.35, this),
                     1);

    // Output folder bar.
    auto* out = new QFrame(this);
    out->setObjectName(QStringLiteral("OutputBar"));
    out->setFrameShape(QFrame::StyledPanel);
    auto* ol = new QHBoxLayout(out);
    ol->setContentsMargins(8, 4, 8, 4);
    ol->addWidget(lesson::Caption(QStringLiteral("保存位置:"), out));
    m_outFileEdit = new QLineEdit(out);
    m_outFileEdit->setObjectName(QStringLiteral("Edit_OutFile"));
    m_outFileEdit->setReadOnly(true);
    ol->addWidget(m_outFileEdit, 1);
    m_openFolderButton = lesson::BarButton("sSpeedButton2", QStringLiteral("打开文件夹"), out);
    m_folderButton = lesson::BarButton("sSpeedButton3", QStringLiteral("设置"), out);
    ol->addWidget(m_openFolderButton);
    ol->addWidget(m_folderButton);
    right->addWidget(out);

    // Format bar.
    m_formatBar = new QFrame(this);
    m_formatBar->setObjectName(QStringLiteral("FormatBar"));
    static_cast<QFrame*>(m_formatBar)->setFrameShape(QFrame::StyledPanel);
    auto* fg = new QGridLayout(m_formatBar);
    fg->setContentsMargins(8, 4, 8, 4);
    auto combo = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(m_formatBar);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        return c;
    };
    // The position of an entry is its meaning: index 1 is read as Chinese first, and the index
    // itself is written to the settings. New entries must not shift these two.
    m_orderCombo = combo("sComboBox1", {QStringLiteral("德语→汉语"), QStringLiteral("汉语→德语")});
    m_formatCombo = combo("sComboBox3", {QStringLiteral("MP3")});
    m_lrcCodeCombo = combo("sComboBox2", {QStringLiteral("Unicode格式编码"), QStringLiteral("ANSI格式编码")});
    // The text of the chosen entry is parsed back by ParseAudioParams when a run starts, so an
    // entry must be in a form that function reads.
    m_paramsCombo = combo("sComboBox4", {DefaultAudioParamsText()});
    fg->addWidget(lesson::Caption(QStringLiteral("发音顺序:"), m_formatBar), 0, 0);
    fg->addWidget(m_orderCombo, 0, 1);
    fg->addWidget(lesson::Caption(QStringLiteral("输出格式:"), m_formatBar), 0, 2);
    fg->addWidget(m_formatCombo, 0, 3);
    fg->addWidget(lesson::Caption(QStringLiteral("歌词编码:"), m_formatBar), 1, 0);
    fg->addWidget(m_lrcCodeCombo, 1, 1);
    fg->addWidget(lesson::Caption(QStringLiteral("音频参数:"), m_formatBar), 1, 2);
    fg->addWidget(m_paramsCombo, 1, 3);
    fg->setColumnStretch(1, 1);
    fg->setColumnStretch(3, 1);
    right->addWidget(m_formatBar);

    // Progress and the start button.
    auto* run = new QFrame(this);
    run->setObjectName(QStringLiteral("RunBar"));
    run->setFrameShape(QFrame::StyledPanel);
    auto* rl = new QHBoxLayout(run);
    rl->setContentsMargins(8, 4, 8, 4);
    rl->addWidget(lesson::Caption(QStringLiteral("转换进度:"), run));
    m_gauge = new QProgressBar(run);
    m_gauge->setObjectName(QStringLiteral("sGauge1"));
    m_gauge->setTextVisible(true);
    rl->addWidget(m_gauge, 1);
    m_elapsedLabel = new QLabel(QStringLiteral("00:00:00"), run);
    m_elapsedLabel->setObjectName(QStringLiteral("sLabelFX2"));
    m_elapsedLabel->setFont(vkfont::german(15, true));
    rl->addWidget(m_elapsedLabel);
    m_startButton = lesson::BarButton("sSpeedButton1", QStringLiteral("开 始"), run);
    m_bookButton = lesson::BarButton("sSpeedButton4", QStringLiteral("整本导出"), run);
    m_bookButton->setToolTip(QStringLiteral("把这本书的每一课各做成一个MP3文件"));
    rl->addWidget(m_startButton);
    rl->addWidget(m_bookButton);
    right->addWidget(run);
    h->addLayout(right, 1);

    // The timer only refreshes the label, five times a second. The time comes from m_clock, so
    // late ticks add no error.
    m_elapsedTimer = makeTimer("Timer_JS", 200, false);
    connect(m_elapsedTimer, &QTimer::timeout, this,
            [this] { m_elapsedLabel->setText(ElapsedText(m_clock.elapsed())); });

    // valueChanged also fires when startModule sets a value; writeCount checks m_loading for that
    // reason.
    connect(m_germanCount, &QSpinBox::valueChanged, this,
            [this](int v) { writeCount(voiceout::GermanCount, v); });
    connect(m_chineseCount, &QSpinBox::valueChanged, this,
            [this](int v) { writeCount(voiceout::ChineseCount, v); });
    connect(m_pauseSeconds, &QSpinBox::valueChanged, this, [this](int v) { writeCount(voiceout::Pause, v); });
    connect(m_chineseBox, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_loading)
            services().settings().WriteBool(voiceout::Section, voiceout::SpeakChinese, on);
    });
    connect(m_muteOrLyricsBox, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_loading)
            services().settings().WriteBool(voiceout::Section, voiceout::OutLrc, on);
    });
    // activated comes from the user's choice, not from setCurrentIndex, so filling the box does
    // not run this.
    connect(m_orderCombo, &QComboBox::activated, this, [this](int index) {
        if (m_loading)
            return;
        services().settings().WriteInteger(voiceout::Section, voiceout::FirstSpeak, index);
        // Chinese first makes sense only if Chinese is spoken, so index 1 switches it on.
        // setChecked does not emit clicked, hence the setting is written here as well; otherwise
        // the box and the stored value would differ.
        if (index == 1) {
            m_chineseBox->setChecked(true);
            services().settings().WriteBool(voiceout::Section, voiceout::SpeakChinese, true);
        }
    });
    connect(m_startButton, &QToolButton::clicked, this, &TVoiceOutFrame::onStartStop);
    connect(m_bookButton, &QToolButton::clicked, this, &TVoiceOutFrame::startBook);
    connect(m_openFolderButton, &QToolButton::clicked, this, &TVoiceOutFrame::openFolder);
    connect(m_folderButton, &QToolButton::clicked, this, &TVoiceOutFrame::chooseFolder);
    connect(&m_run, &ExportRun::recordStarted, this, &TVoiceOutFrame::onRecordStarted);
    connect(&m_run, &ExportRun::progressChanged, this, &TVoiceOutFrame::onProgress);
    connect(&m_run, &ExportRun::finished, this, &TVoiceOutFrame::onFinished);
}

TVoiceOutFrame::~TVoiceOutFrame() = default;

// The one way the three spin boxes reach the settings. Counts are stored as text, 3 as "3".
void TVoiceOutFrame::writeCount(const QString& key, int value) {
    if (!m_loading)
        services().settings().WriteString(voiceout::Section, key, QString::number(value));
}

// Fills the controls from the settings with m_loading set throughout. It is cleared before the
// timers start, so later changes by the user are saved again.
void TVoiceOutFrame::startModule() {
    m_loading = true;
    readCommonSettings();
    const Settings& s = services().settings();
    const ExportOptions o = ReadExportOptions(s);
    m_germanCount->setValue(o.steps.germanCount);
    m_chineseCount->setValue(o.steps.chineseCount);
    m_pauseSeconds->setValue(o.steps.pauseSeconds);
    m_chineseBox->setEnabled(true);
    m_chineseBox->setChecked(o.steps.speakChinese);
    m_muteOrLyricsBox->setChecked(o.writeLrc);
    m_orderCombo->setCurrentIndex(o.steps.chineseFirst ? 1 : 0);
    m_lrcCodeCombo->setCurrentIndex(o.lrcEncoding == LrcEncoding::Ansi ? 1 : 0);
    m_paramsCombo->setCurrentIndex(0);
    // The folder is made by the first export, not by looking at the module.
    m_outPath = ReadOutPath(s, services().paths());
    m_outFileEdit->setText(m_outPath);
    m_loading = false;
    startTimers();
}

// abandon() only tells the run to end; the wait after it lets the workers finish with their files.
// The auto-play flag is lowered here too, whether or not a run was under way.
void TVoiceOutFrame::closeDown() {
    if (m_run.isRunning()) {
        m_run.abandon();
        m_run.waitForWorkers(); // within a block of sound: the files are closed before the module goes
    }
    ctx().setAutoPlayRunning(false);
}

// The run is dropped before the base class takes the new lesson. A run still going would send
// record numbers of the old lesson, and onRecordStarted would move the new lesson's rows by them.
void TVoiceOutFrame::wordLessonPicked(const CataloguePick& pick) {
    m_run.abandon();
    ListenFrameBase::wordLessonPicked(pick);
}

void TVoiceOutFrame::sentenceLessonPicked(const CataloguePick& pick) {
    m_run.abandon();
    ListenFrameBase::sentenceLessonPicked(pick);
}

// Changing to words stops and then closes the voice slot of the player; changing to sentences
// needs nothing here.
void TVoiceOutFrame::contentKindChosen(bool wordsChosen) {
    if (!wordsChosen)
        return;
    SoundPlay& p = services().player();
    p.PlayerStop(Voicing::VoiceSlot);
    p.PlayerClose(Voicing::VoiceSlot);
}

void TVoiceOutFrame::afterRebuild() {
    // The maximum is at least 1, because a QProgressBar with the range 0 to 0 shows a busy
    // animation instead of an empty bar. A lesson without rows thus gets 0 to 1.
    m_gauge->setRange(0, std::max(1, run().left()));
    m_gauge->setValue(0);
    m_elapsedLabel->setText(ElapsedText(0));
    showRow();
}

// Collects the options from the controls, not from the settings, so a run uses what the user sees.
// The index rules mirror startModule: 1 means Chinese first in the order box and ANSI in the lyric
// box, and both places must change together.
ExportOptions TVoiceOutFrame::optionsFromControls() const {
    ExportOptions o;
    o.steps.germanCount = m_germanCount->value();
    o.steps.chineseCount = m_chineseCount->value();
    o.steps.pauseSeconds = m_pauseSeconds->value();
    o.steps.speakChinese = m_chineseBox->isChecked();
    o.steps.chineseFirst = m_orderCombo->currentIndex() == 1;
    o.writeLrc = m_muteOrLyricsBox->isChecked();
    o.lrcEncoding = m_lrcCodeCombo->currentIndex() == 1 ? LrcEncoding::Ansi : LrcEncoding::Unicode;
    o.format = ParseAudioParams(m_paramsCombo->currentText());
    return o;
}

// One button serves for start and stop. The running state decides, not the caption.
void TVoiceOutFrame::onStartStop() {
    if (m_run.isRunning()) {
        m_run.stop();
        return;
    }
    startLesson();
}

// Makes one job from the rows of the current table. An empty lesson, or one that shares its file
// name with another lesson of the book, ends with a message and no run.
void TVoiceOutFrame::startLesson() {
    const LessonPosition& pos = currentPosition();
    if (run().isEmpty()) {
        host().ask(QMessageBox::Information, pos.lesson() + QStringLiteral(" 课程没有内容！"),
                   QMessageBox::Ok);
        return;
    }
    // Another lesson of the book on the same file name would lose its file to this one.
    Services& s = services();
    BookLessons book;
    // The book is looked up only for the name check. If that fails, no error is shown and the
    // lesson is exported without the check.
    if (FindBookLessons(s.databases(), s.catalogue(), pos.book(), words(), &book, nullptr)) {
        const QString other = LessonSharingFileName(book.lessons, pos.lesson());
        if (!other.isEmpty()) {
            host().ask(QMessageBox::Information, SharedFileNameText(pos.lesson(), other), QMessageBox::Ok);
            return;
        }
    }
    ExportJob job;
    job.target = TargetFor(m_outPath, pos.book(), pos.lesson(), words());
    // The records are taken from the table now, in contrast to the book's jobs, which load theirs
    // later through a function.
    job.records = RecordsOfTable(run().table(), words());
    m_gauge->setRange(0, run().left());
    beginRun({job}, false);
}

// Makes a job for each lesson of the book. If the lessons can't be found, the error is shown and
// nothing starts.
void TVoiceOutFrame::startBook() {
    if (m_run.isRunning())
        return;
    Services& s = services();
    const LessonPosition& pos = currentPosition();
    BookLessons book;
    QString error;
    if (!FindBookLessons(s.databases(), s.catalogue(), pos.book(), words(), &book, &error)) {
        host().ask(QMessageBox::Warning, error, QMessageBox::Ok);
        return;
    }
    // Read once, before the jobs are made, so all lessons get the same order rule and the load
    // functions need not touch a widget.
    const bool random = m_randomBox->isChecked();
    QVector<ExportJob> jobs;
    for (const LessonTarget& target : BookTargets(m_outPath, book.book, book.lessons, book.words)) {
        ExportJob j;
        j.target = target;
        j.skipWhenEmpty = true;
        // Everything is captured by value: the function is called later, when book, target and the
        // loop are gone.
        j.load = [file = book.file, w = book.words, lesson = target.lesson, random,
                  ciphers = s.ciphers()](QVector<ExportRecord>* recs, QString* e) {
            return LoadLessonRecords(file, w, lesson, random, ciphers, recs, e);
        };
        jobs.append(j);
    }
    // onProgress reports thousandths of the whole book, so 250 fills a quarter of the bar whatever
    // the number of lessons.
    m_gauge->setRange(0, 1000);
    beginRun(jobs, true);
}

// Common start for both kinds of run. The gauge's range must be set by the caller, since it counts
// records for one lesson and thousandths for a book.
void TVoiceOutFrame::beginRun(QVector<ExportJob> jobs, bool wholeBook) {
    // Copied before jobs is moved into the run below; onRecordStarted still needs the lesson
    // names.
    m_jobs = jobs;
    m_wholeBook = wholeBook;
    setControlsEnabled(false);
    ctx().setAutoPlayRunning(true);
    m_clock.start();
    m_elapsedLabel->setText(ElapsedText(0));
    m_elapsedTimer->start();
    m_gauge->setValue(0);
    m_startButton->setText(QStringLiteral("停 止"));
    host().showStatusText(QString()); // an earlier run's note is no longer true
    if (!wholeBook)
        run().first();
    // Comes last, when clock, gauge and captions are ready for the run's first signals. The
    // options are read once here and hold for the whole run.
    m_run.start(optionsFromControls(), services().paths().muteDir(), std::move(jobs));
}

// The start button is left out on purpose of its double role: during a run it is the stop button
// and must stay usable.
void TVoiceOutFrame::setControlsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_optionColumn, m_formatBar, m_openFolderButton,
                                                      m_folderButton, m_bookButton})
        w->setEnabled(on);
}

// For a book the labels show the lesson being made and the position in it, and the table stays
// where it is. For one lesson the table follows the record and the gauge counts with it.
void TVoiceOutFrame::onRecordStarted(int job, int record, int count) {
    if (m_wholeBook) {
        // value() gives an empty job for an index out of range, so the label would go blank
        // instead of the access failing.
        m_germanLine->setText(m_jobs.value(job).target.lesson);
        m_transcriptionLine->setText(lesson::PositionText(record, count));
        return;
    }
    run().moveTo(record);
    showRow();
    m_gauge->setValue(record);
}

// For one lesson the gauge counts records, so thousandths would not fit its range and are ignored.
void TVoiceOutFrame::onProgress(int permille) {
    if (m_wholeBook)
        m_gauge->setValue(permille);
}

// Runs at every reported end: done, stopped or failed. The controls come back before a message is
// shown, and makingFinished goes out last, after that message has been answered.
void TVoiceOutFrame::onFinished(const RunSummary& summary) {
    setControlsEnabled(true);
    // The flag is the program's: a window of its own (the mini word window) opened
    // meanwhile reads aloud under it, and a making run ending behind it must not stop that.
    if (isCurrentModule())
        ctx().setAutoPlayRunning(false);
    m_elapsedTimer->stop();
    m_elapsedLabel->setText(ElapsedText(m_clock.elapsed()));
    m_startButton->setText(QStringLiteral("开 始"));
    if (m_wholeBook)
        showRow(); // the display showed the lessons being made: back to the lesson's row
    // Depends only on files having been written, so a book run that stopped or failed partway
    // still reports them: 12 files give "已导出 12 课", with the folder of the first one.
    if (m_wholeBook && !summary.written.isEmpty())
        host().showStatusNote(QStringLiteral("已导出 %1 课").arg(summary.written.size()),
                              QDir::toNativeSeparators(QFileInfo(summary.written.first()).path()));
    if (summary.status == ExportResult::Failed) {
        m_gauge->setValue(0);
        host().ask(QMessageBox::Warning, FailureMessage(summary, kFailuresListed), QMessageBox::Ok);
    } else {
        // Only a completed run fills the bar. After a stop it stays where it was, which shows how
        // far the run got.
        if (summary.status == ExportResult::Done)
            m_gauge->setValue(m_gauge->maximum());
        services().voicing().PlayPrompt(QStringLiteral("ok.wav"), 2);
    }
    emit makingFinished(summary);
}

void TVoiceOutFrame::openFolder() {
    // Until the first export the folder may not exist, so there would be nothing to open; the
    // message says when it will be made.
    if (!QFileInfo(m_outPath).isDir()) {
        host().ask(QMessageBox::Information,
                   QStringLiteral("还没有导出过文件：文件夹 %1 会在第一次导出时建立。")
                       .arg(QDir::toNativeSeparators(m_outPath)),
                   QMessageBox::Ok);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_outPath));
}

void TVoiceOutFrame::chooseFolder() {
    // The form is made at the first use and kept. The frame is its parent and deletes it, and
    // connecting inside this branch means that a chosen folder is taken over once, not once per
    // opening.
    if (!m_outDirForm) {
        m_outDirForm = new TOutDirForm(
            services().settings(), sentences::voiceout::Section,
            [this](const Question& q) { return host().ask(q); }, this);
        connect(m_outDirForm, &TOutDirForm::folderChosen, this, [this](const QString& path) {
            m_outPath = path;
            m_outFileEdit->setText(path);
        });
    }
    // Set at each opening, so the form starts from the folder in use now.
    m_outDirForm->selectFolder(m_outPath);
    host().centreOverWorkArea(m_outDirForm);
    m_outDirForm->open();
}
