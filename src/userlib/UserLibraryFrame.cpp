#include "userlib/UserLibraryFrame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "app/Fonts.h"
#include "app/Services.h"
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "lesson/UserVoices.h"
#include "store/UserLibrary.h"
#include "userlib/EntryFindDialog.h"
#include "userlib/SheetImportDialog.h"
#include "userlib/logic/EntryEditor.h"
#include "userlib/logic/UnitGroupLists.h"
#include "userlib/logic/UserEntryModel.h"

UserLibraryFrame::UserLibraryFrame(const ModuleDescriptor& module, CatalogueKind kind, AppContext& ctx,
                                   ModuleHost& host, QWidget* parent)
    : ModuleFrame(module, ctx, host, parent), m_kind(kind), m_library(services().userLibrary()),
      m_dialogs(host, this) {
    m_lists = std::make_unique<UnitGroupLists>(kind, m_library, m_dialogs);
    m_editor = std::make_unique<EntryEditor>(kind, m_library, m_dialogs);
    m_model = new UserEntryModel(kind, this);
    // One deferred step runs the load sequence after the event that asked for it.
    m_loadTimer.setObjectName(QStringLiteral("loadTimer"));
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(1);
    connect(&m_loadTimer, &QTimer::timeout, this, [this] { runLoad(std::exchange(m_loadFrom, Load::None)); });
    buildUi();
    connect(&m_library, &UserLibrary::structureChanged, this, &UserLibraryFrame::libraryChanged);
    // Sounds and transcriptions arrive after the save that asked for them.
    connect(&m_library, &UserLibrary::entriesChanged, this, &UserLibraryFrame::entriesChanged);
    SoundRecorder& recorder = services().recorder();
    connect(&recorder, &SoundRecorder::recordingStoppedByItself, this, [this] {
        if (m_recordingId)
            m_recordButton->setText(QStringLiteral("录 音"));
    });
    connect(&recorder, &SoundRecorder::recordingFinalizationDone, this, &UserLibraryFrame::recordingFinished);
    UserVoices& voices = services().userVoices();
    connect(&voices, &UserVoices::problem, this, [this](const QString& message) {
        if (isCurrentModule())
            m_dialogs.tell(message);
    });
    connect(&voices, &UserVoices::recordingStored, this, [this](CatalogueKind k, qint64, bool ok) {
        if (!ok && k == m_kind && isCurrentModule())
            m_dialogs.tell(QStringLiteral("录音没有保存：词条已改动或已删除，或者无法写入用户词库。"));
    });
}

// Defined here, where EntryEditor is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
UserLibraryFrame::~UserLibraryFrame() = default;

// ---------------------------------------------------------------- start and load chain

void UserLibraryFrame::startModule() {
    m_initialising = true;
    for (QWidget* p : m_editPanels)
        placeEdit(p);
    m_save->setEnabled(false);
    m_discard->setEnabled(false);
    setEditing(false);
    scheduleLoad(Load::Units);
    m_initialising = false;
}

void UserLibraryFrame::closeDown() {
    stopRecording();
    m_loadTimer.stop();
    m_loadFrom = Load::None;
    if (m_find)
        m_find->close();
    if (m_import)
        m_import->reject(); // ends a reading under way (an .xls helper) with it
}

void UserLibraryFrame::fillUnitList() {
    m_filling = true;
    m_unitList->clear();
    m_unitList->addItems(m_lists->units());
    m_unitList->setCurrentRow(m_lists->unitIndex());
    m_filling = false;
    m_unitDelete->setEnabled(m_lists->canDeleteUnit());
    m_unitRename->setEnabled(m_lists->unitIndex() >= 0);
    m_groupAdd->setEnabled(m_lists->canAddGroup());
    // An import goes into the selected unit (or group): without one the button would do nothing.
    m_unitImport->setEnabled(m_lists->unitIndex() >= 0);
}

void UserLibraryFrame::fillGroupList() {
    m_filling = true;
    m_groupList->clear();
    m_groupList->addItems(m_lists->groups());
    m_groupList->setCurrentRow(m_lists->groupIndex());
    m_filling = false;
    m_groupRename->setEnabled(m_lists->canDeleteGroup());
    m_groupDelete->setEnabled(m_lists->canDeleteGroup());
    m_groupImport->setEnabled(m_lists->groupIndex() >= 0);
}

void UserLibraryFrame::scheduleLoad(Load from) {
    // A pending load from further up covers this one.
    if (m_loadFrom == Load::None || from < m_loadFrom)
        m_loadFrom = from;
    m_loadTimer.start();
}

