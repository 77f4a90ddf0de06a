/*
 * Builds a throwaway application folder with a small dictionary and opens the services on it, so
 * that a module can be tested against real databases. build() writes the content, then creates the
 * services on that folder, and makes the context last, because it is constructed from the
 * services. The database steps share one success flag, and the first failure skips the rest.
 * TranslateHost::ask stands in for the user and answers without showing a dialog.
 */
#include "TranslateFixture.h"

#include "store/Catalogue.h"
#include "store/ContentWriter.h"

#include <QDir>
#include <QFile>

namespace translatetest {

QMessageBox::StandardButton TranslateHost::ask(const Question& q) {
    // File questions return before the text is recorded, so a test can load a file and still
    // expect `asked` to hold nothing but messages.
    if (q.kind == Question::Kind::OpenFile) {
        if (openFile.isEmpty())
            return QMessageBox::Cancel;
        if (q.answer)
            *q.answer = openFile;
        return QMessageBox::Ok;
    }
    asked << q.text;
    return QMessageBox::Ok;
}

// The same keys go to WriteKeys and to ContentWriter; if they differed, the key file would not
// match the databases written beside it.
StoreKeys TranslateFixture::keys() {
    StoreKeys k;
    k.dbPassword = QByteArray("translate-test-db-password-32by!");
    k.cuPassword = QByteArray("translate-test-cu-password");
    k.wordKey = QByteArray("wordkey-transl16");
    k.sentenceKey = QByteArray("sentkey-transl16");
    return k;
}

bool TranslateFixture::writeContent(const QString& home, const QString& appId, QString* error) {
    const QString data = home + QStringLiteral("/data/");
    if (!QDir().mkpath(data) || !QDir().mkpath(home + QStringLiteral("/Temp")) || !WriteKeys(data, keys())) {
        if (error)
            *error = QStringLiteral("folders");
        return false;
    }
    const QString book = QStringLiteral("测试词库"), unit = QStringLiteral("测试单元"),
                  lesson = QStringLiteral("第1课");
    ContentWriter w(keys());
    const CatalogueKind W = CatalogueKind::Word;
    bool ok = w.createMenuDb(data + QStringLiteral("m_Data.dat")) &&
              w.addBook(W, book, QStringLiteral("Words01.dat")) && w.addUnit(W, book, unit) &&
              w.addLesson(W, unit, lesson) && w.addBook(W, UserWordBook(), QStringLiteral("u_Data.dat")) &&
              w.createWordBookDb(data + QStringLiteral("Words01.dat"));
    struct Word {
        const char *danCi, *ciXing, *ciYi, *forms;
    };
    const Word words[] = {
        {"gehen", "动", "去；走", "gehen – ging – ist gegangen"},
        {"ich", "代", "我", ""},
        {"haben", "动", "有", "haben (hat) – hatte – hat gehabt"},
        {"ein", "冠", "一个", ""},
        {"der Hund", "名", "狗", "复数：die Hunde"},
        {"sein", "动", "是", "sein (ist) – war – ist gewesen"},
    };
    // After a failed addWord the loop runs on without calling the writer again, so lastError()
    // still describes that failure.
    for (const Word& x : words) {
        WordEntry e;
        e.danCi = QString::fromUtf8(x.danCi);
        e.ciXing = QString::fromUtf8(x.ciXing);
        e.ciYi = QString::fromUtf8(x.ciYi);
        e.bianXing = QString::fromUtf8(x.forms);
        e.lesson = lesson;
        e.unit = unit;
        e.book = book;
        ok = ok && w.addWord(e);
    }
    WordEntry mine;
    mine.danCi = QStringLiteral("der Garten");
    mine.ciXing = QStringLiteral("名");
    mine.ciYi = QStringLiteral("花园");
    mine.unit = QStringLiteral("我的单词");
    mine.lesson = QStringLiteral("我的单词第1组");
    ok = ok && w.createUserDb(data + QStringLiteral("u_Data.dat")) && w.addUserUnit(W, mine.unit) &&
         w.addUserLesson(W, mine.unit, mine.lesson) && w.addUserWord(mine) &&
         w.createTempDb(data + QStringLiteral("TempDB.dat"));
    // A null appId, the default of build(), leaves VkCuVar.Dat out; an empty string that is not
    // null still creates it.
    if (ok && !appId.isNull())
        ok = w.createCuDb(data + QStringLiteral("VkCuVar.Dat"), appId);
    ok = ok && w.finish();
    // A small reading table: the Mandarin voice reads pinyin.
    QFile readings(data + QStringLiteral("HanziPinyin.dat"));
    ok = ok && readings.open(QIODevice::WriteOnly) &&
         readings.write(QStringLiteral("你\tni3\n好\thao3\n我\two3\n有\tyou3\n狗\tgou3\n").toUtf8()) > 0;
    readings.close();
    if (!ok && error)
        *error = w.lastError();
    return ok;
}

bool TranslateFixture::build(const QString& appId, QString* error) {
    home = dir.filePath(QStringLiteral("app"));
    if (!writeContent(home, appId, error))
        return false;
    services = std::make_unique<Services>(AppPaths(home));
    if (!services->contentAvailable()) {
        if (error)
            *error = services->contentProblem();
        return false;
    }
    // The struct declares context after services, so the context is destroyed first.
    context = std::make_unique<AppContext>(*services);
    return true;
}

} // namespace translatetest
