#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <atomic>
#include <memory>

#include "userlib/import/ImportFlow.h"
#include "userlib/import/Sheet.h"

class ModuleHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QWidget;

// The preview grid's rows: the loaded sheet itself, read by the view on demand (no
// table is filled row by row). Columns are titled A1 … An.
class SheetPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setSheet(std::shared_ptr<const SheetData> sheet);
    const SheetData* sheet() const { return m_sheet.get(); }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const SheetData> m_sheet;
};

// The one design of the four import dialogs: the unit dialogs add the unit name, the
// group size and grouping; the sentence dialogs have no part-of-speech column.
class SheetImportDialog : public QDialog, private ImportUi {
    Q_OBJECT
public:
    SheetImportDialog(CatalogueKind kind, bool intoUnit, ModuleHost& host, UserLibrary& library,
                      QWidget* parent = nullptr);
    ~SheetImportDialog() override;

    // Every showing starts empty; only the group size is kept (for the run, per book).
    void prepare(const QString& unit, const QString& group = {});
    // Reads the file in the path field in the background and shows sheet `index` (the
    // first when out of range); sheetLoaded() follows, also when the file cannot be read.
    void loadSheet(int index);
    void loadFile(const QString& path);
    bool loading() const { return m_loading; }
    bool imported() const { return m_imported; }
    void done(int result) override;
    const SheetData* sheet() const { return m_model->sheet(); }

signals:
    void sheetLoaded();

private:
    void buildUi();
    void chooseFile();
    void importClicked();
    void clearChoosers();
    void showLoaded(const LoadedSheet& loaded);
    // Drops the reading under way, if any: its result is not shown.
    void forgetLoading();
    ImportSettings settings() const;
    void hint(Control control, const QString& text) override;
    void tell(const QString& text, bool problem) override;
    bool askYesNo(const QString& text) override;
    void progressStarted(int maximum) override;
    void progressAt(int value) override;
    void progressEnded() override;

    CatalogueKind m_kind;
    bool m_intoUnit;
    ModuleHost& m_host;
    UserLibrary& m_library;
    QString m_unit, m_group;
    bool m_imported = false;
    bool m_loading = false;
    int m_generation = 0;                       // of the latest reading; older ones are not shown
    std::shared_ptr<std::atomic_bool> m_cancel; // raised to end the reading under way
    SheetPreviewModel* m_model = nullptr;

    QLineEdit* m_pathEdit = nullptr;       // sEdit1
    QPushButton* m_chooseButton = nullptr; // sBitBtn1
    QComboBox* m_sheetBox = nullptr;       // sComboBox1
    QLabel* m_unitLabel = nullptr;         // sLabel4
    QSpinBox* m_groupSize = nullptr;       // sDecimalSpinEdit1
    QCheckBox* m_skipFirstRow = nullptr;   // sCheckBox1
    QComboBox* m_textColumn = nullptr;     // sComboBox2
    QComboBox* m_posColumn = nullptr;      // sComboBox3 (words)
    QComboBox* m_meaningColumn = nullptr;  // sComboBox4 (words) / sComboBox3 (sentences)
    QTableView* m_grid = nullptr;          // sDBGrid1
    QLabel* m_footer = nullptr;
    QWidget* m_progressPanel = nullptr;    // sPanel6
    QProgressBar* m_progress = nullptr;    // sProgressBar1
    QPushButton* m_importButton = nullptr; // sBitBtn2
    QPushButton* m_cancelButton = nullptr; // sBitBtn3
};

// The four dialogs by their class names.
class TWordImportForm1 : public SheetImportDialog {
    Q_OBJECT
public:
    TWordImportForm1(ModuleHost& host, UserLibrary& library, QWidget* parent = nullptr)
        : SheetImportDialog(CatalogueKind::Word, true, host, library, parent) {}
};
class TWordImportForm2 : public SheetImportDialog {
    Q_OBJECT
public:
    TWordImportForm2(ModuleHost& host, UserLibrary& library, QWidget* parent = nullptr)
        : SheetImportDialog(CatalogueKind::Word, false, host, library, parent) {}
};
class TSentenceImportForm1 : public SheetImportDialog {
    Q_OBJECT
public:
    TSentenceImportForm1(ModuleHost& host, UserLibrary& library, QWidget* parent = nullptr)
        : SheetImportDialog(CatalogueKind::Sentence, true, host, library, parent) {}
};
class TSentenceImportForm2 : public SheetImportDialog {
    Q_OBJECT
public:
    TSentenceImportForm2(ModuleHost& host, UserLibrary& library, QWidget* parent = nullptr)
        : SheetImportDialog(CatalogueKind::Sentence, false, host, library, parent) {}
};

// A new dialog of the right class for the book and the target.
std::unique_ptr<SheetImportDialog> MakeImportDialog(CatalogueKind kind, bool intoUnit, ModuleHost& host,
                                                    UserLibrary& library, QWidget* parent);
