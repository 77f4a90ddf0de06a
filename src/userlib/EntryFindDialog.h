#pragma once
#include <QDialog>

class ModuleHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
class UserEntryModel;

// The grid's find dialog: a text, one column or all, letter case, direction; each
// "查找下一个" moves the grid to the next row that holds the text.
class EntryFindDialog : public QDialog {
    Q_OBJECT
public:
    EntryFindDialog(const UserEntryModel& model, ModuleHost& host, QWidget* parent);

    // Shows the dialog; the search goes on from the grid's current row.
    void showFor(int currentRow);
    // One search step (the "查找下一个" button). -1 when nothing more was found (the learner is told).
    int findNext();

signals:
    void found(int row);

private:
    const UserEntryModel& m_model;
    ModuleHost& m_host;
    QLineEdit* m_text;
    QComboBox* m_column;
    QCheckBox* m_case;
    QCheckBox* m_up;
    int m_from = -1;
};
