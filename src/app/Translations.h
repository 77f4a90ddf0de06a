#pragma once
class QCoreApplication;

// Loads Qt's own Simplified Chinese texts (standard dialog buttons, file dialogs,
// the context menus of text fields). Returns false when the translation files are
// not installed; the program then goes on with Qt's built-in English texts.
bool InstallChineseTranslations(QCoreApplication& app);