// The load sequence: units (the first selected), the selected unit's groups (the
// first selected), the selected group's rows; each from where the change began.
void UserLibraryFrame::runLoad(Load from) {
    switch (from) {
    case Load::None:
        return;
    case Load::Units:
        loadUnits();
        [[fallthrough]];
    case Load::Groups:
        loadGroups();
        [[fallthrough]];
    case Load::Entries:
        showGroupRows();
    }
}

void UserLibraryFrame::loadUnits() {
    m_lists->loadUnits();
    fillUnitList();
}

// No unit or no group: the group list and the rows are empty (never the rows of the
// group shown before).
void UserLibraryFrame::loadGroups() {
    m_lists->loadGroups();
    fillGroupList();
}

void UserLibraryFrame::showGroupRows(qint64 selectId, int fallbackRow) {
    const QString group = m_lists->currentGroup();
    m_model->setEntries(group.isEmpty() ? QVector<UserEntry>() : m_library.entries(m_kind, group));
    int row = selectId ? m_model->rowOf(selectId) : fallbackRow;
    if (row < 0 || row >= m_model->entries().size())
        row = m_model->entries().isEmpty() ? -1 : int(m_model->entries().size()) - 1;
    selectRow(row);
    showEntry(row);
    updateEntryButtons();
    emit loaded();
}

void UserLibraryFrame::unitClicked() {
    m_lists->selectUnit(m_unitList->currentRow());
    scheduleLoad(Load::Groups);
}

void UserLibraryFrame::groupClicked() {
    m_lists->selectGroup(m_groupList->currentRow());
    scheduleLoad(Load::Entries);
}

// Another window changed this book (an import, a restore): reload, keeping the
// selected unit and group where they still exist.
void UserLibraryFrame::libraryChanged(CatalogueKind kind) {
    if (m_ownChange || kind != m_kind || m_editor->editing())
        return;
    const QString unit = m_lists->currentUnit(), group = m_lists->currentGroup();
    m_lists->loadUnits();
    m_lists->selectUnit(m_lists->units().indexOf(unit) >= 0 ? m_lists->units().indexOf(unit) : 0);
    fillUnitList();
    m_lists->loadGroups();
    if (m_lists->groups().contains(group))
        m_lists->selectGroup(m_lists->groups().indexOf(group));
    fillGroupList();
    scheduleLoad(Load::Entries);
}

// ---------------------------------------------------------------- units and groups

void UserLibraryFrame::afterListChange(int next) {
    fillUnitList();
    fillGroupList();
    if (next == int(UnitGroupLists::Next::Groups))
        scheduleLoad(Load::Groups);
    else if (next == int(UnitGroupLists::Next::Entries))
        scheduleLoad(Load::Entries);
}

namespace {
// The library's signals of a change made here are not news to this frame.
struct OwnChange {
    // The destructor sets the flag to false instead of restoring its old value, so guards on the
    // same flag must not be nested: the inner one would end the outer one's protection.
    bool& flag;
    explicit OwnChange(bool& f) : flag(f) { flag = true; }
    ~OwnChange() { flag = false; }
};
} // namespace

// The guard covers the flow and the refill after it, but not the load step, which runs later from
// its timer.
void UserLibraryFrame::runListFlow(UnitGroupLists::Next (UnitGroupLists::*flow)()) {
    OwnChange own(m_ownChange);
    afterListChange(int(((*m_lists).*flow)()));
}

void UserLibraryFrame::addUnitClicked() {
    runListFlow(&UnitGroupLists::addUnit);
}

void UserLibraryFrame::renameUnitClicked() {
    runListFlow(&UnitGroupLists::renameUnit);
}

void UserLibraryFrame::deleteUnitClicked() {
    runListFlow(&UnitGroupLists::deleteUnit);
}

void UserLibraryFrame::addGroupClicked() {
    runListFlow(&UnitGroupLists::addGroup);
}

void UserLibraryFrame::renameGroupClicked() {
    runListFlow(&UnitGroupLists::renameGroup);
}

void UserLibraryFrame::deleteGroupClicked() {
    runListFlow(&UnitGroupLists::deleteGroup);
}

// ---------------------------------------------------------------- entries

