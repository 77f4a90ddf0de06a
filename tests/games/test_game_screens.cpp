// Both games on the real built content (the word books and the pictures of
// Resource.dat) at the smallest work area: mid-play and at the win, every word in
// its cell without being cut. With VK_SHOT_DIR set, the screens are written there.
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

#include "app/AppContext.h"
#include "app/Fonts.h"
#include "app/Services.h"
#include "audio/Voicing.h"
#include "common/ModuleOf.h"
#include "common/Screens.h"
#include "common/TestHost.h"
#include "common/WordFixture.h"
#include "core/Settings.h"
#include "games/CellText.h"
#include "games/GameFrame1.h"
#include "games/GameFrame2.h"
#include "games/MatchView.h"
#include "games/PuzzleView.h"
#include "lesson/LessonRun.h"

using screentest::Shot;

using namespace games;

namespace {
// The size each frame is given before it is shown, so the text checks and the screenshots share
// the tightest layout.
const QSize kSmall(802, 622);

// With VK_BINARY_DIR unset this comes out as "/bin"; open() then finds no Resource.dat there and
// the tests skip instead of failing.
QString contentDir() {
    return qEnvironmentVariable("VK_BINARY_DIR") + QStringLiteral("/bin");
}

// The text as drawn lies inside its cell's text area.
bool fits(const QString& text, const QRect& box, const FittedText& f) {
    // boundingRect lays the text out in the box with the same flags as the drawing and returns the
    // space it needs. That can be larger than the box, and then contains() is false.
    const QRect need = QFontMetrics(f.font).boundingRect(box, f.flags, text);
    return box.contains(need);
}

// The learner's own files in a temporary folder, the content of the build.
struct RealApp {
    // Declaration order matters: members are destroyed in reverse, so the host goes before the
    // context it refers to, the context before the services, and the temporary folder last.
    QTemporaryDir user;
    std::unique_ptr<Services> services;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<wordtest::TestHost> host;
    QStringList shown;

    // Has to succeed before start(), which dereferences ctx and host. False means the built
    // content is absent, which the tests treat as a skip.
    bool open(const QString& section, const QString& book, const QString& unit, const QString& lesson) {
        if (!QFileInfo::exists(contentDir() + QStringLiteral("/data/Resource.dat")))
            return false;
        services = std::make_unique<Services>(AppPaths(contentDir(), user.path(), user.path()));
        Settings& s = services->settings();
        // The lesson goes into the settings before a frame exists, because start() picks none
        // itself.
        s.WriteString(section, QStringLiteral("BookName"), book);
        s.WriteString(section, QStringLiteral("UnitName"), unit);
        s.WriteString(section, QStringLiteral("LessonName"), lesson);
        s.WriteBool(section, QStringLiteral("SoundTS"), false);
        s.WriteBool(section, QStringLiteral("SpeakForeignlanguage"), false);
        ctx = std::make_unique<AppContext>(*services);
        host = std::make_unique<wordtest::TestHost>(*ctx);
        // Answers each question with Ok at once, so no box blocks the test, and keeps its text for
        // counting. The lambda holds this, so a RealApp must stay where it was created.
        host->asker = [this](const Question& q) {
            shown << q.text;
            return QMessageBox::Ok;
        };
        return services->contentAvailable();
    }
    // Returns the frame once its first board is dealt, or null after five seconds. wait() counts
    // only signals that arrive while it runs, so this relies on the deal coming from the event
    // loop after startModule() has returned.
    template <class F> std::unique_ptr<F> start() {
        auto f = MakeFrame<F>(*ctx, *host);
        f->setSeed(2026);
        // Scale 1.0 is the speed of real play; a pause of 1500 ms shrinks to about 15 ms here.
        f->setTimeScale(0.01);
        f->resize(kSmall);
        f->show();
        QSignalSpy dealt(f.get(), &F::boardDealt);
        f->startModule();
        return dealt.wait(5000) ? std::move(f) : nullptr;
    }
};
} // namespace

class TestGameScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { wordtest::SetupEnvironment(); }

    void puzzle() {
        RealApp app;
        if (!app.open(QStringLiteral("Game01"), QStringLiteral("旅游德语词汇"),
                      QStringLiteral("旅游德语词汇一"), QStringLiteral("旅游德语词汇一第5组")))
            QSKIP("the content is not built");
        auto f = app.start<TGameFrame1>();
        QVERIFY(f);
        QVERIFY(app.shown.isEmpty());
        const PuzzleBoard& b = f->board();
        PuzzleView& v = f->view();
        bool compound = false;
        // The rectangles and fitted fonts are read straight from the view below, so the cells are
        // laid out now rather than at some later paint.
        v.layoutCells();
        for (int n = 1; n <= PuzzleBoard::Cells; ++n) {
            QVERIFY2(fits(b.cell(n).text, v.textRect(n), v.fitted(n)), qPrintable(b.cell(n).text));
            // Twenty characters or more counts as a long compound. Without one on the board the
            // fit check could pass on short words alone.
            compound = compound || b.cell(n).text.size() >= 20;
        }
        QVERIFY(compound); // the lesson's long compounds are on the board
        auto click = [&](int n) { QTest::mouseClick(&v, Qt::LeftButton, {}, v.cellRect(n).center()); };
        for (int k = 1; k <= 6; ++k) {
            click(b.wordCell(k));
            click(b.meaningCell(k));
        }
        // A lone word cell is left selected, so the picture shows matched, open and selected cells
        // together; the count stays at 6.
        click(b.wordCell(9));
        QCOMPARE(b.matched(), 6);
        Shot(f.get(), QStringLiteral("game-puzzle-mid"));
        click(b.wordCell(9)); // the selected cell again: deselected
        // Pairs 7 to 15 are the nine left after the first six. Cell 9 had to be deselected first,
        // or the click on word 7 would have completed a wrong pair with it.
        for (int k = 7; k <= 15; ++k) {
            click(b.wordCell(k));
            click(b.meaningCell(k));
        }
        QTRY_COMPARE(app.shown.size(), 1);
        QVERIFY(b.won());
        Shot(f.get(), QStringLiteral("game-puzzle-won"));
        f->closeDown();
    }

    void matching() {
        RealApp app;
        if (!app.open(QStringLiteral("Game02"), QStringLiteral("旅游德语词汇"),
                      QStringLiteral("旅游德语词汇一"), QStringLiteral("旅游德语词汇一第2组")))
            QSKIP("the content is not built");
        auto f = app.start<TGameFrame2>();
        QVERIFY(f);
        const MatchBoard& b = f->board();
        MatchView& v = f->view();
        auto click = [&](int n) { QTest::mouseClick(&v, Qt::LeftButton, {}, v.cellRect(n).center()); };
        // Unlike puzzle(), this works the fit out itself from a base font per column, so the sizes
        // here have to stay in step with those the view draws with.
        auto checkFits = [&] {
            for (int n = 1; n <= MatchBoard::Cells; ++n) {
                const QFont base =
                    MatchBoard::isWordCell(n) ? vkfont::german(19, true) : vkfont::chinese(16, true);
                const FittedText t = FitText(b.cell(n).text, v.textRect(n), base);
                QVERIFY2(fits(b.cell(n).text, v.textRect(n), t), qPrintable(b.cell(n).text));
            }
        };
        checkFits();
        for (int n = 1; n <= 3; ++n) {
            click(n);
            click(b.meaningCellOf(n));
        }
        click(5);
        Shot(f.get(), QStringLiteral("game-matching-mid"));
        click(5);
        // every board to the end; the last one complete is the win
        for (int boards = 0; boards < 10 && app.shown.isEmpty(); ++boards) {
            checkFits();
            for (int n = 1; n <= b.pairs(); ++n) {
                // On the first pass pairs 1 to 3 are already linked, and linked cells ignore
                // clicks.
                if (b.cell(n).linked)
                    continue;
                click(n);
                click(b.meaningCellOf(n));
            }
            QVERIFY(b.complete());
            // An empty run means no words are left for another board, so this one is the win. The
            // picture is taken before waiting for the message, because the board is cleared by the
            // time the win is announced.
            if (f->run().isEmpty()) {
                Shot(f.get(), QStringLiteral("game-matching-won"));
                QTRY_COMPARE(app.shown.size(), 1);
                break;
            }
            QSignalSpy dealt(f.get(), &TGameFrame2::boardDealt);
            QVERIFY(dealt.wait(5000));
        }
        // Also catches the loop reaching its limit of ten boards without a win.
        QCOMPARE(app.shown.size(), 1);
        f->closeDown();
    }
};

QTEST_MAIN(TestGameScreens)
#include "test_game_screens.moc"
