#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// A question or message box. Every box of the shell and of the modules goes
// through one Asker, so tests answer them without a modal loop.
struct Question {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("提示");
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QWidget* parent = nullptr;
    QString objectName; // of the box, for tests that drive a real one
};

using Asker = std::function<QMessageBox::StandardButton(const Question&)>;

// The real modal message box.
QMessageBox::StandardButton ShowQuestion(const Question& question);