int UserLibraryFrame::currentRow() const {
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// An invalid row clears both the current index and the selection. currentRow reads the current
// index, so clearing the selection alone would leave the old entry active for the buttons.
void UserLibraryFrame::selectRow(int row) {
    if (row < 0 || row >= m_model->rowCount()) {
        m_grid->setCurrentIndex({});
        m_grid->clearSelection();
        return;
    }
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->selectRow(row);
    m_grid->scrollTo(m_model->index(row, 0));
}

// Lets callers treat one-line and multi-line fields alike; a widget of another type is ignored.
static void setFieldText(QWidget* field, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(field))
        e->setText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(field))
        m->setPlainText(text);
}

static QString fieldText(const QWidget* field) {
    if (auto* e = qobject_cast<const QLineEdit*>(field))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(field))
        return m->toPlainText();
    return {};
}

// The first field holds the entry's text in both books, so m_fields must not be empty.
QString UserLibraryFrame::textField() const {
    return fieldText(m_fields.first());
}

QString UserLibraryFrame::meaningField() const {
    return fieldText(m_meaningMemo);
}

QString UserLibraryFrame::partOfSpeechField() const {
    return m_posEdit ? m_posEdit->text() : QString();
}

void UserLibraryFrame::clearFields() {
    for (QWidget* f : m_fields)
        setFieldText(f, {});
}

// The fields follow the grid's current row while browsing.
void UserLibraryFrame::showEntry(int row) {
    const UserEntry e = m_model->entryAt(row);
    if (m_transcription)
        m_transcription->setText(row < 0 ? QString() : e.transcription);
    // Id 0 means there is no stored entry to show, so the fields are emptied instead of keeping
    // the previous entry's text.
    if (row < 0 || e.id == 0) {
        clearFields();
        return;
    }
    setFieldText(m_fields.first(), e.text);
    if (m_posEdit)
        m_posEdit->setText(e.partOfSpeech);
    setFieldText(m_meaningMemo, e.meaning);
}

// Reads the editor, the current row and the current group, so call it after these have changed. In
// a group without rows only Add is enabled; during editing only Save and Discard are.
void UserLibraryFrame::updateEntryButtons() {
    const bool editing = m_editor->editing();
    const bool hasRow = m_model->entryAt(currentRow()).id != 0;
    m_add->setEnabled(!editing && !m_lists->currentGroup().isEmpty());
    m_modify->setEnabled(!editing && hasRow);
    m_delete->setEnabled(!editing && hasRow);
    m_save->setEnabled(editing);
    m_discard->setEnabled(editing);
    m_recordButton->setEnabled(!editing && hasRow);
    m_listenButton->setEnabled(!editing && hasRow);
}

// Disabling grid and lists keeps the user on the entry being edited. The buttons follow
// m_editor->editing(), not the argument, so the editor must be started or ended before this call.
void UserLibraryFrame::setEditing(bool on) {
    m_gridPanel->setEnabled(!on);
    m_unitPanel->setEnabled(!on);
    m_groupPanel->setEnabled(!on);
    for (QWidget* f : m_fields) {
        if (auto* e = qobject_cast<QLineEdit*>(f))
            e->setReadOnly(!on);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(f))
            m->setReadOnly(!on);
    }
    updateEntryButtons();
}

// Maps the field named by a save result to its widget. Sentences have no part of speech field, so
// that case falls back to the text.
QWidget* UserLibraryFrame::fieldFor(int libraryField) const {
    switch (libraryField) {
    case LibraryResult::PartOfSpeech:
        return m_posEdit ? static_cast<QWidget*>(m_posEdit) : m_fields.first();
    case LibraryResult::Meaning:
        return m_meaningMemo;
    default:
        return m_fields.first();
    }
}

void UserLibraryFrame::addEntryClicked() {
    if (m_lists->currentGroup().isEmpty())
        return;
    stopRecording();
    m_editor->startAdding();
    clearFields();
    const int row = m_model->appendPending();
    selectRow(row);
    setEditing(true);
    m_fields.first()->setFocus(Qt::OtherFocusReason);
}

void UserLibraryFrame::modifyEntryClicked() {
    const UserEntry e = m_model->entryAt(currentRow());
    if (e.id == 0)
        return;
    stopRecording();
    m_editor->startModifying(e.id, textField());
    setEditing(true);
    // A word is corrected where it is typed; a sentence's meaning is what changes most.
    (m_kind == CatalogueKind::Word ? m_fields.first() : static_cast<QWidget*>(m_meaningMemo))
        ->setFocus(Qt::OtherFocusReason);
}

