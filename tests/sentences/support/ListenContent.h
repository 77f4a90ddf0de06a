#pragma once
#include <QString>
#include <QStringList>

#include "store/KeyFile.h"

namespace listentest {

// The fixture's catalogue, written into an app folder `home` (data/, MuteData/):
//   word book "测试词库" (Words01.dat), unit "测试单元": lessons "第1课" (3 words),
//   "第2课" (2 words), "第3课" (no words), "第4课" (4 words), "第5课" (1 word);
//   sentence book "测试句库" (Sentences01.dat), unit "句子单元": "句子第1课" (2 sentences);
//   the user's books with one empty unit and lesson each.
// Every German recording is a loud tone (0.6) of its own pitch, every Chinese one a
// quiet tone (0.12); German lengths are odd numbers of ms.
struct ListenContent {
    static QString wordBook() { return QStringLiteral("测试词库"); }
    static QString sentenceBook() { return QStringLiteral("测试句库"); }
    static QString wordUnit() { return QStringLiteral("测试单元"); }
    static QString sentenceUnit() { return QStringLiteral("句子单元"); }
    static QStringList wordLessons() {
        return {QStringLiteral("第1课"), QStringLiteral("第2课"), QStringLiteral("第3课"),
                QStringLiteral("第4课"), QStringLiteral("第5课")};
    }
    static QString sentenceLesson() { return QStringLiteral("句子第1课"); }
    static QStringList germanWords(); // in stored order over all lessons: 3 + 2 + 0 + 4 + 1
    static QStringList meanings();
    static QStringList sentences();
    static int wordsIn(const QString& lesson);     // 3, 2, 0, 4, 1
    static int firstWordOf(const QString& lesson); // index into germanWords()

    static StoreKeys keys();
    static bool write(const QString& home, QString* error);
};

} // namespace listentest
