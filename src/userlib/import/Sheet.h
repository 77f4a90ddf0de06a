#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <memory>

// One cell of a sheet as a reader found it. Dates are kept as the text the learner
// would read ("2024-03-05", "2024-03-05 14:30:00", "14:30:00").
struct SheetCell {
    enum class Type { Empty, Text, Number, Boolean, Date };
    Type type = Type::Empty;
    QString text; // Text and Date
    double number = 0;
    bool boolean = false;

    static SheetCell ofText(const QString& t) { return {Type::Text, t, 0, false}; }
    static SheetCell ofNumber(double n) { return {Type::Number, {}, n, false}; }
    static SheetCell ofBoolean(bool b) { return {Type::Boolean, {}, 0, b}; }
    static SheetCell ofDate(const QString& t) { return {Type::Date, t, 0, false}; }

    // The text stored for it: "42" (never "42.0"), "True"/"False", empty for an empty cell.
    QString toText() const;
};

using SheetRow = QVector<SheetCell>;

// A whole sheet, rows in sheet order; a row may be shorter than `columns` (its
// missing cells are empty).
struct SheetData {
    QString name;
    int columns = 0;
    QVector<SheetRow> rows;
    // What the reader could not give (formula results it cannot read), for the learner.
    QStringList warnings;

    int rowCount() const { return int(rows.size()); }
    QString text(int row, int column) const;
    bool rowEmpty(int row) const;
};

// One workbook format. A reader opens a file (or bytes) once and hands out its sheets.
class SheetReader {
public:
    virtual ~SheetReader() = default;
    // Opens the workbook; false with a message for the learner when it cannot be read.
    virtual bool open(const QString& path, QString* error) = 0;
    virtual QStringList sheetNames() const = 0;
    // The sheet at index (0-based); false with a message when it cannot be read.
    virtual bool readSheet(int index, SheetData* out, QString* error) = 0;
    // A flag another thread may raise to end a reading under way (the reader fails then);
    // it must outlive the reader. Readers that finish on their own may ignore it.
    virtual void setCancelFlag(const std::atomic_bool* cancelled) { (void)cancelled; }
};

// Format of a file, judged by its content (and by its name only between text formats).
enum class SheetFormat { Unknown, Xlsx, Xls, Text };
SheetFormat SniffSheetFormat(const QByteArray& head, const QString& fileName);

// Opens a workbook with the reader its content calls for; null with a message for
// the learner when no reader can read it.
std::unique_ptr<SheetReader> OpenWorkbook(const QString& path, QString* error,
                                          const std::atomic_bool* cancelled = nullptr);

// One loading of a sheet for the preview: the file read anew, its sheet names and the
// sheet at `index` (the first when out of range), or the message for the learner. Runs
// on any thread (the dialogs read in the background, so that a large sheet never freezes them).
struct LoadedSheet {
    QStringList names;
    int index = 0;
    std::shared_ptr<SheetData> sheet; // null on failure
    QString error;
};
// A raised `cancelled` ends it early (with an error nobody needs to show).
LoadedSheet LoadSheet(const QString& path, int index, std::shared_ptr<const std::atomic_bool> cancelled = {});

// "A", "B", …, "Z", "AA", … for a 0-based column; and back (-1 when not a column name).
QString ColumnLetters(int column);
int ColumnFromLetters(const QString& letters);

// The file-dialog filter of the readers.
QString WorkbookFileFilter();

// Sheet size limits of Excel: larger references in a file are refused, not allocated.
constexpr int kMaxSheetRows = 1048576;
constexpr int kMaxSheetColumns = 16384;
