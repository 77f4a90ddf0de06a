#pragma once
#include <QList>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "app/AppContext.h"
#include "app/ModuleFrame.h"
#include "app/ModuleHost.h"
#include "app/Services.h"

namespace listentest {

// The shell as a module sees it: questions are recorded and answered by `replies`
// (Ok/Yes when empty), menus and balloons are recorded, the full-screen view does nothing.
class ListenHost : public ModuleHost, public FullScreenView {
public:
    QStringList asked; // texts of every question and message
    QList<QMessageBox::StandardButton> replies;
    QStringList balloons; // "title|text"
    QList<LessonMenu> lessonPopups;
    QString status;
    QString statusTip;
    int centred = 0;

    QMenu* lessonMenu(LessonMenu which) override { return &m_menus[int(which)]; }
    void popupLessonMenu(LessonMenu which, const QPoint&) override { lessonPopups << which; }
    void refreshLessonMenu(LessonMenu) override {}
    void popupSaveWordMenu(const QPoint&) override {}
    void showBalloonHint(const QPoint&, const QString& title, const QString& text, int) override {
        balloons << title + QLatin1Char('|') + text;
    }
    void hideBalloonHint() override {}
    using ModuleHost::ask;
    QMessageBox::StandardButton ask(const Question& q) override;
    FullScreenView& fullScreen() override { return *this; }
    void showStatusText(const QString& text) override { showStatusNote(text, QString()); }
    void showStatusNote(const QString& text, const QString& tip) override {
        status = text;
        statusTip = tip;
    }
    void centreOverWorkArea(QWidget*) override { ++centred; }
    void moduleWindowClosed(ModuleFrame&) override {}

    // FullScreenView
    bool isShowing() const override { return false; }
    void showFor(ModuleFrame&) override {}
    void mirror(const QString&, const QString&, int, int) override {}
    void stopPlayback() override {}
    void autoPlayChanged(bool) override {}

private:
    QMenu m_menus[3];
};

// A fresh app folder with the listening fixture's content (ListenContent) and the
// run's services, context and host as the entry makes them.
struct ListenFixture {
    QTemporaryDir dir;
    QString home;
    std::unique_ptr<Services> services;
    std::unique_ptr<AppContext> context;
    ListenHost host;

    bool build(QString* error = nullptr);
    Settings& settings() const;
    // The module's word (c) or sentence (j) lesson keys point at the fixture's books.
    void pointAt(const QString& section, const QString& wordLesson, bool random = false);
};

} // namespace listentest
