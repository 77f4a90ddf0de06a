/*
 * Builds the navigation bar from a fixed table of shell buttons merged with the module table, and
 * runs it as an accordion. The constructor makes the titles once; a click on one announces itself,
 * then opens or closes its group, and the group's panel of buttons is built from its specs and
 * deleted again on closing. Button clicks leave as a group and an index into that group's specs,
 * so the live buttons must stay in the same order as the specs. Enabled states and notes come from
 * callbacks, asked when a panel is made and again on refresh.
 */
#include "app/NavigationBar.h"
#include "app/Badge.h"
#include "app/PictureCache.h"

#include "app/Fonts.h"
#include "app/ModuleRegistry.h"

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The shell's own buttons: everything on the bar that is not a module.
struct ShellButton {
    // The group counts from 0, as an index into kGroupTitles, while the position counts from 1.
    int group, position;
    const char* caption;
    NavAction action;
    bool hidden;
    const char* glyph;
};
const ShellButton kShellButtons[] = {
    {3, 3, "单词打字", NavAction::None, true, "打"},
    {4, 1, "系统设置", NavAction::SettingsDialog, false, "设"},
    {4, 2, "软件升级", NavAction::None, false, "升"},
    {5, 1, "软件帮助", NavAction::Help, false, "助"},
    {5, 2, "关    于", NavAction::About, false, "关"},
    {5, 3, "软件主页", NavAction::HomePage, false, "页"},
    {5, 4, "用户反馈", NavAction::Feedback, false, "馈"},
};
struct GroupTitle {
    const char* caption;
    bool closesModule, releasedAtHome;
};
// The order here is the group number used by the shell buttons, the module descriptors and the
// title glyphs and colours, so the tables must change together.
const GroupTitle kGroupTitles[] = {
    {"德语发音", false, true}, {"单词句子", false, true}, {"语音工具", false, true},
    {"单词游戏", false, true}, {"系统设置", true, true},  {"软件帮助", false, false},
};
} // namespace

QVector<NavGroupSpec> NavigationGroups(const ModuleRegistry& modules) {
    QVector<NavGroupSpec> groups;
    for (int g = 0; g < int(std::size(kGroupTitles)); ++g) {
        NavGroupSpec spec;
        spec.title = QString::fromUtf8(kGroupTitles[g].caption);
        spec.closesModule = kGroupTitles[g].closesModule;
        spec.releasedAtHome = kGroupTitles[g].releasedAtHome;
        // The highest position used by a module or a shell button ends the walk below. A position
        // that neither uses adds no button, so an index in spec.buttons can be lower than position
        // - 1: a group with only position 3 filled has that button at index 0.
        int last = 0;
        for (const ModuleDescriptor& m : modules.all())
            if (m.group == g)
                last = qMax(last, m.position);
        for (const ShellButton& b : kShellButtons)
            if (b.group == g)
                last = qMax(last, b.position);
        for (int p = 1; p <= last; ++p) {
            // A module wins over a shell button on the same place, so one registered at group 3,
            // position 3 takes the place of the hidden shell button there.
            if (const ModuleDescriptor* m = modules.at(g, p)) {
                spec.buttons.append(
                    {m->caption, NavAction::Module, m->code, m->hiddenButton, m->buttonGlyph()});
                continue;
            }
            for (const ShellButton& b : kShellButtons)
                if (b.group == g && b.position == p)
                    spec.buttons.append(
                        {QString::fromUtf8(b.caption), b.action, 0, b.hidden, QString::fromUtf8(b.glyph)});
        }
        groups.append(spec);
    }
    return groups;
}

// The group titles' and buttons' images: a round badge in the group's colour.
static QIcon badge(PictureCache& pictures, const QString& ch, const QColor& fill, int size) {
    // The second number is 11/20 of the size in whole pixels: 26 gives 14 and 40 gives 22.
    return BadgeIcon(pictures, ch, {size, size * 11 / 20, 1, fill, Qt::transparent, 0});
}

static const char* kTitleGlyphs[] = {"音", "词", "工", "戏", "设", "助"};
// These carry no alpha byte; QColor::fromRgb ignores alpha and makes them opaque. Like the glyphs,
// they are indexed by group and need an entry for each one.
static const QRgb kTitleColours[] = {0xE9804A, 0x4FA36B, 0x4A86C8, 0xC8913A, 0x7A6AC0, 0x3AA7A7};

NavigationBar::NavigationBar(QVector<NavGroupSpec> groups, PictureCache& pictures, QWidget* parent)
    : QWidget(parent), m_groups(std::move(groups)), m_pictures(pictures) {
    setObjectName(QStringLiteral("sFrameLookBar1"));
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    for (int g = 0; g < m_groups.size(); ++g) {
        auto* t = new QToolButton(this);
        t->setObjectName(QStringLiteral("NavTitle%1").arg(g));
        t->setProperty("navTitle", true);
        t->setProperty("open", false);
        t->setText(m_groups[g].title);
        t->setIcon(
            badge(m_pictures, QString::fromUtf8(kTitleGlyphs[g]), QColor::fromRgb(kTitleColours[g]), 26));
        t->setIconSize(QSize(26, 26));
        t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        t->setFixedHeight(42);
        t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        t->setFont(vkfont::chinese(15, true));
        t->setCursor(Qt::PointingHandCursor);
        connect(t, &QToolButton::clicked, this, [this, g] { onTitle(g); });
        m_layout->addWidget(t);
        m_titles.append(t);
    }
    // The stretch stays last and takes the spare height, so the titles and an open panel keep to
    // the top.
    m_layout->addStretch(1);
}

