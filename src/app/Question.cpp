#include "app/Question.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>

static QMessageBox::StandardButton answered(const Question& q, bool ok, const QString& value) {
    if (!ok)
        return QMessageBox::Cancel;
    if (q.answer)
        *q.answer = value;
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ShowQuestion(const Question& q) {
    switch (q.kind) {
    case Question::Kind::Text: {
        bool ok = false;
        const QString typed = QInputDialog::getText(q.parent, q.title, q.label, QLineEdit::Normal, {}, &ok);
        return answered(q, ok, typed);
    }
    case Question::Kind::SaveFile: {
        const QString path = QFileDialog::getSaveFileName(q.parent, q.title, QDir(q.folder).filePath(q.text), {},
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
    return QMessageBox::StandardButton(box.exec());
}
