#pragma once
#include <QStringList>
#include <optional>

#include "userlib/logic/LibraryDialogs.h"

// Prompts and questions answered from a script; everything asked or told is recorded.
// A prompt with no scripted answer left is cancelled; a question with none left is No.
class ScriptedDialogs : public LibraryDialogs {
public:
    QList<std::optional<QString>> texts;
    QList<bool> answers;
    QStringList log; // "ask:title/label", "question:text", "tell:text"

    std::optional<QString> askText(const QString& title, const QString& label) override {
        log << "ask:" + title + "/" + label;
        return texts.isEmpty() ? std::nullopt : texts.takeFirst();
    }
    bool askYesNo(const QString& text) override {
        log << "question:" + text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void tell(const QString& text) override { log << "tell:" + text; }
};
