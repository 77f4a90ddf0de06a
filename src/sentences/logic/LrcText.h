#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sentences {

// Encoding of the lyric file: UTF-8 with a byte-order mark, or the system code page of
// a Chinese system ("ANSI"): GB18030, the superset of GBK, which holds the Chinese of
// the header as well as the German of the timed lines.
enum class LrcEncoding { Unicode = 0, Ansi = 1 };

// "mm:ss.xx" for a length in ms: total minutes (61 after an hour, never back to 00),
// seconds and centiseconds, rounded to the nearest centisecond.
QString LrcTimeStamp(qint64 ms);

// A German text of a timed line in an "ANSI" lyric file: Windows-1252 and back, the
// code page German text is stored in.
QString AnsiText(const QString& text);

// The lines of one lyric file: header, one timed line per German sound, trailer.
class LrcDocument {
public:
    // "[ti:lesson]", "[ar:]", "[al:book]", the three "[by:...]" lines and an empty line.
    void begin(const QString& lesson, const QString& book);
    // "[mm:ss.xx]text" at ms into the sound.
    void addLine(qint64 ms, const QString& text);
    // Drops the timed lines at or past ms (their sound never made it into the file).
    void dropLinesFrom(qint64 ms);
    // The closing lines one, two and three seconds past the end of the sound.
    void end(qint64 lengthMs);

    QStringList lines() const;
    // Every line ended by CR LF.
    QByteArray bytes(LrcEncoding encoding) const;

    static QString webAddress();

private:
    struct Line {
        qint64 ms = -1; // -1: an untimed line
        QString text;
    };
    QVector<Line> m_lines;
};

} // namespace sentences
