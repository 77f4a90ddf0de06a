/*
 * Runs the main window on a temporary folder, with fakes in place of the program's modules. The
 * fakes are entered in one static table that outlives each fixture, so a test that registers codes
 * must unregister them or later tests will see them. The fixture makes services and context on
 * first use, and start() adds the windows on top of them. FakeModule keeps its calls in counters
 * and lists that a test reads afterwards.
 */
#include "AppFixture.h"

#include "app/ModuleRegistry.h"
#include "modules/ModuleTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Shared by the fakes of a whole test run and not reset here, so a test has to zero them or
// compare differences.
int FakeModule::started = 0;
int FakeModule::closedDown = 0;
int FakeModule::alive = 0;

FakeModule::FakeModule(const ModuleDescriptor& module, AppContext& ctx, ModuleHost& host, QWidget* parent)
    : ModuleFrame(module, ctx, host, parent) {
    ++alive;
    words = {QStringLiteral("der Tisch"), QStringLiteral("die Straße"), QStringLiteral("schön")};
    meanings = {QStringLiteral("[n.] 桌子"), QStringLiteral("[n.] 街道"), QStringLiteral("[adj.] 美丽的")};
    position = {QStringLiteral("德语基础词汇"), QStringLiteral("德语基础词汇一"),
                QStringLiteral("德语基础词汇一第1组")};
}

FakeModule::~FakeModule() {
    --alive;
}

// A module keeps the positions of the catalogues it asks for.
bool FakeModule::keepsWordPosition() const {
    // The answer comes from the table's current entry for this code, and a code missing from the
    // table gives false.
    const ModuleDescriptor* d = FakeModuleTable().find(moduleCode());
    return d && d->wordMenu;
}
bool FakeModule::keepsSentencePosition() const {
    const ModuleDescriptor* d = FakeModuleTable().find(moduleCode());
    return d && d->sentenceMenu;
}

void FakeModule::startModule() {
    ++started;
}
void FakeModule::closeDown() {
    ++closedDown;
}

void FakeModule::wordLessonPicked(const CataloguePick& p) {
    position = p;
    wordPicks.append(p);
    // A pick during playback also ends it, through the full screen while that is showing and
    // directly otherwise.
    if (ctx().autoPlayRunning()) {
        if (host().fullScreen().isShowing())
            host().fullScreen().stopPlayback();
        else
            clickStop();
    }
}

void FakeModule::sentenceLessonPicked(const CataloguePick& p) {
    position = p;
    sentencePicks.append(p);
}

bool FakeModule::currentWordRow(WordRowText& row) const {
    if (words.isEmpty())
        return false;
    // rec counts from 1, so rec 1 reads words[0]. The other columns are constants and don't follow
    // the position.
    row.danCi = words[rec - 1];
    row.yinBiao = QStringLiteral("[tɪʃ]");
    row.ciXing = QStringLiteral("n.");
    row.ciYi = QStringLiteral("桌子");
    return true;
}

bool FakeModule::handleMainWindowKey(QKeyEvent* e) {
    // Recorded whether or not the key is consumed.
    keys.append(e->key());
    return consumeKeys;
}

QString FakeModule::displayText() const {
    return words.isEmpty() ? QString() : QStringLiteral(" ") + words[rec - 1] + QStringLiteral(" ");
}
QString FakeModule::meaningText() const {
    return words.isEmpty() ? QString() : meanings[rec - 1];
}

void FakeModule::clickPlay() {
    ctx().setAutoPlayRunning(true);
}
void FakeModule::clickStop() {
    ++stops;
    ctx().setAutoPlayRunning(false);
}
void FakeModule::clickPrior() {
    // At the first word rec stays put, but moved() still runs and refreshes a showing full screen.
    if (rec > 1)
        --rec;
    moved();
}
void FakeModule::clickNext() {
    if (rec < words.size())
        ++rec;
    moved();
}
void FakeModule::goFirst() {
    rec = 1;
    moved();
}
void FakeModule::moved() {
    if (host().fullScreen().isShowing())
        host().fullScreen().mirror(displayText(), meaningText(), recNo(), recordCount());
}

