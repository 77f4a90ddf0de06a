/*
 * Builds the whole home page in its constructor: the title with its shadow, the subtitle, six
 * module buttons and the contact lines. A button takes its text and picture from the module that
 * claims its slot, and a click leaves the page only as a slot number in a signal, so the receiver
 * decides what to open. Later changes, a note on a button or another shadow colour, work on
 * widgets and captions kept from construction.
 */
#include "app/HomePage.h"

#include "app/Badge.h"
#include "app/Fonts.h"
#include "app/ModuleRegistry.h"
#include "app/PictureCache.h"
#include "core/ShellRules.h"
#include "core/TextRoutines.h"

#include <QDesktopServices>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The big buttons' images: a white ring with one character.
static QIcon bigIcon(const QString& ch, PictureCache& pictures) {
    return BadgeIcon(pictures, ch, {64, 30, 3, QColor(255, 255, 255, 40), QColor(255, 255, 255, 230), 3});
}

HomePage::HomePage(const ModuleRegistry& modules, PictureCache& pictures, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("MainPan"));
    setFixedSize(806, 628);
    setAttribute(Qt::WA_StyledBackground);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(40, 36, 40, 28);
    lay->setSpacing(0);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("TitleLab"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(vkfont::german(54, true));
    m_title->setText(SpaceOutText(QString::fromLatin1(shell::kProductName)));
    // The label takes ownership of the effect through setGraphicsEffect; m_shadow is kept to read
    // and change the colour later.
    m_shadow = new QGraphicsDropShadowEffect(m_title);
    m_shadow->setOffset(3, 3);
    m_shadow->setBlurRadius(6);
    m_title->setGraphicsEffect(m_shadow);
    lay->addWidget(m_title);

    auto* sub = new QLabel(QStringLiteral("德语单词 · 句子 · 发音 学习软件"), this);
    sub->setObjectName(QStringLiteral("SubTitleLab"));
    sub->setAlignment(Qt::AlignCenter);
    sub->setFont(vkfont::chinese(17));
    lay->addSpacing(6);
    lay->addWidget(sub);
    lay->addSpacing(34);

    // Order on the page: slots 2 1 3 / 4 5 6 (单词初记 单词复习 迷你单词 / 朗读句子 语音复读 今日复习).
    m_buttons.resize(kSlots);
    // Sized before the loop, which writes by index. A slot without a module keeps an empty
    // caption, and setNote relies on that to leave its button alone.
    m_captions.resize(kSlots);
    for (int i = 0; i < kSlots; ++i) {
        const int slot = i + 1;
        const ModuleDescriptor* d = modules.atHomeSlot(slot);
        auto* b = new QToolButton(this);
        // Padded to two digits: slot 3 gives Main_SpeedButton_03.
        b->setObjectName(QStringLiteral("Main_SpeedButton_%1").arg(slot, 2, 10, QLatin1Char('0')));
        b->setProperty("homeButton", true);
        // Code 0 marks a button whose slot no module claims.
        b->setProperty("moduleCode", d ? d->code : 0);
        if (d) {
            m_captions[i] = d->caption;
            b->setText(d->caption);
            b->setIcon(bigIcon(d->buttonGlyph(), pictures));
        }
        b->setIconSize(QSize(64, 64));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFont(vkfont::chinese(19, true));
        b->setFixedSize(196, 132);
        b->setCursor(Qt::PointingHandCursor);
        // The slot is captured by value, so each button reports its own number from 1 to 6 after
        // the loop has ended.
        connect(b, &QToolButton::clicked, this, [this, slot] { emit bigButtonClicked(slot); });
        m_buttons[i] = b;
    }
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(34);
    grid->setVerticalSpacing(26);
    grid->addWidget(m_buttons[1], 0, 0);
    grid->addWidget(m_buttons[0], 0, 1);
    grid->addWidget(m_buttons[2], 0, 2);
    // The lower row is a layout of its own across all three columns. Its width is 3 x 196 + 2 x 34
    // = 656, the same as the upper row and within the 726 that the page margins leave, so the
    // columns line up.
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(34);
    row2->addStretch(1);
    row2->addWidget(m_buttons[3]);
    row2->addWidget(m_buttons[4]);
    row2->addWidget(m_buttons[5]);
    row2->addStretch(1);
    grid->addLayout(row2, 1, 0, 1, 3);
    auto* gridRow = new QHBoxLayout;
    gridRow->addStretch(1);
    gridRow->addLayout(grid);
    gridRow->addStretch(1);
    lay->addLayout(gridRow);
    lay->addStretch(1);

    // Contact lines.
    auto* contact = new QGridLayout;
    contact->setHorizontalSpacing(8);
    contact->setVerticalSpacing(4);
    auto addLine = [&](int row, const QString& caption, QLabel* value) {
        auto* c = new QLabel(caption, this);
        c->setFont(vkfont::chinese(14));
        value->setFont(vkfont::chinese(14));
        contact->addWidget(c, row, 0, Qt::AlignRight);
        contact->addWidget(value, row, 1, Qt::AlignLeft);
    };
    // Every line as caption and value, so that the four values start in one column.
    auto* dev = new QLabel(QStringLiteral("Trelmont 德语学习工作室"), this);
    dev->setObjectName(QStringLiteral("DeveloperLab"));
    addLine(0, QStringLiteral("开发者："), dev);
    auto* mail = new QLabel(QString::fromLatin1(shell::kFeedbackMailbox), this);
    mail->setObjectName(QStringLiteral("MailLab"));
    auto* phone = new QLabel(QStringLiteral("400-800-1217 (工作日 9:00–17:00)"), this);
    phone->setObjectName(QStringLiteral("ServiceLab"));
    auto* web = new QLabel(this);
    web->setObjectName(QStringLiteral("WebLab"));
    web->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(shell::kHomePageUrl)));
    web->setTextFormat(Qt::RichText);
    // With this off the label emits linkActivated instead of opening the address itself, and the
    // handler below opens it.
    web->setOpenExternalLinks(false);
    web->setCursor(Qt::PointingHandCursor);
    connect(web, &QLabel::linkActivated, this,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    addLine(1, QStringLiteral("邮    箱："), mail);
    addLine(2, QStringLiteral("客    服："), phone);
    addLine(3, QStringLiteral("网    址："), web);
    auto* contactRow = new QHBoxLayout;
    contactRow->addStretch(1);
    contactRow->addLayout(contact);
    contactRow->addStretch(1);
    lay->addLayout(contactRow);
}

void HomePage::setTitleShadow(const QColor& c) {
    m_shadow->setColor(c);
    m_title->update();
}

QColor HomePage::titleShadow() const {
    return m_shadow->color();
}

// Slots count from 1, the lists from 0. value() gives null or an empty string outside the range,
// so slot 0 or 7 changes nothing. The text is rebuilt from the stored caption each time, so a new
// note replaces the old one: caption X with note 5 reads X（5）, and an empty note gives X again.
void HomePage::setNote(int slot, const QString& note) {
    QToolButton* b = m_buttons.value(slot - 1);
    if (!b || m_captions.value(slot - 1).isEmpty())
        return;
    const QString caption = m_captions.value(slot - 1);
    b->setText(note.isEmpty() ? caption : caption + QStringLiteral("（") + note + QStringLiteral("）"));
}
