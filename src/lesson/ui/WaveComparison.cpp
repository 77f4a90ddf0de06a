/*
 * Shows a model waveform above a recorded one, with a thin progress strip between them and a score
 * beside them. The constructor builds the layout; after that the owner pushes in colours,
 * progress, scores and the end of an analysis. analysisFinished() fetches the picture for its slot
 * at the panel's size, keeps it with its peak count and draws it. The kept model picture outlives
 * clearUpper(), which lets redrawModel() show it again without a new analysis.
 */
#include "lesson/ui/WaveComparison.h"

#include "audio/SoundPlay.h"
#include "audio/ui/WaveformView.h"
#include "lesson/ui/WordWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace lesson {

namespace {

constexpr int kPanelWidth = 320;

QLabel* VerticalCaption(const QString& first, const QString& second, QWidget* parent) {
    // The line break stacks the two characters, so the caption fits a column 18 pixels wide.
    auto* l = new QLabel(first + QLatin1Char('\n') + second, parent);
    l->setFont(ChineseFont(12));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(18);
    return l;
}

WaveformView* WavePanel(const char* name, int height, QWidget* parent) {
    auto* v = new WaveformView(parent);
    v->setObjectName(QString::fromLatin1(name));
    v->setFixedSize(kPanelWidth, height);
    // setColours() gives the background through the Window palette role, which Qt fills in for a
    // child widget only with this switched on.
    v->setAutoFillBackground(true);
    return v;
}

} // namespace

WaveComparison::WaveComparison(SoundPlay& player, QWidget* parent) : QFrame(parent), m_pictures(player) {
    setObjectName(QStringLiteral("WaveComparison"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(2);
    m_upper = WavePanel("DrawPanel1", 40, this);
    m_lower = WavePanel("DrawPanel2", 39, this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("sGauge1"));
    // One step is one millisecond: on a strip 320 pixels wide, 1750 ms fills half of it, 160
    // pixels.
    m_progress->setRange(0, ProgressMaximum);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(kPanelWidth, 4);
    g->addWidget(VerticalCaption(QStringLiteral("源"), QStringLiteral("音"), this), 0, 0);
    g->addWidget(m_upper, 0, 1);
    g->addWidget(m_progress, 1, 1);
    g->addWidget(VerticalCaption(QStringLiteral("录"), QStringLiteral("音"), this), 2, 0);
    g->addWidget(m_lower, 2, 1);
    h->addLayout(g);

    auto* box = new QVBoxLayout;
    box->setSpacing(0);
    m_score = new QLabel(this);
    m_score->setObjectName(QStringLiteral("ScoreLabel"));
    m_score->setFont(ChineseFont(26, true));
    m_score->setAlignment(Qt::AlignCenter);
    m_verdict = new QLabel(this);
    m_verdict->setObjectName(QStringLiteral("VerdictLabel"));
    m_verdict->setFont(ChineseFont(13));
    m_verdict->setAlignment(Qt::AlignCenter);
    m_verdict->setWordWrap(true);
    box->addStretch(1);
    box->addWidget(m_score);
    box->addWidget(m_verdict);
    box->addStretch(1);
    auto* scoreFrame = new QFrame(this);
    scoreFrame->setObjectName(QStringLiteral("ScorePanel"));
    scoreFrame->setFrameShape(QFrame::StyledPanel);
    scoreFrame->setFixedWidth(104);
    // setLayout() moves both labels from this widget to the frame, so they appear inside it and
    // are destroyed with it.
    scoreFrame->setLayout(box);
    h->addWidget(scoreFrame);
    showScoreNote(QStringLiteral("录音后显示相似度"));
}

void WaveComparison::setColours(const QColor& wave, const QColor& shadow, const QColor& background) {
    // The slots get their colours before a picture is fetched below; the other way round the
    // fetched pictures would still have the old ones.
    for (int slot : {ModelSlot, RecordingSlot})
        m_pictures.WaveSetColours(slot, wave, shadow);
    for (WaveformView* v : {m_upper, m_lower}) {
        QPalette p = v->palette();
        p.setColor(QPalette::Window, background);
        v->setPalette(p);
    }
    // Pictures on view are drawn again in the new colours.
    if (m_model.peaks > 0) {
        // The kept picture is renewed even while the upper panel is cleared, so a later
        // redrawModel() does not bring back the old colours. The panel itself is touched only if
        // it shows something.
        m_model.image = m_pictures.WaveBitmap(ModelSlot, m_upper->width(), m_upper->height());
        if (m_upper->peaks() > 0)
            draw(m_upper, m_model);
    }
    if (m_lower->peaks() > 0) {
        m_recording.image = m_pictures.WaveBitmap(RecordingSlot, m_lower->width(), m_lower->height());
        draw(m_lower, m_recording);
    }
}

void WaveComparison::clearUpper() {
    m_upper->clearPicture();
}

void WaveComparison::clearLower() {
    m_lower->clearPicture();
    // A default Picture has 0 peaks, the value draw() takes as nothing to show.
    m_recording = {};
    showScoreNote(QString());
}

void WaveComparison::redrawModel() {
    draw(m_upper, m_model);
}

void WaveComparison::draw(WaveformView* panel, const Picture& p) {
    if (p.peaks == 0)
        return; // nothing analysed: the panel stays as it is
    panel->setPicture(p.image, p.peaks);
}

void WaveComparison::analysisFinished(int slot, int peaks) {
    if (slot == ModelSlot) {
        m_model = {m_pictures.WaveBitmap(ModelSlot, m_upper->width(), m_upper->height()), peaks};
        draw(m_upper, m_model);
    } else if (slot == RecordingSlot) {
        m_recording = {m_pictures.WaveBitmap(RecordingSlot, m_lower->width(), m_lower->height()), peaks};
        draw(m_lower, m_recording);
    }
}

void WaveComparison::setProgress(int ms) {
    // QProgressBar ignores a value outside its range, so a late 3600 would leave the strip where
    // it was; clamped to 3500, it fills the strip.
    m_progress->setValue(std::clamp(ms, 0, ProgressMaximum));
}

void WaveComparison::showScore(int score, const QString& verdict) {
    m_score->setText(QString::number(score));
    m_verdict->setText(verdict);
}

void WaveComparison::showScoreNote(const QString& note) {
    // The dash replaces the number of an earlier attempt, so an old score does not stand beside a
    // new note.
    m_score->setText(QStringLiteral("—"));
    m_verdict->setText(note);
}

} // namespace lesson
