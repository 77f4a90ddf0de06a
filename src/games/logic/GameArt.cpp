/*
 * Fetches the games' icons and pictures as raw image bytes, connecting to the database on first
 * use. A failed connection or query yields an empty result.
 */
#include "games/logic/GameArt.h"

#include "store/Database.h"

namespace games {

QVector<QByteArray> GameArt::icons(int count, QString* error) {
    QVector<QByteArray> out;
    if (!m_db.isConnected() && !m_db.connect(error))
        return out;
    Query q(m_db);
    q.setSql({QStringLiteral("select ICO from ICO order by ID limit :n")});
    q.bind(QStringLiteral("n"), count);
    if (!q.exec(error))
        return out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.blob(r, QStringLiteral("ICO"));
    return out;
}

QByteArray GameArt::picture(int row, QString* error) {
    if (row < 1 || (!m_db.isConnected() && !m_db.connect(error)))
        return {};
    Query q(m_db);
    q.setSql({QStringLiteral("select PIC from PIC order by ID limit 1 offset :skip")});
    // Rows are counted by position, not by ID value: row 3 skips two records, even if the IDs have
    // gaps.
    q.bind(QStringLiteral("skip"), row - 1);
    if (!q.exec(error) || q.rowCount() == 0)
        return {};
    return q.blob(0, QStringLiteral("PIC"));
}

} // namespace games
