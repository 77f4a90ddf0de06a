#pragma once
#include <QString>

#include "store/UserLibrary.h"

class LibraryDialogs;

// The entry panel's rules: browsing, adding or modifying; the save with its
// duplicate question; the delete question. The frame shows the fields and the grid.
class EntryEditor {
public:
    enum class Mode { Browsing, Adding, Modifying };
    struct SaveOutcome {
        bool saved = false;
        LibraryResult::Field focus = LibraryResult::NoField; // the field to focus when not saved
        qint64 id = 0;                                       // the row written
    };

    EntryEditor(CatalogueKind kind, UserLibrary& library, LibraryDialogs& dialogs);

    Mode mode() const { return m_mode; }
    bool editing() const { return m_mode != Mode::Browsing; }
    QString startingText() const { return m_startingText; }

    void startAdding();
    // currentText: what the text field shows when modifying begins.
    void startModifying(qint64 id, const QString& currentText);
    // Adding or modifying ends only with a save that went through, or with cancel().
    SaveOutcome save(const QString& unit, const QString& group, const UserEntryInput& in);
    void cancel();
    // Asks, then deletes the row. True when it was deleted.
    bool deleteEntry(qint64 id);

    QString addQuestion(const QString& text) const;
    QString modifyQuestion(const QString& text) const;
    QString keepSoundQuestion(const QString& oldText, const QString& text) const;
    // Only letter case or spaces differ: what was made for one fits the other.
    static bool SameSpelling(const QString& a, const QString& b);

private:
    // A modified text: whether the German sound and the transcription made for the old one stay.
    KeepOnNewText keepOnNewText(const QString& text);

    CatalogueKind m_kind;
    UserLibrary& m_library;
    LibraryDialogs& m_dialogs;
    Mode m_mode = Mode::Browsing;
    qint64 m_id = 0;
    QString m_startingText;
};
