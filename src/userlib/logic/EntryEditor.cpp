/*
 * Carries one add or modify at a time from start to save or cancel. A start method sets the mode,
 * row id and starting text; save() checks the fields, asks about duplicates and writes through the
 * library. A refused or failed save keeps the mode, so the learner can correct the entry and save
 * again.
 */
#include "userlib/logic/EntryEditor.h"

#include "userlib/logic/LibraryDialogs.h"

EntryEditor::EntryEditor(CatalogueKind kind, UserLibrary& library, LibraryDialogs& dialogs)
    : m_kind(kind), m_library(library), m_dialogs(dialogs) {}

QString EntryEditor::addQuestion(const QString& text) const {
    return m_kind == CatalogueKind::Word
               ? QStringLiteral("单词『") + text + QStringLiteral("』已经存在，是否还要增加到单词库中？")
               : QStringLiteral("句子『") + text + QStringLiteral("』已经存在，是否还要增加到句子库中？");
}

QString EntryEditor::modifyQuestion(const QString& text) const {
    return m_kind == CatalogueKind::Word
               ? QStringLiteral("单词『") + text + QStringLiteral("』已经存在，是否将修改后的单词保存？")
               : QStringLiteral("句子『") + text + QStringLiteral("』已经存在，是否将修改后的句子保存？");
}

QString EntryEditor::keepSoundQuestion(const QString& oldText, const QString& text) const {
    return (m_kind == CatalogueKind::Word ? QStringLiteral("单词『") : QStringLiteral("句子『")) + text +
           QStringLiteral("』的德语发音是为原来的拼写『") + oldText +
           QStringLiteral("』录制或合成的，是否保留这个发音？\n选“否”将删除它，并为新的拼写重新合成发音。");
}

// simplified() trims the ends and reduces inner runs of spaces to one, so " das  Haus" equals "Das
// Haus" but "dasHaus" does not.
bool EntryEditor::SameSpelling(const QString& a, const QString& b) {
    return QString::compare(a.simplified(), b.simplified(), Qt::CaseInsensitive) == 0;
}

// Compares with the text stored in the library, not with m_startingText. A real change of spelling
// keeps the sound only after a Yes, and never the transcription.
KeepOnNewText EntryEditor::keepOnNewText(const QString& text) {
    const std::optional<UserEntry> old = m_library.entry(m_kind, m_id);
    if (!old || old->text == text)
        return KeepOnNewText{};
    if (SameSpelling(old->text, text))
        return KeepOnNewText{true, true};
    // The learner's own recording is never dropped without a word.
    if (old->hasGermanSound && m_dialogs.askYesNo(keepSoundQuestion(old->text, text)))
        return KeepOnNewText{true, false};
    return KeepOnNewText{};
}

void EntryEditor::startAdding() {
    m_mode = Mode::Adding;
    m_id = 0;
    m_startingText.clear();
}

void EntryEditor::startModifying(qint64 id, const QString& currentText) {
    m_mode = Mode::Modifying;
    m_id = id;
    m_startingText = currentText;
}

void EntryEditor::cancel() {
    m_mode = Mode::Browsing;
    m_id = 0;
    m_startingText.clear();
}

EntryEditor::SaveOutcome EntryEditor::save(const QString& unit, const QString& group,
                                           const UserEntryInput& in) {
    SaveOutcome out;
    if (m_mode == Mode::Browsing)
        return out;
    // The trimmed copy serves the checks and questions; the library receives the input as typed.
    const QString text = in.text.trimmed();
    if (text.isEmpty()) {
        out.focus = LibraryResult::Text;
        return out;
    }
    if (in.meaning.trimmed().isEmpty()) {
        out.focus = LibraryResult::Meaning;
        return out;
    }
    // When modifying, an unchanged text skips the question, because the entry would be found as
    // its own duplicate.
    if (m_mode == Mode::Adding) {
        if (m_library.entryExists(m_kind, group, text) && !m_dialogs.askYesNo(addQuestion(text)))
            return out;
    } else if (text != m_startingText && m_library.entryExists(m_kind, group, text) &&
               !m_dialogs.askYesNo(modifyQuestion(text))) {
        return out;
    }
    // keepOnNewText() runs only when modifying, so its sound question follows the duplicate
    // question.
    const LibraryResult r = m_mode == Mode::Adding
                                ? m_library.addEntry(m_kind, unit, group, in)
                                : m_library.modifyEntry(m_kind, m_id, unit, group, in, keepOnNewText(text));
    if (!r) {
        if (!r.message.isEmpty())
            m_dialogs.tell(r.message);
        out.focus = r.field;
        return out;
    }
    out.saved = true;
    out.id = r.id;
    // The id is already in out, so the editing state can be cleared.
    cancel();
    return out;
}

bool EntryEditor::deleteEntry(qint64 id) {
    // Ids start above 0; the grid's pending row has id 0 and returns before the question.
    if (id <= 0 || !m_dialogs.askYesNo(QStringLiteral("确认要删除当前这条记录吗？")))
        return false;
    const LibraryResult r = m_library.deleteEntry(m_kind, id);
    if (!r && !r.message.isEmpty())
        m_dialogs.tell(r.message);
    return bool(r);
}
