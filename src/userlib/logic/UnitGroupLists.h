#pragma once
#include <QStringList>

#include "store/UserLibrary.h"

class LibraryDialogs;

// The unit and group lists of a user library frame: what they hold, which entry is
// selected, and the add, rename and delete flows with their prompts and messages.
// Each flow tells the frame which load step comes next.
class UnitGroupLists {
public:
    enum class Next { Nothing, Groups, Entries };

    UnitGroupLists(CatalogueKind kind, UserLibrary& library, LibraryDialogs& dialogs);

    CatalogueKind kind() const { return m_kind; }
    const QStringList& units() const { return m_units; }
    const QStringList& groups() const { return m_groups; }
    int unitIndex() const { return m_unit; }
    int groupIndex() const { return m_group; }
    QString currentUnit() const { return m_units.value(m_unit); }
    QString currentGroup() const { return m_groups.value(m_group); }
    bool canDeleteUnit() const { return m_units.size() > 1 && m_unit >= 0; }
    bool canAddGroup() const { return m_unit >= 0; }
    bool canDeleteGroup() const { return m_group >= 0; }

    // The load steps: units (the first selected), the groups of the selected unit
    // (the first selected). False when the list stays empty (the chain stops).
    bool loadUnits();
    bool loadGroups();
    void selectUnit(int index);
    void selectGroup(int index);

    Next addUnit();
    Next renameUnit();
    Next deleteUnit();
    Next addGroup();
    Next renameGroup();
    Next deleteGroup();

    // After a delete: the entry now at the deleted position, or the last one.
    static int SelectionAfterDelete(int deleted, int remaining);

private:
    // Prompts until a name is accepted, refused for good or cancelled.
    template <typename Apply>
    LibraryResult promptLoop(const QString& title, const QString& label, Apply apply);

    CatalogueKind m_kind;
    UserLibrary& m_library;
    LibraryDialogs& m_dialogs;
    QStringList m_units, m_groups;
    int m_unit = -1, m_group = -1;
};
