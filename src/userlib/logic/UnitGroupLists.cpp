/*
 * Holds the unit names, the group names of one unit and a selected index for each, with -1 for no
 * selection. Every edit goes to the library first and touches the lists only after it succeeded.
 * The returned Next tells the caller how to go on: Groups after a change to a unit, Entries after
 * a change to a group, Nothing when no change was made.
 */
#include "userlib/logic/UnitGroupLists.h"

#include "userlib/logic/LibraryDialogs.h"

UnitGroupLists::UnitGroupLists(CatalogueKind kind, UserLibrary& library, LibraryDialogs& dialogs)
    : m_kind(kind), m_library(library), m_dialogs(dialogs) {}

// With 4 left, deleting index 1 selects 1, the entry that moved up; deleting index 4, the last of
// 5, gives 3. The check for an empty list comes first because the upper bound would otherwise be
// -1.
int UnitGroupLists::SelectionAfterDelete(int deleted, int remaining) {
    if (remaining <= 0)
        return -1;
    return qBound(0, deleted, remaining - 1);
}

bool UnitGroupLists::loadUnits() {
    m_units = m_library.units(m_kind);
    m_unit = m_units.isEmpty() ? -1 : 0;
    // The chain stops at an empty unit list, so the groups are cleared here. Otherwise they keep
    // their old content until loadGroups() runs.
    if (m_units.isEmpty()) {
        m_groups.clear();
        m_group = -1;
    }
    return !m_units.isEmpty();
}

bool UnitGroupLists::loadGroups() {
    m_groups = m_unit >= 0 ? m_library.groups(m_kind, currentUnit()) : QStringList();
    m_group = m_groups.isEmpty() ? -1 : 0;
    return !m_groups.isEmpty();
}

// Changes only the index; m_groups still belongs to the former unit until loadGroups() is called.
// An index outside the list, such as the -1 of a list without a current row, clears the selection.
void UnitGroupLists::selectUnit(int index) {
    m_unit = (index >= 0 && index < m_units.size()) ? index : -1;
}

void UnitGroupLists::selectGroup(int index) {
    m_group = (index >= 0 && index < m_groups.size()) ? index : -1;
}

// Shows any message before deciding, so the learner reads why a name was refused before the prompt
// returns. Other refusals end the loop, since another name might not help.
template <typename Apply>
LibraryResult UnitGroupLists::promptLoop(const QString& title, const QString& label, Apply apply) {
    for (;;) {
        const std::optional<QString> typed = m_dialogs.askText(title, label);
        if (!typed) {
            LibraryResult cancelled;
            cancelled.code = LibraryResult::Unchanged;
            return cancelled;
        }
        const LibraryResult r = apply(*typed);
        if (!r.message.isEmpty())
            m_dialogs.tell(r.message);
        // A taken name or a character that cannot be stored: ask again.
        if (r.code != LibraryResult::Taken && r.code != LibraryResult::Unstorable)
            return r;
    }
}

UnitGroupLists::Next UnitGroupLists::addUnit() {
    const LibraryResult r = promptLoop(QStringLiteral("请输入"), QStringLiteral("单元名称"),
                                       [&](const QString& name) { return m_library.addUnit(m_kind, name); });
    if (!r)
        return Next::Nothing;
    // Takes the name from the result, not the typed text, because later library calls pass the
    // listed name back to find the unit.
    m_units << r.name;
    m_unit = m_units.size() - 1;
    m_groups.clear();
    m_group = -1;
    return Next::Groups;
}

UnitGroupLists::Next UnitGroupLists::renameUnit() {
    if (m_unit < 0)
        return Next::Nothing;
    const QString old = currentUnit();
    const LibraryResult r =
        promptLoop(QStringLiteral("单元名改名"), QStringLiteral("新单元名称"),
                   [&](const QString& name) { return m_library.renameUnit(m_kind, old, name); });
    if (!r)
        return Next::Nothing;
    // The unit keeps its place and stays selected; only its name changes.
    m_units[m_unit] = r.name;
    return Next::Groups;
}

UnitGroupLists::Next UnitGroupLists::deleteUnit() {
    // The last remaining unit cannot be deleted: canDeleteUnit() asks for more than one.
    if (!canDeleteUnit())
        return Next::Nothing;
    const QString unit = currentUnit();
    if (!m_dialogs.askYesNo(QStringLiteral("确认要删除『 ") + unit + QStringLiteral(" 』的所有数据吗？")))
        return Next::Nothing;
    const LibraryResult r = m_library.deleteUnit(m_kind, unit);
    if (!r) {
        if (!r.message.isEmpty())
            m_dialogs.tell(r.message);
        return Next::Nothing;
    }
    const int at = m_unit;
    m_groups.clear();
    m_group = -1;
    // The units are read again from the library, while m_unit still holds the deleted position
    // needed for the next selection.
    m_units = m_library.units(m_kind);
    m_unit = SelectionAfterDelete(at, m_units.size());
    return Next::Groups;
}

UnitGroupLists::Next UnitGroupLists::addGroup() {
    if (m_unit < 0)
        return Next::Nothing;
    const QString unit = currentUnit();
    const LibraryResult r =
        promptLoop(QStringLiteral("请输入"), QStringLiteral("组名称"),
                   [&](const QString& own) { return m_library.addGroup(m_kind, unit, own); });
    if (!r)
        return Next::Nothing;
    m_groups << r.name;
    m_group = m_groups.size() - 1;
    return Next::Entries;
}

UnitGroupLists::Next UnitGroupLists::renameGroup() {
    if (m_group < 0)
        return Next::Nothing;
    const QString unit = currentUnit();
    // The old name is copied before the prompt and identifies the group in every attempt, even
    // after a refused one.
    const QString old = currentGroup();
    const LibraryResult r =
        promptLoop(QStringLiteral("组名改名"), QStringLiteral("新组称"),
                   [&](const QString& own) { return m_library.renameGroup(m_kind, unit, old, own); });
    if (!r)
        return Next::Nothing;
    m_groups[m_group] = r.name;
    return Next::Entries;
}

UnitGroupLists::Next UnitGroupLists::deleteGroup() {
    if (m_group < 0)
        return Next::Nothing;
    const QString group = currentGroup();
    if (!m_dialogs.askYesNo(QStringLiteral("确认要删除『 ") + group + QStringLiteral(" 』的所有数据吗？")))
        return Next::Nothing;
    const LibraryResult r = m_library.deleteGroup(m_kind, currentUnit(), group);
    if (!r) {
        if (!r.message.isEmpty())
            m_dialogs.tell(r.message);
        return Next::Nothing;
    }
    const int at = m_group;
    m_groups = m_library.groups(m_kind, currentUnit());
    // Unlike units, the last group may go. The index is then -1, and Entries is still returned so
    // that the caller can bring the grid up to date.
    m_group = SelectionAfterDelete(at, m_groups.size());
    return Next::Entries;
}
