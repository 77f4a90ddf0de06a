#include "app/Question.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>

static QMessageBox::StandardButton answered(const Question& q, bool ok, const QString& value) {
    if (!ok)
        return QMessageBox::Cancel;
    if (q.answer)
        *q.answer = value;
    return QMessageBox::Ok;
}

// The width a window needs for the window manager to show its whole title: a short text
// makes a box too narrow, and "提示 — Vokabro" is cut to "提示 … abro". The title bar's
// font is bold; its buttons and edges take about 140 pixels.
static int TitleWidth(const QString& title) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    QString shownTitle = title;
    if (!QGuiApplication::applicationDisplayName().isEmpty())
        shownTitle += QStringLiteral(" — ") + QGuiApplication::applicationDisplayName();
    return QFontMetrics(titleFont).horizontalAdvance(shownTitle) + 140;
}

QMessageBox::StandardButton ShowQuestion(const Question& q) {
    switch (q.kind) {
    case Question::Kind::Text: {
        QInputDialog dialog(q.parent);
        dialog.setObjectName(QStringLiteral("TextQuestion"));
        dialog.setWindowTitle(q.title);
        dialog.setLabelText(q.label);
        dialog.setInputMode(QInputDialog::TextInput);
        // The dialog's layout fixes its size from its contents: the text field carries the
        // width (less the dialog's margins).
        if (auto* field = dialog.findChild<QLineEdit*>())
            field->setMinimumWidth(TitleWidth(q.title) - 24);
        const bool ok = dialog.exec() == QDialog::Accepted;
        return answered(q, ok, dialog.textValue());
    }
    case Question::Kind::SaveFile: {
        const QString path =
            QFileDialog::getSaveFileName(q.parent, q.title, QDir(q.folder).filePath(q.text), q.filter,
                                         nullptr, QFileDialog::DontConfirmOverwrite);
        return answered(q, !path.isEmpty(), path);
    }
    case Question::Kind::OpenFile: {
        const QString path = QFileDialog::getOpenFileName(q.parent, q.title, q.folder, q.filter);
        return answered(q, !path.isEmpty(), path);
    }
    case Question::Kind::Message:
        break;
    }
    QMessageBox box(q.icon, q.title, q.text, q.buttons, q.parent);
    if (!q.objectName.isEmpty())
        box.setObjectName(q.objectName);
    // A short text makes a box too narrow for its title.
    const int titleWidth = TitleWidth(q.title);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return QMessageBox::StandardButton(box.exec());
}
