/*
 * Reads a whole text file into a string, trying encodings from the strictest evidence to the
 * loosest: byte-order mark, error-free UTF-8, then GBK.
 */
#include "translate/logic/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace translate {

QString ReadTextFile(const QString& path, QString* error) {
    QFile f(path);
    const QString name = QFileInfo(path).fileName();
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("文件 %1 无法读取。").arg(name);
        return {};
    }
    if (f.size() > MaxTextFileBytes) {
        if (error)
            *error = QStringLiteral("文件 %1 太大（超过 4 MB），无法载入。").arg(name);
        return {};
    }
    const QByteArray bytes = f.readAll();
    // A UTF-8 mark is left to the decoder below, which also checks for errors.
    if (auto bom = QStringConverter::encodingForData(bytes); bom && *bom != QStringConverter::Utf8) {
        QStringDecoder d(*bom);
        return d.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Tried after UTF-8 because many UTF-8 byte pairs are valid GBK too and would decode to wrong
    // characters. Not every Qt build offers this codec, hence isValid().
    QStringDecoder gbk("GBK");
    if (gbk.isValid()) {
        text = gbk.decode(bytes);
        if (!gbk.hasError())
            return text;
    }
    if (error)
        *error = QStringLiteral("文件 %1 不是可以识别的文本文件。").arg(name);
    return {};
}

} // namespace translate
