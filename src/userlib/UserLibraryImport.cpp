// The library frame's two "导入" buttons: the spreadsheet import dialogs.
#include "app/ModuleHost.h"
#include "store/UserLibrary.h"
#include "userlib/SheetImportDialog.h"
#include "userlib/UserLibraryFrame.h"
#include "userlib/logic/UnitGroupLists.h"

#include <QPointer>

void UserLibraryFrame::importIntoUnitClicked() {
    runImport(true);
}

void UserLibraryFrame::importIntoGroupClicked() {
    runImport(false);
}

void UserLibraryFrame::runImport(bool intoUnit) {
    const QString unit = m_lists->currentUnit();
    const QString group = m_lists->currentGroup();
    if (unit.isEmpty() || (!intoUnit && group.isEmpty()))
        return;
    std::unique_ptr<SheetImportDialog> dialog = MakeImportDialog(m_kind, intoUnit, host(), m_library, this);
    dialog->prepare(unit, group);
    host().centreOverWorkArea(dialog.get());
    // The library's change signals are news to this frame only once the dialog is done.
    m_ownChange = true;
    m_import = dialog.get();
    const QPointer<SheetImportDialog> open(dialog.get());
    dialog->exec();
    if (!open) { // taken down with this frame, its parent, while it was open
        (void)dialog.release();
        return;
    }
    m_import = nullptr;
    m_ownChange = false;
    if (dialog->imported())
        scheduleLoad(Load::Groups); // the groups again, the first one selected
}
