/*
 * Runs the cycle of choosing, hearing, recording and scoring that concrete frames build on.
 * choose() makes a key current and empties the model, playModel() then stores and plays the new
 * one, and a finished recording goes with that model to m_scoring, whose answer returns to
 * onScored(). A subclass must therefore call choose() before playModel(); in the reverse order the
 * model would be emptied again and no recording scored.
 */
#include "pronunciation/PracticeFrame.h"

#include "app/Services.h"
#include "app/Skin.h"
#include "audio/SoundRecorder.h"
#include "lesson/ui/DisplayPanel.h"
#include "lesson/ui/RecordingBar.h"
#include "lesson/ui/WaveComparison.h"
#include "pronunciation/PronunciationWidgets.h"
#include "pronunciation/logic/PronunciationTables.h"
#include "store/Database.h"

#include <QLabel>
#include <QToolButton>

namespace pronunciation {

PracticeFrame::PracticeFrame(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host,
                             QWidget* parent)
    : ModuleFrame(module, ctx, host, parent),
      m_content(services().databases().get(QStringLiteral("Foreign_Voice"))) {
    m_bar = new lesson::RecordingBar(
        services().recorder(), services().player(),
        [this](QMessageBox::Icon icon, const QString& text) {
            this->host().ask(icon, text, QMessageBox::Ok);
        },
        this, {.recordName = "sBitBtn2", .listenName = "sBitBtn3", .buttonsInRow = false});
    m_bar->setActive([this] { return isCurrentModule(); });
    m_readButton = lesson::BarButton("sBitBtn1", QStringLiteral("朗 读"), m_bar);
    m_bar->addLeadingButton(m_readButton);

    m_problem = ContentProblemLabel(this);

    connect(m_readButton, &QToolButton::clicked, this, [this] {
        if (!m_current.isEmpty())
            replay();
    });
    // The earlier attempt's score is dropped as soon as a new recording begins, so it can't appear
    // over the new one.
    connect(m_bar, &lesson::RecordingBar::recordingStarted, this, [this] { m_scoring.cancel(); });
    connect(m_bar, &lesson::RecordingBar::recordingReady, this, &PracticeFrame::onRecordingReady);
    connect(&m_scoring, &AttemptScoring::scored, this, &PracticeFrame::onScored);
}

PracticeFrame::~PracticeFrame() {
    // Cancelling first makes an answer still on its way stale; the wait then keeps the object
    // alive until the running jobs have ended.
    m_scoring.cancel();
    m_scoring.waitForDone();
}

void PracticeFrame::startModule() {
    m_bar->open();
    applyColours();
    if (!m_content.check()) {
        m_problem->setText(m_content.problem());
        m_problem->show();
    }
}

void PracticeFrame::closeDown() {
    m_scoring.cancel();
    m_bar->stopModel();
    m_bar->discard();
}

void PracticeFrame::onSkinChanged(int) {
    applyColours();
}

void PracticeFrame::applyColours() {
    const SkinManager& skin = services().skin();
    m_bar->comparison()->setColours(skin.colour("highlight"), skin.colour("navBack"), skin.colour("base"));
}

void PracticeFrame::choose(const QString& key) {
    m_bar->stopModel();
    // Compares the old key with the new one, so it has to run before m_current is overwritten.
    const PanelClearing clear = PanelsToClear(m_current, key);
    if (clear.upper)
        m_bar->comparison()->clearUpper();
    if (clear.lower) {
        m_bar->comparison()->clearLower();
        m_scoring.cancel(); // the score belonged to the other model
    }
    m_current = key;
    // Until playModel() supplies the new sound, a recording must not be scored against the
    // previous key's model.
    m_model.clear();
}

void PracticeFrame::playModel(const QByteArray& fileImage) {
    m_model = fileImage;
    m_bar->playModel(fileImage);
}

void PracticeFrame::forgetCurrent() {
    m_current.clear();
    m_model.clear();
}

void PracticeFrame::onRecordingReady() {
    // Empty before the first choice, after forgetCurrent(), and when the content had no sound for
    // the key; the learner then gets a hint instead of a score.
    if (m_model.isEmpty()) {
        m_bar->comparison()->showScoreNote(QStringLiteral("先点选并听示范，再录音比较"));
        return;
    }
    m_bar->comparison()->showScoreNote(QStringLiteral("正在评分…"));
    m_scoring.request(m_model, services().recorder().lastRecording());
}

void PracticeFrame::onScored(const SimilarityScore& score) {
    if (score.ok)
        m_bar->comparison()->showScore(score.score, score.verdict);
    else
        m_bar->comparison()->showScoreNote(score.error);
}

} // namespace pronunciation
