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

// "hh:mm:ss" of an elapsed time.
QString ElapsedText(qint64 ms);

} // namespace sentences
