/*
 * Drives a listening module of frame type F in a test. open() builds the fixture folder, points
 * the lesson keys at its books and hands over to start(), which makes the frame, shows it and
 * waits for its first rebuild. The other helpers find widgets by object name and need a frame that
 * start() has made.
 */
#pragma once
#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "common/ModuleOf.h"
#include "support/ListenFixture.h"

namespace listentest {

// A listening module on a fixture app folder, opened as the shell opens it.
template <class F> struct ListenHarness {
    ListenFixture fx;
    // Declared after fx, so it is destroyed first, while the context and host it was made with
    // still exist.
    std::unique_ptr<F> frame;
    QString section;

    explicit ListenHarness(QString sec) : section(std::move(sec)) {}

    bool open(const QString& wordLesson, bool random = false) {
        QString err;
        if (!fx.build(&err)) {
            qWarning() << err;
            return false;
        }
        fx.pointAt(section, wordLesson, random);
        return start();
    }
    bool start() {
        frame = MakeFrame<F>(*fx.context, fx.host);
        frame->setTimeScale(0.01);
        frame->resize(804, 626);
        frame->show();
        QSignalSpy rebuilt(frame.get(), &F::rebuilt);
        frame->startModule();
        return rebuilt.count() > 0 || rebuilt.wait(10000);
    }
    // Runs `action` and waits for the rebuild it causes.
    template <class A> bool rebuildAfter(A action) {
        // Spying before the action catches a rebuild emitted during it; wait() alone would see
        // only later ones.
        QSignalSpy rebuilt(frame.get(), &F::rebuilt);
        action();
        return rebuilt.count() > 0 || rebuilt.wait(10000);
    }
    template <class T> T* w(const QString& name) const { return frame->template findChild<T*>(name); }
    QString label(const QString& name) const {
        QLabel* l = w<QLabel>(name);
        return l ? l->text() : QStringLiteral("<no %1>").arg(name);
    }
    void click(const QString& name) {
        auto* b = w<QAbstractButton>(name);
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(b->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
        b->click();
    }
    bool enabled(const QString& name) const {
        QWidget* x = w<QWidget>(name);
        return x && x->isEnabled();
    }
};

} // namespace listentest
