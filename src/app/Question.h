#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// A question or message box, or an input prompt or file dialog. Every box of the
// shell and of the modules goes through one Asker, so tests answer them without a
// modal loop.
struct Question {
    // Text: an input prompt (title, label, an empty text field, OK and Cancel).
    // SaveFile/OpenFile: a file dialog titled `title`, opened in `folder`, SaveFile
    // proposing the name in `text` (it does not ask about overwriting).
    // On Ok the typed text or the chosen path is written to *answer.
    enum class Kind { Message, Text, SaveFile, OpenFile };
    Kind kind = Kind::Message;
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("提示");
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QWidget* parent = nullptr;
    QString objectName; // of the box, for tests that drive a real one
    QString label;      // Text
    QString folder;     // SaveFile, OpenFile
    QString filter; // SaveFile, OpenFile: the file types offered ("文本文件 (*.txt);;…"); empty: all files
    QString* answer = nullptr;
};

using Asker = std::function<QMessageBox::StandardButton(const Question&)>;

// The real modal message box (or prompt or file dialog): Ok, or Cancel when a prompt
// or file dialog was cancelled.
QMessageBox::StandardButton ShowQuestion(const Question& question);
