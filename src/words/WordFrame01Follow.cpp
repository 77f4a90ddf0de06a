// First memorisation: the follow-reading page with the learner's recording.
#include "words/logic/WordKeys.h"

#include "lesson/LessonText.h"
#include "words/WordFrame01.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "app/Services.h"
#include "audio/SoundRecorder.h"
#include "audio/ui/SpectrumWidget.h"
#include "core/Settings.h"
#include "lesson/ui/RecordingBar.h"
#include "store/WorkTable.h"
#include "words/logic/WordText.h"

using namespace words;

QWidget* TWordFrame01::buildFollowPage() {
    QVBoxLayout* v = nullptr;
    QWidget* page = newPage("FollowPage", &v);

    m_followDisplay = new QFrame(page);
    m_followDisplay->setObjectName(QStringLiteral("GD_DisplayPanel"));
    m_followDisplay->setFrameShape(QFrame::StyledPanel);
    m_followDisplay->setStyleSheet(QStringLiteral("#GD_DisplayPanel{background:white;}"));
    auto* g = new QGridLayout(m_followDisplay);
    auto lab = [&](const char* name, QFont f, const char* style = nullptr) {
        auto* l = new QLabel(m_followDisplay);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        if (style)
            l->setStyleSheet(QString::fromLatin1(style));
        return l;
    };
    m_followPrevious = lab("GD_YiXueLabel", lesson::GermanFont(18), "color:#8a8a8a;");
    m_followWord = lab("GD_DispLabel", lesson::GermanFont(40, true));
    m_followIpa = lab("GD_RomanLabel", lesson::GermanFont(20), "color:#2f5f8f;");
    m_followMeaning = lab("GD_ChineseLabel", lesson::ChineseFont(26));
    m_followNextWord = lab("GD_WeiXueLabel", lesson::GermanFont(18), "color:#8a8a8a;");
    m_followPosition = lab("GD_JSLabel", lesson::GermanFont(16, true));
    m_readAlongMark = new QLabel(m_followDisplay);
    m_readAlongMark->setObjectName(QStringLiteral("Image1"));
    m_readAlongMark->setPixmap(lesson::TickPixmap(40));
    m_readAlongMark->setToolTip(QStringLiteral("已跟读"));
    m_readAlongMark->setVisible(false);
    // previous | word | next on the word row, transcription below, meaning row
    g->addWidget(m_followPrevious, 0, 0);
    g->addWidget(m_followWord, 0, 1);
    g->addWidget(m_followNextWord, 0, 2);
    g->addWidget(m_followIpa, 1, 0, 1, 3);
    g->addWidget(m_followMeaning, 2, 0, 1, 3);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(m_followPosition);
    foot->addWidget(m_readAlongMark);
    foot->addStretch(1);
    g->addLayout(foot, 3, 0, 1, 3);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 4);
    g->setColumnStretch(2, 2);
    g->setRowStretch(0, 35);
    g->setRowStretch(1, 15);
    g->setRowStretch(2, 35);
    g->setRowStretch(3, 15);
    v->addWidget(m_followDisplay, 1);

    m_recordingBar = new lesson::RecordingBar(
        services().recorder(),
        [this](QMessageBox::Icon icon, const QString& text) { ask(icon, text, QMessageBox::Ok); }, page,
        {.recordName = "sSpeedButton13", .listenName = "sSpeedButton14", .buttonsInRow = true});
    v->addWidget(m_recordingBar);

    auto tb = [&](const char* name, const QString& text, QWidget* parent) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setFont(lesson::ChineseFont(14));
        b->setMinimumSize(72, 32);
        return b;
    };
    auto* steps = new QHBoxLayout;
    m_followPriorButton = tb("sSpeedButton15", QStringLiteral("◀ 上一个"), page);
    m_followPriorButton->setToolTip(QStringLiteral("上一个"));
    m_followNextButton = tb("sSpeedButton16", QStringLiteral("下一个 ▶"), page);
    m_followNextButton->setToolTip(QStringLiteral("下一个"));
    m_readAlongButton = tb("sSpeedButton17", QStringLiteral("✔ 已跟读"), page);
    m_readAlongButton->setToolTip(QStringLiteral("标记，已跟读"));
    m_followSpeakButton = tb("sSpeedButton18", QStringLiteral("发 音"), page);
    steps->addStretch(1);
    for (QToolButton* b : {m_followPriorButton, m_followSpeakButton, m_readAlongButton, m_followNextButton})
        steps->addWidget(b);
    steps->addStretch(1);
    v->addLayout(steps);

    connect(m_followPriorButton, &QToolButton::clicked, this, &TWordFrame01::onFollowPrior);
    connect(m_followNextButton, &QToolButton::clicked, this, &TWordFrame01::onFollowNext);
    connect(m_readAlongButton, &QToolButton::clicked, this, &TWordFrame01::onMark);
    connect(m_followSpeakButton, &QToolButton::clicked, this, [this] { speak(0); });
    return page;
}

void TWordFrame01::buildWordList() {
    m_wordList = m_run->words();
}

void TWordFrame01::followDisplay() {
    for (QLabel* l : {m_followPrevious, m_followWord, m_followIpa, m_followMeaning, m_followNextWord})
        l->clear();
    // Discarding ends a recording under way: the button offers a new one.
    m_recordingBar->discard();
    if (m_run->isEmpty()) {
        m_followPosition->clear();
        m_readAlongMark->setVisible(false);
        m_followPriorButton->setEnabled(false);
        m_followNextButton->setEnabled(false);
        return;
    }
    const WordRow w = m_run->current();
    m_followWord->setText(w.danCi);
    m_followIpa->setText(w.yinBiao);
    m_followMeaning->setText(w.meaningText());
    const int i = m_run->recNo();
    const int n = m_run->left();
    m_followPosition->setText(lesson::PositionText(i, n));
    m_readAlongMark->setVisible(w.readAlong);
    const bool neighbours = services().settings().ReadBool(section(), key::NeighboursShown, true);
    if (neighbours) {
        const Neighbours nb = NeighbourWords(m_wordList, i, n);
        m_followPrevious->setText(nb.previous);
        m_followNextWord->setText(nb.next);
    }
    m_followPriorButton->setEnabled(!m_run->isFirst());
    m_followNextButton->setEnabled(!m_run->isLast());
    restart(m_speakTimer, 10);
}

void TWordFrame01::onFollowPrior() {
    if (m_run->isEmpty() || m_run->isFirst())
        return;
    m_run->prior();
    followDisplay();
}

void TWordFrame01::onFollowNext() {
    if (m_run->isEmpty() || m_run->isLast())
        return;
    m_run->next();
    followDisplay();
}

void TWordFrame01::onMark() {
    if (m_run->isEmpty())
        return;
    m_run->markReadAlong();
    m_readAlongMark->setVisible(true);
}
