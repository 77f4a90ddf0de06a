#pragma once
// A running shell on a fresh app folder, fake modules and a helper that answers
// the next message box.
#include "app/AboutForm.h"
#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/ModuleFrame.h"

#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class FakeModule : public ModuleFrame, public FullScreenSource {
    Q_OBJECT
public:
    FakeModule(AppContext& ctx, QWidget* parent, int code, QString name);
    ~FakeModule() override;

    QString moduleName() const override { return m_name; }
    int moduleCode() const override { return m_code; }
    void startModule() override;
    void closeDown() override;
    bool keepsWordPosition() const override { return m_code == 4 || m_code == 5 || m_code == 8; }
    bool keepsSentencePosition() const override { return m_code == 7 || m_code == 8; }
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

    int m_code;
    QString m_name;
    CataloguePick position;
    QStringList words, meanings;
    int rec = 1;
    int spoken = 0;
    int stops = 0;
    QList<CataloguePick> wordPicks, sentencePicks;
    QList<int> keys;
    bool consumeKeys = false;

    static int started;
    static int closedDown;
    static int alive;

private:
    void moved();
};

// Registers fake frames for the given codes (name from the module table).
void RegisterFakeModules(const QList<int>& codes);
void UnregisterModules(const QList<int>& codes);

struct AppFixture {
    QTemporaryDir dir;
    AppContext ctx;
    std::unique_ptr<TAboutForm> about;
    std::unique_ptr<MainWindow> window;

    explicit AppFixture(const QByteArray& config = "[SystemSet]\nFirstRun=0\n");
    ~AppFixture();
    QString path(const QString& name) const { return dir.filePath(name); }
    // Start-up window (no wait) and main window shown; false when it did not show.
    bool start();
    FakeModule* module() const;
};

// Answers the next modal message box with `button`; the box's text lands in the returned string.
std::shared_ptr<QString> AnswerNextMessageBox(QMessageBox::StandardButton button);
