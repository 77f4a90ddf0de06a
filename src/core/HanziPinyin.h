#pragma once
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

// Chinese text to the numbered pinyin the Chinese voice reads ("银行" -> "yin2 hang2").
// The readings come from a table the content builder writes into the data folder:
// single characters with their common reading, and phrases of the built content whose
// reading differs from reading them character by character (银行, 长城, 觉得). The text
// is read left to right, the longest phrase first, then character by character.
// Punctuation becomes the ASCII sign the voice pauses at; Latin letters and digits
// pass through; a Han character the table does not hold is left out.
class HanziPinyin {
public:
    static QString FileName() { return QStringLiteral("HanziPinyin.dat"); }

    // Replaces the readings with those of the file. False (and empty) when the
    // file is missing or holds no reading.
    bool load(const QString& path, QString* error = nullptr);
    // The same from the file's text: lines "汉字<TAB>han4 zi4"; "#" starts a comment.
    // A line whose syllable count is not its Han character count is skipped.
    int parse(const QByteArray& utf8);
    // One reading of a character or phrase (numbered syllables separated by blanks).
    void add(const QString& han, const QString& pinyin);

    bool isEmpty() const { return m_readings.isEmpty(); }
    int size() const { return int(m_readings.size()); }

    // Dictionary tones ("yi1 ge4 ren2").
    QString pinyin(const QString& text) const;
    // What the voice reads: the tone changes of 一 and 不 applied ("yi2 ge4 ren2").
    QString voicePinyin(const QString& text) const;

    // The file's text for a set of readings (sorted, so the same readings give the same bytes).
    static QByteArray Serialise(const QMap<QString, QString>& readings);

private:
    QString convert(const QString& text, bool voiced) const;

    QHash<QString, QString> m_readings;
    int m_longest = 0; // characters of the longest phrase
};
