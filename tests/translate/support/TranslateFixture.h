#pragma once
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "app/AppContext.h"
#include "app/ModuleFrame.h"
#include "app/ModuleHost.h"
#include "app/Services.h"
#include "store/KeyFile.h"

namespace translatetest {

// The shell as a module sees it: every question is recorded and answered with Ok
// (a file dialog with `openFile` when set), status texts are kept.
class TranslateHost : public ModuleHost, public FullScreenView {
public:
    QStringList asked; // texts of every message
    QString openFile;  // the answer of an OpenFile question
    QString status;

    QMenu* lessonMenu(LessonMenu which) override { return &m_menus[int(which)]; }
    void popupLessonMenu(LessonMenu, const QPoint&) override {}
    void refreshLessonMenu(LessonMenu) override {}
    void popupSaveWordMenu(const QPoint&) override {}
    void showBalloonHint(const QPoint&, const QString&, const QString&, int) override {}
    void hideBalloonHint() override {}
    using ModuleHost::ask;
    QMessageBox::StandardButton ask(const Question& q) override;
    FullScreenView& fullScreen() override { return *this; }
    void showStatusText(const QString& text) override { status = text; }
    void centreOverWorkArea(QWidget*) override {}
    void moduleWindowClosed(ModuleFrame&) override {}
    bool isShowing() const override { return false; }
    void showFor(ModuleFrame&) override {}
    void mirror(const QString&, const QString&, int, int) override {}
    void stopPlayback() override {}
    void autoPlayChanged(bool) override {}

private:
    QMenu m_menus[3];
};

// A fresh app folder: a word book "测试词库" (Words01.dat) with ich, haben (its
// principal parts as forms), ein, der Hund (plural as form), gehen (whose forms
// carry "ist"), the user's library with "der Garten", the CuTable database with
// `appId`, and the run's services and context.
struct TranslateFixture {
    QTemporaryDir dir;
    QString home;
    std::unique_ptr<Services> services;
    std::unique_ptr<AppContext> context;
    TranslateHost host;

    static StoreKeys keys();
    static bool writeContent(const QString& home, const QString& appId, QString* error);
    bool build(const QString& appId = {}, QString* error = nullptr);
};

} // namespace translatetest
