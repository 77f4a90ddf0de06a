/*
 * Prepares what the lesson tests run on: environment variables for headless sound, and a word book
 * and a sentence book in a temporary folder. build() sets the keys, writes both books through one
 * ContentWriter and, once finish() has succeeded, opens them as Databases with the same password.
 * The static lists supply the stored rows and also the values the tests compare with, so their
 * order and length matter to both.
 */
#include "support/LessonFixture.h"

#include "core/Settings.h"
#include "store/ContentWriter.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

void SetupLessonEnvironment() {
    // A value already present in the environment wins; a variable that is set but empty counts as
    // missing.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/vk-xdg-%1").arg(getuid());
        QDir().mkpath(dir);
        // The XDG convention wants a runtime folder that only its owner can enter. The user id in
        // the name gives each user a separate path.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
}

const QStringList& LessonFixture::words() {
    static const QStringList w = {QStringLiteral("der Tisch"), QStringLiteral("die Straße"),
                                  QStringLiteral("schön"), QStringLiteral("müde"), QStringLiteral("groß")};
    return w;
}

const QStringList& LessonFixture::sentences() {
    static const QStringList s = {QStringLiteral("Guten Tag!"), QStringLiteral("Wie heißt du?"),
                                  QStringLiteral("Ich bin müde.")};
    return s;
}

bool LessonFixture::build(QString* error) {
    keys.dbPassword = QByteArray("lesson-test-db-password-32bytes!");
    keys.cuPassword = QByteArray("lesson-test-cu");
    keys.wordKey = QByteArray("lesson-word-key!");
    keys.sentenceKey = QByteArray("lesson-sent-key!");
    // This local hides the static function words(), which is why the loop below spells out
    // LessonFixture::words().
    const QString words = dir.filePath(QStringLiteral("Words.dat"));
    const QString sents = dir.filePath(QStringLiteral("Sents.dat"));
    // parts and means run parallel to words() by index, so another word needs an entry in both and
    // a higher loop bound.
    const QString parts[] = {QStringLiteral("名"), QStringLiteral("名"), QString(), QStringLiteral("形"),
                             QStringLiteral("形")};
    const QString means[] = {QStringLiteral("桌子"), QStringLiteral("街道"), QStringLiteral("美丽的"),
                             QStringLiteral("疲倦的"), QString()};
    ContentWriter w(keys);
    bool ok = w.createWordBookDb(words);
    // ok is part of the loop condition, so the first failed row ends the loop and the later steps
    // are skipped. Row i = 0 gets [ipa1], vk1 and chi1.
    for (int i = 0; ok && i < 5; ++i)
        ok = w.addWord({LessonFixture::words().at(i), QStringLiteral("[ipa%1]").arg(i + 1), parts[i],
                        means[i], QByteArray("vk") + QByteArray::number(i + 1),
                        QByteArray("chi") + QByteArray::number(i + 1), QStringLiteral("L5"),
                        QStringLiteral("U"), QStringLiteral("B")});
    ok = ok && w.createSentenceBookDb(sents);
    for (int i = 0; ok && i < 3; ++i)
        ok = w.addSentence({LessonFixture::sentences().at(i), QStringLiteral("句子%1").arg(i + 1),
                            QByteArray("svk") + QByteArray::number(i + 1), QByteArray(), QStringLiteral("S3"),
                            QStringLiteral("SU"), QStringLiteral("SB")});
    ok = ok && w.finish();
    // The caller must pass a real string here, as error is written without a null check.
    if (!ok) {
        *error = w.lastError();
        return false;
    }
    ciphers = std::make_unique<CipherSet>(keys);
    wordBook =
        std::make_unique<Database>(DatabaseBinding{QStringLiteral("Word_Data"), words, keys.dbPassword});
    sentenceBook =
        std::make_unique<Database>(DatabaseBinding{QStringLiteral("Sentence_Data"), sents, keys.dbPassword});
    settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("Config.ini")));
    return true;
}
