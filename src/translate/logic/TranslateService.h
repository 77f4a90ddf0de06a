#pragma once
#include <QString>

class Database;
class Settings;

// The web service's request and answer, without any network: the settings that
// name it, the application id, the request address and the answer's text.
namespace translate {

namespace readtran {
inline const QString Section = QStringLiteral("ReadTran");
inline const QString ServiceUrl = QStringLiteral("ServiceUrl"); // base address of the service
inline const QString CheckUrl = QStringLiteral("CheckUrl");     // page fetched by the connection check
} // namespace readtran

// Used when CuTable holds no usable id.
QString DefaultAppId();
// A well-formed id: exactly 40 hexadecimal digits.
bool IsAppId(const QString& id);
// APPID of CuTable's first row, trimmed; the default when the table cannot be read
// or its value is not a well-formed id (it is pasted into the request address).
// The database is disconnected afterwards.
QString ReadAppId(Database& cu);

// The service's base address and check page from the settings, trimmed; empty
// when not set (the module then works offline).
QString ServiceUrlFrom(const Settings& settings);
QString CheckUrlFrom(const Settings& settings);

// Every UTF-8 byte as "%" and two lower-case hexadecimal digits ("Ja" -> "%4a%61").
QString EncodeText(const QString& text);
// base + "/V2/http.svc/Translate?appId=...&text=...&from=...&to=..." (one slash
// between base and path whatever base ends with).
QString BuildRequestUrl(const QString& base, const QString& appId, const QString& text, const QString& from,
                        const QString& to);

// The text content of the answer's root element. False (and *error in Chinese)
// when the answer is not a well-formed XML document.
bool ParseAnswer(const QByteArray& answer, QString* text, QString* error);

} // namespace translate
