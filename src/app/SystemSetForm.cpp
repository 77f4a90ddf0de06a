/*
 * Builds a fixed-size dialog with one group of controls for German and one for Chinese, and plays
 * a sample file for either. The constructor makes both groups with one lambda and wires their
 * buttons; showEvent then resets the controls from the stored tempo. A click on a try-out button
 * takes that group's slider value to tryOut, which plays through slot 0 of the shared player. Both
 * languages use that slot, so a second try-out replaces the first, and done frees it when the
 * dialog closes.
 */
#include "app/SystemSetForm.h"

#include "app/AppContext.h"
#include "app/Fonts.h"
#include "app/Services.h"
#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "core/Settings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

static QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// CustomizeWindowHint switches off the default window decorations, so the title and the close
// button have to be asked for by their own flags.
TSystemSetForm::TSystemSetForm(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ctx(ctx) {
    setObjectName(QStringLiteral("TSystemSetForm"));
    setWindowTitle(QStringLiteral("系统设置"));
    setFixedSize(444, 491);
    setFont(vkfont::chinese(14));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(18, 16, 18, 14);
    lay->setSpacing(12);

    // Fills one grid: radio buttons in row 0, voice in row 1, speed in row 2, try-out button in
    // row 3. The four widgets the caller needs later come back through the pointer arguments, and
    // the button is returned so that the caller can connect it.
    auto makeGroup = [&](const char* name, const QString& title, const char* callLab, const QString& callText,
                         const char* rA, const char* rB, const char* nameLab, const char* combo,
                         const QString& voice, const char* speedLab, const char* track, const char* button,
                         QRadioButton** used, QRadioButton** other, QComboBox** box, QSlider** slider) {
        auto* g = new QGroupBox(title, this);
        g->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(g);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(10);
        grid->addWidget(label(g, callLab, callText), 0, 0);
        // Lessons come with recordings; the learner's own entries and anything else
        // without one are read by espeak-ng. There is no other mode to choose.
        *used = new QRadioButton(QStringLiteral("真人录音与语音合成"), g);
        (*used)->setObjectName(QString::fromLatin1(rA));
        *other = new QRadioButton(QStringLiteral("仅语音合成"), g);
        (*other)->setObjectName(QString::fromLatin1(rB));
        auto* radios = new QHBoxLayout;
        radios->addWidget(*used);
        radios->addWidget(*other);
        radios->addStretch(1);
        grid->addLayout(radios, 0, 1);
        grid->addWidget(label(g, nameLab, QStringLiteral("语音名称：")), 1, 0);
        *box = new QComboBox(g);
        (*box)->setObjectName(QString::fromLatin1(combo));
        (*box)->addItem(voice);
        (*box)->setToolTip(QStringLiteral("没有录音的单词和句子（例如用户词库中的）由此语音朗读"));
        grid->addWidget(*box, 1, 1);
        // The slider runs from -50 to 50, the same limits to which AudioEngine clamps a tempo,
        // with 0 as normal speed.
        grid->addWidget(label(g, speedLab, QStringLiteral("语音速度：")), 2, 0);
        *slider = new QSlider(Qt::Horizontal, g);
        (*slider)->setObjectName(QString::fromLatin1(track));
        (*slider)->setRange(-50, 50);
        (*slider)->setTickInterval(5);
        (*slider)->setTickPosition(QSlider::TicksBelow);
        (*slider)->setSingleStep(1);
        (*slider)->setPageStep(5);
        grid->addWidget(*slider, 2, 1);
        auto* b = new QToolButton(g);
        b->setObjectName(QString::fromLatin1(button));
        b->setText(QStringLiteral("  发  音  试  听"));
        b->setMinimumSize(180, 32);
        grid->addWidget(b, 3, 1, Qt::AlignLeft);
        grid->setColumnStretch(1, 1);
        lay->addWidget(g);
        return b;
    };
    // The German group's title is set at creation; the Chinese one as designed.
    QRadioButton* germanOther = nullptr;
    QRadioButton* chineseOther = nullptr;
    QToolButton* germanTryOut = makeGroup(
        "sGroupBox1", QStringLiteral("德语—语音"), "sLabel1", QStringLiteral("调用方式："), "sRadioButton1",
        "sRadioButton2", "sLabel2", "sComboBox1", QStringLiteral("espeak-ng 德语"), "sLabel3", "sTrackBar1",
        "sSpeedButton1", &m_germanMode, &germanOther, &m_germanVoice, &m_germanSpeed);
    // The two radio arguments are swapped against the German call: sRadioButton3 lands in
    // chineseOther and sRadioButton4 in m_chineseMode. The lambda has then given them the wrong
    // texts, which the setText calls below exchange.
    QToolButton* chineseTryOut = makeGroup(
        "sGroupBox2", QStringLiteral("汉语—语音"), "sLabel4", QStringLiteral("调用模式："), "sRadioButton3",
        "sRadioButton4", "sLabel5", "sComboBox2", QStringLiteral("espeak-ng 普通话"), "sLabel6", "sTrackBar2",
        "sSpeedButton2", &chineseOther, &m_chineseMode, &m_chineseVoice, &m_chineseSpeed);
    // The Chinese group has the two the other way round (its first is the unused one).
    chineseOther->setText(QStringLiteral("仅语音合成"));
    m_chineseMode->setText(QStringLiteral("真人录音与语音合成"));
    // Radio buttons with the same parent exclude one another, so with the other one disabled the
    // learner cannot move the check mark that showEvent sets.
    germanOther->setEnabled(false);
    chineseOther->setEnabled(false);
    connect(germanTryOut, &QToolButton::clicked, this, &TSystemSetForm::sSpeedButton1Click);
    connect(chineseTryOut, &QToolButton::clicked, this, &TSystemSetForm::sSpeedButton2Click);

    lay->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    ok->setObjectName(QStringLiteral("sBitBtn1"));
    auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
    cancel->setObjectName(QStringLiteral("sBitBtn2"));
    // With autoDefault off, a button does not become the dialog's default, the one Enter presses,
    // just by taking the focus.
    for (QPushButton* p : {ok, cancel}) {
        p->setMinimumSize(96, 32);
        p->setAutoDefault(false);
        buttons->addWidget(p);
    }
    lay->addLayout(buttons);
    // QDialog's accept and reject both end in the virtual done(), so both buttons stop a sample
    // that is still playing.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs at each showing, so slider positions left from an earlier one are replaced by the stored
// tempo.
void TSystemSetForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    m_germanMode->setChecked(true);
    m_chineseMode->setChecked(true);
    m_germanVoice->setCurrentIndex(0);
    m_chineseVoice->setCurrentIndex(0);
    const int tempo =
        m_ctx.services().settings().ReadInteger(QStringLiteral("SystemSet"), QStringLiteral("Tempo"), 0);
    // One stored value feeds both sliders. QSlider limits it to its range: a stored 80 shows as
    // 50.
    m_germanSpeed->setValue(tempo);
    m_chineseSpeed->setValue(tempo);
    // The cancel button is a local of the constructor and is found again by its object name; under
    // another name the focus would silently stay where it was.
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("sBitBtn2")))
        cancel->setFocus();
}

// The old sample is stopped and closed before the file is looked for, so a missing or unreadable
// file leaves silence, with no message.
void TSystemSetForm::tryOut(const QString& file, int tempo) {
    SoundPlay* p = &m_ctx.services().player();
    p->PlayerStop(0);
    p->PlayerClose(0);
    p->PlayerSetTempo(0, float(tempo));
    const QString path = m_ctx.paths().dataFile(file);
    if (QFileInfo::exists(path) && p->PlayerLoadFile(0, path))
        p->PlayerPlay(0);
}

void TSystemSetForm::sSpeedButton1Click() {
    tryOut(QStringLiteral("VkGer.mp3"), m_germanSpeed->value());
}
void TSystemSetForm::sSpeedButton2Click() {
    tryOut(QStringLiteral("VkChi.mp3"), m_chineseSpeed->value());
}

// Slot 0 is released before QDialog::done hides the dialog and emits its signals, so code reacting
// to them finds the sample stopped.
void TSystemSetForm::done(int r) {
    m_ctx.services().player().PlayerStop(0);
    m_ctx.services().player().PlayerClose(0);
    QDialog::done(r);
}
