#include "app/Question.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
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
        const QString path = QFileDialog::getSaveFileName(q.parent, q.title, QDir(q.folder).filePath(q.text),
                                                          q.filter, nullptr, QFileDialog::DontConfirmOverwrite);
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
    // A short text makes a box too narrow for its title: the window manager then cuts
    // "提示 — Vokabro" to "提示 … abro". The title bar's font is bold; its buttons and
    // edges take about 140 pixels.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    QString shownTitle = q.title;
    if (!QGuiApplication::applicationDisplayName().isEmpty())
        shownTitle += QStringLiteral(" — ") + QGuiApplication::applicationDisplayName();
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(shownTitle) + 140;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return QMessageBox::StandardButton(box.exec());
}
