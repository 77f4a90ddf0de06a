#pragma once
#include <QMessageBox>
#include <QPoint>
#include <QString>

#include "app/ModuleDescriptor.h"
#include "app/Question.h"

class FullScreenView;
class ModuleFrame;
class QMenu;
class QWidget;

// What a module asks of the shell. The main window implements it; module tests
// use a small host of their own. Modules never see the main window itself.
class ModuleHost {
public:
    virtual ~ModuleHost() = default;

    // The catalogue menus (WordLibSelect_Menu, SentLibSelect_Menu, and the word menu
    // of a module in a separate window, SeparateWordLibSelect_Menu). The jobs rebuild them in place: the
    // pointer stays valid for the run, so a module may hang one into a menu of its own. A pick reaches the
    // module through ModuleFrame::wordLessonPicked / sentenceLessonPicked.
    virtual QMenu* lessonMenu(LessonMenu which) = 0;
    virtual void popupLessonMenu(LessonMenu which, const QPoint& globalPos) = 0;
    // The catalogue job again, so its check marks follow the module's position.
    virtual void refreshLessonMenu(LessonMenu which) = 0;
    // UserWord_Menu under "存到用户词库": a pick saves the module's currentWordRow().
    virtual void popupSaveWordMenu(const QPoint& globalPos) = 0;

    // The balloon hint (one for the run; the shell hides it on resize and at the home page).
    virtual void showBalloonHint(const QPoint& globalAnchor, const QString& title, const QString& text,
                                 int ms) = 0;
    virtual void hideBalloonHint() = 0;

    // Every question and message box of a module.
    virtual QMessageBox::StandardButton ask(const Question& question) = 0;

    // The full-screen view; it shows only modules whose descriptor allows it.
    virtual FullScreenView& fullScreen() = 0;

    // Status panel 0; an empty text brings back the welcome text. The shell clears it
    // when the module closes.
    virtual void showStatusText(const QString& text) = 0;
    // A short text with the long one (a path) in its tooltip, so nothing is clipped.
    virtual void showStatusNote(const QString& text, const QString& toolTip) {
        (void)toolTip;
        showStatusText(text);
    }

    // A module's own dialog, centred over the work area.
    virtual void centreOverWorkArea(QWidget* dialog) = 0;

    // A separate-window module has closed: the main window
    // comes back and its navigation button is released.
    virtual void moduleWindowClosed(ModuleFrame& module) = 0;

    // Shorthand for ask().
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    const QString& title = QStringLiteral("提示"),
                                    QWidget* parent = nullptr) {
        Question q;
        q.icon = icon;
        q.text = text;
        q.buttons = buttons;
        q.title = title;
        q.parent = parent;
        return ask(q);
    }
};
