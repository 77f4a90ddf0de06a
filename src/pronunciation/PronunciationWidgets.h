#pragma once
#include <QString>

class QLabel;
class QTextBrowser;
class QWidget;

namespace pronunciation {

// The line that says a content database is missing or damaged (hidden until then).
QLabel* ContentProblemLabel(QWidget* parent);
// A read-only viewer of a stored document: German and IPA in the German face,
// Chinese in the CJK one.
QTextBrowser* DocumentViewer(const QString& objectName, int pixelSize, QWidget* parent);

} // namespace pronunciation
