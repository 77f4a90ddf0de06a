/*
 * Parses the keys file line by line into a local ContentKeys and hands it over once every value is
 * present and well formed. The first problem ends the reading, with its line number where one
 * applies. Values are checked as they are met; missing ones and key lengths are checked after the
 * last line.
 */
#include "content/ContentKeys.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Asks for whole bytes, so an odd number of digits fails, and so does an empty value.
bool isHex(const QByteArray& s) {
    static const QRegularExpression re(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    return re.match(QString::fromLatin1(s)).hasMatch();
}

} // namespace

// On failure *out keeps its former contents and *problem is set.
bool ReadContentKeys(const QString& path, const QString& relName, ContentKeys* out, ContentIssue* problem) {
    auto fail = [&](int line, const QString& m) {
        *problem = {{relName, line}, m};
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(0, QStringLiteral("cannot be read (the keys of the content files live here)"));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QByteArray section;
    ContentKeys k;
    // Parallel to keyNames: entry n of both must mean the same field.
    QByteArray* keyFields[] = {&k.keys.dbPassword, &k.keys.cuPassword, &k.keys.wordKey, &k.keys.sentenceKey};
    const char* keyNames[] = {"DbPassword", "CuPassword", "WordKey", "SentenceKey"};
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also drops the carriage return of files with Windows line ends.
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            section = line.mid(1, line.indexOf(']') - 1).trimmed().toLower();
            continue;
        }
        const int eq = line.indexOf('=');
        // Catches a line without "=" as well as one with nothing before it.
        if (eq <= 0)
            return fail(i + 1, QStringLiteral("expected name=value"));
        const QByteArray name = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        // Unknown names are an error in [Keys] but are passed over elsewhere. A repeated key takes
        // its last value.
        if (section == "keys") {
            bool known = false;
            for (int n = 0; n < 4; ++n)
                if (qstricmp(name.constData(), keyNames[n]) == 0) {
                    if (!isHex(value))
                        return fail(i + 1,
                                    QStringLiteral("%1 must be hexadecimal").arg(QLatin1String(keyNames[n])));
                    *keyFields[n] = QByteArray::fromHex(value);
                    known = true;
                }
            if (!known)
                return fail(i + 1, QStringLiteral("unknown key \"%1\"").arg(QString::fromUtf8(name)));
        } else if (section == "translate" && qstricmp(name.constData(), "AppId") == 0) {
            if (value.size() != 40 || !isHex(value))
                return fail(i + 1, QStringLiteral("AppId must be 40 hexadecimal digits"));
            k.appId = QString::fromLatin1(value).toUpper();
        }
    }
    for (int n = 0; n < 4; ++n)
        if (keyFields[n]->isEmpty())
            return fail(0, QStringLiteral("[Keys] %1 is missing").arg(QLatin1String(keyNames[n])));
    // Measured on the decoded bytes, so the file needs 8 to 112 hex digits.
    if (k.keys.wordKey.size() < 4 || k.keys.wordKey.size() > 56 || k.keys.sentenceKey.size() < 4 ||
        k.keys.sentenceKey.size() > 56)
        return fail(0, QStringLiteral("column keys must be 4 to 56 bytes"));
    if (k.appId.isEmpty())
        return fail(0, QStringLiteral("[Translate] AppId is missing"));
    *out = k;
    return true;
}
