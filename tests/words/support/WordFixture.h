#pragma once
#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <memory>

#include "app/AppContext.h"
#include "app/core/AppPaths.h"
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

// One word of the fixture book.
struct FixtureWord {
    QString danCi, yinBiao, ciXing, ciYi;
};
// Thirty real German words with IPA, part of speech and meaning (umlauts and ß among them).
const QVector<FixtureWord>& Words();

// A fresh app folder with data/Keys.ini, a menu with the word book "测试词库"
// (Words01.dat), the user's word book and a user unit, and the running objects
// every module reaches. Lessons (all in unit "测试单元"):
//   "L30" words 1..30, "L20" words 1..20, "L4" words 1..4, "L3" 1..3, "L2" 1..2,
//   "L1" word 1, "L0" no words, "LNoSound" words 1..2 where word 2 has no recordings.
// Every German recording is a short tone of its own pitch, every Chinese one a higher tone.
struct WordFixture {
    QTemporaryDir dir;
    AppPaths paths;
    StoreKeys keys;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Databases> databases;
    std::unique_ptr<CipherSet> ciphers;
    std::unique_ptr<SoundPlay> player;
    std::unique_ptr<SoundRecorder> recorder;
    std::unique_ptr<Voicing> voicing;
    std::unique_ptr<CatalogueService> catalogue;
    AppContext ctx;

    WordFixture();
    ~WordFixture();
    bool build(QString* error = nullptr);
    // Points a module at a lesson of the fixture book (both sections alike).
    void setLesson(const QString& section, const QString& lesson);
    // A new run of the program on the same folder: settings, databases and the
    // catalogue are made afresh from what is on disk (nothing is closed down first).
    void reopen();
    // Forwards the player's slot events to the module as the start-up window does.
    void forwardPlayback(ModuleFrame* frame);

    static double germanHz(int wordIndex); // 1-based word
    static double chineseHz() { return 1760.0; }
};

// Answers questions in order; records what was asked.
struct Answers {
    QStringList asked;
    QList<QMessageBox::StandardButton> replies; // consumed front first; default Ok/Yes
    std::function<void()> onAsk;                // runs while the question is shown
    QMessageBox::StandardButton operator()(QWidget*, QMessageBox::Icon, const QString& title, const QString& text,
                                          QMessageBox::StandardButtons buttons);
};

} // namespace wordtest
