#include "store/LessonFill.h"

#include <chrono>

#include "store/Database.h"
#include "store/FieldCipher.h"

std::vector<int> VisitingOrder(int n, bool random, std::mt19937* rng) {
    std::vector<int> list;
    if (n <= 0)
        return list;
    list.reserve(size_t(n));
    for (int i = 1; i <= n; ++i)
        list.push_back(i);
    if (!random)
        return list;
    std::mt19937 own;
    if (!rng) {
        own.seed(unsigned(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
        rng = &own;
    }
    // Draw from 0..n-1 and redraw past the remaining list: each remaining entry is
    // equally likely at every step, so the permutation is uniform.
    std::uniform_int_distribution<int> draw(0, n - 1);
    std::vector<int> order;
    order.reserve(size_t(n));
    while (!list.empty()) {
        const int r = draw(*rng);
        if (r >= int(list.size()))
            continue;
        order.push_back(list[size_t(r)]);
        list.erase(list.begin() + r);
    }
    return order;
}

int FillLesson(Database& book, WorkTable& target, WorkTableKind kind, const QString& lesson, bool random,
               const CipherSet& ciphers, QString* error, std::mt19937* rng) {
    const bool words = WorkTableHoldsWords(kind);
    Database& mem = target.database();
    target.beginUpdate();
    struct EndUpdate {
        WorkTable& t;
        ~EndUpdate() { t.endUpdate(); }
    } endUpdate{target};

    if (!target.create(kind)) {
        if (error)
            *error = target.lastError();
        return 0;
    }

    // Stored order is ID order, stated: without ORDER BY the order is undefined.
    Query src(book);
    src.setSql({QStringLiteral("select *"),
                words ? QStringLiteral("From TB_Word") : QStringLiteral("From TB_Sentence"),
                QStringLiteral("Where Lesson=:dept1"), QStringLiteral("Order by ID")});
    src.bind(QStringLiteral("dept1"), lesson);
    if (!src.exec(error)) {
        target.open();
        return 0;
    }
    const int n = src.rowCount();
    const std::vector<int> order = VisitingOrder(n, random, rng);

    const bool hasGd = kind == WorkTableKind::WordTemp || kind == WorkTableKind::WordTempReview ||
                       kind == WorkTableKind::WordMiniTemp || kind == WorkTableKind::SoundTemp;
    const bool hasUnitBook = hasGd;

    QStringList cols;
    if (words)
        cols << QStringLiteral("DanCi") << QStringLiteral("YinBiao") << QStringLiteral("CiXing")
             << QStringLiteral("CiYi") << QStringLiteral("BianXing");
    else
        cols << QStringLiteral("JuZi") << QStringLiteral("JuYi");
    cols << QStringLiteral("Sound_Vk") << QStringLiteral("Sound_Chi") << QStringLiteral("Lesson");
    if (hasUnitBook)
        cols << QStringLiteral("Unit") << QStringLiteral("Book");
    if (hasGd)
        cols << QStringLiteral("GD_Flag");
    QStringList params;
    for (const QString& c : cols)
        params << QLatin1Char(':') + c;

    // One transaction for the whole copy: no per-row journal work in memory.
    mem.beginTransaction();
    Query ins(mem);
    ins.setSql({QStringLiteral("insert into %1 (%2)").arg(target.tableName(), cols.join(QLatin1Char(','))),
                QStringLiteral("values (%1)").arg(params.join(QLatin1Char(',')))});
    auto dec = [&](int row, const QString& col, QString (CipherSet::*fn)(const QString&) const) -> QVariant {
        if (src.isNull(row, col))
            return QVariant(); // null stays null
        return (ciphers.*fn)(src.text(row, col));
    };
    auto copy = [&](int row, const QString& col) -> QVariant { return src.value(row, col); };
    // Books written before the forms column, and the user's library, have none: empty forms.
    const bool hasForms = words && src.columnIndex(QStringLiteral("BianXing")) >= 0;
    bool ok = true;
    for (int k : order) {
        const int r = k - 1;
        if (words) {
            ins.bind(QStringLiteral("DanCi"), dec(r, QStringLiteral("DanCi"), &CipherSet::decDanCi));
            ins.bind(QStringLiteral("YinBiao"), copy(r, QStringLiteral("YinBiao")));
            ins.bind(QStringLiteral("CiXing"), copy(r, QStringLiteral("CiXing")));
            ins.bind(QStringLiteral("CiYi"), dec(r, QStringLiteral("CiYi"), &CipherSet::decCiYi));
            ins.bind(QStringLiteral("BianXing"),
                     hasForms ? copy(r, QStringLiteral("BianXing")) : QVariant(QStringLiteral("")));
        } else {
            ins.bind(QStringLiteral("JuZi"), dec(r, QStringLiteral("JuZi"), &CipherSet::decJuZi));
            ins.bind(QStringLiteral("JuYi"), dec(r, QStringLiteral("JuYi"), &CipherSet::decJuYi));
        }
        ins.bind(QStringLiteral("Sound_Vk"), copy(r, QStringLiteral("Sound_Vk")));
        ins.bind(QStringLiteral("Sound_Chi"), copy(r, QStringLiteral("Sound_Chi")));
        ins.bind(QStringLiteral("Lesson"), copy(r, QStringLiteral("Lesson")));
        if (hasUnitBook) {
            ins.bind(QStringLiteral("Unit"), copy(r, QStringLiteral("Unit")));
            ins.bind(QStringLiteral("Book"), copy(r, QStringLiteral("Book")));
        }
        if (hasGd)
            ins.bind(QStringLiteral("GD_Flag"), QStringLiteral("0"));
        if (!ins.exec(error)) {
            ok = false;
            break;
        }
    }
    ins.close();
    if (ok) {
        mem.commit();
    } else {
        mem.rollback();
    }
    target.open();
    return ok ? target.count() : 0;
}
