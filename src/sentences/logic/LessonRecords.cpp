/*
 * Turns stored lessons into export records and looks up which lessons a book holds. A caller
 * typically gets a BookLessons from FindBookLessons and can then pass its file binding and lesson
 * names to LoadLessonRecords, which queries that file and deciphers the texts. RecordsOfTable
 * instead takes rows already held in a working table and copies their texts unchanged. The lookups
 * report trouble through a message for the learner, and they switch the catalogue's current book
 * as a side effect.
 */
#include "sentences/logic/LessonRecords.h"

#include "lesson/LessonRows.h"
#include "store/FieldCipher.h"
#include "store/LessonFill.h"
#include "store/WorkTable.h"

namespace sentences {

// Does no deciphering, unlike LoadLessonRecords: the table's texts go into the records as they
// stand.
QVector<ExportRecord> RecordsOfTable(const WorkTable& table, bool words) {
    QVector<ExportRecord> out;
    const QString de = words ? column::DanCi : column::JuZi;
    const QString zh = words ? column::CiYi : column::JuYi;
    const QList<QVariantMap> rows = table.allRows({de, zh, column::SoundVk, column::SoundChi});
    out.reserve(rows.size());
    for (const QVariantMap& r : rows)
        out.append({r.value(de).toString(), r.value(zh).toString(), r.value(column::SoundVk).toByteArray(),
                    r.value(column::SoundChi).toByteArray()});
    return out;
}

bool LoadLessonRecords(const DatabaseBinding& book, bool words, const QString& lesson, bool random,
                       const CipherSet& ciphers, QVector<ExportRecord>* out, QString* error) {
    // Cleared before the query, so a failed load leaves an empty list rather than the previous
    // lesson's records.
    out->clear();
    Database db(book);
    Query q(db);
    q.setSql({words ? QStringLiteral("select DanCi, CiYi, Sound_Vk, Sound_Chi")
                    : QStringLiteral("select JuZi, JuYi, Sound_Vk, Sound_Chi"),
              words ? QStringLiteral("From TB_Word") : QStringLiteral("From TB_Sentence"),
              QStringLiteral("Where Lesson=:dept1"), QStringLiteral("Order by ID")});
    // The lesson name is bound as a parameter, so quotes in it cannot break the statement.
    q.bind(QStringLiteral("dept1"), lesson);
    QString err;
    if (!q.exec(&err)) {
        if (error)
            *error = lesson + QStringLiteral(" 课程无法读取：") + err;
        return false;
    }
    const std::vector<int> order = VisitingOrder(q.rowCount(), random);
    out->reserve(int(order.size()));
    for (int k : order) {
        // VisitingOrder counts rows from 1 while the query indexes them from 0, so visit number 1
        // reads row 0.
        const int r = k - 1;
        ExportRecord rec;
        rec.german =
            words ? ciphers.decDanCi(q.text(r, column::DanCi)) : ciphers.decJuZi(q.text(r, column::JuZi));
        rec.chinese =
            words ? ciphers.decCiYi(q.text(r, column::CiYi)) : ciphers.decJuYi(q.text(r, column::JuYi));
        // Only the two texts pass through the ciphers; the sound blobs are taken as stored.
        rec.soundGerman = q.blob(r, column::SoundVk);
        rec.soundChinese = q.blob(r, column::SoundChi);
        out->append(std::move(rec));
    }
    return true;
}

namespace {

// Absent and Failed are kept apart because only Absent lets the search go on to the other kind of
// book.
enum class Find { Found, Absent, Failed };

Find findIn(Databases& dbs, CatalogueService& catalogue, const QString& book, bool words, BookLessons* out,
            QString* error) {
    const CatalogueKind kind = words ? CatalogueKind::Word : CatalogueKind::Sentence;
    QString err;
    const QVector<MenuNode> menu =
        BuildLessonMenu(dbs.binding(DbName::MenuData), dbs.binding(DbName::UserData), kind, nullptr, &err);
    for (const MenuNode& b : menu) {
        if (b.name != book)
            continue;
        // The switch comes before the binding is read below, so that out->file describes the
        // database just switched to. Until it succeeds, out is left untouched.
        const SwitchResult sw = catalogue.SwitchBookDatabase(kind, book);
        if (!sw.ok) {
            *error = sw.message.isEmpty() ? book + QStringLiteral(" 数据库文件无法打开") : sw.message;
            return Find::Failed;
        }
        out->book = book;
        out->words = words;
        out->file = dbs.binding(words ? DbName::WordData : DbName::SentenceData);
        out->lessons.clear();
        // Flattens book, unit, lesson into one list: units with lessons A, B and C give A, B, C.
        for (const MenuNode& unit : b.children)
            for (const MenuNode& lesson : unit.children)
                out->lessons << lesson.name;
        return Find::Found;
    }
    // A menu error counts only once the book was not found; a book present in the menu is used
    // even if err was set.
    if (!err.isEmpty()) {
        *error = QStringLiteral("课程目录无法读取：") + err;
        return Find::Failed;
    }
    *error = QStringLiteral("课程目录中没有 ") + book;
    return Find::Absent;
}

} // namespace

bool FindBookLessons(Databases& dbs, CatalogueService& catalogue, const QString& book, bool words,
                     BookLessons* out, QString* error) {
    QString err;
    const bool ok = findIn(dbs, catalogue, book, words, out, &err) == Find::Found;
    if (!ok && error)
        *error = err;
    return ok;
}

bool FindBookLessons(Databases& dbs, CatalogueService& catalogue, const QString& book, BookLessons* out,
                     QString* error) {
    QString err;
    Find f = findIn(dbs, catalogue, book, true, out, &err);
    // A word book that exists but cannot be opened ends the search here, so its own message
    // reaches the learner instead of being overwritten by the sentence search.
    if (f == Find::Absent)
        f = findIn(dbs, catalogue, book, false, out, &err);
    if (f != Find::Found && error)
        *error = err;
    return f == Find::Found;
}

} // namespace sentences
