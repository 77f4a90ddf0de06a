/*
 * Lays out the symbol buttons, the display, the explanation and the sample words, and links them
 * to content and sound. A symbol click makes the symbol current, looks it up, plays its model and
 * refills the sample list; a click in that list plays the word's own recording on a separate slot.
 * The table and m_sampleSounds are filled together and must stay in step, because a row number is
 * the index into the sounds.
 */
#include "pronunciation/VoiceFrames.h"

#include "app/Fonts.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "lesson/ui/RecordingBar.h"
#include "lesson/ui/WaveComparison.h"
#include "pronunciation/PronunciationWidgets.h"
#include "pronunciation/logic/PronunciationTables.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace pronunciation {

namespace {

// The index serves only the object name; the caption is what a click later passes on for the
// lookup.
QToolButton* SymbolButton(int index, const QString& caption, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("SymbolButton%1").arg(index));
    b->setText(caption);
    b->setFont(vkfont::german(19));
    b->setFixedSize(42, 34);
    return b;
}

} // namespace

TVoiceFrame3::TVoiceFrame3(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent)
    : PracticeFrame(module, ctx, host, parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 8, 10, 8);
    v->setSpacing(6);
    v->addWidget(problemLabel());

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* symbols = new QFrame(this);
    symbols->setObjectName(QStringLiteral("SymbolGrid"));
    symbols->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(symbols);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(3);
    int line = 0, index = 0;
    for (const SymbolGroup& group : SymbolGroups()) {
        auto* label = new QLabel(group.label, symbols);
        label->setFont(vkfont::chinese(14, true));
        // Spans all rows of its group, which keeps the label centred beside them; column 0 is
        // reserved for labels, so buttons start at column 1.
        g->addWidget(label, line, 0, int(group.rows.size()), 1, Qt::AlignLeft | Qt::AlignVCenter);
        for (const QStringList& row : group.rows) {
            for (int k = 0; k < row.size(); ++k) {
                QToolButton* b = SymbolButton(++index, row[k], symbols);
                g->addWidget(b, line, 1 + k);
                // The caption is read from the button at click time and is the same text the
                // content lookup receives.
                connect(b, &QToolButton::clicked, this, [this, b] { symbolClicked(b->text()); });
            }
            ++line;
        }
        g->setRowMinimumHeight(line, 6); // a gap between the groups
        ++line;
    }
    g->setColumnMinimumWidth(0, 72);
    top->addWidget(symbols);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    auto* upperRight = new QHBoxLayout;
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("sPanel1"));
    m_display->setFont(vkfont::german(48));
    m_display->setAlignment(Qt::AlignCenter);
    m_display->setFrameShape(QFrame::StyledPanel);
    m_display->setFixedSize(104, 110);
    m_display->setAutoFillBackground(true);
    m_display->setBackgroundRole(QPalette::Base);
    upperRight->addWidget(m_display, 0, Qt::AlignTop);
    m_samples = new QTableWidget(0, 2, this);
    m_samples->setObjectName(QStringLiteral("sListView1"));
    m_samples->setHorizontalHeaderLabels({QStringLiteral("单词"), QStringLiteral("词意")});
    m_samples->verticalHeader()->hide();
    m_samples->setShowGrid(true);
    m_samples->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_samples->setSelectionMode(QAbstractItemView::SingleSelection);
    m_samples->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_samples->setColumnWidth(0, 105);
    m_samples->horizontalHeader()->setStretchLastSection(true);
    m_samples->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_samples->setWordWrap(false);
    m_samples->setFont(vkfont::german(14));
    m_samples->setMinimumWidth(210);
    m_samples->setFixedHeight(150);
    upperRight->addWidget(m_samples, 1);
    right->addLayout(upperRight);
    m_explain = DocumentViewer(QStringLiteral("RichView1"), 14, this);
    // Empty until a symbol is picked: say what picking one brings.
    m_explain->setPlaceholderText(
        QStringLiteral("点击左边的音标：听示范发音，这里显示它的发音方法，上面列出例词。"));
    right->addWidget(m_explain, 1);
    top->addLayout(right, 1);
    v->addLayout(top, 1);
    v->addWidget(recordingBar());

    // The column is ignored, so a click on either the word or its meaning plays the row.
    connect(m_samples, &QTableWidget::cellClicked, this, [this](int row, int) { playSample(row); });
}

void TVoiceFrame3::symbolClicked(const QString& caption) {
    m_display->setText(caption);
    // Must precede playModel(), since it stops the old model and empties the stored one.
    choose(caption);
    const SymbolEntry entry = content().symbol(caption);
    m_explain->setHtml(entry.explanation);
    // Brings a long explanation back to its beginning, wherever the previous one was left.
    m_explain->moveCursor(QTextCursor::Start);
    // Runs for a symbol that wasn't found too: its sound is empty, so a later recording gets the
    // hint to choose a model rather than a score.
    playModel(entry.sound);

    // Rows and sounds are emptied before the early return, so an unknown symbol doesn't keep the
    // words of the previous one.
    m_samples->setRowCount(0);
    m_sampleSounds.clear();
    if (!entry.found)
        return;
    // Uses the key that matched in the database, which may differ from the caption on the button.
    const QVector<SampleWord> words = content().samples(entry.key);
    m_samples->setRowCount(int(words.size()));
    for (int r = 0; r < words.size(); ++r) {
        auto* word = new QTableWidgetItem(words[r].word);
        auto* meaning = new QTableWidgetItem(words[r].chinese);
        // The table's own font is the German one, so the Chinese cell needs its own.
        meaning->setFont(vkfont::chinese(14));
        m_samples->setItem(r, 0, word);
        m_samples->setItem(r, 1, meaning);
        // Appended once per row, even when the recording is empty; skipping one would shift every
        // later word to the wrong sound.
        m_sampleSounds << words[r].sound;
    }
}

void TVoiceFrame3::playSample(int row) {
    if (row < 0 || row >= m_sampleSounds.size())
        return;
    // On the voice slot, so the model on slot 1 may go on at the same time.
    SoundPlay& player = services().player();
    // The slot is stopped and closed before loading, so a second click replaces the word still
    // playing. Playback starts only if the load succeeds.
    player.PlayerStop(Voicing::VoiceSlot);
    player.PlayerClose(Voicing::VoiceSlot);
    if (player.PlayerLoadMemory(Voicing::VoiceSlot, m_sampleSounds[row]))
        player.PlayerPlay(Voicing::VoiceSlot);
}

void TVoiceFrame3::closeDown() {
    // The base class stops the model and drops the recording; the voice slot is used by this frame
    // alone of the two classes, so it is released here.
    PracticeFrame::closeDown();
    services().player().PlayerStop(Voicing::VoiceSlot);
    services().player().PlayerClose(Voicing::VoiceSlot);
}

void TVoiceFrame3::replay() {
    // Takes the same path as a click. current() returns a copy, so the caption stays valid while
    // choose() assigns m_current.
    symbolClicked(current());
    // Has to follow the click path, which hands the model to the bar first.
    recordingBar()->comparison()->redrawModel();
}

} // namespace pronunciation
