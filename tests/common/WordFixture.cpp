/*
 * Builds a throwaway app folder holding a small word library and starts the program's services on
 * it, so that tests run against real files. Data flows one way: build() writes the keys, then the
 * databases through ContentWriter, and reopen() then makes Services, AppContext and TestHost, each
 * handed the one before. They are torn down in the reverse order, both in reopen() and in the
 * destructor. The raw pointers in WordFixture are borrowed from the services and change with every
 * reopen(). Answers stands apart from this: it plays the user by giving scripted replies to
 * questions.
 */
#include "WordFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cmath>
#include <unistd.h>

#include "audio/AudioFile.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "core/Settings.h"
#include "store/Catalogue.h"
#include "store/ContentWriter.h"
#include "store/Database.h"
#include "store/FieldCipher.h"

namespace wordtest {

// Call this before the application object is made and before SDL starts, because both read these
// variables when they initialise.
void SetupEnvironment() {
    // A platform that is already set is written back unchanged, so a run can still be sent to a
    // real display. An unset one becomes offscreen.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The user id in the name keeps two users who share one temp folder from meeting in the
        // same directory.
        const QString dir = QDir::tempPath() + QStringLiteral("/vk-xdg-%1").arg(getuid());
        QDir().mkpath(dir);
        // A runtime directory has to be private to its owner (mode 0700), and mkpath() alone
        // leaves the mode to the umask.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
}

// The list is built at the first call and then shared, so the reference stays valid. It is indexed
// from 0 while the lessons count words from 1: word 2, "gehen", is Words().at(1).
const QVector<FixtureWord>& Words() {
    static const QVector<FixtureWord> words = {
        {"der Tisch", "[tɪʃ]", "名", "桌子"},
        {"gehen", "[ˈɡeːən]", "动", "去；走"},
        {"die Straße", "[ˈʃtraːsə]", "名", "街道"},
        {"schön", "[ʃøːn]", "形", "美丽的"},
        {"das Mädchen", "[ˈmɛːtçən]", "名", "女孩"},
        {"müde", "[ˈmyːdə]", "形", "疲倦的"},
        {"die Tür", "[tyːɐ̯]", "名", "门"},
        {"heißen", "[ˈhaɪ̯sn̩]", "动", "叫作"},
        {"der Apfel", "[ˈapfl̩]", "名", "苹果"},
        {"groß", "[ɡroːs]", "形", "大的"},
        {"das Buch", "[buːx]", "名", "书"},
        {"lesen", "[ˈleːzn̩]", "动", "读"},
        {"die Küche", "[ˈkʏçə]", "名", "厨房"},
        {"fröhlich", "[ˈfrøːlɪç]", "形", "快乐的"},
        {"der Bahnhof", "[ˈbaːnhoːf]", "名", "火车站"},
        {"schreiben", "[ˈʃraɪ̯bn̩]", "动", "写"},
        {"die Uhr", "[uːɐ̯]", "名", "钟；表"},
        {"hören", "[ˈhøːrən]", "动", "听"},
        {"das Wasser", "[ˈvasɐ]", "名", "水"},
        {"heute", "[ˈhɔɪ̯tə]", "副", "今天"},
        {"die Brücke", "[ˈbrʏkə]", "名", "桥"},
        {"kaufen", "[ˈkaʊ̯fn̩]", "动", "买"},
        {"der Schlüssel", "[ˈʃlʏsl̩]", "名", "钥匙"},
        {"süß", "[zyːs]", "形", "甜的"},
        {"die Größe", "[ˈɡrøːsə]", "名", "大小；尺寸"},
        {"wohnen", "[ˈvoːnən]", "动", "居住"},
        {"das Frühstück", "[ˈfryːʃtʏk]", "名", "早餐"},
        {"ähnlich", "[ˈɛːnlɪç]", "形", "相似的"},
        {"der Fluss", "[flʊs]", "名", "河"},
        {"und", "[ʊnt]", "连", "和"},
    };
    return words;
}

// AudioFile writes to a path, so the tone takes a detour through a temporary file and comes back
// as bytes. Any failure gives an empty array. At 0.12 s there are 5292 frames, which is 10584
// interleaved samples.
QByteArray ToneMp3(double hz, double seconds) {
    const int rate = 44100;
    const int frames = int(seconds * rate);
    QVector<qint16> pcm(frames * 2);
    for (int i = 0; i < frames; ++i) {
        // The peak is about 16384, half of full scale, so the rounded value fits a qint16. Both
        // channels get the same sample.
        const qint16 s = qint16(std::lround(0.5 * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
        pcm[2 * i] = pcm[2 * i + 1] = s;
    }
    QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/vk-words-XXXXXX.mp3"));
    if (!tmp.open())
        return {};
    const QString path = tmp.fileName();
    // Closing keeps the file and its name for the writer. The file is removed when tmp leaves
    // scope, which is after the final read.
    tmp.close();
    AudioFile w;
    w.WriterSetOutput(rate, 128, 2);
    if (!w.WriterCreate(path, AudioFile::Mp3))
        return {};
    w.WriterSetInput(2, rate);
    w.WriterWrite(pcm);
    w.WriterClose();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

StoreKeys TestKeys() {
    StoreKeys k;
    k.dbPassword = QByteArray("words-test-db-password-32-bytes!"); // 32 bytes: a raw key, as shipped
    k.cuPassword = QByteArray("words-test-cu-password");
    k.wordKey = QByteArray("wordkey-test-16b");
    k.sentenceKey = QByteArray("sentkey-test-16b");
    return k;
}

// Word 1 sounds at 350 Hz and word 30 at 930 Hz, all below the 1760 Hz of the Chinese tone, so the
// pitch alone identifies a recording.
double WordFixture::germanHz(int wordIndex) {
    return 330.0 + 20.0 * wordIndex;
}

WordFixture::WordFixture() = default;
WordFixture::~WordFixture() = default;

// The members are destroyed after this body, so the temporary folder still exists while the
// services shut down.
AppFolderFixture::~AppFolderFixture() {
    testHost.reset();
    context.reset();
    services.reset();
}

bool AppFolderFixture::prepareFolder(QString* error) {
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    if (!dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    paths = AppPaths(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("Temp"));
    keys = TestKeys();
    // fail() returns false, so the right-hand side runs only when the keys were not written and
    // then just sets the message.
    return WriteKeys(paths.dataDir(), keys) || fail(QStringLiteral("keys"));
}

// Stops at the first failure and passes on the writer's or the services' own message. The
// shorthand pointers stay null until reopen() is reached.
bool WordFixture::build(QString* error) {
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    if (!prepareFolder(error))
        return false;

    const QString data = paths.dataDir() + QLatin1Char('/');
    const QString book = QStringLiteral("测试词库");
    const QString unit = QStringLiteral("测试单元");
    struct Lesson {
        QString name;
        int from, to;
    };
    // Both ends are inclusive. "L0" runs from 1 to 0, so its loop adds no word, yet the lesson is
    // still listed in the menu.
    const QVector<Lesson> lessons = {{"L30", 1, 30}, {"L20", 1, 20}, {"L4", 1, 4}, {"L3", 1, 3},
                                     {"L2", 1, 2},   {"L1", 1, 1},   {"L0", 1, 0}, {"LNoSound", 1, 2}};
    {
        // The writer lives in its own block, so it is gone before reopen() opens the same
        // databases.
        ContentWriter w(keys);
        if (!w.createMenuDb(data + QStringLiteral("m_Data.dat")) ||
            !w.addBook(CatalogueKind::Word, book, QStringLiteral("Words01.dat")) ||
            !w.addUnit(CatalogueKind::Word, book, unit) ||
            !w.addBook(CatalogueKind::Word, UserWordBook(), QStringLiteral("u_Data.dat")))
            return fail(w.lastError());
        for (const Lesson& l : lessons)
            if (!w.addLesson(CatalogueKind::Word, unit, l.name))
                return fail(w.lastError());
        for (const ExtraLesson& l : extraLessons)
            if (!w.addLesson(CatalogueKind::Word, unit, l.name))
                return fail(w.lastError());
        if (!w.createWordBookDb(data + QStringLiteral("Words01.dat")))
            return fail(w.lastError());
        const QByteArray chinese = ToneMp3(chineseHz(), 0.12);
        // The thirty tones are encoded once and shared by the 62 entries of the standard lessons.
        // german.at(0) belongs to word 1.
        QVector<QByteArray> german;
        for (int i = 1; i <= 30; ++i)
            german.append(ToneMp3(germanHz(i), 0.12));
        w.beginBatch();
        for (const Lesson& l : lessons) {
            for (int i = l.from; i <= l.to; ++i) {
                const FixtureWord& fw = Words().at(i - 1);
                WordEntry e;
                e.danCi = fw.danCi;
                e.yinBiao = fw.yinBiao;
                e.ciXing = fw.ciXing;
                e.ciYi = fw.ciYi;
                const bool silentWord = l.name == QLatin1String("LNoSound") && i == 2;
                e.soundVk = silentWord ? QByteArray() : german.at(i - 1);
                e.soundChi = silentWord ? QByteArray() : chinese;
                e.lesson = l.name;
                e.unit = unit;
                e.book = book;
                if (!w.addWord(e))
                    return fail(w.lastError());
            }
        }
        for (const ExtraLesson& l : extraLessons) {
            for (int i = 0; i < l.words.size(); ++i) {
                WordEntry e;
                e.danCi = l.words[i].danCi;
                e.yinBiao = l.words[i].yinBiao;
                e.ciXing = l.words[i].ciXing;
                e.ciYi = l.words[i].ciYi;
                // Extra lessons may be longer than the tone list, so the tones wrap round: the
                // 31st word (i = 30) gets the tone of word 1 again.
                e.soundVk = german.at(i % german.size());
                e.soundChi = chinese;
                e.lesson = l.name;
                e.unit = unit;
                e.book = book;
                if (!w.addWord(e))
                    return fail(w.lastError());
            }
        }
        w.commitBatch();
        if (!w.createUserDb(data + QStringLiteral("u_Data.dat")) ||
            !w.addUserUnit(CatalogueKind::Word, QStringLiteral("我的单词")) ||
            !w.addUserLesson(CatalogueKind::Word, QStringLiteral("我的单词"),
                             QStringLiteral("我的单词第1组")))
            return fail(w.lastError());
        if (!w.finish())
            return fail(w.lastError());
    }

    reopen();
    if (!services->contentAvailable())
        return fail(services->contentProblem());
    // Both modules start on L20. setLesson() later changes only the lesson name and relies on the
    // book and unit written here.
    for (const QString& s : {QStringLiteral("WordSteno"), QStringLiteral("WordReview")}) {
        settings->WriteString(s, QStringLiteral("BookName"), book);
        settings->WriteString(s, QStringLiteral("UnitName"), unit);
        settings->WriteString(s, QStringLiteral("LessonName"), QStringLiteral("L20"));
    }
    return true;
}

// Pointers and references taken from the old services, context or host dangle after this call. The
// folder stays, so settings and learner data carry over into the new run.
void WordFixture::reopen() {
    testHost.reset();
    context.reset();
    services.reset(); // waits for its catalogue jobs
    services = std::make_unique<Services>(paths);
    context = std::make_unique<AppContext>(*services);
    testHost = std::make_unique<TestHost>(*context);
    settings = &services->settings();
    databases = &services->databases();
    player = &services->player();
    recorder = &services->recorder();
    catalogue = &services->catalogue();
}

void WordFixture::setLesson(const QString& section, const QString& lesson) {
    settings->WriteString(section, QStringLiteral("LessonName"), lesson);
}

// The question is recorded first, then onAsk runs, and only then is a reply chosen, so onAsk may
// still queue the answer to the question being shown.
QMessageBox::StandardButton Answers::operator()(QWidget*, QMessageBox::Icon, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons) {
    Q_UNUSED(title);
    asked << text;
    if (onAsk)
        onAsk();
    // A scripted reply is returned as it is, without a check that its button was among those
    // offered.
    if (!replies.isEmpty())
        return replies.takeFirst();
    if (buttons & QMessageBox::Yes)
        return QMessageBox::Yes;
    return QMessageBox::Ok;
}

} // namespace wordtest
