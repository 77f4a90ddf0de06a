// The remembered catalogue position of a module: six keys per kind, prefixes, defaults.
#include "core/Settings.h"
#include "lesson/LessonPosition.h"

#include <QTemporaryDir>
#include <QtTest>

// Each test opens its settings file in its own temporary folder, so keys stored by one test cannot
// reach another.
class TestLessonPosition : public QObject {
    Q_OBJECT
private slots:
    void defaultsWhenNothingIsStored() {
        QTemporaryDir dir;
        Settings s(dir.filePath("Config.ini"));
        LessonPosition words(s, "WordSteno", CatalogueKind::Word);
        const CataloguePick w = words.read();
        QCOMPARE(w.book, QStringLiteral("德语基础词汇"));
        QCOMPARE(w.unit, QStringLiteral("德语基础词汇一"));
        QCOMPARE(w.lesson, QStringLiteral("德语基础词汇一第1组"));
        // With nothing stored the index is -1, which stays distinct from 0, a real index that the
        // next test stores for its book.
        QCOMPARE(w.lessonIdx, -1);
        LessonPosition sentences(s, "Sentence", CatalogueKind::Sentence);
        QCOMPARE(sentences.read().lesson, QStringLiteral("德语900句-问候与告别(句型)"));
        QCOMPARE(sentences.book(), QStringLiteral("德语900句"));
        // a module with other defaults
        CataloguePick own;
        own.book = "B";
        own.unit = "U";
        own.lesson = "L";
        // The read above must not have stored the defaults it returned, or they would now count as
        // remembered values and hide the new ones.
        sentences.setDefaults(own);
        QCOMPARE(sentences.read().lesson, QStringLiteral("L"));
    }

    // A module keeping both kinds in one section: the c and j keys do not mix.
    void pickWritesItsSixKeysUnderItsPrefix() {
        QTemporaryDir dir;
        const QString file = dir.filePath("Config.ini");
        {
            // The block destroys this Settings before the file is opened again, so the checks
            // below see what reached the file and not what this object holds.
            Settings s(file);
            LessonPosition words(s, "VoiceRepeat", CatalogueKind::Word, "c");
            LessonPosition sentences(s, "VoiceRepeat", CatalogueKind::Sentence, "j");
            // The two picks use different numbers, 0, 1, 2 and 3, 4, 5, so a swapped index or a
            // mixed prefix shows up as a wrong value.
            words.remember({"Wortbuch", "Einheit 1", "Lektion 2", 0, 1, 2});
            sentences.remember({"德语900句", "德语900句-问候与告别", "S 3", 3, 4, 5});
            QCOMPARE(words.lesson(), QStringLiteral("Lektion 2"));
        }
        Settings s(file); // what the next opening reads
        QCOMPARE(s.ReadString("VoiceRepeat", "cBookName", {}), QStringLiteral("Wortbuch"));
        // Neither pick stores -9, so a missing key cannot pass for a stored one.
        QCOMPARE(s.ReadInteger("VoiceRepeat", "cUnitIdx", -9), 1);
        QCOMPARE(s.ReadString("VoiceRepeat", "jLessonName", {}), QStringLiteral("S 3"));
        QCOMPARE(s.ReadInteger("VoiceRepeat", "jLessonIdx", -9), 5);
        // Getting the fallback back proves that nothing was written under the key without a
        // prefix.
        QVERIFY(s.ReadString("VoiceRepeat", "LessonName", "none") == QStringLiteral("none"));
        LessonPosition again(s, "VoiceRepeat", CatalogueKind::Word, "c");
        const CataloguePick p = again.read();
        QCOMPARE(p.book, QStringLiteral("Wortbuch"));
        QCOMPARE(p.unit, QStringLiteral("Einheit 1"));
        QCOMPARE(p.lesson, QStringLiteral("Lektion 2"));
        QCOMPARE(p.bookIdx, 0);
        QCOMPARE(p.lessonIdx, 2);
        QCOMPARE(again.key("LessonName"), QStringLiteral("cLessonName"));
    }
};

QTEST_GUILESS_MAIN(TestLessonPosition)
#include "test_lesson_position.moc"
