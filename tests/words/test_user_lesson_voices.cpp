// A lesson of the learner's own words picked in first memorisation is heard like a
// built-in one: the German and the Chinese espeak-ng made for the word are played.
#include <QtTest>

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include "audio/Voicing.h"
#include "common/WordFixture.h"
#include "core/HanziPinyin.h"
#include "core/Settings.h"
#include "lesson/LessonPosition.h"
#include "lesson/UserVoices.h"
#include "store/Catalogue.h"
#include "store/UserLibrary.h"
#include "store/WorkTable.h"
#include "support/FrameHarness.h"
#include "words/WordFrame01.h"

using namespace wordtest;

class TestUserLessonVoices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupEnvironment(); }

    void userLessonIsHeardInFirstMemorisation() {
        FrameHarness<TWordFrame01> f(QStringLiteral("WordSteno"));
        QVERIFY(f.open(QStringLiteral("L1")));
        QFile table(f.fx.paths.dataFile(HanziPinyin::FileName()));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("房\tfang2\n子\tzi5\n");
        table.close();

        // The learner adds a word; its voices come from espeak-ng.
        Services& s = *f.fx.services;
        const QString unit = QStringLiteral("我的单词"), group = QStringLiteral("我的单词第1组");
        const LibraryResult added = s.userLibrary().addEntry(
            CatalogueKind::Word, unit, group,
            {QStringLiteral("das Haus"), QStringLiteral("名"), QStringLiteral("房子")});
        QVERIFY(added);
        QSignalSpy voiced(&s.userVoices(), &UserVoices::entryVoiced);
        s.userVoices().entrySaved(CatalogueKind::Word, added.id);
        QVERIFY(voiced.wait(60000));
        const UserEntry e = *s.userLibrary().entry(CatalogueKind::Word, added.id);
        QVERIFY(e.hasGermanSound && e.hasChineseSound);

        // Picked from the lesson menu: the run holds the word with both sounds.
        CataloguePick pick;
        pick.book = UserLibrary::BookOf(CatalogueKind::Word);
        pick.unit = unit;
        pick.lesson = group;
        QSignalSpy shown(f.frame.get(), &TWordFrame01::runShown);
        f.frame->wordLessonPicked(pick); // as the shell's lesson menu does: the pick, then the book
        QVERIFY(s.catalogue().SwitchBookDatabase(CatalogueKind::Word, pick.book).ok);
        QVERIFY(shown.wait(10000));
        QCOMPARE(f.word(), QStringLiteral("das Haus"));
        QCOMPARE(f.table()->text(QStringLiteral("YinBiao")), e.transcription);
        const QByteArray german = s.userLibrary().germanSound(CatalogueKind::Word, added.id);
        QCOMPARE(f.table()->blob(QStringLiteral("Sound_Vk")), german);
        const QByteArray chinese = f.table()->blob(QStringLiteral("Sound_Chi"));
        QVERIFY(!chinese.isEmpty() && chinese != german);

        // Automatic reading: German once, then Chinese once, each played as stored.
        f.w<QSpinBox>("sSpinEdit1")->setValue(1);
        f.w<QSpinBox>("sSpinEdit2")->setValue(1);
        f.w<QCheckBox>("sCheckBox1")->setChecked(true);
        f.fx.settings->WriteBool(f.section, QStringLiteral("LoopSpeak"), false);
        f.voices.clear();
        f.w<QPushButton>("sBitBtn1")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.voices.isEmpty(), 20000);
        QCOMPARE(f.voices.at(0).language, 0);
        QCOMPARE(readFile(s.voicing().scratchPath()), german);
        QTRY_VERIFY_WITH_TIMEOUT(f.voices.size() >= 2, 20000);
        QCOMPARE(f.voices.at(1).language, 1);
        QCOMPARE(readFile(s.voicing().scratchPath()), chinese);
    }

private:
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QTEST_MAIN(TestUserLessonVoices)
#include "test_user_lesson_voices.moc"
