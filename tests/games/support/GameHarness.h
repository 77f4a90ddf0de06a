#pragma once
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include "common/ModuleOf.h"
#include "common/Screens.h"
#include "common/WordFixture.h"
#include "core/Settings.h"
#include "games/GameFrameBase.h"

namespace gametest {

// Writes data/Resource.dat of the fixture: 15 icons and 24 pictures, each of a colour of its own.
bool AddResource(wordtest::WordFixture& fx, QString* error);

// A lesson of `count` fixture words from `from` (1-based).
wordtest::WordFixture::ExtraLesson Lesson(const QString& name, int from, int count);

// A message box as the learner would have seen it.
struct Shown {
    QMessageBox::Icon icon;
    QString title, text;
};

// A game frame on the fixture (or on another app folder's services), its questions
// recorded and answered Ok, its prompt sounds and voicings recorded.
template <class F> struct GameHarness {
    wordtest::WordFixture fx;
    std::unique_ptr<F> frame;
    QVector<Shown> shown;
    QStringList prompts, voices;

    // Builds the fixture (with the extra lessons) and the resource database.
    bool build() {
        QString err;
        if (!fx.build(&err) || !AddResource(fx, &err)) {
            qWarning() << err;
            return false;
        }
        return true;
    }
    // Points the game's section at a fixture lesson and opens the frame; waits for its first board.
    bool open(const QString& section, const QString& lesson, unsigned seed = 7, bool waitBoard = true) {
        fx.settings->WriteString(section, QStringLiteral("BookName"), QStringLiteral("测试词库"));
        fx.settings->WriteString(section, QStringLiteral("UnitName"), QStringLiteral("测试单元"));
        fx.setLesson(section, lesson);
        return start(seed, waitBoard);
    }
    bool start(unsigned seed = 7, bool waitBoard = true) {
        frame = MakeFrame<F>(fx.ctx(), fx.host());
        fx.host().asker = [this](const Question& q) {
            shown.append({q.icon, q.title, q.text});
            return QMessageBox::Ok;
        };
        frame->setSeed(seed);
        frame->setTimeScale(0.01);
        frame->resize(802, 622);
        frame->show();
        QObject::connect(frame.get(), &F::promptPlayed, frame.get(),
                         [this](const QString& p) { prompts << p; });
        QObject::connect(frame.get(), &F::voiced, frame.get(), [this](const QString& w) { voices << w; });
        QSignalSpy dealt(frame.get(), &F::boardDealt);
        QSignalSpy refused(frame.get(), &F::loadRefused);
        frame->startModule();
        if (!waitBoard)
            return refused.count() > 0 || refused.wait(5000);
        return dealt.count() > 0 || dealt.wait(5000);
    }
    // The cell clicked where the learner sees it.
    void click(int cell) {
        auto& v = frame->view();
        QTest::mouseClick(&v, Qt::LeftButton, {}, v.cellRect(cell).center());
    }
    QTimer* timer(const char* name) const {
        return frame->template findChild<QTimer*>(QString::fromLatin1(name));
    }
    // One tick of a timer, as if its time had come.
    static void fire(QTimer* t) { QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection); }
    template <class T> T* w(const char* name) const {
        return frame->template findChild<T*>(QString::fromLatin1(name));
    }
    // Waits for the next board.
    bool waitBoard() {
        QSignalSpy dealt(frame.get(), &F::boardDealt);
        return dealt.wait(5000);
    }
    void shot(const QString& name) const { screentest::Shot(frame.get(), name); }
};

} // namespace gametest
