#include "app/AboutForm.h"

#include "app/AppContext.h"
#include "app/Fonts.h"
#include "app/MainWindow.h"
#include "app/ModuleFrame.h"
#include "app/Skin.h"
#include "app/core/Settings.h"
#include "app/core/ShellRules.h"
#include "app/core/TextRoutines.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

TAboutForm::TAboutForm(AppContext& ctx, int showMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ctx(ctx), m_showMs(showMs) {
    setObjectName(QStringLiteral("TAboutForm"));
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(389, 240);
    setAttribute(Qt::WA_StyledBackground);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 22, 24, 16);
    lay->setSpacing(6);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("sLabel1"));
    m_name->setFont(vkfont::german(34, true));
    m_name->setAlignment(Qt::AlignCenter);
    lay->addWidget(m_name);
    auto* ver = new QHBoxLayout;
    ver->addStretch(1);
    auto* l2 = new QLabel(QStringLiteral("版本:"), this);
    l2->setObjectName(QStringLiteral("sLabel2"));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("sLabel6"));
    ver->addWidget(l2);
    ver->addWidget(m_version);
    ver->addStretch(1);
    lay->addLayout(ver);
    lay->addStretch(1);
    auto* l3 = new QLabel(SpaceOutText(QStringLiteral("特雷蒙特德语工作室")), this);
    l3->setObjectName(QStringLiteral("sLabel3"));
    auto* l4 = new QLabel(QStringLiteral("2015 – 2017"), this);
    l4->setObjectName(QStringLiteral("sLabel4"));
    auto* l5 = new QLabel(QStringLiteral("Trelmont German Studio"), this);
    l5->setObjectName(QStringLiteral("sLabel5"));
    auto* web = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:white\">%1</a>")
                               .arg(QString::fromLatin1(shell::kHomePageUrl)),
                           this);
    web->setObjectName(QStringLiteral("sWebLabel1"));
    connect(web, &QLabel::linkActivated, this, [](const QString& u) { QDesktopServices::openUrl(QUrl(u)); });
    for (QLabel* l : {l2, m_version, l3, l4, l5, web}) {
        l->setFont(vkfont::chinese(14));
        l->setAlignment(Qt::AlignCenter);
    }
    l2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lay->addWidget(l3);
    lay->addWidget(l4);
    lay->addWidget(l5);
    lay->addWidget(web);

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        m_timer1.stop();
        accept();
    });
    FormCreate();
}

TAboutForm::~TAboutForm() {
    if (m_ctx.voicing == m_voicing)
        m_ctx.voicing = nullptr;
    if (m_ctx.player == m_player)
        m_ctx.player = nullptr;
    if (m_ctx.recorder == m_recorder)
        m_ctx.recorder = nullptr;
    if (m_ctx.settings == m_settings.get())
        m_ctx.settings = nullptr;
}

// FormCreate, in its order.
void TAboutForm::FormCreate() {
    m_settings = std::make_unique<Settings>(m_ctx.paths.configFile());
    m_ctx.settings = m_settings.get();

    // The built-in look, re-coloured by the saved scheme (out of range: the look as it is).
    m_skin = std::make_unique<SkinManager>();
    const int scheme = m_settings->ReadInteger(QStringLiteral("SystemSet"), QStringLiteral("SkinColor"), 0);
    if (!m_skin->apply(scheme))
        m_skin->apply(0);

    m_player = new SoundPlay(this);
    m_player->PlayerInit(3);
    m_recorder = new SoundRecorder(this);
    m_recorder->RecorderInit();
    m_voicing = new Voicing(*m_player, m_ctx.paths, this);
    m_ctx.player = m_player;
    m_ctx.recorder = m_recorder;
    m_ctx.voicing = m_voicing;

    connect(m_player, &SoundPlay::soundPlaybackDone, this,
            [this](int slot) { forwardToModule([slot](ModuleFrame* m) { m->onPlaybackDone(slot); }); });
    connect(m_player, &SoundPlay::waveAnalysisStop, this, [this](int slot, int peaks, int peakMs) {
        forwardToModule([=](ModuleFrame* m) { m->onWaveAnalysisStop(slot, peaks, peakMs); });
    });
    connect(m_recorder, &SoundRecorder::recordingDuration, this,
            [this](int ms) { forwardToModule([ms](ModuleFrame* m) { m->onRecordingDuration(ms); }); });
    connect(m_recorder, &SoundRecorder::recordingFinalizationDone, this,
            [this](int r) { forwardToModule([r](ModuleFrame* m) { m->onRecordingFinished(r); }); });
    connect(m_recorder, &SoundRecorder::playbackDone, this,
            [this] { forwardToModule([](ModuleFrame* m) { m->onRecorderPlaybackDone(); }); });

    // Scratch files of the last run go; the folder itself is made when missing.
    m_ctx.paths.ensureTemp();
    ClearFolder(m_ctx.paths.tempDir());
}

void TAboutForm::forwardToModule(const std::function<void(ModuleFrame*)>& f) {
    if (!m_ctx.mainWindow)
        return;
    if (ModuleFrame* m = m_ctx.mainWindow->currentModule())
        f(m);
}

void TAboutForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_ctx.mainWindow)
        m_ctx.mainWindow->centreOverWorkArea(this);
    m_name->setText(SpaceOutText(QString::fromLatin1(shell::kProductName)));
    m_version->setText(QString::fromLatin1(shell::kVersionText));
    m_timer1.start(qMax(0, m_showMs));
}

void TAboutForm::done(int) {
    m_timer1.stop();
    QDialog::done(QDialog::Accepted);
}
