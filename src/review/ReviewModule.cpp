/*
 * Describes the daily review to the rest of the program: its place, its caption, the frame to
 * create and the due count on its button.
 */
#include "review/ReviewModule.h"

#include "app/AppContext.h"
#include "app/Services.h"
#include "review/ReviewFrame.h"
#include "review/logic/ReviewSession.h"

namespace review {

ModuleDescriptor DailyReviewDescriptor() {
    ModuleDescriptor d;
    d.code = 16;
    d.name = QStringLiteral("ReviewFrame");
    d.group = 1;
    d.position = 5;
    d.caption = QStringLiteral("今日复习");
    d.glyph = QStringLiteral("今");
    d.homeSlot = 6;
    d.factory = FrameFactory<TReviewFrame>();
    d.buttonNote = [](AppContext& ctx) {
        // Counted from the recorder and the saved limits, so no frame or session has to exist;
        // with nothing due the note is empty instead of 0.
        const int due =
            ReviewSession::DueNow(ctx.services().reviewRecorder(), LimitsFrom(ctx.services().settings()));
        return due > 0 ? QString::number(due) : QString();
    };
    d.watchNote = [](AppContext& ctx, std::function<void()> changed) {
        ctx.services().reviewRecorder().setChangeListener(std::move(changed));
    };
    return d;
}

} // namespace review
