#pragma once
#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <memory>

#include "TestHost.h"
#include "app/AppContext.h"
#include "app/Services.h"
#include "core/AppPaths.h"
#include "store/KeyFile.h"

class Settings;
class Databases;
class CipherSet;
class SoundPlay;
class SoundRecorder;
class Voicing;
class CatalogueService;
class ModuleFrame;
class QWidget;

namespace wordtest {

// Headless Qt and SDL (dummy driver unless a test sets another first).
void SetupEnvironment();

// The fixture's keys (data/Keys.ini).
StoreKeys TestKeys();

// What every fixture's run has: its app folder, keys, services, context and test host.
// The host goes first, then the context, then the services, then the folder.
struct AppFolderFixture {
    QTemporaryDir dir;
    AppPaths paths;
    StoreKeys keys;
    std::unique_ptr<Services> services;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<TestHost> testHost;

    AppContext& ctx() const { return *context; }
    TestHost& host() const { return *testHost; }

    ~AppFolderFixture();
    // data/ with the test keys written, and Temp/; false (with *error) when not made.
    bool prepareFolder(QString* error);
};
// A mono 44.1 kHz sine as MP3: the fixture's recordings, told apart by their pitch.
QByteArray ToneMp3(double hz, double seconds);

// One word of the fixture book.
struct FixtureWord {
    QString danCi, yinBiao, ciXing, ciYi;
};
// Thirty real German words with IPA, part of speech and meaning (umlauts and ß among them).
const QVector<FixtureWord>& Words();

// A fresh app folder with data/Keys.ini, a menu with the word book "测试词库"
// (Words01.dat), the user's word book and a user unit, and the run's services,
// context and a test host, as the entry and the shell make them. Lessons (all in unit "测试单元"):
//   "L30" words 1..30, "L20" words 1..20, "L4" words 1..4, "L3" 1..3, "L2" 1..2,
//   "L1" word 1, "L0" no words, "LNoSound" words 1..2 where word 2 has no recordings.
// Every German recording is a short tone of its own pitch, every Chinese one a higher tone.
struct WordFixture : AppFolderFixture {
    // More lessons of the fixture book with words of their own, set before build().
    struct ExtraLesson {
        QString name;
        QVector<FixtureWord> words;
    };
    QVector<ExtraLesson> extraLessons;

    // Shorthands into the services (valid after build(), renewed by reopen()).
    Settings* settings = nullptr;
    Databases* databases = nullptr;
    SoundPlay* player = nullptr;
    SoundRecorder* recorder = nullptr;
    CatalogueService* catalogue = nullptr;

    WordFixture();
    ~WordFixture();
    bool build(QString* error = nullptr);
    // Points a module at a lesson of the fixture book (both sections alike).
    void setLesson(const QString& section, const QString& lesson);
    // A new run of the program on the same folder: the services are made afresh
    // from what is on disk (nothing is closed down first).
    void reopen();

    static double germanHz(int wordIndex); // 1-based word
    static double chineseHz() { return 1760.0; }
};

// Answers questions in order; records what was asked.
struct Answers {
    QStringList asked;
    QList<QMessageBox::StandardButton> replies; // consumed front first; default Ok/Yes
    std::function<void()> onAsk;                // runs while the question is shown
    QMessageBox::StandardButton operator()(QWidget*, QMessageBox::Icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons);
};

} // namespace wordtest