QToolButton* NavigationBar::title(int group) const {
    return group >= 0 && group < m_titles.size() ? m_titles[group] : nullptr;
}

void NavigationBar::onTitle(int group) {
    // The signal goes out before m_open is read, so a handler that opens or closes a group changes
    // which branch runs.
    emit titleClicked(group);
    if (m_open == group)
        closeGroup();
    else
        open(group);
}

void NavigationBar::open(int group) {
    if (group < 0 || group >= m_groups.size() || group == m_open)
        return;
    // The old panel has to go first: createPanel() refills m_buttons and computes its layout place
    // as if no other panel were there.
    closeGroup();
    m_open = group;
    createPanel(group);
    QToolButton* t = m_titles[group];
    t->setProperty("open", true);
    // A style sheet does not look at a changed property by itself; unpolish and polish make it
    // match the "open" selector again.
    t->style()->unpolish(t);
    t->style()->polish(t);
    // Sent last, so a handler already finds the new buttons through button() and buttonCount().
    emit groupOpened(group);
}

void NavigationBar::closeGroup() {
    if (m_open < 0)
        return;
    QToolButton* t = m_titles[m_open];
    t->setProperty("open", false);
    t->style()->unpolish(t);
    t->style()->polish(t);
    // The list does not own the buttons; the panel does, as their parent. Emptying it before the
    // delete leaves no pointers to destroyed buttons, and the delete also takes the panel out of
    // the layout and nulls the QPointer.
    m_buttons.clear();
    delete m_panel.data();
    m_open = -1;
}

void NavigationBar::createPanel(int group) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("NavPanel%1").arg(group));
    panel->setProperty("navPanel", true);
    panel->setAttribute(Qt::WA_StyledBackground);
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(14, 10, 14, 10);
    lay->setSpacing(6);
    // 0 stands for no module, and is also the code of the shell buttons, so it must not press
    // anything below.
    const int current = m_currentCode ? m_currentCode() : 0;
    const auto& buttons = m_groups[group].buttons;
    for (int i = 0; i < buttons.size(); ++i) {
        const NavButtonSpec& spec = buttons[i];
        auto* b = new QToolButton(panel);
        b->setObjectName(QStringLiteral("NavButton%1_%2").arg(group).arg(i + 1));
        b->setProperty("navButton", true);
        b->setFont(vkfont::chinese(14));
        applyNote(b, spec);
        b->setIcon(badge(m_pictures, spec.glyph.isEmpty() ? spec.caption.left(1) : spec.glyph,
                         QColor::fromRgb(kTitleColours[group]), 40));
        b->setIconSize(QSize(40, 40));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(72);
        // Only module buttons can stay pressed; the others just send their click.
        b->setCheckable(spec.action == NavAction::Module);
        applyEnabled(b, spec);
        if (b->isCheckable() && current != 0 && spec.code == current)
            b->setChecked(true);
        // A hidden button is still created and listed, which keeps the indexes in step with the
        // specs.
        b->setVisible(!spec.hidden);
        connect(b, &QToolButton::clicked, this, [this, group, i, b] {
            // Radio behaviour: the clicked module button stays pressed, the others are released.
            if (b->isCheckable()) {
                for (QAbstractButton* o : m_buttons)
                    if (o != b)
                        o->setChecked(false);
                // A click on a button already pressed has just toggled it off, so it is pressed
                // again here. setChecked() does not emit clicked(), so neither this nor the loop
                // above triggers another button.
                b->setChecked(true);
            }
            emit buttonTriggered(group, i);
        });
        lay->addWidget(b);
        m_buttons.append(b);
    }
    m_panel = panel;
    // Titles fill the layout from index 0 and no other panel is present, so group + 1 is the place
    // right under the group's own title: the panel of group 2 goes in at 3, before title 3.
    m_layout->insertWidget(group + 1, panel);
}

QAbstractButton* NavigationBar::button(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

int NavigationBar::buttonCount() const {
    return m_buttons.size();
}

void NavigationBar::releaseAll() {
    // Buttons that are not checkable ignore this, and no buttonTriggered goes out.
    for (QAbstractButton* b : m_buttons)
        b->setChecked(false);
}

void NavigationBar::applyToOpenPanel(void (NavigationBar::*apply)(QAbstractButton*, const NavButtonSpec&)
                                         const) {
    // Nothing is lost while the bar is closed, since createPanel() applies both the note and the
    // enabled state to new buttons.
    if (m_open < 0)
        return;
    const auto& buttons = m_groups[m_open].buttons;
    for (int i = 0; i < m_buttons.size() && i < buttons.size(); ++i)
        (this->*apply)(m_buttons[i], buttons[i]);
}

void NavigationBar::refreshEnabled() {
    applyToOpenPanel(&NavigationBar::applyEnabled);
}

void NavigationBar::refreshNotes() {
    applyToOpenPanel(&NavigationBar::applyNote);
}

void NavigationBar::applyNote(QAbstractButton* b, const NavButtonSpec& spec) const {
    const QString note = m_note && spec.action == NavAction::Module ? m_note(spec) : QString();
    // The text is rebuilt from the plain caption each time, so a refresh replaces the old note
    // instead of adding a second one.
    b->setText(note.isEmpty() ? spec.caption
                              : spec.caption + QStringLiteral("（") + note + QStringLiteral("）"));
}

void NavigationBar::applyEnabled(QAbstractButton* b, const NavButtonSpec& spec) const {
    // Without a rule the reason is empty, so the button is enabled and any earlier tooltip is
    // cleared.
    const QString why = m_disabledReason ? m_disabledReason(spec) : QString();
    b->setEnabled(why.isEmpty());
    b->setToolTip(why); // a disabled button says why it does nothing
}
