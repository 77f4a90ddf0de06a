/*
 * Builds the app objects a listening test runs on and answers the questions a module asks. build()
 * writes the content first, because Services is created on that folder, and makes the context
 * last, on top of the services. It must succeed before settings() or pointAt() is called, since
 * both go through services.
 */
#include "ListenFixture.h"

#include "ListenContent.h"
#include "core/Settings.h"

namespace listentest {

QMessageBox::StandardButton ListenHost::ask(const Question& q) {
    asked << q.text;
    // Each queued reply is used once, so a test has to queue them in the order the questions will
    // come.
    if (!replies.isEmpty())
        return replies.takeFirst();
    return (q.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}

bool ListenFixture::build(QString* error) {
    home = dir.filePath(QStringLiteral("app"));
    if (!ListenContent::write(home, error))
        return false;
    services = std::make_unique<Services>(AppPaths(home));
    if (!services->contentAvailable()) {
        if (error)
            *error = services->contentProblem();
        return false;
    }
    context = std::make_unique<AppContext>(*services);
    return true;
}

Settings& ListenFixture::settings() const {
    return services->settings();
}

void ListenFixture::pointAt(const QString& section, const QString& wordLesson, bool random) {
    // Only names are written here, no index keys.
    Settings& s = settings();
    s.WriteString(section, QStringLiteral("cBookName"), ListenContent::wordBook());
    s.WriteString(section, QStringLiteral("cUnitName"), ListenContent::wordUnit());
    s.WriteString(section, QStringLiteral("cLessonName"), wordLesson);
    s.WriteString(section, QStringLiteral("jBookName"), ListenContent::sentenceBook());
    s.WriteString(section, QStringLiteral("jUnitName"), ListenContent::sentenceUnit());
    s.WriteString(section, QStringLiteral("jLessonName"), ListenContent::sentenceLesson());
    s.WriteBool(section, QStringLiteral("RandomOrder"), random);
}

} // namespace listentest