// The program's table with every factory taken out: nothing is built but the fakes.
ModuleRegistry& FakeModuleTable() {
    static ModuleRegistry table = [] {
        ModuleRegistry real;
        RegisterModules(real);
        ModuleRegistry planned;
        // Each descriptor is taken by value, so its factory can be cleared without changing the
        // source table.
        for (ModuleDescriptor d : real.all()) {
            d.factory = nullptr;
            planned.add(d);
        }
        return planned;
    }();
    return table;
}

void RegisterFakeModules(const QList<int>& codes) {
    for (int code : codes) {
        const ModuleDescriptor* d = FakeModuleTable().find(code);
        if (!d)
            continue;
        // find() gives a const pointer, so a copy is changed and added again. This counts on add()
        // putting it in place of the entry with the same code.
        ModuleDescriptor fake = *d;
        fake.factory = FrameFactory<FakeModule>();
        FakeModuleTable().add(fake);
    }
}

void UnregisterModules(const QList<int>& codes) {
    for (int code : codes)
        if (const ModuleDescriptor* d = FakeModuleTable().find(code)) {
            ModuleDescriptor planned = *d;
            planned.factory = nullptr;
            FakeModuleTable().add(planned);
        }
}

AppFixture::AppFixture(const QByteArray& config) {
    // A null array leaves the folder without a Config.ini, while an empty but non-null one creates
    // an empty file.
    if (!config.isNull()) {
        QFile f(dir.filePath("Config.ini"));
        if (f.open(QIODevice::WriteOnly))
            f.write(config);
    }
    paths = AppPaths(dir.path());
}

AppFixture::~AppFixture() {
    // Users go before what they use: the window holds a plain pointer to the about window and
    // works on the context, which was made from the services.
    window.reset();
    about.reset();
    context.reset();
    services.reset();
}

Services& AppFixture::svc() {
    if (!services)
        services = std::make_unique<Services>(paths);
    return *services;
}

AppContext& AppFixture::ctx() {
    if (!context)
        context = std::make_unique<AppContext>(svc());
    return *context;
}

bool AppFixture::start() {
    svc().applySavedSkin();
    about = std::make_unique<TAboutForm>(0);
    window = std::make_unique<MainWindow>(ctx(), FakeModuleTable());
    // An answer chosen before start() is installed before the window shows, so it already covers
    // questions asked during start-up.
    if (m_asker)
        window->setAsker(m_asker);
    window->setAboutWindow(about.get());
    // Started as a run starts: the home page painted, then the checks of the stores it queues.
    QSignalSpy painted(window.get(), &MainWindow::firstPaint);
    // The spy exists before this call because the first paint may arrive while waiting for
    // exposure. In that case the list isn't empty and the wait of up to 10 seconds is skipped.
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()) || (painted.isEmpty() && !painted.wait(10000)))
        return false;
    // Delivers what the first paint posted, so the test doesn't go on with it still queued.
    QCoreApplication::sendPostedEvents();
    return true;
}

FakeModule* AppFixture::module() const {
    // Null before start(), and also when the current module isn't a fake.
    return window ? dynamic_cast<FakeModule*>(window->currentModule()) : nullptr;
}

Asker AnsweringWith(QMessageBox::StandardButton button, std::shared_ptr<QStringList> texts) {
    // The lambda shares ownership of the list, so the texts stay valid as long as either the asker
    // or the test holds them.
    return [button, texts](const Question& q) {
        texts->append(q.text);
        return button;
    };
}

std::shared_ptr<QStringList> AppFixture::answerWith(QMessageBox::StandardButton button) {
    auto texts = std::make_shared<QStringList>();
    m_asker = AnsweringWith(button, texts);
    if (window)
        window->setAsker(m_asker);
    return texts;
}
