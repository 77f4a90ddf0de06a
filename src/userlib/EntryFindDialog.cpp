/*
 * Runs the text search over the rows of an entry model, one hit at a time. The constructor builds
 * the controls, showFor sets the row the search starts from, and findNext reads the controls
 * afresh at each step and hands them to FindEntryRow. m_from links the steps: every hit becomes
 * the start of the next search. The dialog doesn't touch the grid itself; it emits found with the
 * row and leaves the move to whoever is connected.
 */
#include "userlib/EntryFindDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Fonts.h"
#include "app/ModuleHost.h"
#include "userlib/logic/UserEntryModel.h"

// Model and host are kept as references, so both must outlive the dialog.
EntryFindDialog::EntryFindDialog(const UserEntryModel& model, ModuleHost& host, QWidget* parent)
    : QDialog(parent), m_model(model), m_host(host) {
    setObjectName(QStringLiteral("EntryFindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    setFont(vkfont::chinese(13));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("查找内容:"), this), 0, 0);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("FindText"));
    m_text->setFont(vkfont::german(14));
    m_text->setMinimumWidth(240);
    grid->addWidget(m_text, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("查找范围:"), this), 1, 0);
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("FindColumn"));
    // "All columns" must stay the first item: findNext subtracts 1 from the combo index to get the
    // model's column.
    m_column->addItem(QStringLiteral("全部列"));
    m_column->addItems(model.columnTitles());
    grid->addWidget(m_column, 1, 1, 1, 2);
    m_case = new QCheckBox(QStringLiteral("区分大小写"), this);
    m_case->setObjectName(QStringLiteral("FindMatchCase"));
    m_up = new QCheckBox(QStringLiteral("向上查找"), this);
    m_up->setObjectName(QStringLiteral("FindUp"));
    grid->addWidget(m_case, 2, 1);
    grid->addWidget(m_up, 2, 2);
    auto* buttons = new QHBoxLayout;
    auto* next = new QPushButton(QStringLiteral("查找下一个"), this);
    next->setObjectName(QStringLiteral("FindNext"));
    // As the default button it also answers Enter typed in the text field.
    next->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("FindClose"));
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(close);
    grid->addLayout(buttons, 3, 0, 1, 3);
    connect(next, &QPushButton::clicked, this, &EntryFindDialog::findNext);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

// Also serves a dialog that is already open: raise and activateWindow bring it forward, and the
// selected text is replaced by the first key typed.
void EntryFindDialog::showFor(int currentRow) {
    m_from = currentRow;
    show();
    raise();
    activateWindow();
    m_text->setFocus();
    m_text->selectAll();
}

int EntryFindDialog::findNext() {
    const QString text = m_text->text();
    // An empty text ends the step quietly, without the "not found" box.
    if (text.isEmpty())
        return -1;
    // Combo index 0 gives column -1, meaning all columns; index 2 gives column 1, the second
    // title.
    const int row = FindEntryRow(m_model, text, m_column->currentIndex() - 1, m_from, !m_up->isChecked(),
                                 m_case->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // A miss leaves m_from alone, so after a change of text or direction the search still goes on
    // from the last hit.
    if (row < 0) {
        m_host.ask(QMessageBox::Information, QStringLiteral("找不到『") + text + QStringLiteral("』"),
                   QMessageBox::Ok, QStringLiteral("提示"), this);
        return -1;
    }
    // Stored before the signal, so a slot that runs at once already finds the new starting row in
    // place.
    m_from = row;
    emit found(row);
    return row;
}
