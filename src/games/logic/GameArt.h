#pragma once
#include <QByteArray>
#include <QVector>

class Database;

namespace games {

// The games' pictures and icons in Resource_Data: table PIC (JPEG) and table ICO,
// rows counted from 1 in stored order. A missing database or row gives empty bytes:
// the board is dealt without it.
class GameArt {
public:
    explicit GameArt(Database& resource) : m_db(resource) {}
    // Rows 1..count of ICO (fewer when the table holds fewer).
    QVector<QByteArray> icons(int count, QString* error = nullptr);
    QByteArray picture(int row, QString* error = nullptr);

private:
    Database& m_db;
};

} // namespace games
