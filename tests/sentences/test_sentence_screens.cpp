// Screens of sentence reading at the smallest work area (the main window at
// 1010 x 700) and maximised, and the full-screen view of a long sentence: every
// control fits, every text shows whole. With VK_SHOT_DIR set the screens are
// also written there as PNG files to look at (on the program's built content
// when the build has it).
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "app/FullScreenForm.h"
#include "common/Screens.h"
#include "support/SentenceHarness.h"

using screentest::CheckFits;
using screentest::Shot;

using namespace sentencetest;

namespace {
const QSize kSmall(802, 622);
const QSize kLarge(1720, 960);

// A word-wrapped label shows its whole text in the room it has.
void checkWhole(QLabel* l) {
    // Wrapping is checked first because the height alone proves little without it: a text on one
    // line could be cut off at the side and still be low enough.
    QVERIFY2(l->wordWrap(), qPrintable(l->objectName()));
    // The height is worked out for the width the text really has, inside the label's margins. A
    // narrower label needs more lines, so the same text can pass at the large size and fail at the
    // small one.
    const int need = l->heightForWidth(l->contentsRect().width());
    QVERIFY2(
        need <= l->contentsRect().height(),
        qPrintable(QStringLiteral("%1 needs %2 px, has %3").arg(l->objectName()).arg(need).arg(l->height())));
}

void settle(QWidget* w, const QSize& size) {
    w->resize(size);
    screentest::Settle();
}
} // namespace

class TestSentenceScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment(); }

    void browse_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << kSmall;
        QTest::newRow("maximised") << kLarge;
    }
    void browse() {
        QFETCH(QSize, size);
        SentenceHarness h;
        QVERIFY(h.openReal(QStringLiteral("S24")));
        QVERIFY2(h.frame->minimumSizeHint().width() <= kSmall.width(),
                 qPrintable(QString::number(h.frame->minimumSizeHint().width())));
        QVERIFY(h.frame->minimumSizeHint().height() <= kSmall.height());
        settle(h.frame.get(), size);
        h.click("sBitBtn5");
        h.click("sBitBtn5");
        CheckFits(h.frame.get());
        checkWhole(h.w<QLabel>("LL_DispLabel"));
        checkWhole(h.w<QLabel>("LL_ChineseLabel"));
        Shot(h.frame.get(),
             QStringLiteral("sentence_browse_") + QString::fromLatin1(QTest::currentDataTag()));
    }

    // The longest sentence of the fixture wraps on the browse page too.
    void browseLongSentence() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("SLong")));
        settle(h.frame.get(), kSmall);
        // The text is confirmed before it is measured, since an empty or shorter text would pass
        // checkWhole without proving anything.
        QCOMPARE(h.label("LL_DispLabel"), LongSentence().juZi);
        checkWhole(h.w<QLabel>("LL_DispLabel"));
        checkWhole(h.w<QLabel>("LL_ChineseLabel"));
    }

    void practice_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::newRow("compare") << 1 << QStringLiteral("right");
        QTest::newRow("mask") << 2 << QStringLiteral("partly");
        QTest::newRow("dictation") << 3 << QString();
        QTest::newRow("dictation_judged") << 3 << QStringLiteral("wrong");
    }
    void practice() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        SentenceHarness h;
        QVERIFY(h.openReal(QStringLiteral("S24")));
        settle(h.frame.get(), kSmall);
        QVERIFY(h.clickMode(2));
        h.w<QRadioButton>(QStringLiteral("TXie_sRadioButton%1").arg(mode))->setChecked(true);
        auto* edit = h.w<QLineEdit>("sEdit1");
        const QString s = h.sentence();
        if (typed == QLatin1String("right") || typed == QLatin1String("wrong")) {
            edit->setText(typed == QLatin1String("right") ? s : s.left(s.size() / 2));
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (typed == QLatin1String("partly")) {
            edit->setText(s.left(s.size() / 2));
        }
        QCoreApplication::processEvents();
        CheckFits(h.frame.get());
        for (const char* l : {"TXie_DispLabel", "TXie_ChineseLabel"})
            if (h.w<QLabel>(l)->isVisibleTo(h.frame.get()))
                checkWhole(h.w<QLabel>(l));
        QVERIFY(h.w<QWidget>("UmlautBar")->isVisibleTo(h.frame.get()));
        QVERIFY(h.w<QWidget>("UmlautBar")->geometry().top() >= edit->geometry().bottom()); // under the input
        Shot(h.frame.get(),
             QStringLiteral("sentence_practice_") + QString::fromLatin1(QTest::currentDataTag()));
    }

    // Full screen: a long sentence wraps and shows whole, at the size of the screen.
    void fullScreenLongSentence() {
        SentenceHarness h;
        QVERIFY(h.open(QStringLiteral("SLong")));
        h.click("sSpeedButton5");
        TFullScreenForm& fs = h.fx.host().fullScreenForm();
        QVERIFY(fs.isShowing());
        screentest::Settle();
        QCOMPARE(fs.geometry(), QGuiApplication::primaryScreen()->geometry());
        auto* disp = fs.findChild<QLabel*>("LL_DispLabel");
        QCOMPARE(disp->text(), LongSentence().juZi);
        checkWhole(disp);
        checkWhole(fs.findChild<QLabel*>("LL_ChineseLabel"));
        const QRect inside = fs.rect();
        for (QWidget* w : fs.findChildren<QWidget*>())
            if (w->isVisibleTo(&fs) && !w->objectName().isEmpty())
                QVERIFY2(inside.contains(QRect(w->mapTo(&fs, QPoint(0, 0)), w->size())),
                         qPrintable(w->objectName()));
        Shot(&fs, QStringLiteral("sentence_fullscreen_long"));
        fs.close();
    }
};

QTEST_MAIN(TestSentenceScreens)
#include "test_sentence_screens.moc"
