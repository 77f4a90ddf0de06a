#pragma once
#include <QString>
#include <QVariantMap>

namespace sentences {

// The three display rows of a working-table row: words show DanCi, YinBiao and
// "[CiXing] CiYi" (CiYi alone without a part of speech); texts JuZi and JuYi.
struct RowDisplay {
    QString german, roman, chinese;
};
RowDisplay DisplayOf(const QVariantMap& row, bool words);

// "k/N" of the repeater's position panel; empty for an empty lesson.
QString PositionText(int recNo, int count);

// "上一个" and "下一个" after a move to row recNo of count.
struct NavButtons {
    bool prior = false, next = false;
};
NavButtons NavAfterMove(int recNo, int count);

// "hh:mm:ss" of an elapsed time.
QString ElapsedText(qint64 ms);

// The output folder as the dialog stores it: with a trailing "/" (the root stays "/").
QString FolderWithSeparator(const QString& path);

// "新建文件夹", then "新建文件夹1", "新建文件夹2" …: the first name not taken in `parent`.
QString NewFolderName(const QString& parent);

} // namespace sentences
