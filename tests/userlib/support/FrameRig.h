#pragma once
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "app/AppContext.h"
#include "app/ModuleHost.h"
#include "app/Question.h"
#include "app/Services.h"
#include "common/ModuleOf.h"
#include "support/UserLibFixture.h"

// The shell's one seam for boxes, prompts and file dialogs, answered from a script.
// Prompts and file dialogs take `texts` (nullopt or none left: Cancel); questions take
// `replies` (none left: Yes). Everything asked is logged:
//   "ask:title/label", "question:text", "message:text", "save:title|folder|name", "open:title|folder".
struct Script {
    QList<std::optional<QString>> texts;
    QList<QMessageBox::StandardButton> replies;
    QStringList log;
    std::function<void(const Question&)> onAsk;

    QMessageBox::StandardButton operator()(const Question& q);
    QStringList messages() const { return log.filter(QRegularExpression("^(message|question):")); }
};

// The shell as a user-library frame sees it.
class LibTestHost : public ModuleHost {
public:
    explicit LibTestHost(Script& script) : m_script(script) {}
    QMenu* lessonMenu(LessonMenu which) override { return &m_menus[int(which)]; }
    void popupLessonMenu(LessonMenu, const QPoint&) override {}
    void refreshLessonMenu(LessonMenu) override {}
    void popupSaveWordMenu(const QPoint&) override {}
    void showBalloonHint(const QPoint&, const QString&, const QString&, int) override {}
    void hideBalloonHint() override {}
    using ModuleHost::ask;
    QMessageBox::StandardButton ask(const Question& q) override { return m_script(q); }
    FullScreenView& fullScreen() override;
    void showStatusText(const QString&) override {}
    void centreOverWorkArea(QWidget*) override {}
    void moduleWindowClosed(ModuleFrame&) override {}

private:
    Script& m_script;
    QMenu m_menus[3];
};

// Headless Qt and SDL for every test of this folder.
void SetupUserLibEnvironment();

// The fixture's app folder with the run's services, a context and the test host.
struct FrameRig {
    UserLibFixture fx;
    Script script;
    std::unique_ptr<Services> services;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<LibTestHost> host;

    bool build(QString* error = nullptr);
    // The run's services on the fixture's folder as it is (build() makes it first).
    bool startServices(QString* error = nullptr);
    UserLibrary& library() const;

    // A frame made, shown and started as the shell does, once its load chain rests.
    template <class F> std::unique_ptr<F> open(QSize size = QSize(900, 640)) {
        auto frame = MakeFrame<F>(*ctx, *host);
        frame->resize(size);
        frame->show();
        QSignalSpy loaded(frame.get(), &F::loaded);
        frame->startModule();
        if (!loaded.wait(5000))
            return nullptr;
        return frame;
    }
};
