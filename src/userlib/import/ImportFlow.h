#pragma once
#include <QString>

#include "userlib/import/ImportPlan.h"

class UserLibrary;

// The import dialog's side of the flow: hints at its controls, boxes, the progress panel.
class ImportUi {
public:
    enum class Control { Path, Text, Meaning };
    virtual ~ImportUi() = default;
    // The balloon hint "提示：" at a control, which takes the focus.
    virtual void hint(Control control, const QString& text) = 0;
    // A "提示" box with OK; `problem` for a warning icon.
    virtual void tell(const QString& text, bool problem) = 0;
    virtual bool askYesNo(const QString& text) = 0;
    virtual void progressStarted(int maximum) = 0;
    virtual void progressAt(int value) = 0;
    virtual void progressEnded() = 0;
};

// The "导 入" click of the four dialogs: the checks in order (file, rows, word column,
// meaning column), the list of cells that cannot be stored (skip their rows or cancel),
// then one import that stores everything or nothing.
class ImportFlow {
public:
    ImportFlow(UserLibrary& library, ImportUi& ui) : m_library(library), m_ui(ui) {}

    // True when the rows were stored (the dialog then closes and the library reloads).
    // sheet is null when no sheet is loaded.
    bool run(const QString& path, const SheetData* sheet, const ImportSettings& settings);

    // The texts of the flow by kind.
    static QString ChooseFileHint(CatalogueKind kind);
    static QString NothingToImport(CatalogueKind kind);
    static QString ChooseTextHint(CatalogueKind kind);
    static QString ChooseMeaningHint(CatalogueKind kind);
    static QString Completed(CatalogueKind kind);
    static QString UnstorableQuestion(const QVector<UnstorableCell>& cells);
    // The completion message with what was left out.
    static QString CompletionMessage(CatalogueKind kind, const ImportPlan& plan);

private:
    UserLibrary& m_library;
    ImportUi& m_ui;
};
