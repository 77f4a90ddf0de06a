/*
 * Lets the user type or load a German or Chinese text, translate it and have it read aloud, if
 * wanted with an MP3 made alongside. A translation goes from the button through a zero-delay timer
 * to runTranslation() and the TranslateClient, whose answer comes back in onTranslated(); without
 * a service address or a connection, showGlossary() fills the target memo from the word books.
 * Reading runs from onReadClicked() through ReadAloud to onReadingFinished(). The constructor
 * builds the widgets, startModule() must then fill them from the settings, and closeDown() ends
 * whatever is still running.
 */
#include "translate/ReadTranFrame.h"

#include "app/AppContext.h"
#include "app/Fonts.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "lesson/UserVoices.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "translate/logic/Languages.h"
#include "translate/logic/ReadAloud.h"
#include "translate/logic/TextFile.h"
#include "translate/logic/TranslateService.h"

#include "lesson/ui/OutDirForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

using namespace translate;

namespace {

// The object name is the widget's fixed handle, separate from the caption the user sees. Without a
// hint no tooltip is set here.
QToolButton* Button(const char* name, const QString& text, QWidget* parent, const QString& hint = {}) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setFont(vkfont::chinese(13));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(72, 28);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// name may be null for a label nobody needs to look up; its object name is then left unset.
QLabel* Label(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setFont(vkfont::chinese(13));
    return l;
}

} // namespace

