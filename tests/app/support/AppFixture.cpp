#include "AppFixture.h"

#include "app/ModuleRegistry.h"
#include "app/core/ShellRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

int FakeModule::started = 0;
int FakeModule::closedDown = 0;
int FakeModule::alive = 0;

FakeModule::FakeModule(AppContext& ctx, QWidget* parent, int code, QString name)
    : ModuleFrame(ctx, parent), m_code(code), m_name(std::move(name)) {
    setObjectName(m_name);
    ++alive;
    words = {QStringLiteral("der Tisch"), QStringLiteral("die Straße"), QStringLiteral("schön")};
    meanings = {QStringLiteral("[n.] 桌子"), QStringLiteral("[n.] 街道"), QStringLiteral("[adj.] 美丽的")};
    position = {QStringLiteral("德语基础词汇"), QStringLiteral("德语基础词汇一"),
                QStringLiteral("德语基础词汇一第1组")};
}

FakeModule::~FakeModule() {
    --alive;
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
    if (ctx().autoPlayRunning()) {
        if (ctx().fullScreen && ctx().fullScreen->isShowing())
            ctx().fullScreen->stopPlayback();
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
    row.danCi = words[rec - 1];
    row.yinBiao = QStringLiteral("[tɪʃ]");
    row.ciXing = QStringLiteral("n.");
    row.ciYi = QStringLiteral("桌子");
    return true;
}

bool FakeModule::handleMainWindowKey(QKeyEvent* e) {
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
    if (ctx().fullScreen && ctx().fullScreen->isShowing())
        ctx().fullScreen->mirror(displayText(), meaningText(), recNo(), recordCount());
}

void RegisterFakeModules(const QList<int>& codes) {
    for (int code : codes)
        ModuleRegistry::instance().registerModule(
            code, [code](AppContext& ctx, QWidget* parent) -> ModuleFrame* {
                return new FakeModule(ctx, parent, code, shell::ModuleNameOf(code));
            });
}

void UnregisterModules(const QList<int>& codes) {
    for (int code : codes)
        ModuleRegistry::instance().unregisterModule(code);
}

AppFixture::AppFixture(const QByteArray& config) {
    if (!config.isNull()) {
        QFile f(dir.filePath("Config.ini"));
        if (f.open(QIODevice::WriteOnly))
            f.write(config);
    }
    ctx.paths = AppPaths(dir.path());
}

AppFixture::~AppFixture() {
    window.reset();
    about.reset();
}

bool AppFixture::start() {
    about = std::make_unique<TAboutForm>(ctx, 0);
    window = std::make_unique<MainWindow>(ctx, about->skin());
    window->setAboutWindow(about.get());
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

FakeModule* AppFixture::module() const {
    return window ? dynamic_cast<FakeModule*>(window->currentModule()) : nullptr;
}

std::shared_ptr<QString> AnswerNextMessageBox(QMessageBox::StandardButton button) {
    auto text = std::make_shared<QString>();
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, text, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *text = box->text();
        timer->stop();
        timer->deleteLater();
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->done(button);
    });
    timer->start();
    return text;
}
