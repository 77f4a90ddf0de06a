/*
 * Answers the application's questions from a script and starts its services on a fixture folder,
 * so that user-library frames run without a person or a screen. SetupUserLibEnvironment() belongs
 * before the application object. FrameRig then builds the folder, the services, the context and
 * the host in that order, and the host passes each question to Script.
 */
#include "support/FrameRig.h"

#include <QDir>
#include <QRegularExpression>

#include "store/UserLibrary.h"

QMessageBox::StandardButton Script::operator()(const Question& q) {
    // Runs before logging and answering, so a test can inspect the state or still add an answer.
    if (onAsk)
        onAsk(q);
    auto text = [this](const Question& question) {
        const std::optional<QString> t = texts.isEmpty() ? std::nullopt : texts.takeFirst();
        if (!t)
            return QMessageBox::Cancel;
        if (question.answer)
            *question.answer = *t;
        return QMessageBox::Ok;
    };
    switch (q.kind) {
    case Question::Kind::Text:
        log << "ask:" + q.title + "/" + q.label;
        return text(q);
    case Question::Kind::SaveFile:
        log << "save:" + q.title + "|" + q.folder + "|" + q.text;
        return text(q);
    case Question::Kind::OpenFile:
        log << "open:" + q.title + "|" + q.folder;
        return text(q);
    case Question::Kind::Message:
        break;
    }
    // A Yes button makes a message a question; plain messages use up no reply.
    const bool question = q.buttons & QMessageBox::Yes;
    log << (question ? "question:" : "message:") + q.text;
    if (!question)
        return QMessageBox::Ok;
    return replies.isEmpty() ? QMessageBox::Yes : replies.takeFirst();
}

FullScreenView& LibTestHost::fullScreen() {
    // The user libraries never show the full-screen view.
    qFatal("no full-screen view for the user libraries");
}

void SetupUserLibEnvironment() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::temp().filePath(QStringLiteral("vk-userlib-xdg"));
        QDir().mkpath(dir);
        // The runtime folder must belong to its owner alone.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.toUtf8());
    }
}

bool FrameRig::build(QString* error) {
    return fx.build(error) && startServices(error);
}

bool FrameRig::startServices(QString* error) {
    // On a content failure ctx and host stay unset, so callers must check the result.
    services = std::make_unique<Services>(fx.paths);
    if (!services->contentAvailable()) {
        if (error)
            *error = services->contentProblem();
        return false;
    }
    ctx = std::make_unique<AppContext>(*services);
    host = std::make_unique<LibTestHost>(script);
    return true;
}

UserLibrary& FrameRig::library() const {
    return services->userLibrary();
}
