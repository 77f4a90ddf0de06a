/*
 * Helpers for checking a widget's layout: pending layout work is carried out, then the geometry is
 * compared with what the texts need, and a picture can be saved.
 */
#include "common/Screens.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace screentest {

void Shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("VK_SHOT_DIR");
    // Without the variable nothing is grabbed; otherwise the folder is made if missing.
    if (!dir.isEmpty() && QDir().mkpath(dir))
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void Settle() {
    // Layouts post their requests; carrying out one level's can post the next one's.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// QVERIFY2 leaves only this function, at the first failure, so the calling test runs on unless it
// checks for the failure itself.
void CheckFits(QWidget* frame) {
    const QRect inside = frame->rect();
    for (QWidget* w : frame->findChildren<QWidget*>()) {
        // Qt's own parts (scroll bars' corners, viewports) and pop-ups are not the frame's layout.
        if (!w->isVisibleTo(frame) || w->objectName().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")) || w->isWindow())
            continue;
        // Controls may be nested, so their origin is mapped to the frame before comparing.
        const QRect r(w->mapTo(frame, QPoint(0, 0)), w->size());
        QVERIFY2(inside.contains(r), qPrintable(w->objectName() + QStringLiteral(" leaves the frame")));
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
            QVERIFY2(b->width() >= b->minimumSizeHint().width() &&
                         b->height() >= b->minimumSizeHint().height() - 2,
                     qPrintable(b->objectName() + QStringLiteral(" is squeezed: ") + b->text()));
        // A wrapping label is exempt, as it can use more lines; two pixels of shortfall are
        // allowed.
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->wordWrap())
            QVERIFY2(l->width() >= l->sizeHint().width() - 2,
                     qPrintable(l->objectName() + QStringLiteral(" is cut: ") + l->text()));
    }
}

} // namespace screentest
