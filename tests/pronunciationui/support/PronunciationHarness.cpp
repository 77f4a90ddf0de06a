/*
 * Prepares what a pronunciation test runs on: platform settings, a temporary app folder with keys
 * and small content databases, and the services and context made over that folder. Build comes
 * first, because it sets the paths that start hands to the services. Content goes through one
 * ContentWriter whose steps are chained, so the first failure ends the build. The captions, keys
 * and sound lengths written here are the values the tests compare against.
 */
#include "support/PronunciationHarness.h"

#include "pronunciation/support/PronunciationFixture.h"
#include "store/ContentWriter.h"
#include "store/KeyFile.h"

#include <QDir>

namespace prontest {

void SetupEnvironment() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A driver chosen earlier is kept: the voice tests set "disk" before calling this, and
    // overwriting it would take away their file-backed microphone.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
}

bool AppFolder::build(bool withGrammar, bool withVoice, QString* error) {
    paths = AppPaths(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("Temp"));
    const StoreKeys keys = TestKeys();
    // The key file and the writer below get the same keys, so the databases can be read back
    // through this folder. A failure here returns false without touching `error`.
    if (!WriteKeys(paths.dataDir(), keys))
        return false;
    const QString data = paths.dataDir() + QLatin1Char('/');
    ContentWriter w(keys);
    auto u = [](const char* s) { return QString::fromUtf8(s); };
    if (withGrammar) {
        QString longDoc = u("<h2>Peter's 所有格</h2>");
        // Sixty numbered paragraphs make the text taller than the view. Finding paragraph 60 shows
        // that the end arrived too, and the scroll bar has a position worth checking.
        for (int i = 1; i <= 60; ++i)
            longDoc +=
                u("<p>第 %1 段：das Auto des Mannes — Peters Buch — 名词第二格加 -s 或 -es。</p>").arg(i);
        // An empty parent id makes a top-level node, and a document is filed under its node's
        // caption, not its id: g1_1 finds its text through 性. The level-1 node 名词 gets a document
        // as well, so that a test can prove a click on it does not show that text.
        bool ok = w.createGrammarDb(data + u("GData.dat")) &&
                  w.addTreeNode(u("Quorela_TV"), u("g"), QString(), u("语法")) &&
                  w.addTreeNode(u("Quorela_TV"), u("g1"), u("g"), u("名词")) &&
                  w.addTreeNode(u("Quorela_TV"), u("g1_1"), u("g1"), u("性")) &&
                  w.addTreeNode(u("Quorela_TV"), u("g1_2"), u("g1"), u("Peter's 所有格")) &&
                  w.addTreeNode(u("Quorela_TV"), u("g2"), u("g"), u("动词")) &&
                  w.addTreeNode(u("Quorela_TV"), u("g2_1"), u("g2"), u("现在时")) &&
                  w.addDocument(u("NevoriaCJ_Data"), u("性"), u("<p>der, die, das</p>")) &&
                  w.addDocument(u("NevoriaCJ_Data"), u("Peter's 所有格"), longDoc) &&
                  w.addDocument(u("NevoriaCJ_Data"), u("现在时"), u("<p>ich lerne</p>")) &&
                  w.addDocument(u("NevoriaCJ_Data"), u("名词"), u("<p>不应显示</p>")) &&
                  w.addTreeNode(u("Introduction_TV"), u("i1"), QString(), u("概述")) &&
                  w.addTreeNode(u("Introduction_TV"), u("i1_1"), u("i1"), u("语音概况")) &&
                  w.addTreeNode(u("Introduction_TV"), u("i2"), QString(), u("元音")) &&
                  w.addTreeNode(u("Introduction_TV"), u("i2_1"), u("i2"), u("长元音")) &&
                  w.addDocument(u("Introduction_Data"), u("语音概况"), u("<p>德语有 8 个单元音。</p>")) &&
                  w.addDocument(u("Introduction_Data"), u("长元音"), u("<p>aː eː iː</p>"));
        if (!ok) {
            if (error)
                *error = w.lastError();
            return false;
        }
    }
    if (withVoice) {
        // Each sound has its own length, so a test can tell which row plays.
        const QByteArray a = WavImage(Vowel(750, 1250, 400, 22050), 22050);
        // The third argument is the length in milliseconds: 300 ms at 22050 Hz is 6615 samples.
        // The alphabet test allows a difference of 2 ms, so lengths must stay further apart than
        // that.
        const QByteArray ae = WavImage(Vowel(600, 1800, 300, 22050), 22050);
        const QByteArray ss = WavImage(Noise(250, 22050, 0.1f), 22050);
        const QByteArray i = WavImage(Vowel(280, 2250, 500, 22050), 22050);
        const QByteArray lie = WavImage(Vowel(280, 2250, 700, 22050), 22050);
        const QByteArray vier = WavImage(Vowel(300, 2000, 600, 22050), 22050);
        bool ok = w.createVoiceDb(data + u("VoiceDB.dat")) && w.addLetter(u("A"), a) &&
                  w.addLetter(u("Ä"), ae) && w.addLetter(u("ß"), ss) &&
                  w.addPhonetic(u("iː"), i, u("<p>长元音 iː</p>")) &&
                  w.addPhonetic(u("aɪ̯"), a, u("<p>aɪ̯</p>")) &&
                  w.addPhonetic(u("t's"), ss, u("<p>带引号的键</p>")) &&
                  w.addWordSample(u("iː"), u("die Liebe"), u("爱"), lie) &&
                  w.addWordSample(u("iː"), u("vier"), u("四"), vier) &&
                  w.addWordSample(u("t's"), u("Gruß"), u("问候"), ss);
        if (!ok) {
            if (error)
                *error = w.lastError();
            return false;
        }
    }
    return w.finish();
}

bool AppFolder::start() {
    // The context is built on a reference to the services, so they must exist first. AppFolder
    // also declares them in this order, which destroys the context before the services.
    services = std::make_unique<Services>(paths);
    context = std::make_unique<AppContext>(*services);
    return true;
}

} // namespace prontest
