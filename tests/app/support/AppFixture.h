#pragma once
// A running shell on a fresh app folder, fake modules and a helper that answers
// the next message box.
#include "app/AboutForm.h"
#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/ModuleFrame.h"
#include "app/ModuleRegistry.h"
#include "app/Services.h"

#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class FakeModule : public ModuleFrame, public FullScreenSource {
    Q_OBJECT
public:
    FakeModule(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent);
    ~FakeModule() override;

    void startModule() override;
    void closeDown() override;
    void stopAutoPlay() override {
        ++autoPlayStops;
        startsAtStop = started;
    }
    bool keepsWordPosition() const override;
    bool keepsSentencePosition() const override;
    CataloguePick wordPosition() const override { return position; }
    CataloguePick sentencePosition() const override { return position; }
    void wordLessonPicked(const CataloguePick& p) override;
    void sentenceLessonPicked(const CataloguePick& p) override;
    bool currentWordRow(WordRowText& row) const override;
    bool handleMainWindowKey(QKeyEvent* e) override;
    FullScreenSource* fullScreenSource() override { return this; }

    // FullScreenSource
    QString lessonText() const override {
        return QStringLiteral("  ") + position.lesson + QStringLiteral(" ");
    }
    QString displayText() const override;
    QString meaningText() const override;
    int recNo() const override { return words.isEmpty() ? 0 : rec; }
    int recordCount() const override { return int(words.size()); }
    void speakCurrent() override { ++spoken; }
    void clickPlay() override;
    void clickStop() override;
    void clickPrior() override;
    void clickNext() override;
    void goFirst() override;

    CataloguePick position;
    QStringList words, meanings;
    int rec = 1;
    int spoken = 0;
    int stops = 0;
    int autoPlayStops = 0;
    int startsAtStop = -1; // modules started when the shell stopped this one's reading
    QList<CataloguePick> wordPicks, sentencePicks;
    QList<int> keys;
    bool consumeKeys = false;

    static int started;
    static int closedDown;
    static int alive;

private:
    void moved();
};

// The program's module table with fake frames for the given codes: each fake has
// the descriptor of the real module of that code (its navigation place, menus,
// save-word, full screen, fixed size, placement) and a factory making a FakeModule.
void RegisterFakeModules(const QList<int>& codes);
void UnregisterModules(const QList<int>& codes);
ModuleRegistry& FakeModuleTable();

struct AppFixture {
    QTemporaryDir dir;
    AppPaths paths; // the fixture's folder unless a test points elsewhere before start()
    std::unique_ptr<Services> services;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<TAboutForm> about;
    std::unique_ptr<MainWindow> window;

    explicit AppFixture(const QByteArray& config = "[SystemSet]\nFirstRun=0\n");
    ~AppFixture();
    QString path(const QString& name) const { return dir.filePath(name); }
    // The run's services (made by start(), or here before it).
    Services& svc();
    AppContext& ctx();
    // Services, start-up window (no wait) and main window shown; false when it did not show.
    bool start();
    FakeModule* module() const;
    // The window's questions are answered with `button` from now on (from its creation when
    // called before start()); their texts land in the returned list, in order.
    std::shared_ptr<QStringList> answerWith(QMessageBox::StandardButton button);

private:
    Asker m_asker;
};

// The asker of a shell the test does not make itself: answers with `button`, keeps the texts.
Asker AnsweringWith(QMessageBox::StandardButton button, std::shared_ptr<QStringList> texts);
