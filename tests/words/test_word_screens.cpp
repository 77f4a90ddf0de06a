// Screens of both word modules at the smallest work area (the main window at
// 1010 x 700) and maximised: every control fits, nothing is cut. With
// VK_SHOT_DIR set, the screens are also written there as PNG files to look at.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "app/FullScreenForm.h"
#include "common/Screens.h"
#include "support/FrameHarness.h"
#include "words/WordFrame01.h"
#include "words/WordFrame02.h"

using screentest::Shot;

using namespace wordtest;

namespace {
// The module's share of a 1010 x 700 main window: work area less its margins.
const QSize kSmall(802, 622);
const QSize kLarge(1720, 960);

// The frame fits the smallest work area, and every control in it.
void checkFits(QWidget* frame) {
    // This tests the size the layout needs, not the size the frame now has, so it means the same
    // after a resize to kLarge. A failing QVERIFY2 returns from this helper only: CheckFits is
    // then skipped, while the calling test goes on, marked as failed.
    QVERIFY2(frame->minimumSizeHint().width() <= kSmall.width() &&
                 frame->minimumSizeHint().height() <= kSmall.height(),
             qPrintable(QStringLiteral("the frame needs %1 x %2")
                            .arg(frame->minimumSizeHint().width())
                            .arg(frame->minimumSizeHint().height())));
    screentest::CheckFits(frame);
}

template <class F> void show(FrameHarness<F>& h, const QSize& size) {
    h.frame->resize(size);
    screentest::Settle();
}
} // namespace

// Each test drives a frame through its modes and, in each mode, puts it in a state worth seeing
// before it checks the fit and takes the shot. The word positions and texts used here rely on
// lesson L20 of the test content.
class TestWordScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment(); }

    void firstMemorisation_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << kSmall;
        QTest::newRow("maximised") << kLarge;
    }
    void firstMemorisation() {
        QFETCH(QSize, size);
        // The row name ends up in the PNG names, so the run at the small size and the one
        // maximised do not overwrite each other's pictures.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        FrameHarness<TWordFrame01> h(QStringLiteral("WordSteno"));
        QVERIFY(h.open(QStringLiteral("L20"), 0.02));
        show(h, size);
        // Counting from 0, four clicks must lead to index 4, which the comparison below confirms
        // before the first shot.
        h.click("sBitBtn5");
        h.click("sBitBtn5");
        h.click("sBitBtn5");
        h.click("sBitBtn5"); // "das Mädchen"
        QCOMPARE(h.label("LL_DispLabel"), Words().at(4).danCi);
        checkFits(h.frame.get());
        Shot(h.frame.get(), QStringLiteral("wordframe01-browse-") + tag);
        QVERIFY(h.clickMode(2));
        h.click("sSpeedButton16");
        h.click("sSpeedButton16");
        h.click("sSpeedButton17");
        checkFits(h.frame.get());
        Shot(h.frame.get(), QStringLiteral("wordframe01-follow-") + tag);
        QVERIFY(h.clickMode(3));
        h.click("sSpeedButton7");
        checkFits(h.frame.get());
        Shot(h.frame.get(), QStringLiteral("wordframe01-wordbyword-") + tag);
        QVERIFY(h.clickMode(4));
        h.w<QLineEdit>("sEdit1")->setText(QStringLiteral("die Straße"));
        // The text is set directly, but Return is sent as a key event, so the answer goes through
        // the field's own key handling.
        QTest::keyClick(h.w<QLineEdit>("sEdit1"), Qt::Key_Return);
        checkFits(h.frame.get());
        Shot(h.frame.get(), QStringLiteral("wordframe01-spelling-") + tag);
    }

    void fullScreen() {
        FrameHarness<TWordFrame01> h(QStringLiteral("WordSteno"));
        QVERIFY(h.fx.build());
        h.fx.setLesson(h.section, QStringLiteral("L20"));
        // The order has to be fixed before start(), otherwise twelve clicks would not have to end
        // at index 12 of Words().
        h.fx.settings->WriteBool(h.section, QStringLiteral("RandomOrder"), false);
        TFullScreenForm& form = h.fx.host().fullScreenForm();
        QVERIFY(h.start());
        for (int i = 0; i < 12; ++i)
            h.click("sBitBtn5"); // "die Küche"
        h.click("sSpeedButton5");
        QVERIFY(form.isShowing());
        form.resize(1280, 720);
        screentest::Settle();
        Shot(&form, QStringLiteral("fullscreen-wordframe01"));
        // The label is looked up in the form, not in the frame, so this proves that the full
        // screen shows the entry the frame had reached.
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("LL_DispLabel"))->text(), Words().at(12).danCi);
        form.close();
    }

    void wordReview_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << kSmall;
        QTest::newRow("maximised") << kLarge;
    }
    void wordReview() {
        QFETCH(QSize, size);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        FrameHarness<TWordFrame02> h(QStringLiteral("WordReview"));
        QVERIFY(h.open(QStringLiteral("L20"), 0.02));
        show(h, size);
        auto* disp = h.w<QLabel>("HX_DispLabel");
        QTest::mouseClick(disp, Qt::LeftButton, {}, disp->rect().center());
        auto* mean = h.w<QLabel>("HX_ChineseLabel");
        QTest::mouseClick(mean, Qt::LeftButton, {}, mean->rect().center());
        auto* roman = h.w<QLabel>("HX_RomanLabel");
        QTest::mouseClick(roman, Qt::LeftButton, {}, roman->rect().center());
        checkFits(h.frame.get());
        Shot(h.frame.get(), QStringLiteral("wordframe02-recall-") + tag);
        QVERIFY(h.clickMode(2));
        // The question has to be up before rightSlot is read; the wait gives up after 5000 ms.
        QVERIFY(QTest::qWaitFor([&] { return h.frame->answering(); }, 5000));
        const int right = h.frame->question().rightSlot;
        // Clicks a wrong answer on purpose, so that the shot shows both the cross and the tick.
        // Slots 0 to 3 are the letters A to D: with right = 1 the click goes to C, with right = 3
        // the remainder wraps to 0 and it goes to A.
        h.click(QStringLiteral("sSpeedButton_") + QChar('A' + (right + 1) % 4));
        // the tick at the right answer comes 500 ms (scaled) after the cross
        QTRY_COMPARE(h.w<QLabel>(QStringLiteral("Image_") + QChar('A' + right))->property("mark").toString(),
                     QStringLiteral("ok"));
        checkFits(h.frame.get());
        Shot(h.frame.get(), QStringLiteral("wordframe02-choose-") + tag);
        QVERIFY(h.clickMode(3));
        h.w<QLineEdit>("sEdit1")->setText(QStringLiteral("der Tisch"));
        QTest::keyClick(h.w<QLineEdit>("sEdit1"), Qt::Key_Return);
        checkFits(h.frame.get());
        Shot(h.frame.get(), QStringLiteral("wordframe02-dictation-") + tag);
    }
};

// Supplies the main function with the application object that widgets need. The moc output is
// included below because a class with Q_OBJECT is defined in this source file itself.
QTEST_MAIN(TestWordScreens)
#include "test_word_screens.moc"
