#pragma once
// What the screen tests check of a frame, and its picture to look at.
#include <QString>

class QWidget;

namespace screentest {

// With VK_SHOT_DIR set, the widget as <name>.png there.
void Shot(QWidget* w, const QString& name);

// The layout requests the widgets have posted (after a resize or a show) are carried out.
void Settle();

// Every visible named control lies inside the frame; no button is narrower or lower than its
// text needs, no one-line label shorter than its text. A failure is reported as the test's
// (QTest::currentTestFailed()).
void CheckFits(QWidget* frame);

} // namespace screentest
