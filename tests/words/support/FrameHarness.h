/*
 * Brings up one word module frame on a fixture folder and keeps what it voices, prompts and
 * finishes playing for a test to check. open() builds the folder, points the section at a lesson
 * and hands over to start(), which makes the frame, connects the recorders and waits for the first
 * run to be shown. reopen() goes through start() again on the same settings, so open() has to come
 * first. Recorded times count from the clock that start() restarts.
 */
#pragma once
#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "audio/SoundPlay.h"
#include "common/ModuleOf.h"
#include "common/Screens.h"
#include "common/WordFixture.h"
#include "core/Settings.h"
#include "lesson/LessonPosition.h"
#include "store/WorkTable.h"

namespace wordtest {

struct Voice {
    int language;
    QString word;
    // Milliseconds on the harness clock, which start() sets to zero before the module is started.
    qint64 at;
};

// A word module on a fixture app folder, its questions answered by `answers`,
// its voicings and slot-3 ends recorded with their times.
template <class F> struct FrameHarness {
    WordFixture fx;
    QString section;
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
    // Declared after fx and therefore destroyed before it, while the fixture the frame was made
    // from still exists.
    std::unique_ptr<F> frame;
    QVector<Voice> voices;
    QVector<qint64> dones;
    QStringList prompts;
    QElapsedTimer clock;
    // Kept as a member so that reopen() runs at the same speed as the open() before it.
    double scale = 0.02;

    explicit FrameHarness(QString sec) : section(std::move(sec)) {}

    bool open(const QString& lesson, double timeScale = 0.02, bool random = false) {
        QString err;
        if (!fx.build(&err)) {
            qWarning() << err;
            return false;
        }
        fx.setLesson(section, lesson);
        fx.settings->WriteBool(section, QStringLiteral("RandomOrder"), random);
        scale = timeScale;
        return start();
    }
    bool start() {
        frame = MakeFrame<F>(fx.ctx(), fx.host());
        auto a = answers;
        // The lambda holds its own shared pointer, so replies a test queues in `answers` later
        // still reach it.
        fx.host().asker = [a](const Question& q) {
            return (*a)(q.parent, q.icon, q.title, q.text, q.buttons);
        };
        frame->setTimeScale(scale);
        frame->resize(1000, 600);
        frame->show();
        clock.start();
        // The frame is the context object of these connections, so they end with it and reopen()
        // does not record anything twice.
        QObject::connect(frame.get(), &F::voiced, frame.get(), [this](int lang, const QString& w) {
            voices.append({lang, w, clock.elapsed()});
        });
        QObject::connect(frame.get(), &F::promptPlayed, frame.get(),
                         [this](const QString& p) { prompts << p; });
        QObject::connect(fx.player, &SoundPlay::soundPlaybackDone, frame.get(), [this](int slot) {
            if (slot == 3)
                dones.append(clock.elapsed());
        });
        QSignalSpy shown(frame.get(), &F::runShown);
        frame->startModule();
        // runShown may come inside startModule(), and wait() only sees later emissions, so the
        // count is looked at first.
        return shown.count() > 0 || shown.wait(10000);
    }
    // Closes the module as the host does and starts it again (same program run).
    bool reopen() {
        frame->closeDown();
        frame.reset();
        voices.clear();
        return start();
    }
    // With VK_SHOT_DIR set, the frame as <name>.png there, to look at.
    void shot(const QString& name) const { screentest::Shot(frame.get(), name); }
    // The lesson menu's pick of a lesson of the fixture book.
    void pickLesson(const QString& lesson) {
        CataloguePick p;
        p.book = QStringLiteral("测试词库");
        p.unit = QStringLiteral("测试单元");
        p.lesson = lesson;
        frame->wordLessonPicked(p);
    }
    template <class T> T* w(const QString& name) const { return frame->template findChild<T*>(name); }
    QString label(const QString& name) const {
        QLabel* l = w<QLabel>(name);
        // A missing label gives a text such as "<no X>", so a comparison fails readably instead of
        // dereferencing null.
        return l ? l->text() : QStringLiteral("<no %1>").arg(name);
    }
    WorkTable* table() const { return frame->workTable(); }
    QString word() const { return table()->text(QStringLiteral("DanCi")); }
    QStringList order() const {
        QStringList out;
        // Table rows are numbered from 1 to count() inclusive.
        for (int r = 1; r <= table()->count(); ++r)
            out << table()->row(r).value(QStringLiteral("DanCi")).toString();
        return out;
    }
    void click(const QString& name) {
        auto* b = w<QAbstractButton>(name);
        // A failed QVERIFY2 leaves only this helper; the calling test runs on, marked as failed.
        QVERIFY2(b, qPrintable(name));
        b->click();
    }
    bool clickMode(int mode) {
        QSignalSpy shown(frame.get(), &F::runShown);
        w<QAbstractButton>(QStringLiteral("sSpeedButton%1").arg(mode))->click();
        return shown.wait(10000);
    }
    // The default of -99 lets a test tell a key that was not written from a stored value.
    int key(const char* k, int def = -99) const {
        return fx.settings->ReadInteger(section, QString::fromLatin1(k), def);
    }
};

} // namespace wordtest
