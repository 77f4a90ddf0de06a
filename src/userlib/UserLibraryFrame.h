#pragma once
#include <QTimer>
#include <QVector>
#include <memory>

#include "app/ModuleFrame.h"
#include "store/Catalogue.h"
#include "userlib/HostDialogs.h"
#include "userlib/logic/UnitGroupLists.h"

class EntryEditor;
class EntryFindDialog;
class SheetImportDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class QPushButton;
class UserEntryModel;
class UserLibrary;
struct UserEntry;

// The shared design of the user word and sentence libraries: units and groups
// on the left of the lower area, the entry panel on its right, the group's rows in
// the grid above. TUserWordFrame and TUserSentenceFrame only choose the book.
class UserLibraryFrame : public ModuleFrame {
    Q_OBJECT
public:
    UserLibraryFrame(const ModuleDescriptor& module, CatalogueKind kind, AppContext& ctx, ModuleHost& host,
                     QWidget* parent);
    ~UserLibraryFrame() override;

    void startModule() override; // Initialise
    void closeDown() override;

    CatalogueKind kind() const { return m_kind; }
    // For tests: the rules behind the controls.
    UnitGroupLists& lists() const { return *m_lists; }
    EntryEditor& editor() const { return *m_editor; }
    UserEntryModel& model() const { return *m_model; }
    EntryFindDialog* findDialog();
    // A step of the load chain is pending.
    bool loading() const { return m_loadTimer.isActive(); }
    // The grid's current row (-1 none).
    int currentRow() const;

signals:
    // The load chain came to rest (units, groups and rows shown).
    void loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildListPanel(const QString& title, QListWidget*& list, const QString& listName,
                            const QVector<std::pair<QString, QString>>& buttons);
    QWidget* buildEntryPanel();
    QWidget* fieldRow(const QString& caption, QWidget* field, const QString& panelName, bool expanding);

    // The load sequence, run once the event that changed something is done.
    enum class Load { Units, Groups, Entries, None };
    void scheduleLoad(Load from);
    void runLoad(Load from);
    void loadUnits();
    void loadGroups();
    // The selected group's rows; selectId's row, else fallbackRow, else the last.
    void showGroupRows(qint64 selectId = 0, int fallbackRow = 0);
    void unitClicked();
    void groupClicked();
    void fillUnitList();
    void fillGroupList();
    void afterListChange(int next); // UnitGroupLists::Next

    // Unit and group buttons: each runs its flow of the lists, then the load step it asks for.
    void runListFlow(UnitGroupLists::Next (UnitGroupLists::*flow)());
    void addUnitClicked();
    void renameUnitClicked();
    void deleteUnitClicked();
    void addGroupClicked();
    void renameGroupClicked();
    void deleteGroupClicked();
    void importIntoUnitClicked();  // unit "导入"
    void importIntoGroupClicked(); // group "导入"
    void runImport(bool intoUnit);

    // The entry panel.
    void addEntryClicked();     // 增加
    void modifyEntryClicked();  // 修改
    void deleteEntryClicked();  // 删除
    void saveEntryClicked();    // 保存
    void discardEntryClicked(); // 放弃
    void recordClicked();       // 录 音 / 停 止: the learner's own German recording of the entry
    void listenClicked();       // 试 听: the entry's German sound
    void recordingFinished(int result);
    void stopRecording();
    void entriesChanged(CatalogueKind kind, const QString& group);
    void setEditing(bool on);
    void showEntry(int row);
    void clearFields();
    void selectRow(int row);
    void updateEntryButtons();
    QString textField() const;
    QString meaningField() const;
    QString partOfSpeechField() const;
    QWidget* fieldFor(int libraryField) const;
    void fitColumns();
    void placeEdit(QWidget* panel);
    void libraryChanged(CatalogueKind kind);

    CatalogueKind m_kind;
    UserLibrary& m_library;
    HostLibraryDialogs m_dialogs;
    std::unique_ptr<UnitGroupLists> m_lists;
    std::unique_ptr<EntryEditor> m_editor;
    UserEntryModel* m_model = nullptr;

    QWidget* m_gridPanel = nullptr; // sPanel1
    QTableView* m_grid = nullptr;   // DBGridEh1
    QWidget* m_unitPanel = nullptr;
    QWidget* m_groupPanel = nullptr;
    QListWidget* m_unitList = nullptr;  // sListBox1
    QListWidget* m_groupList = nullptr; // sListBox2
    QToolButton* m_unitAdd = nullptr;   // sSpeedButton1
    QToolButton* m_unitRename = nullptr;
    QToolButton* m_unitDelete = nullptr;
    QToolButton* m_unitImport = nullptr; // sSpeedButton12
    QToolButton* m_groupAdd = nullptr;   // sSpeedButton4
    QToolButton* m_groupRename = nullptr;
    QToolButton* m_groupDelete = nullptr;
    QToolButton* m_groupImport = nullptr; // sSpeedButton13
    // Word: sEdit1 (word), sEdit2 (part of speech), sMemo1 (meaning).
    // Sentence: sMemo1 (sentence), sMemo2 (meaning).
    QLineEdit* m_wordEdit = nullptr;
    QLineEdit* m_posEdit = nullptr;
    QPlainTextEdit* m_textMemo = nullptr;
    QPlainTextEdit* m_meaningMemo = nullptr;
    QVector<QWidget*> m_fields;            // in Enter order
    QPushButton* m_add = nullptr;          // sBitBtn1
    QPushButton* m_modify = nullptr;       // sBitBtn2
    QPushButton* m_delete = nullptr;       // sBitBtn3
    QPushButton* m_save = nullptr;         // sBitBtn4
    QPushButton* m_discard = nullptr;      // sBitBtn5
    QPushButton* m_recordButton = nullptr; // sBitBtn6
    QPushButton* m_listenButton = nullptr; // sBitBtn7
    QLabel* m_transcription = nullptr;     // YinBiaoLabel (words)
    QVector<QWidget*> m_editPanels;        // sPanel22, sPanel24
    EntryFindDialog* m_find = nullptr;
    SheetImportDialog* m_import = nullptr; // while an import dialog is open

    QTimer m_loadTimer;
    Load m_loadFrom = Load::None; // where the pending load begins
    bool m_initialising = false;
    bool m_filling = false;   // lists being filled by the program
    bool m_ownChange = false; // the library's signals of this frame's own changes
    bool m_rowsStale = false; // the group's rows changed while an entry was edited
    qint64 m_recordingId = 0; // the entry the recording under way is for
};
