#include "store/KeyFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cctype>

namespace {

const char* const kNames[] = {"DbPassword", "CuPassword", "WordKey", "SentenceKey"};

QByteArray* field(StoreKeys& k, int i) {
    switch (i) {
    case 0:
        return &k.dbPassword;
    case 1:
        return &k.cuPassword;
    case 2:
        return &k.wordKey;
    default:
        return &k.sentenceKey;
    }
}

bool isHex(const QByteArray& s) {
    if (s.isEmpty() || s.size() % 2)
        return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

bool LoadKeys(const QString& dataDir, StoreKeys* keys, QString* error) {
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    const QString path = QDir(dataDir).filePath(KeyFileName());
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("密钥文件 %1 无法读取").arg(path));
    StoreKeys k;
    bool seen[4] = {false, false, false, false};
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';') || line.startsWith('['))
            continue;
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray name = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        for (int i = 0; i < 4; ++i) {
            if (qstricmp(name.constData(), kNames[i]) != 0)
                continue;
            if (!isHex(value))
                return fail(
                    QStringLiteral("密钥文件 %1: %2 不是十六进制值").arg(path, QLatin1String(kNames[i])));
            *field(k, i) = QByteArray::fromHex(value);
            seen[i] = true;
        }
    }
    for (int i = 0; i < 4; ++i)
        if (!seen[i])
            return fail(QStringLiteral("密钥文件 %1 缺少 %2").arg(path, QLatin1String(kNames[i])));
    for (const QByteArray* key : {&k.wordKey, &k.sentenceKey})
        if (key->size() < 4 || key->size() > 56)
            return fail(QStringLiteral("密钥文件 %1: 列密钥长度须为 4 至 56 字节").arg(path));
    if (keys)
        *keys = k;
    return true;
}

bool WriteKeys(const QString& dataDir, const StoreKeys& keys) {
    QDir().mkpath(dataDir);
    QSaveFile f(QDir(dataDir).filePath(KeyFileName()));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    StoreKeys k = keys;
    QByteArray out = "[Keys]\n";
    for (int i = 0; i < 4; ++i)
        out += QByteArray(kNames[i]) + '=' + field(k, i)->toHex().toUpper() + '\n';
    f.write(out);
    return f.commit();
}
