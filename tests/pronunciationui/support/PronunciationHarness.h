#pragma once
#include "app/AppContext.h"
#include "app/ModuleFrame.h"
#include "app/ModuleHost.h"
#include "app/Services.h"
#include "core/AppPaths.h"

#include <QTemporaryDir>
#include <QVector>
#include <memory>

namespace prontest {

// The shell as a module sees it: questions recorded and answered with OK.
class QuietHost : public ModuleHost, public FullScreenView {
public:
    QVector<Question> questions;
    QMenu* lessonMenu(LessonMenu) override { return nullptr; }
    void popupLessonMenu(LessonMenu, const QPoint&) override {}
    void refreshLessonMenu(LessonMenu) override {}
    void popupSaveWordMenu(const QPoint&) override {}
    void showBalloonHint(const QPoint&, const QString&, const QString&, int) override {}
    void hideBalloonHint() override {}
    using ModuleHost::ask;
    QMessageBox::StandardButton ask(const Question& q) override {
        questions << q;
        return QMessageBox::Ok;
    }
    FullScreenView& fullScreen() override { return *this; }
    void showStatusText(const QString&) override {}
    void centreOverWorkArea(QWidget*) override {}
    void moduleWindowClosed(ModuleFrame&) override {}
    bool isShowing() const override { return false; }
    void showFor(ModuleFrame&) override {}
    void mirror(const QString&, const QString&, int, int) override {}
    void stopPlayback() override {}
    void autoPlayChanged(bool) override {}
};

// A fresh app folder with keys and (unless told otherwise) the content databases:
// VoiceDB.dat from `voice` rows and GData.dat with both document trees.
struct AppFolder {
    QTemporaryDir dir;
    AppPaths paths;
    std::unique_ptr<Services> services;
    std::unique_ptr<AppContext> context;
    QuietHost host;

    // Grammar tree: 语法 > 名词 > {性, Peter's 所有格 (a long document)}; 语法 > 动词 > 现在时.
    // Introductions: 概述 > {语音概况}; 元音 > {长元音}.
    // Voice: letters A (400 ms), Ä (300 ms), ß (250 ms); symbols iː (500 ms, samples
    // "die Liebe" 700 ms and "vier" 600 ms), aɪ̯ (A's sound) and t's (a key with a quote,
    // ß's sound, sample "Gruß").
    bool build(bool withGrammar = true, bool withVoice = true, QString* error = nullptr);
    bool start(); // services and context
};

void SetupEnvironment();

} // namespace prontest
