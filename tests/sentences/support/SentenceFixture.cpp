/*
 * Builds an app folder of sentence lessons for tests and opens the services on it. build() writes
 * the catalogue, the sentence book with synthetic tone recordings and the user database, then
 * creates services, context and host and points the settings at lesson S24. buildFromContent()
 * copies ready-made data files instead and leaves the lesson keys alone. Both return false on
 * failure.
 */
#include "SentenceFixture.h"

#include "core/Settings.h"
#include "store/ContentWriter.h"

namespace sentencetest {

const QVector<FixtureSentence>& Sentences() {
    // Built on the first call and kept for the whole run, so returned references stay valid.
    // Positions matter: sentence n is entry n - 1, and build() needs at least 24 entries.
    static const QVector<FixtureSentence> s = {
        {"Guten Morgen!", "早上好！"},
        {"Wie geht es Ihnen?", "您好吗？"},
        {"Danke, gut. Und Ihnen?", "谢谢，很好。您呢？"},
        {"Ich heiße Anna.", "我叫安娜。"},
        {"Woher kommen Sie?", "您从哪里来？"},
        {"Ich komme aus China.", "我来自中国。"},
        {"Wie spät ist es?", "几点了？"},
        {"Es ist 7 Uhr.", "七点了。"},
        {"Der Zug fährt um 8.30 Uhr ab.", "火车八点半开。"},
        {"Wie geht\u2019s dir?", "你好吗？"},
        {"Schöne Grüße aus Köln!", "来自科隆的问候！"},
        {"Das Frühstück ist fertig.", "早餐准备好了。"},
        {"Ich möchte zwei Äpfel kaufen.", "我想买两个苹果。"},
        {"Wo ist die Straße?", "这条街在哪里？"},
        {"Öffnen Sie bitte die Tür.", "请您开门。"},
        {"Übermorgen fahre ich nach Berlin.", "后天我去柏林。"},
        {"Das kostet 15 Euro.", "这个卖十五欧元。"},
        {"Können Sie mir helfen?", "您能帮我吗？"},
        {"Ich wohne in der Goethestraße 12.", "我住在歌德街12号。"},
        {"Es tut mir leid.", "对不起。"},
        {"Auf Wiedersehen!", "再见！"},
        {"Bis morgen, Herr Müller.", "明天见，米勒先生。"},
        {"Heute ist das Wetter schön.", "今天天气很好。"},
        {"Vielen Dank für Ihre Hilfe.", "非常感谢您的帮助。"},
    };
    return s;
}

const FixtureSentence& LongSentence() {
    static const FixtureSentence s = {
        "Wenn das Wetter am Wochenende schön ist, fahren wir mit unseren Freunden an den Bodensee, wandern "
        "am "
        "Ufer entlang und essen am Abend in einem kleinen Gasthaus frischen Fisch.",
        "如果周末天气好，我们就和朋友们去博登湖，沿着湖岸散步，晚上在一家小旅馆里吃新鲜的鱼。"};
    return s;
}

double SentenceFixture::germanHz(int sentenceIndex) {
    return wordtest::WordFixture::germanHz(sentenceIndex);
}

SentenceFixture::SentenceFixture() = default;

SentenceFixture::~SentenceFixture() = default;

bool SentenceFixture::build(QString* error) {
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    if (!prepareFolder(error))
        return false;

    const QString data = paths.dataDir() + QLatin1Char('/');
    const QString book = QStringLiteral("测试句库");
    const QString unit = QStringLiteral("测试句元");
    struct Lesson {
        QString name;
        int from, to;
    };
    // Both bounds are 1-based and inclusive. S0 runs from 1 to 0 and so stays empty; SLong's 0 to
    // 0 is stopped by the i >= 1 test in the loop below, and its one sentence is added afterwards.
    const QVector<Lesson> lessons = {{"S24", 1, 24}, {"S3", 1, 3},    {"S2", 1, 2},      {"S1", 1, 1},
                                     {"S0", 1, 0},   {"SLong", 0, 0}, {"SNoSound", 1, 2}};
    ContentWriter w(keys);
    if (!w.createMenuDb(data + QStringLiteral("m_Data.dat")) ||
        !w.addBook(CatalogueKind::Sentence, book, QStringLiteral("Sent01.dat")) ||
        !w.addUnit(CatalogueKind::Sentence, book, unit))
        return fail(w.lastError());
    for (const Lesson& l : lessons)
        if (!w.addLesson(CatalogueKind::Sentence, unit, l.name))
            return fail(w.lastError());
    if (!w.createSentenceBookDb(data + QStringLiteral("Sent01.dat")))
        return fail(w.lastError());
    // The tones are encoded once and shared between lessons: german.at(1) is sentence 2 in S24, S3
    // and S2 alike, while a single Chinese tone serves for every translation that has sound.
    const QByteArray chinese = wordtest::ToneMp3(chineseHz(), 0.12);
    QVector<QByteArray> german;
    for (int i = 1; i <= 24; ++i)
        german.append(wordtest::ToneMp3(germanHz(i), 0.12));
    w.beginBatch();
    auto add = [&](const FixtureSentence& fs, const QString& lesson, const QByteArray& vk,
                   const QByteArray& chi) {
        SentenceEntry e;
        e.juZi = fs.juZi;
        e.juYi = fs.juYi;
        e.soundVk = vk;
        e.soundChi = chi;
        e.lesson = lesson;
        e.unit = unit;
        e.book = book;
        return w.addSentence(e);
    };
    for (const Lesson& l : lessons) {
        for (int i = l.from; i >= 1 && i <= l.to; ++i) {
            const bool silent = l.name == QLatin1String("SNoSound") && i == 2;
            if (!add(Sentences().at(i - 1), l.name, silent ? QByteArray() : german.at(i - 1),
                     silent ? QByteArray() : chinese))
                return fail(w.lastError());
        }
    }
    // The long sentence borrows sentence 1's German tone, so pitch alone cannot tell those two
    // apart.
    if (!add(LongSentence(), QStringLiteral("SLong"), german.at(0), chinese))
        return fail(w.lastError());
    w.commitBatch();
    if (!w.createUserDb(data + QStringLiteral("u_Data.dat")) || !w.finish())
        return fail(w.lastError());

    // Services start on the finished folder; the context is made from the services and the host
    // from the context, which fixes this order.
    services = std::make_unique<Services>(paths);
    context = std::make_unique<AppContext>(*services);
    testHost = std::make_unique<TestHost>(*context);
    // Borrowed from services, so both pointers are valid only as long as it lives.
    settings = &services->settings();
    player = &services->player();
    if (!services->contentAvailable())
        return fail(services->contentProblem());
    settings->WriteString(QStringLiteral("Sentence"), QStringLiteral("BookName"), book);
    settings->WriteString(QStringLiteral("Sentence"), QStringLiteral("UnitName"), unit);
    setLesson(QStringLiteral("S24"));
    return true;
}

bool SentenceFixture::buildFromContent(const QString& dataDir) {
    const QDir from(dataDir);
    // Checked before anything is created or changed, so the caller can still fall back to build().
    if (!dir.isValid() || !from.exists(QStringLiteral("Sent01.dat")))
        return false;
    paths = AppPaths(dir.path());
    // QFile::copy neither creates folders nor overwrites files, so the target folder must exist
    // and must not already hold a file of the same name.
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("Temp"));
    for (const QString& f : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(f), paths.dataFile(f)))
            return false;
    services = std::make_unique<Services>(paths);
    context = std::make_unique<AppContext>(*services);
    testHost = std::make_unique<TestHost>(*context);
    settings = &services->settings();
    player = &services->player();
    return services->contentAvailable();
}

void SentenceFixture::setLesson(const QString& lesson) {
    settings->WriteString(QStringLiteral("Sentence"), QStringLiteral("LessonName"), lesson);
}

} // namespace sentencetest
