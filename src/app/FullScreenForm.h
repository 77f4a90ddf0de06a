#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/ModuleFrame.h"

class AppContext;
class QAction;
class QLabel;
class QMenu;
class QToolButton;

// The full-screen window: the module's current word or sentence, white on
// black, for reading at a distance. Mirrors the modules whose descriptor allows
// it through their FullScreenSource and acts through their own buttons.
class TFullScreenForm : public QWidget, public FullScreenView {
    Q_OBJECT
public:
    // sourceOf: the module's source when the shell lets it show full screen, else null.
    TFullScreenForm(AppContext& ctx, std::function<FullScreenSource*(ModuleFrame*)> sourceOf,
                    QWidget* parent = nullptr);
    ~TFullScreenForm() override;

    // FullScreenView
    bool isShowing() const override { return isVisible(); }
    void showFor(ModuleFrame& module) override;
    void mirror(const QString& display, const QString& meaning, int recNo, int count) override;
    void stopPlayback() override;
    void autoPlayChanged(bool running) override;

    // "选择课程": the lesson menu of the catalogue job that finished last.
    void setLessonMenu(QMenu* menu);
    void detachLessonMenu();
    QMenu* popupMenu() const { return m_popup; }

    // Control actions (also reached through the named buttons).
    void speakClick(); // sSpeedButton1
    void priorClick(); // sSpeedButton2 "<"
    void nextClick();  // sSpeedButton3 ">"
    void autoPlayClick();
    void escClick();

protected:
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent*) override;

private:
    FullScreenSource* source() const;
    bool running() const;
    void layoutPanels();
    void applicationStateChanged(Qt::ApplicationState state);

    AppContext& m_ctx;
    std::function<FullScreenSource*(ModuleFrame*)> m_sourceOf;
    QPointer<ModuleFrame> m_module;
    QWidget* m_work;
    QWidget* m_lessonPanel;
    QWidget* m_learnPanel;
    QWidget* m_chinesePanel;
    QWidget* m_ctrlPanel;
    QWidget* m_ctrlGroup;
    QLabel* m_lesson;
    QLabel* m_disp;
    QLabel* m_chinese;
    QLabel* m_counter;
    QToolButton* m_speak;
    QToolButton* m_prior;
    QToolButton* m_next;
    QMenu* m_popup;
    QAction* m_autoPlay;
    QAction* m_stop;
    QAction* m_selectLesson;
    QAction* m_esc;
};
