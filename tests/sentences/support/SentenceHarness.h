/*
 * Runs sentence reading in a test and records what it does. open() builds the fixture lesson and
 * openReal() tries built content first; both end in start(), which makes the frame, hooks its
 * voiced and promptPlayed signals into voices and prompts, and waits for the first run to be
 * shown. The remaining helpers work on the frame's widgets and run, the recorded voicings or the
 * stored settings.
 */
#pragma once
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "SentenceFixture.h"
#include "audio/SoundPlay.h"
#include "common/ModuleOf.h"
#include "core/Settings.h"
#include "lesson/LessonRun.h"
#include "sentences/TextFrame01.h"

namespace sentencetest {

// One voicing: language 0 is German, and at is in milliseconds on the harness clock, which start()
// sets going just before the module starts.
struct Voice {
    int language;
    QString sentence;
    qint64 at;
};

// Sentence reading on a fixture app folder, its questions answered by `answers`,
// its voicings and prompt sounds recorded.
struct SentenceHarness {
    SentenceFixture fx;
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
    std::unique_ptr<TTextFrame01> frame;
    QVector<Voice> voices;
    QStringList prompts;
    QElapsedTimer clock;
    double scale = 0.02;

    // A fresh folder; `prepare` may write settings before the module opens.
    bool open(const QString& lesson, double timeScale = 0.02,
              const std::function<void(Settings&)>& prepare = {}) {
        QString err;
        if (!fx.build(&err)) {
            qWarning() << err;
            return false;
        }
        fx.setLesson(lesson);
        // A fixed order makes the sentence sequence predictable; it is written before prepare
        // runs, so a test can still turn random order on.
        fx.settings->WriteBool(QStringLiteral("Sentence"), QStringLiteral("RandomOrder"), false);
        if (prepare)
            prepare(*fx.settings);
        scale = timeScale;
        return start();
    }
    // On the program's built content when the build has it (VK_BINARY_DIR/bin/data),
    // else on the fixture's lesson.
    bool openReal(const QString& fallbackLesson, double timeScale = 0.02) {
        // An unset VK_BINARY_DIR leaves just /bin/data; without a Sent01.dat there, the fixture
        // lesson is used.
        const QString data = qEnvironmentVariable("VK_BINARY_DIR") + QStringLiteral("/bin/data");
        if (!fx.buildFromContent(data))
            return open(fallbackLesson, timeScale);
        fx.settings->WriteBool(QStringLiteral("Sentence"), QStringLiteral("RandomOrder"), false);
        scale = timeScale;
        return start();
    }
    bool start() {
        frame = MakeFrame<TTextFrame01>(fx.ctx(), fx.host());
        auto a = answers;
        fx.host().asker = [a](const Question& q) {
            return (*a)(q.parent, q.icon, q.title, q.text, q.buttons);
        };
        frame->setTimeScale(scale);
        frame->resize(1000, 620);
        frame->show();
        clock.start();
        // Connected before startModule(), so voicings made during the start are recorded too.
        // Nothing here clears voices, so a second start() appends to it while the clock begins
        // again at 0.
        QObject::connect(frame.get(), &TTextFrame01::voiced, frame.get(), [this](int lang, const QString& s) {
            voices.append({lang, s, clock.elapsed()});
        });
        QObject::connect(frame.get(), &TTextFrame01::promptPlayed, frame.get(),
                         [this](const QString& p) { prompts << p; });
        QSignalSpy shown(frame.get(), &TTextFrame01::runShown);
        frame->startModule();
        return shown.count() > 0 || shown.wait(10000);
    }
    template <class T> T* w(const QString& name) const { return frame->findChild<T*>(name); }
    QString label(const QString& name) const {
        QLabel* l = w<QLabel>(name);
        return l ? l->text() : QStringLiteral("<no %1>").arg(name);
    }
    bool enabled(const QString& name) const {
        QWidget* b = w<QWidget>(name);
        // A missing widget also reads as disabled, so a false result does not prove that the
        // widget exists.
        return b && b->isEnabled();
    }
    void click(const QString& name) {
        auto* b = w<QAbstractButton>(name);
        QVERIFY2(b, qPrintable(name));
        b->click();
    }
    // A mode button, then the run it builds.
    bool clickMode(int mode) {
        QSignalSpy shown(frame.get(), &TTextFrame01::runShown);
        w<QAbstractButton>(QStringLiteral("sSpeedButton%1").arg(mode))->click();
        return shown.wait(10000);
    }
    QString sentence() const { return frame->run().current().juZi; }
    QStringList order() const {
        QStringList out;
        // Run positions count from 1 up to left(), unlike list indexes.
        for (int r = 1; r <= frame->run().left(); ++r)
            out << frame->run().at(r).juZi;
        return out;
    }
    // German voicings only, as sentences.
    QStringList german() const {
        QStringList out;
        for (const Voice& v : voices)
            if (v.language == 0)
                out << v.sentence;
        return out;
    }
    int key(const char* k, int def = -99) const {
        return fx.settings->ReadInteger(QStringLiteral("Sentence"), QString::fromLatin1(k), def);
    }
};

} // namespace sentencetest
