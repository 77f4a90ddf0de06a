// Both listening modules and the output-folder dialog inside a real main window:
// the module at its fixed 804 x 626, every named control inside it and not squeezed.
// With VK_SHOT_DIR set, the screens are written there as PNG files to look at.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "app/AboutForm.h"
#include "app/MainWindow.h"
#include "app/ModuleRegistry.h"
#include "common/Screens.h"
#include "core/Settings.h"
#include "lesson/ui/OutDirForm.h"
#include "sentences/ListenModules.h"
#include "sentences/VoiceOutFrame.h"
#include "sentences/VoiceRepeatFrame.h"
#include "sentences/logic/VoiceOutSettings.h"
#include "store/WorkTable.h"
#include "support/ListenContent.h"
#include "support/ListenFixture.h"
#include "support/SoundMaker.h"

using screentest::CheckFits;
using screentest::Shot;

using namespace listentest;

namespace {

struct Shell {
    ListenFixture fx;
    ModuleRegistry modules;
    std::unique_ptr<TAboutForm> about;
    std::unique_ptr<MainWindow> window;

    bool start() {
        if (!fx.build())
            return false;
        fx.pointAt(QStringLiteral("VoiceRepeat"), QStringLiteral("第1课"));
        fx.pointAt(QStringLiteral("VoiceOut"), QStringLiteral("第4课"));
        fx.settings().WriteString(sentences::voiceout::Section, sentences::voiceout::OutPath,
                                  fx.dir.filePath(QStringLiteral("Music/VokabroMP3")));
        modules.add(sentences::RepeaterModule());
        modules.add(sentences::VoiceOutModule());
        fx.services->applySavedSkin();
        about = std::make_unique<TAboutForm>(0);
        window = std::make_unique<MainWindow>(*fx.context, modules);
        window->setAboutWindow(about.get());
        window->resize(1280, 800);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    template <class F> F* open(int code) {
        if (!window->openModule(code))
            return nullptr;
        auto* f = dynamic_cast<F*>(window->currentModule());
        if (!f)
            return nullptr;
        QSignalSpy rebuilt(f, &F::rebuilt);
        if (f->workTable()->count() == 0 && !rebuilt.wait(10000))
            return nullptr;
        screentest::Settle();
        return f;
    }
};

} // namespace

class TestListenScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment(); }

    void repeater() {
        Shell s;
        QVERIFY(s.start());
        auto* f = s.open<TVoiceRepeatFrame>(8);
        QVERIFY(f);
        // Like every module but the letter panels, it fills the work area less its margins.
        QCOMPARE(f->size(), f->parentWidget()->size() - QSize(10, 10));
        QCOMPARE(f->findChild<QLabel*>(QStringLiteral("FD_DispLabel"))->text(), QStringLiteral("der Tisch"));
        CheckFits(f);
        Shot(s.window.get(), QStringLiteral("voicerepeat-mainwindow"));
        Shot(f, QStringLiteral("voicerepeat"));
        f->findChild<QRadioButton*>(QStringLiteral("sRadioButton2"))->click();
        QSignalSpy rebuilt(f, &TVoiceRepeatFrame::rebuilt);
        QVERIFY(rebuilt.wait(10000));
        CheckFits(f);
        Shot(f, QStringLiteral("voicerepeat-texts"));
    }

    void voiceOut() {
        Shell s;
        QVERIFY(s.start());
        auto* f = s.open<TVoiceOutFrame>(9);
        QVERIFY(f);
        // Like every module but the letter panels, it fills the work area less its margins.
        QCOMPARE(f->size(), f->parentWidget()->size() - QSize(10, 10));
        CheckFits(f);
        Shot(s.window.get(), QStringLiteral("voiceout-mainwindow"));
        Shot(f, QStringLiteral("voiceout"));
        // While making: the progress and the stop caption.
        QSignalSpy done(f, &TVoiceOutFrame::makingFinished);
        f->findChild<QAbstractButton*>(QStringLiteral("sSpeedButton1"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(f->findChild<QProgressBar*>(QStringLiteral("sGauge1"))->value() >= 2, 60000);
        CheckFits(f);
        Shot(f, QStringLiteral("voiceout-making"));
        QVERIFY(done.count() == 1 || done.wait(60000));
        // The whole book: a short note in the status bar that fits, the folder in its tooltip.
        done.clear();
        f->findChild<QAbstractButton*>(QStringLiteral("sSpeedButton4"))->click();
        QVERIFY(done.wait(120000));
        auto* status = s.window->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
        QVERIFY(status);
        QVERIFY2(status->text().startsWith(QStringLiteral("已导出 ")), qPrintable(status->text()));
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->contentsRect().width());
        QVERIFY(status->toolTip().endsWith(QStringLiteral("-单词")));
        Shot(s.window.get(), QStringLiteral("voiceout-book-done"));

        f->findChild<QAbstractButton*>(QStringLiteral("sSpeedButton3"))->click();
        TOutDirForm* dlg = f->outDirForm();
        QVERIFY(dlg && dlg->isVisible());
        screentest::Settle();
        CheckFits(dlg);
        Shot(dlg, QStringLiteral("outdirform"));
        dlg->reject();
    }
};

QTEST_MAIN(TestListenScreens)
#include "test_listen_screens.moc"
