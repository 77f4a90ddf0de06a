#pragma once
#include <QByteArray>
#include <QString>
#include <QVariantMap>

// Column names of the working tables (and of TB_Word / TB_Sentence): pinyin, see
// docs/glossary.md. Declared here once; modules read rows through WordRow and
// SentenceRow instead of naming columns at every read.
namespace column {
inline const QString DanCi = QStringLiteral("DanCi");        // word
inline const QString YinBiao = QStringLiteral("YinBiao");    // transcription
inline const QString CiXing = QStringLiteral("CiXing");      // part of speech
inline const QString CiYi = QStringLiteral("CiYi");          // meaning
inline const QString JuZi = QStringLiteral("JuZi");          // sentence
inline const QString JuYi = QStringLiteral("JuYi");          // sentence meaning
inline const QString SoundVk = QStringLiteral("Sound_Vk");   // German recording
inline const QString SoundChi = QStringLiteral("Sound_Chi"); // Chinese recording
inline const QString Lesson = QStringLiteral("Lesson");
inline const QString Unit = QStringLiteral("Unit");
inline const QString Book = QStringLiteral("Book");
inline const QString GDFlag = QStringLiteral("GD_Flag"); // "1" once read along
inline const QString SoundCode = QStringLiteral("SoundCode");
} // namespace column

// One row of a word working table (WordTemp, WordMiniTemp, SoundTemp), deciphered.
struct WordRow {
    QString danCi, yinBiao, ciXing, ciYi;
    QByteArray soundVk, soundChi;
    QString lesson, unit, book;
    bool readAlong = false; // GD_Flag "1"
    bool valid = false;     // false: no row

    static WordRow from(const QVariantMap& row);
    // "[" + part of speech + "] " + meaning; the meaning alone without a part of speech;
    // "无" without a meaning (emptyWhenNoMeaning: "" instead).
    QString meaningText(bool emptyWhenNoMeaning = false) const;
    // The recording of a language: 0 German (Sound_Vk), 1 Chinese (Sound_Chi).
    QByteArray sound(int language) const { return language == 0 ? soundVk : soundChi; }
};

// One row of a sentence working table (TextTemp), deciphered.
struct SentenceRow {
    QString juZi, juYi;
    QByteArray soundVk, soundChi;
    QString lesson, soundCode;
    bool valid = false;

    static SentenceRow from(const QVariantMap& row);
    QByteArray sound(int language) const { return language == 0 ? soundVk : soundChi; }
};
