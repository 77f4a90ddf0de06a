/*
 * Builds the request address and reads the XML answer, without sending anything itself. The id
 * comes from the database if it is well formed, otherwise from the built-in default; the addresses
 * come from the settings. Text is percent-encoded before it enters the address, while the id and
 * the language codes go in as they are.
 */
#include "translate/logic/TranslateService.h"

#include "core/Settings.h"
#include "store/Database.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace translate {

QString DefaultAppId() {
    return QStringLiteral("6e1f0c2a9d4b83f57a20c6e9b1d4f3a80c57e29d");
}

bool IsAppId(const QString& id) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{40}$"));
    return hex.match(id).hasMatch();
}

QString ReadAppId(Database& cu) {
    QString id;
    {
        // The block ends the query before the connection is closed below.
        Query q(cu);
        q.setSql({QStringLiteral("select APPID"), QStringLiteral("From CuTable"),
                  QStringLiteral("Order by ID"), QStringLiteral("Limit 1")});
        if (q.exec() && q.rowCount() > 0)
            id = q.text(0, QStringLiteral("APPID")).trimmed();
    }
    cu.disconnect();
    return IsAppId(id) ? id : DefaultAppId();
}

QString ServiceUrlFrom(const Settings& settings) {
    return settings.ReadString(readtran::Section, readtran::ServiceUrl, QString()).trimmed();
}

QString CheckUrlFrom(const Settings& settings) {
    return settings.ReadString(readtran::Section, readtran::CheckUrl, QString()).trimmed();
}

QString EncodeText(const QString& text) {
    static const char digits[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (char c : utf8) {
        // Without the cast, bytes from 0x80 up could be negative and index outside `digits`. "ä"
        // is C3 A4 in UTF-8 and becomes "%c3%a4".
        const auto b = static_cast<unsigned char>(c);
        out += QLatin1Char('%');
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 15]);
    }
    return out;
}

QString BuildRequestUrl(const QString& base, const QString& appId, const QString& text, const QString& from,
                        const QString& to) {
    QString b = base;
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    // One arg() call fills all four places at once. In a chain, the "%4" of an encoded "%4a" would
    // be taken for a place marker.
    return b + QStringLiteral("/V2/http.svc/Translate?appId=%1&text=%2&from=%3&to=%4")
                   .arg(appId, EncodeText(text), from, to);
}

bool ParseAnswer(const QByteArray& answer, QString* text, QString* error) {
    QXmlStreamReader xml(answer);
    QString content;
    int depth = 0;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            sawRoot = true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Text of nested elements is joined in document order; anything outside the root is
            // left out.
            if (depth > 0)
                content += xml.text();
            break;
        default:
            break;
        }
    }
    // An answer cut off in the middle ends with a reader error, so `text` stays untouched. An
    // empty root element is a success with empty text.
    if (xml.hasError() || !sawRoot) {
        if (error)
            *error = QStringLiteral("翻译服务的回答无法识别（不是XML格式）。");
        return false;
    }
    if (text)
        *text = content;
    return true;
}

} // namespace translate