TReadTranFrame::TReadTranFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                               QWidget* parent)
    : ModuleFrame(module, ctx, host, parent), m_client(new TranslateClient(this)) {
    setObjectName(QStringLiteral("ReadTranFrame"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    v->addWidget(buildToolBar());
    v->addWidget(buildOutputStrip());

    // The text area has no layout of its own: layoutPanels() places the source memo and the lower
    // panel by hand, so both are its direct children.
    m_textArea = new QWidget(this);
    m_textArea->setObjectName(QStringLiteral("TextArea"));
    m_sourceMemo = new QPlainTextEdit(m_textArea);
    m_sourceMemo->setObjectName(QStringLiteral("sMemo1"));
    m_sourceMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_sourceMemo->setPlaceholderText(QStringLiteral("在这里输入或载入要翻译的德语或中文文字"));
    m_lowerPanel = new QFrame(m_textArea);
    m_lowerPanel->setObjectName(QStringLiteral("LowerPanel"));
    auto* lower = new QVBoxLayout(m_lowerPanel);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(4);
    // The bar takes m_lowerPanel as its parent, so the panel must exist by now. Its combo handlers
    // use m_targetMemo, which is created just below; that works because the combos are empty and
    // report no index change before startModule() fills them.
    lower->addWidget(buildLanguageBar());
    m_targetMemo = new QPlainTextEdit(m_lowerPanel);
    m_targetMemo->setObjectName(QStringLiteral("sMemo2"));
    m_targetMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lower->addWidget(m_targetMemo, 1);
    v->addWidget(m_textArea, 1);

    // Mouse events of a text edit arrive at its viewport, not at the edit itself. The filters go
    // in after both memos exist, because eventFilter() dereferences the two of them for each event
    // it sees.
    for (QPlainTextEdit* memo : {m_sourceMemo, m_targetMemo})
        memo->viewport()->installEventFilter(this);
    m_textArea->installEventFilter(this);

    // Single-shot: each connection check is started on purpose, by startModule() after a second or
    // by runTranslation() after a shorter wait.
    m_checkTimer = new QTimer(this);
    m_checkTimer->setObjectName(QStringLiteral("Timer1"));
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(1000);
    connect(m_checkTimer, &QTimer::timeout, this, &TReadTranFrame::onConnectionTimer);
    m_translateTimer = new QTimer(this);
    m_translateTimer->setObjectName(QStringLiteral("Timer2"));
    m_translateTimer->setSingleShot(true);
    // The request no longer blocks: the deferred step only lets the click return first.
    m_translateTimer->setInterval(0);
    connect(m_translateTimer, &QTimer::timeout, this, &TReadTranFrame::runTranslation);

    connect(m_client, &TranslateClient::finished, this, &TReadTranFrame::onTranslated);
    connect(m_client, &TranslateClient::busyChanged, this, &TReadTranFrame::onBusyChanged);
    connect(m_client, &TranslateClient::checked, this, &TReadTranFrame::onConnectionChecked);

    // The reader plays through the player shared with the rest of the program. The pinyin lambda
    // fetches the user voices at each call, so nothing from services() is stored in it.
    m_reader = std::make_unique<ReadAloud>(services().player());
    m_reader->setPinyin([this](const QString& text) { return services().userVoices().chinesePinyin(text); });
    connect(m_reader.get(), &ReadAloud::finished, this, &TReadTranFrame::onReadingFinished);
}

// Defined here, where ReadAloud is a complete type, as the destruction of the owned reader
// requires.
TReadTranFrame::~TReadTranFrame() = default;

QWidget* TReadTranFrame::buildToolBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(8, 4, 8, 4);
    m_sourceRadio = new QRadioButton(QStringLiteral("原文内容"), bar);
    m_sourceRadio->setObjectName(QStringLiteral("sRadioButton1"));
    m_sourceRadio->setChecked(true);
    m_targetRadio = new QRadioButton(QStringLiteral("目标内容"), bar);
    m_targetRadio->setObjectName(QStringLiteral("sRadioButton2"));
    m_selectReadBox = new QCheckBox(QStringLiteral("鼠标选读"), bar);
    m_selectReadBox->setObjectName(QStringLiteral("sCheckBox1"));
    m_selectReadBox->setToolTip(QStringLiteral("打勾后用鼠标选中一段文字，「开 始」只朗读选中的文字"));
    m_mp3Box = new QCheckBox(QStringLiteral("转换MP3"), bar);
    m_mp3Box->setObjectName(QStringLiteral("sCheckBox2"));
    m_mp3Box->setToolTip(QStringLiteral("打勾后朗读的同时保存为MP3文件"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_sourceRadio, m_targetRadio, m_selectReadBox, m_mp3Box}) {
        w->setFont(vkfont::chinese(13));
        h->addWidget(w);
    }
    h->addSpacing(12);
    m_loadButton = Button("sSpeedButton5", QStringLiteral("载 入"), bar, QStringLiteral("载入文本文件"));
    m_readButton = Button("sSpeedButton6", QStringLiteral("开 始"), bar, QStringLiteral("点击开始朗读"));
    m_stopButton = Button("sSpeedButton7", QStringLiteral("停 止"), bar, QStringLiteral("点击停止朗读"));
    m_stopButton->setEnabled(false);
    h->addWidget(m_loadButton);
    h->addWidget(m_readButton);
    h->addWidget(m_stopButton);
    h->addStretch(1);
    m_speedLabel = Label("sLabel3", QStringLiteral("朗读速度"), bar);
    h->addWidget(m_speedLabel);
    m_speedBar = new QSlider(Qt::Horizontal, bar);
    m_speedBar->setObjectName(QStringLiteral("sTrackBar1"));
    // The bar's value is used as the tempo without conversion, both when a reading starts and
    // while it runs; 0 is the middle of the range.
    m_speedBar->setRange(-50, 50);
    m_speedBar->setTickInterval(10);
    m_speedBar->setTickPosition(QSlider::TicksBelow);
    m_speedBar->setMinimumWidth(140);
    h->addWidget(m_speedBar);

    // The strip is built after this bar, so the lambda reads m_outputStrip when the box is
    // toggled, not now. The unticked box matches the strip's hidden start.
    connect(m_mp3Box, &QCheckBox::toggled, this, [this](bool on) { m_outputStrip->setVisible(on); });
    connect(m_loadButton, &QToolButton::clicked, this, &TReadTranFrame::onLoadClicked);
    connect(m_readButton, &QToolButton::clicked, this, &TReadTranFrame::onReadClicked);
    connect(m_stopButton, &QToolButton::clicked, this, &TReadTranFrame::onStopClicked);
    // m_reader is tested because this bar is built before the reader. When nothing is being read
    // the new value just stays in the bar, and onReadClicked() picks it up at the next start.
    connect(m_speedBar, &QSlider::valueChanged, this, [this](int v) {
        // The reading follows the bar at once.
        if (m_reader && m_reader->running())
            services().player().PlayerSetTempoNow(ReadAloud::Slot, float(v));
    });
    return bar;
}

QWidget* TReadTranFrame::buildOutputStrip() {
    m_outputStrip = new QFrame(this);
    m_outputStrip->setObjectName(QStringLiteral("sPanel11"));
    m_outputStrip->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(m_outputStrip);
    h->setContentsMargins(8, 4, 8, 4);
    h->addWidget(Label("sLabel4", QStringLiteral("保存位置:"), m_outputStrip));
    m_outFileEdit = new QLineEdit(m_outputStrip);
    m_outFileEdit->setObjectName(QStringLiteral("Edit_OutFile"));
    // Read-only because the path has to come from the settings or the folder form; m_outPath is
    // the value in use and this field shows it in native notation.
    m_outFileEdit->setReadOnly(true);
    h->addWidget(m_outFileEdit, 1);
    m_openFolderButton = Button("sSpeedButton2", QStringLiteral("打开文件夹"), m_outputStrip);
    m_folderButton = Button("sSpeedButton3", QStringLiteral("设置"), m_outputStrip);
    h->addWidget(m_openFolderButton);
    h->addWidget(m_folderButton);
    m_outputStrip->hide();
    connect(m_openFolderButton, &QToolButton::clicked, this, &TReadTranFrame::onOpenFolderClicked);
    connect(m_folderButton, &QToolButton::clicked, this, &TReadTranFrame::onFolderClicked);
    return m_outputStrip;
}

QWidget* TReadTranFrame::buildLanguageBar() {
    auto* bar = new QFrame(m_lowerPanel);
    bar->setObjectName(QStringLiteral("LanguageBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(8, 4, 8, 4);
    m_sourceCombo = new QComboBox(bar);
    m_sourceCombo->setObjectName(QStringLiteral("sComboBox1"));
    m_toLabel = Label("sLabel1", QStringLiteral("到"), bar);
    m_swapButton = new QToolButton(bar);
    m_swapButton->setObjectName(QStringLiteral("sSpeedButton1"));
    m_swapButton->setText(QStringLiteral("⇄"));
    m_swapButton->setToolTip(QStringLiteral("交换原文和目标语言"));
    m_swapButton->setMinimumSize(32, 28);
    m_targetCombo = new QComboBox(bar);
    m_targetCombo->setObjectName(QStringLiteral("sComboBox2"));
    for (QComboBox* c : {m_sourceCombo, m_targetCombo}) {
        c->setFont(vkfont::chinese(13));
        c->setMinimumWidth(130);
    }
    m_translateButton = Button("sSpeedButton4", QStringLiteral(" 翻  译"), bar);
    // Empty while idle. It takes the spare width of the row, so the other controls do not move
    // when onBusyChanged() fills it.
    m_busyLabel = Label("BusyLabel", QString(), bar);
    h->addWidget(m_sourceCombo);
    h->addWidget(m_toLabel);
    h->addWidget(m_swapButton);
    h->addWidget(m_targetCombo);
    h->addSpacing(12);
    h->addWidget(m_translateButton);
    h->addWidget(m_busyLabel, 1);

    // The memo font follows the language chosen for it; the entry's position is turned into a
    // language code first. The target combo does the same for its own memo.
    connect(m_sourceCombo, &QComboBox::currentIndexChanged, this,
            [this](int i) { setMemoFont(m_sourceMemo, SourceCode(i)); });
    connect(m_targetCombo, &QComboBox::currentIndexChanged, this,
            [this](int i) { setMemoFont(m_targetMemo, TargetCode(i)); });
    connect(m_swapButton, &QToolButton::clicked, this, &TReadTranFrame::onSwapClicked);
    connect(m_translateButton, &QToolButton::clicked, this, &TReadTranFrame::onTranslateClicked);
    return bar;
}

// Puts the frame into its starting state from the context and the settings.
void TReadTranFrame::startModule() {
    m_initialising = true;
    m_speedBar->setValue(ctx().readingSpeed);
    m_outPath = OutputFolderFrom(services().settings());
    m_outFileEdit->setText(QDir::toNativeSeparators(m_outPath));
    // May be empty; runTranslation() then uses DefaultAppId().
    m_appId = ReadAppId(services().databases().get(DbName::CuTable));
    // Emptied first, so that starting the module again does not list the languages twice.
    m_sourceCombo->clear();
    m_targetCombo->clear();
    for (const Language& l : SourceLanguages())
        m_sourceCombo->addItem(l.caption, l.code);
    for (const Language& l : TargetLanguages())
        m_targetCombo->addItem(l.caption, l.code);
    m_sourceCombo->setCurrentIndex(0);
    m_targetCombo->setCurrentIndex(0);
    // Sets both fonts outright, so they are right whether or not the calls above caused an index
    // change.
    applyFonts();
    // Set again because runTranslation() may have shortened the interval to 300 ms.
    m_checkTimer->setInterval(1000);
    m_checkTimer->start();
    m_initialising = false;
    layoutPanels();
}

// The timers stop first: a translation or check still waiting in one of them could otherwise start
// a request after the cancel. The player slot is stopped and closed here as well, and the
// auto-play flag is dropped without waiting for onReadingFinished().
void TReadTranFrame::closeDown() {
    m_checkTimer->stop();
    m_translateTimer->stop();
    m_client->cancel();
    m_reader->stop();
    services().player().PlayerStop(ReadAloud::Slot);
    services().player().PlayerClose(ReadAloud::Slot);
    ctx().setAutoPlayRunning(false);
}

// The choice is also stored as the "textFont" property, so it can be read back by name without
// comparing fonts.
void TReadTranFrame::setMemoFont(QPlainTextEdit* memo, const QString& code) {
    memo->setFont(FontFor(code) == TextFont::German ? vkfont::german(16) : vkfont::chinese(16));
    memo->setProperty("textFont", FontFor(code) == TextFont::German ? QStringLiteral("German")
                                                                    : QStringLiteral("Chinese"));
}

void TReadTranFrame::applyFonts() {
    setMemoFont(m_sourceMemo, SourceCode(m_sourceCombo->currentIndex()));
    setMemoFont(m_targetMemo, TargetCode(m_targetCombo->currentIndex()));
}

void TReadTranFrame::resizeEvent(QResizeEvent* event) {
    ModuleFrame::resizeEvent(event);
    layoutPanels();
}

void TReadTranFrame::layoutPanels() {
    // The lower panel (language bar and target memo) takes 45 % of the text area.
    const QRect r = m_textArea->rect();
    // At a height of 400 the panel gets 180 and starts at 220, the memo gets 214, and 6 pixels
    // stay free between them. At a height of 8 the memo's share would be 8 - 4 - 6 = -2, which
    // max() turns into 0.
    const int lowerHeight = int(std::lround(0.45 * r.height()));
    m_sourceMemo->setGeometry(0, 0, r.width(), std::max(0, r.height() - lowerHeight - 6));
    m_lowerPanel->setGeometry(0, r.height() - lowerHeight, r.width(), lowerHeight);
}

// Only watches: whatever is noticed here, the event goes on to the base class, so clicking and
// selecting in the memos work as usual.
bool TReadTranFrame::eventFilter(QObject* watched, QEvent* event) {
    const bool source = watched == m_sourceMemo->viewport();
    const bool target = watched == m_targetMemo->viewport();
    if (source || target) {
        if (event->type() == QEvent::MouseButtonPress) {
            (source ? m_sourceRadio : m_targetRadio)->setChecked(true);
        } else if (event->type() == QEvent::MouseButtonRelease && m_selectReadBox->isChecked()) {
            QPlainTextEdit* memo = source ? m_sourceMemo : m_targetMemo;
            // The release moves the selection after this filter: read it once the event is done.
            QTimer::singleShot(0, this, [this, memo, target] {
                // selectedText() separates paragraphs with U+2029 instead of a newline, so line
                // breaks are put back before the text is used for reading. A pick of nothing but
                // blanks leaves the last one in place.
                const QString picked =
                    memo->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
                if (!picked.trimmed().isEmpty()) {
                    m_selection = picked.trimmed();
                    m_selectionFromTarget = target;
                }
            });
        }
    }
    // The text area can change size while the frame does not, for example when the output strip
    // appears above it; resizeEvent() alone would miss that.
    if (watched == m_textArea && event->type() == QEvent::Resize)
        layoutPanels();
    return ModuleFrame::eventFilter(watched, event);
}

// Asks the settings at each call instead of keeping a copy.
QString TReadTranFrame::serviceUrl() const {
    return ServiceUrlFrom(services().settings());
}

// Goes through the host's ask() like the file question does; the answer is of no interest here.
void TReadTranFrame::message(const QString& text, QMessageBox::Icon icon) {
    Question q;
    q.icon = icon;
    q.text = text;
    q.parent = this;
    q.objectName = QStringLiteral("ReadTranMessage");
    host().ask(q);
}

// ---- Translation ----

void TReadTranFrame::onTranslateClicked() {
    if (m_client->busy()) { // the button cancels while a request runs
        m_client->cancel();
        return;
    }
    if (m_sourceMemo->toPlainText().trimmed().isEmpty())
        return;
    // runTranslation() follows from the event loop, once the click has been handled.
    m_translateTimer->start();
}

void TReadTranFrame::runTranslation() {
    m_translateTimer->stop();
    const QString base = serviceUrl();
    // The last check or request found no connection, so a new check is started beside this
    // attempt. Without a service address there is no point in it.
    if (!m_online && !base.isEmpty()) {
        m_checkTimer->setInterval(300);
        m_checkTimer->start();
    }
    // Cleared before the outcome is known, so an old translation never stands under a new source
    // text when the request fails or is cancelled.
    m_targetMemo->clear();
    const QString from = SourceCode(m_sourceCombo->currentIndex());
    const QString to = TargetCode(m_targetCombo->currentIndex());
    if (base.isEmpty()) {
        showGlossary(QStringLiteral("没有设置在线翻译服务的地址。"));
        return;
    }
    const QString id = m_appId.isEmpty() ? DefaultAppId() : m_appId;
    m_lastUrl = BuildRequestUrl(base, id, m_sourceMemo->toPlainText(), from, to);
    const QUrl url(m_lastUrl, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        message(QStringLiteral("在线翻译服务的地址无效：%1").arg(base), QMessageBox::Warning);
        return;
    }
    m_client->translate(url);
}

// The translate button stays enabled because it is the cancel button meanwhile. The language
// choice and the swap are locked, so the combos still match the request when the answer arrives.
void TReadTranFrame::onBusyChanged(bool busy) {
    m_translateButton->setText(busy ? QStringLiteral("取 消") : QStringLiteral(" 翻  译"));
    m_translateButton->setToolTip(busy ? QStringLiteral("取消正在进行的翻译") : QString());
    m_busyLabel->setText(busy ? QStringLiteral("正在翻译，请稍候……") : QString());
    m_sourceCombo->setEnabled(!busy);
    m_targetCombo->setEnabled(!busy);
    m_swapButton->setEnabled(!busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TReadTranFrame::onTranslated(const TranslateClient::Result& result) {
    using O = TranslateClient::Outcome;
    switch (result.outcome) {
    case O::Ok:
        m_online = true;
        m_targetMemo->setPlainText(result.text);
        emit translationShown();
        return;
    // Nothing is reported for a cancelled request; the target memo stays empty from
    // runTranslation().
    case O::Cancelled:
        return;
    case O::NetworkError:
        // The service cannot be reached: the word books still help.
        m_online = false;
        showGlossary(result.message);
        return;
    // The other outcomes show the client's message and leave m_online as it was; the glossary is
    // not used for them.
    default:
        message(result.message, QMessageBox::Warning);
        return;
    }
}

// Fills the target memo from the word books; reason, if given, tells the user why there is no
// online translation.
void TReadTranFrame::showGlossary(const QString& reason) {
    // The books are loaded when first needed and kept, so later calls only do the lookup.
    if (!m_glossary) {
        const Databases& dbs = services().databases();
        m_glossary = LoadGlossary(
            GlossaryBooks(dbs.binding(DbName::MenuData), dbs.dataDir(), dbs.binding(DbName::UserData)),
            services().ciphers());
    }
    const QString text = m_sourceMemo->toPlainText();
    QString body = m_glossary->gloss(text);
    // The books are searched by German word, so for another source language the result is replaced
    // by the heading and a note.
    if (SourceCode(m_sourceCombo->currentIndex()) != QLatin1String("de"))
        body = Glossary::Heading() + QStringLiteral("\n\n（离线词汇表只能查德语原文里的单词。）");
    // The reason goes in as the second line: in "H\nrest" the break is at 1, so the insert is at
    // 2. Without a break indexOf() gives -1 and the reason lands at 0, in front of everything.
    if (!reason.isEmpty())
        body.insert(body.indexOf(QLatin1Char('\n')) + 1, QStringLiteral("（%1）\n").arg(reason));
    // The glossary lists German words with Chinese meanings: both fonts are needed.
    m_targetMemo->setFont(vkfont::chinese(15));
    m_targetMemo->setPlainText(body);
    emit translationShown();
}

void TReadTranFrame::onConnectionTimer() {
    m_checkTimer->stop();
    // A separate check address has priority; without one the translation service itself is tried.
    QString check = CheckUrlFrom(services().settings());
    if (check.isEmpty())
        check = serviceUrl();
    if (check.isEmpty()) {
        m_online = false; // nothing to reach: the glossary serves, no warning
        return;
    }
    const QUrl url(check);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        // An unusable address counts as no connection and takes the same path as a failed check,
        // including its single warning.
        onConnectionChecked(false);
        return;
    }
    m_client->checkConnection(url);
}

// m_online follows each result, but m_warned limits the message to the first failure, however
// often the check is repeated.
void TReadTranFrame::onConnectionChecked(bool reachable) {
    m_online = reachable;
    if (reachable || m_warned)
        return;
    m_warned = true;
    message(QStringLiteral("无法连接至因特网，无法使用在线翻译功能！"), QMessageBox::Warning);
}

void TReadTranFrame::onSwapClicked() {
    // Both new indices are worked out before either combo changes; otherwise the second would be
    // computed from an already swapped first. They go through SwapIndices() because the two combos
    // are filled from separate language lists.
    const auto [source, target] = SwapIndices(m_sourceCombo->currentIndex(), m_targetCombo->currentIndex());
    m_sourceCombo->setCurrentIndex(source);
    m_targetCombo->setCurrentIndex(target);
    applyFonts();
}

// ---- Loading a text ----

void TReadTranFrame::onLoadClicked() {
    m_sourceMemo->clear();
    QString path;
    Question q;
    q.kind = Question::Kind::OpenFile;
    q.title = QStringLiteral("载入文本文件");
    q.folder = QDir::homePath();
    q.parent = this;
    // The chosen path comes back through this pointer, so path has to live until ask() returns.
    q.answer = &path;
    if (host().ask(q) != QMessageBox::Ok || path.isEmpty())
        return;
    QString error;
    const QString text = ReadTextFile(path, &error);
    // The error text decides, not the content: an empty file without an error is loaded as an
    // empty text.
    if (!error.isEmpty()) {
        message(error, QMessageBox::Warning);
        return;
    }
    m_sourceMemo->setPlainText(text);
}

// ---- Reading aloud ----

void TReadTranFrame::onReadClicked() {
    bool fromTarget = false;
    QString text;
    // A pick counts only while the box is ticked; otherwise, or before anything was picked, the
    // whole source memo is read. m_selectionFromTarget came with the pick and decides which combo
    // gives the language.
    if (m_selectReadBox->isChecked() && !m_selection.isEmpty()) {
        text = m_selection;
        fromTarget = m_selectionFromTarget;
    } else {
        text = m_sourceMemo->toPlainText();
    }
    const QString code =
        fromTarget ? TargetCode(m_targetCombo->currentIndex()) : SourceCode(m_sourceCombo->currentIndex());
    // The reader is told one of two languages, so every code that is not German is read as
    // Chinese.
    const bool chinese = !IsGermanCode(code);
    // An empty folder name means reading without writing an MP3.
    const QString folder = m_mp3Box->isChecked() ? m_outPath : QString();
    if (!m_reader->start(text, chinese, float(m_speedBar->value()), folder)) {
        // A blank text is passed over in silence; the message is for text that has characters but
        // nothing the reader can speak.
        if (text.trimmed().isEmpty())
            return;
        message(QStringLiteral("这段文字里没有可以朗读的内容。"));
        return;
    }
    // The buttons change only if the reading is still going on. For one that is already over, no
    // later finished signal could be relied on to enable the start button again.
    if (m_reader->running()) {
        m_readButton->setEnabled(false);
        m_stopButton->setEnabled(true);
        ctx().setAutoPlayRunning(true);
    }
}

void TReadTranFrame::onStopClicked() {
    // The buttons and the auto-play flag are left alone here; onReadingFinished() puts them back.
    m_reader->stop();
}

// Restores the idle state before reporting anything, so the message and the signal's receivers
// meet a frame that can start again. The path and the error are tested separately, as either may
// be empty.
void TReadTranFrame::onReadingFinished(bool completed, const QString& mp3, const QString& mp3Error) {
    m_readButton->setEnabled(true);
    m_stopButton->setEnabled(false);
    ctx().setAutoPlayRunning(false);
    if (!mp3.isEmpty())
        host().showStatusText(QStringLiteral("朗读已保存为 %1").arg(QDir::toNativeSeparators(mp3)));
    if (!mp3Error.isEmpty())
        message(mp3Error, QMessageBox::Warning);
    emit readingFinished(completed, mp3);
}

// ---- Output folder ----

void TReadTranFrame::onOpenFolderClicked() {
    // The folder appears when something is written into it; opening it makes it now.
    QDir().mkpath(m_outPath);
    // fromLocalFile() builds a proper file URL from the path; the plain string could be misread,
    // with a drive letter taken for a scheme.
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_outPath));
}

void TReadTranFrame::onFolderClicked() {
    // The cast gives null for a null pointer, so the form is built when first needed and then used
    // again.
    auto* form = qobject_cast<TOutDirForm*>(m_outDirForm.data());
    if (!form) {
        // The output folder is MP3 making's: one folder for every MP3 the program writes.
        form = new TOutDirForm(
            services().settings(), QStringLiteral("VoiceOut"),
            [this](const Question& q) { return host().ask(q); }, this);
        // Connected only when the form is built; done at each click, one choice would run the
        // handler several times. The new path serves the next reading, since a running one was
        // given its folder at the start.
        connect(form, &TOutDirForm::folderChosen, this, [this](const QString& path) {
            m_outPath = path;
            m_outFileEdit->setText(QDir::toNativeSeparators(path));
        });
        m_outDirForm = form;
    }
    // Done at each opening, so a reused form begins at the folder now in use and not at one looked
    // at earlier.
    form->selectFolder(m_outPath);
    host().centreOverWorkArea(form);
    // No result is read here: a choice arrives through folderChosen, and without that signal
    // m_outPath stays as it is.
    form->open();
}
