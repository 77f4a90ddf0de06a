/*
 * Creates the problem label and the document viewer with their common settings, leaving placement
 * and content to the caller.
 */
#include "pronunciation/PronunciationWidgets.h"

#include "app/Fonts.h"

#include <QLabel>
#include <QTextBrowser>

namespace pronunciation {

QLabel* ContentProblemLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("ContentProblemLabel"));
    l->setWordWrap(true);
    l->setFont(vkfont::chinese(15));
    l->setStyleSheet(QStringLiteral("color:#a01818;"));
    l->hide();
    return l;
}

QTextBrowser* DocumentViewer(const QString& objectName, int pixelSize, QWidget* parent) {
    auto* v = new QTextBrowser(parent);
    v->setObjectName(objectName);
    v->setReadOnly(true);
    // A clicked link must not make the viewer navigate away from the document it was given.
    v->setOpenLinks(false);
    QFont font = vkfont::german(pixelSize); // German first, hinted as its family is
    // Order matters: a later family is used only for characters the earlier ones lack.
    font.setFamilies(vkfont::germanFamilies() + vkfont::chineseFamilies());
    v->document()->setDefaultFont(font);
    return v;
}

} // namespace pronunciation
