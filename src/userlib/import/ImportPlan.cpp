/*
 * Works out, without touching the library's data, which sheet rows become entries and under which
 * group name. PlanImport() passes over the sheet once, dropping empty rows, listing unstorable
 * cells and numbering groups as it goes. groupCounts() and groups() derive their answers from the
 * finished entries, so the plan holds no second list to keep in step.
 */
#include "userlib/import/ImportPlan.h"

#include "store/FieldCipher.h"

QString ImportGroupName(const QString& unit, int number) {
    return UserLibrary::GroupName(unit, QStringLiteral("第%1组").arg(number));
}

// Counts runs of equal names, which is enough because PlanImport() places the entries of a group
// next to each other. Reordering entries would make a group appear twice.
QVector<std::pair<QString, int>> ImportPlan::groupCounts() const {
    QVector<std::pair<QString, int>> out;
    for (const ImportedEntry& e : entries) {
        if (out.isEmpty() || out.last().first != e.group)
            out.append({e.group, 0});
        ++out.last().second;
    }
    return out;
}

QStringList ImportPlan::groups() const {
    QStringList out;
    for (const auto& [group, count] : groupCounts())
        out << group;
    return out;
}

ImportPlan PlanImport(const SheetData& sheet, const ImportSettings& s, bool skipUnstorableRows) {
    ImportPlan plan;
    const bool word = s.kind == CatalogueKind::Word;
    // At least 1, because with 0 the test ++placed == size would never hold and everything would
    // land in the first group.
    const int size = qMax(1, s.groupSize);
    int placed = 0, group = 1;
    for (int r = s.skipFirstRow ? 1 : 0; r < sheet.rowCount(); ++r) {
        ImportedEntry e;
        e.sheetRow = r + 1;
        e.text = sheet.text(r, s.textColumn);
        e.meaning = sheet.text(r, s.meaningColumn);
        e.partOfSpeech = word ? sheet.text(r, s.partOfSpeechColumn) : QString();
        // A row with only a part of speech counts as empty; one with just a text or just a meaning
        // is kept.
        if (e.text.isEmpty() && e.meaning.isEmpty()) {
            ++plan.emptyRowsSkipped;
            continue;
        }
        bool storable = true;
        auto check = [&](const QString& text, int column, std::initializer_list<CodePage> pages) {
            const QString bad = UserLibrary::FirstUnstorable(text, pages);
            if (bad.isEmpty())
                return;
            plan.unstorable.append({e.sheetRow, column, bad});
            storable = false;
        };
        // All the cells are checked even after a bad one, so a row may add several list entries
        // yet counts once as skipped.
        check(e.text, s.textColumn, {CodePage::Win1252});
        if (word)
            check(e.partOfSpeech, s.partOfSpeechColumn, {CodePage::Win1252, CodePage::Gbk});
        check(e.meaning, s.meaningColumn, {CodePage::Gbk});
        if (!storable && skipUnstorableRows) {
            ++plan.unstorableRowsSkipped;
            continue;
        }
        if (s.group.isEmpty()) {
            e.group = ImportGroupName(s.unit, group);
            // With 32 rows and size 15 the groups get 15, 15 and 2. With exactly 30, number 3 is
            // reached but no entry carries it.
            if (++placed == size) {
                placed = 0;
                ++group;
            }
        } else {
            e.group = s.group;
        }
        plan.entries.append(e);
    }
    return plan;
}

QString DescribeUnstorable(const QVector<UnstorableCell>& cells, int maxLines) {
    QStringList lines;
    for (const UnstorableCell& c : cells) {
        // With the default of 12, twelve cells give twelve lines; thirteen give twelve and a
        // closing line with the total.
        if (lines.size() == maxLines) {
            lines << QStringLiteral("……共 %1 处").arg(cells.size());
            break;
        }
        // toUcs4() joins a surrogate pair into one code point. Control and format characters would
        // be invisible in the list, so a zero-width space is shown as U+200B.
        const uint cp = c.character.toUcs4().value(0);
        const QString shown = (cp < 0x20 || QChar::category(char32_t(cp)) == QChar::Other_Format)
                                  ? QStringLiteral("U+%1").arg(cp, 4, 16, QLatin1Char('0')).toUpper()
                                  : c.character;
        lines << QStringLiteral("第%1行 A%2列『%3』").arg(c.sheetRow).arg(c.column + 1).arg(shown);
    }
    return lines.join(u'\n');
}
