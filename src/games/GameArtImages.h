#pragma once
#include <QImage>
#include <QPixmap>
#include <QVector>

class Database;

namespace games {

// The pair icons (ICO rows 1..count) and a picture (PIC row) decoded; an icon or
// picture that is missing or does not decode is left empty.
QVector<QPixmap> LoadIcons(Database& resource, int count);
QImage LoadPicture(Database& resource, int row);

} // namespace games
