#pragma once
#include <QList>
#include <QMenu>
#include <QStringList>
#include <memory>

#include "app/ModuleHost.h"

class AppContext;
class TFullScreenForm;

namespace wordtest {

// The shell as a module sees it, for tests of a module on its own: questions
// go to `asker` (Ok/Yes when unset), menus pop nowhere but are counted, balloon
// hints are recorded, the full-screen view is a real one that mirrors any module.
class TestHost : public ModuleHost {
public:
    explicit TestHost(AppContext& ctx);
    ~TestHost() override;

    Asker asker;
    QStringList balloons; // "title|text" of every balloon shown
    bool balloonShowing = false;
    QList<LessonMenu> lessonPopups;
    int saveWordPopups = 0;
    QList<LessonMenu> refreshes;
    QString status;

    TFullScreenForm& fullScreenForm();

    QMenu* lessonMenu(LessonMenu which) override;
    void popupLessonMenu(LessonMenu which, const QPoint& globalPos) override;
    void refreshLessonMenu(LessonMenu which) override { refreshes << which; }
    void popupSaveWordMenu(const QPoint&) override { ++saveWordPopups; }
    void showBalloonHint(const QPoint&, const QString& title, const QString& text, int) override;
    void hideBalloonHint() override { balloonShowing = false; }
    using ModuleHost::ask;
    QMessageBox::StandardButton ask(const Question& question) override;
    FullScreenView& fullScreen() override;
    void showStatusText(const QString& text) override { status = text; }
    void centreOverWorkArea(QWidget*) override {}
    void moduleWindowClosed(ModuleFrame&) override { ++windowsClosed; }
    int windowsClosed = 0;

private:
    AppContext& m_ctx;
    std::unique_ptr<QMenu> m_menus[3];
    std::unique_ptr<TFullScreenForm> m_fullScreen;
};

} // namespace wordtest
