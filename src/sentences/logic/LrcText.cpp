/*
 * Builds a lyric file in memory as a list of lines, each with a time in ms or -1 for none. begin()
 * clears the list and writes the header, addLine() appends timed lines, and end() adds the closing
 * ones; lines() and bytes() render the list without changing it. Nothing sorts the lines, so the
 * order of the calls is the order in the file.
 */
#include "sentences/logic/LrcText.h"

#include "core/ShellRules.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace sentences {

QString LrcTimeStamp(qint64 ms) {
    // Adding 5 before the division rounds to the nearest centisecond. All parts are taken from cs,
    // so a carry reaches the seconds: 61995 ms gives 6200, shown as 01:02.00.
    const qint64 cs = (std::max<qint64>(0, ms) + 5) / 10;
    const qint64 minutes = cs / 6000;
    const qint64 seconds = cs / 100 % 60;
    return QStringLiteral("%1:%2.%3")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(cs % 100, 2, 10, QLatin1Char('0'));
}

static QByteArray toAnsi(const QString& text) {
    QStringEncoder enc("windows-1252");
    return enc.encode(text);
}

QString AnsiText(const QString& text) {
    QStringDecoder dec("windows-1252");
    return dec.decode(toAnsi(text));
}

QString LrcDocument::webAddress() {
    return QString::fromLatin1(shell::kHomePageUrl);
}

void LrcDocument::begin(const QString& lesson, const QString& book) {
    m_lines.clear();
    for (const QString& s : {QStringLiteral("[ti:") + lesson + QLatin1Char(']'), QStringLiteral("[ar:]"),
                             QStringLiteral("[al:") + book + QLatin1Char(']'), QStringLiteral("[by:Vokabro]"),
                             QStringLiteral("[by:Trelmont]"),
                             QStringLiteral("[by:") + webAddress() + QLatin1Char(']'), QString()})
        m_lines.append({-1, s});
}

void LrcDocument::addLine(qint64 ms, const QString& text) {
    m_lines.append({ms, text});
}

void LrcDocument::dropLinesFrom(qint64 ms) {
    // Header lines carry -1 and so survive a cut at zero or later. The closing lines of end() are
    // timed, so the cut has to come before them.
    m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(), [ms](const Line& l) { return l.ms >= ms; }),
                  m_lines.end());
}

void LrcDocument::end(qint64 lengthMs) {
    addLine(lengthMs + 1000, QStringLiteral("Vokabro"));
    addLine(lengthMs + 2000, QStringLiteral("Trelmont"));
    addLine(lengthMs + 3000, webAddress());
}

QStringList LrcDocument::lines() const {
    QStringList out;
    out.reserve(m_lines.size());
    for (const Line& l : m_lines)
        out << (l.ms < 0 ? l.text : QLatin1Char('[') + LrcTimeStamp(l.ms) + QLatin1Char(']') + l.text);
    return out;
}

QByteArray LrcDocument::bytes(LrcEncoding encoding) const {
    QString all;
    for (const QString& l : lines())
        all += l + QStringLiteral("\r\n");
    if (encoding == LrcEncoding::Ansi) {
        QStringEncoder gb("GB18030");
        return gb.encode(all);
    }
    return QByteArray("\xEF\xBB\xBF") + all.toUtf8();
}

} // namespace sentences
