#pragma once
#include <QString>
#include <optional>

// The learner's side of the library flows: input prompts and "提示" boxes. The frame
// answers through the shell; tests answer from a script.
class LibraryDialogs {
public:
    virtual ~LibraryDialogs() = default;
    // An input prompt (title, label, an empty text field, OK and Cancel); nullopt on Cancel.
    virtual std::optional<QString> askText(const QString& title, const QString& label) = 0;
    // A question with Yes and No.
    virtual bool askYesNo(const QString& text) = 0;
    // A message with OK.
    virtual void tell(const QString& text) = 0;
};
