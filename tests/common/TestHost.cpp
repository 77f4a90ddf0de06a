/*
 * Plays the host for a module under test: the menus are real objects, while popups and balloons
 * are only recorded and questions are answered in code.
 */
#include "TestHost.h"

#include "app/FullScreenForm.h"
#include "app/ModuleFrame.h"

namespace wordtest {

TestHost::TestHost(AppContext& ctx) : m_ctx(ctx) {
    for (auto& m : m_menus)
        m = std::make_unique<QMenu>();
}

TestHost::~TestHost() = default;

// Made on the first call and kept, so later calls return the same form.
TFullScreenForm& TestHost::fullScreenForm() {
    if (!m_fullScreen)
        m_fullScreen = std::make_unique<TFullScreenForm>(
            m_ctx, [](ModuleFrame* m) { return m ? m->fullScreenSource() : nullptr; });
    return *m_fullScreen;
}

FullScreenView& TestHost::fullScreen() {
    return fullScreenForm();
}

QMenu* TestHost::lessonMenu(LessonMenu which) {
    return m_menus[int(which)].get();
}

void TestHost::popupLessonMenu(LessonMenu which, const QPoint&) {
    lessonPopups << which;
}

void TestHost::showBalloonHint(const QPoint&, const QString& title, const QString& text, int) {
    balloons << title + QLatin1Char('|') + text;
    balloonShowing = true;
}

// A test's `asker` decides if set; otherwise the answer is Yes when offered, else Ok whatever the
// buttons.
QMessageBox::StandardButton TestHost::ask(const Question& q) {
    if (asker)
        return asker(q);
    if (q.buttons & QMessageBox::Yes)
        return QMessageBox::Yes;
    return QMessageBox::Ok;
}

} // namespace wordtest
