/*
 * Writes a small but complete app folder for the listening tests: keys, mute data, catalogue, word
 * book, sentence book, user database and temporary database. write() sends the database steps
 * through one ContentWriter and chains them with ok, so the first failure skips the rest and its
 * lastError() is reported. The word lists are flat; the counts in wordsIn() decide which lesson a
 * word belongs to, both when writing and when firstWordOf() looks up an index.
 */
#include "ListenContent.h"

#include "SoundMaker.h"
#include "store/Catalogue.h"
#include "store/ContentWriter.h"

#include <QDir>

namespace listentest {

// Entry k belongs with entry k of meanings(), and the length must equal the sum of the lesson
// counts, 10, because write() indexes both lists by a running number.
QStringList ListenContent::germanWords() {
    return {QStringLiteral("der Tisch"), QStringLiteral("gehen"),       QStringLiteral("die Straße"),
            QStringLiteral("schön"),     QStringLiteral("das Mädchen"), QStringLiteral("müde"),
            QStringLiteral("die Tür"),   QStringLiteral("groß"),        QStringLiteral("und"),
            QStringLiteral("der Fluss")};
}

QStringList ListenContent::meanings() {
    return {QStringLiteral("桌子"),   QStringLiteral("去；走"), QStringLiteral("街道"),
            QStringLiteral("美丽的"), QStringLiteral("女孩"),   QStringLiteral("疲倦的"),
            QStringLiteral("门"),     QStringLiteral("大的"),   QStringLiteral("和"),
            QStringLiteral("河")};
}

QStringList ListenContent::sentences() {
    return {QStringLiteral("Guten Morgen!"), QStringLiteral("Wie geht es Ihnen?")};
}

int ListenContent::wordsIn(const QString& lesson) {
    // Parallel to wordLessons(), so a new lesson needs a count here too. An unknown lesson has 0
    // words.
    const int n[] = {3, 2, 0, 4, 1};
    const int i = int(wordLessons().indexOf(lesson));
    return i < 0 ? 0 : n[i];
}

// Adds up the counts of the lessons before the one asked for: 第4课 gives 3 + 2 + 0 = 5, which is
// müde. The empty 第3课 also gives 5, so check wordsIn() before using the index. An unknown lesson
// gives -1.
int ListenContent::firstWordOf(const QString& lesson) {
    int k = 0;
    for (const QString& l : wordLessons()) {
        if (l == lesson)
            return k;
        k += wordsIn(l);
    }
    return -1;
}

StoreKeys ListenContent::keys() {
    StoreKeys k;
    k.dbPassword = QByteArray("listen-test-db-password-32bytes!");
    k.cuPassword = QByteArray("listen-test-cu-password");
    k.wordKey = QByteArray("wordkey-listen16");
    k.sentenceKey = QByteArray("sentkey-listen16");
    return k;
}

bool ListenContent::write(const QString& home, QString* error) {
    // Returns false so that callers can report and leave in one statement; error may be null.
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    const QString data = home + QStringLiteral("/data/");
    // Both folders have to exist before the keys and databases are written into them.
    if (!QDir().mkpath(data) || !QDir().mkpath(home + QStringLiteral("/Temp")))
        return fail(QStringLiteral("folders"));
    if (!WriteKeys(data, keys()))
        return fail(QStringLiteral("keys"));
    if (!WriteMuteData(home + QStringLiteral("/MuteData")))
        return fail(QStringLiteral("MuteData"));
    // One tone serves all rows, so Chinese recordings cannot be told apart by their sound.
    const QByteArray chinese = ToneMp3(880, 431, 0.12);
    ContentWriter w(keys());
    const CatalogueKind W = CatalogueKind::Word, S = CatalogueKind::Sentence;
    // The catalogue refers to book files by name, and those files are created further down. Both
    // user books share u_Data.dat.
    bool ok =
        w.createMenuDb(data + QStringLiteral("m_Data.dat")) &&
        w.addBook(W, wordBook(), QStringLiteral("Words01.dat")) && w.addUnit(W, wordBook(), wordUnit()) &&
        w.addBook(W, UserWordBook(), QStringLiteral("u_Data.dat")) &&
        w.addBook(S, sentenceBook(), QStringLiteral("Sentences01.dat")) &&
        w.addUnit(S, sentenceBook(), sentenceUnit()) && w.addLesson(S, sentenceUnit(), sentenceLesson()) &&
        w.addBook(S, UserSentenceBook(), QStringLiteral("u_Data.dat"));
    for (const QString& l : wordLessons())
        ok = ok && w.addLesson(W, wordUnit(), l);
    ok = ok && w.createWordBookDb(data + QStringLiteral("Words01.dat"));
    // k runs on across the lessons while i restarts in each, so k is the index into the flat
    // lists.
    int k = 0;
    for (const QString& l : wordLessons()) {
        for (int i = 0; i < wordsIn(l) && ok; ++i, ++k) {
            WordEntry e;
            e.danCi = germanWords()[k];
            e.yinBiao = QStringLiteral("[x]");
            // Only gehen, at index 1, is stored without a part of speech.
            e.ciXing = k == 1 ? QString() : QStringLiteral("名");
            e.ciYi = meanings()[k];
            // Pitch and length both grow with k: 300 and 601 for the first word, 660 and 934 for
            // the last, so each word has its own recording.
            e.soundVk = ToneMp3(300 + 40 * k, 601 + 37 * k, 0.6);
            e.soundChi = chinese;
            e.lesson = l;
            e.unit = wordUnit();
            e.book = wordBook();
            ok = w.addWord(e);
        }
    }
    ok = ok && w.createSentenceBookDb(data + QStringLiteral("Sentences01.dat"));
    for (int i = 0; i < sentences().size() && ok; ++i) {
        SentenceEntry e;
        e.juZi = sentences()[i];
        e.juYi = i == 0 ? QStringLiteral("早上好！") : QStringLiteral("您好吗？");
        // The pitch of 500 also occurs for the word at k = 5. Length separates the kinds:
        // sentences last 1203 and 1303, words at most 934.
        e.soundVk = ToneMp3(500 + 50 * i, 1203 + 100 * i, 0.6);
        e.soundChi = chinese;
        e.lesson = sentenceLesson();
        e.unit = sentenceUnit();
        e.book = sentenceBook();
        ok = w.addSentence(e);
    }
    ok = ok && w.createUserDb(data + QStringLiteral("u_Data.dat")) &&
         w.addUserUnit(W, QStringLiteral("我的单词")) &&
         w.addUserLesson(W, QStringLiteral("我的单词"), QStringLiteral("我的单词第1组")) &&
         w.createTempDb(data + QStringLiteral("TempDB.dat")) && w.finish();
    return ok || fail(w.lastError());
}

} // namespace listentest
