/*
 * Takes an import from the learner's choices to stored rows, talking to the learner through
 * ImportUi alone. run() stops at the first check that fails, after one hint or box, and writes
 * nothing before importEntries(). In between, PlanImport() turns the sheet into entries with their
 * groups, and the same plan supplies the group check, the progress maximum and the counts in the
 * closing message. The static functions pick the wording by kind.
 */
#include "userlib/import/ImportFlow.h"

#include "store/UserLibrary.h"

namespace {
bool isWord(CatalogueKind kind) {
    return kind == CatalogueKind::Word;
}
} // namespace

QString ImportFlow::ChooseFileHint(CatalogueKind kind) {
    return isWord(kind) ? QStringLiteral("请选择Excel词库文件!") : QStringLiteral("请选择Excel句子文件!");
}

QString ImportFlow::NothingToImport(CatalogueKind kind) {
    return isWord(kind) ? QStringLiteral("没有可用的单词进行导入！")
                        : QStringLiteral("没有可用的句子进行导入！");
}

QString ImportFlow::ChooseTextHint(CatalogueKind kind) {
    return isWord(kind) ? QStringLiteral("请选择要导入单词的字段!")
                        : QStringLiteral("请选择要导入句子的字段!");
}

QString ImportFlow::ChooseMeaningHint(CatalogueKind kind) {
    return isWord(kind) ? QStringLiteral("请选择要导入词意的字段!")
                        : QStringLiteral("请选择要导入句意的字段!");
}

QString ImportFlow::Completed(CatalogueKind kind) {
    return isWord(kind) ? QStringLiteral("单词批量已导入完成!") : QStringLiteral("句子批量已导入完成!");
}

QString ImportFlow::UnstorableQuestion(const QVector<UnstorableCell>& cells) {
    return QStringLiteral("以下单元格中的字符无法保存：\n") + DescribeUnstorable(cells) +
           QStringLiteral("\n\n选择“是”跳过这些行，导入其余的行；选择“否”取消导入。");
}

// The counts come from the plan, so this text is true only once importEntries() has succeeded with
// that same plan. The lines on skipped rows appear only when there were some.
QString ImportFlow::CompletionMessage(CatalogueKind kind, const ImportPlan& plan) {
    QString text = Completed(kind);
    const QString what = isWord(kind) ? QStringLiteral("单词") : QStringLiteral("句子");
    text += QStringLiteral("\n共导入%1个%2。").arg(plan.entries.size()).arg(what);
    if (plan.emptyRowsSkipped > 0)
        text += QStringLiteral("\n跳过了%1个空行。").arg(plan.emptyRowsSkipped);
    if (plan.unstorableRowsSkipped > 0)
        text += QStringLiteral("\n跳过了%1行含无法保存字符的内容。").arg(plan.unstorableRowsSkipped);
    return text;
}

bool ImportFlow::run(const QString& path, const SheetData* sheet, const ImportSettings& s) {
    if (path.trimmed().isEmpty()) {
        m_ui.hint(ImportUi::Control::Path, ChooseFileHint(s.kind));
        return false;
    }
    if (!sheet || sheet->rowCount() == 0) {
        m_ui.tell(NothingToImport(s.kind), false);
        return false;
    }
    // Text and meaning columns are required. The part of speech is not checked, so -1 passes
    // there.
    if (s.textColumn < 0) {
        m_ui.hint(ImportUi::Control::Text, ChooseTextHint(s.kind));
        return false;
    }
    if (s.meaningColumn < 0) {
        m_ui.hint(ImportUi::Control::Meaning, ChooseMeaningHint(s.kind));
        return false;
    }
    ImportPlan plan = PlanImport(*sheet, s, false);
    // The first plan keeps unstorable rows among its entries so the question can list their cells.
    // On yes the plan is built anew, not filtered, so that the skipped rows take no places in the
    // groups.
    if (!plan.unstorable.isEmpty()) {
        if (!m_ui.askYesNo(UnstorableQuestion(plan.unstorable)))
            return false;
        plan = PlanImport(*sheet, s, true);
    }
    // Has to follow the second plan, since skipping may have removed the last entry.
    if (plan.entries.isEmpty()) {
        m_ui.tell(NothingToImport(s.kind), false);
        return false;
    }
    // A group of another unit under one of the names: said before anything starts.
    if (const LibraryResult r = m_library.checkImportGroups(s.kind, s.unit, plan.groups()); !r) {
        m_ui.tell(r.message, true);
        return false;
    }
    m_ui.progressStarted(int(plan.entries.size()));
    const LibraryResult r =
        m_library.importEntries(s.kind, s.unit, plan.entries, [this](int done) { m_ui.progressAt(done); });
    // Closes the progress panel on success and failure alike, before a message box opens.
    m_ui.progressEnded();
    if (!r) {
        m_ui.tell(r.message, true);
        return false;
    }
    m_ui.tell(CompletionMessage(s.kind, plan), false);
    return true;
}
