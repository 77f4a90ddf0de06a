#pragma once
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QToolButton;
class QVBoxLayout;

class ModuleRegistry;
class PictureCache;

// What a navigation button does: open a module of the table, or one of the shell's own actions.
enum class NavAction { Module, SettingsDialog, Help, About, HomePage, Feedback, None };

struct NavButtonSpec {
    QString caption;
    NavAction action = NavAction::None;
    int code = 0;        // module code for Module
    bool hidden = false; // created hidden
    QString glyph;       // the character on the button's image
};

struct NavGroupSpec {
    QString title;
    QVector<NavButtonSpec> buttons;
    bool closesModule = false;  // opening it by its title closes the open module ("系统设置")
    bool releasedAtHome = true; // the home page shows none of its buttons pressed
};

// The six groups of the navigation bar: the group titles and the shell's own
// buttons, with every module of the table on its group and position.
QVector<NavGroupSpec> NavigationGroups(const ModuleRegistry& modules);

// sFrameLookBar1: collapsible groups on the right of the main window. One group
// or none is open; its button panel is created when it opens and destroyed when
// it closes. Module buttons of a panel behave as a radio group.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    NavigationBar(QVector<NavGroupSpec> groups, PictureCache& pictures, QWidget* parent = nullptr);

    // Why a button is disabled (shown as its tooltip); an empty text enables it.
    void setDisabledReason(std::function<QString(const NavButtonSpec&)> rule) {
        m_disabledReason = std::move(rule);
    }
    // The code of the module shown now, so a re-created panel shows its button pressed.
    void setCurrentCodeSource(std::function<int()> src) { m_currentCode = std::move(src); }
    // A short note after a button's caption ("12": cards due), asked when its panel is made
    // and by refreshNotes(); empty: the caption alone.
    void setNoteSource(std::function<QString(const NavButtonSpec&)> src) { m_note = std::move(src); }

    int openGroup() const { return m_open; } // -1 none
    void open(int group);                    // opens (closes the other); no-op when already open
    void closeGroup();
    QToolButton* title(int group) const;
    QAbstractButton* button(int index) const; // of the open panel, null when none
    int buttonCount() const;
    const QVector<NavGroupSpec>& groups() const { return m_groups; }
    void releaseAll(); // no button of the open panel pressed
    void refreshEnabled();
    void refreshNotes(); // of the open panel

signals:
    // A title was clicked (before the group opens or closes).
    void titleClicked(int group);
    void groupOpened(int group);
    void buttonTriggered(int group, int index);

private:
    void createPanel(int group);
    void onTitle(int group);
    void applyEnabled(QAbstractButton* b, const NavButtonSpec& spec) const;
    void applyNote(QAbstractButton* b, const NavButtonSpec& spec) const;
    void applyToOpenPanel(void (NavigationBar::*apply)(QAbstractButton*, const NavButtonSpec&) const);

    QVector<NavGroupSpec> m_groups;
    PictureCache& m_pictures;
    QVector<QToolButton*> m_titles;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_panel;
    QVector<QAbstractButton*> m_buttons;
    int m_open = -1;
    std::function<QString(const NavButtonSpec&)> m_disabledReason;
    std::function<int()> m_currentCode;
    std::function<QString(const NavButtonSpec&)> m_note;
};