void UserLibraryFrame::deleteEntryClicked() {
    const int row = currentRow();
    const UserEntry e = m_model->entryAt(row);
    OwnChange own(m_ownChange);
    if (m_editor->deleteEntry(e.id))
        showGroupRows(0, row); // the row that followed it, or the new last
}

void UserLibraryFrame::saveEntryClicked() {
    OwnChange own(m_ownChange);
    const UserEntryInput in{textField(), partOfSpeechField(), meaningField()};
    const EntryEditor::SaveOutcome out = m_editor->save(m_lists->currentUnit(), m_lists->currentGroup(), in);
    if (!out.saved) {
        if (m_editor->editing())
            fieldFor(out.focus)->setFocus(Qt::OtherFocusReason);
        return;
    }
    setEditing(false);
    m_rowsStale = false;
    showGroupRows(out.id);
    m_add->setFocus(Qt::OtherFocusReason);
    // What the entry lacks now (a new one everything, a changed text its German) is made
    // meanwhile; the rows follow when it is stored.
    services().userVoices().entrySaved(m_kind, out.id);
}

void UserLibraryFrame::discardEntryClicked() {
    m_editor->cancel();
    m_model->dropPending();
    setEditing(false);
    clearFields();
    if (std::exchange(m_rowsStale, false)) {
        showGroupRows(0, -1); // the rows as they are now, ending on the last as below
        return;
    }
    const int last = int(m_model->entries().size()) - 1;
    selectRow(last);
    showEntry(last);
    updateEntryButtons();
}

// A sound or a transcription of the group shown was stored: the rows follow,
// keeping the row selected; an entry being edited is left alone until it is done.
void UserLibraryFrame::entriesChanged(CatalogueKind kind, const QString& group) {
    if (m_ownChange || kind != m_kind || group != m_lists->currentGroup())
        return;
    if (m_editor->editing()) {
        m_rowsStale = true;
        return;
    }
    const int row = currentRow();
    showGroupRows(m_model->entryAt(row).id, row);
}

// ---------------------------------------------------------------- the entry's voice

void UserLibraryFrame::recordClicked() {
    SoundRecorder& r = services().recorder();
    if (m_recordingId && r.isRecording()) {
        r.RecorderHalt(); // recordingFinished stores it
        m_recordButton->setText(QStringLiteral("录 音"));
        return;
    }
    const UserEntry e = m_model->entryAt(currentRow());
    if (e.id == 0 || m_editor->editing())
        return;
    m_recordingId = 0;
    r.RecorderDiscard();
    r.RecorderHalt();
    const int device = r.RecorderSelectedDevice();
    const int rc = r.RecorderStart(device, qMax(0, r.RecorderCurrentChannel(device)));
    if (rc == SoundRecorder::StartOk) {
        m_recordingId = e.id;
        m_recordButton->setText(QStringLiteral("停 止"));
        return;
    }
    // Nothing records: say why ("没有找到录音设备") and offer the button again.
    m_recordButton->setText(QStringLiteral("录 音"));
    m_dialogs.tell(SoundRecorder::StartFailureText(rc));
}

void UserLibraryFrame::recordingFinished(int result) {
    // The id is taken and cleared in one step, so a second signal can't store the sound twice. Id
    // 0 means the recording was dropped or isn't this frame's.
    const qint64 id = std::exchange(m_recordingId, 0);
    if (id == 0)
        return;
    m_recordButton->setText(QStringLiteral("录 音"));
    // Any result other than 0 resets the button but stores nothing.
    if (result == 0)
        services().userVoices().storeRecording(m_kind, id, services().recorder().lastRecording());
}

// Leaving the row (or the module) drops a recording under way.
void UserLibraryFrame::stopRecording() {
    if (!m_recordingId)
        return;
    // Must come before RecorderHalt: with the id still set, the finish signal would make
    // recordingFinished store the dropped recording.
    m_recordingId = 0;
    services().recorder().RecorderHalt();
    services().recorder().RecorderDiscard();
    m_recordButton->setText(QStringLiteral("录 音"));
}

void UserLibraryFrame::listenClicked() {
    SoundRecorder& r = services().recorder();
    if (m_recordingId && r.isRecording()) {
        // The recording just made is heard at once; it is stored when finalised.
        r.RecorderHalt();
        m_recordButton->setText(QStringLiteral("录 音"));
        r.RecorderPlayback();
        return;
    }
    const UserEntry e = m_model->entryAt(currentRow());
    if (e.id != 0)
        services().voicing().SpeakRecord(m_library.germanSound(m_kind, e.id), false, 0.0f);
}
