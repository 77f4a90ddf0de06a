#include "app/Question.h"

QMessageBox::StandardButton ShowQuestion(const Question& q) {
    QMessageBox box(q.icon, q.title, q.text, q.buttons, q.parent);
    if (!q.objectName.isEmpty())
        box.setObjectName(q.objectName);
    return QMessageBox::StandardButton(box.exec());
}
