// The builder's side of the Hanzi readings: Unihan's tone marks as numbered pinyin,
// the characters kept, and the phrases of the content that read otherwise.
#include <QFileInfo>
#include <QtTest>

#include "content/PinyinTable.h"
#include "core/HanziPinyin.h"
#include "support/ContentTestSupport.h"

namespace {

// Exercises the three steps that lead from Unihan to a pinyin table: NumberedSyllable turns a tone
// mark into a digit, ReadMandarinReadings collects one reading per character, and
// PinyinTableReadings weighs those readings against the pinyin given in words and sentences. The
// helpers build small inputs in memory for the last step, so its result can be worked out by hand.
// The final test also sends the table through HanziPinyin's serialised form and reads a text with
// it. The slots share no state and can run in any order.
WordItem word(const QString& meaning, const QString& pinyin) {
    WordItem w;
    w.meaning = meaning;
    w.pinyin = pinyin;
    return w;
}

// Wraps the words in one word book and the sentences in one sentence book, each with a single unit
// and lesson. A unit and a lesson are appended before index 0 is used, since the lists start
// empty. The books are appended to the set last because append stores a copy, which later changes
// to the local would not reach.
ContentSet contentWith(const QVector<WordItem>& words,
                       const QVector<std::pair<QString, QString>>& sentences) {
    ContentSet set;
    BookSrc words1;
    words1.units.append(UnitSrc{});
    words1.units[0].lessons.append(LessonSrc{});
    words1.units[0].lessons[0].words = words;
    set.wordBooks.append(words1);
    BookSrc sentences1;
    sentences1.kind = BookKind::Sentences;
    sentences1.units.append(UnitSrc{});
    sentences1.units[0].lessons.append(LessonSrc{});
    for (const auto& [chinese, pinyin] : sentences) {
        SentenceItem s;
        s.chinese = chinese;
        s.pinyin = pinyin;
        sentences1.units[0].lessons[0].sentences.append(s);
    }
    set.sentenceBooks.append(sentences1);
    return set;
}

// The keys are char32_t, so a character beyond the 16-bit range would fit too. If a character is
// listed twice, the later reading replaces the earlier one.
QHash<char32_t, QString> characters(std::initializer_list<std::pair<char32_t, const char*>> list) {
    QHash<char32_t, QString> out;
    for (const auto& [c, p] : list)
        out.insert(c, QString::fromLatin1(p));
    return out;
}

} // namespace

class TestPinyinTable : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before toneMarksBecomeDigits and runs that slot once per row. The expected
    // values are plain ASCII: ü becomes v, a missing tone mark becomes 5, and text that is no
    // syllable gives an empty string. The circumflex of ê is not a tone mark, hence e5.
    void toneMarksBecomeDigits_data() {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("first tone") << "zhōng"
                                    << "zhong1";
        QTest::newRow("second") << "rén"
                                << "ren2";
        QTest::newRow("third") << "hǎo"
                               << "hao3";
        QTest::newRow("fourth") << "xiè"
                                << "xie4";
        QTest::newRow("neutral: no mark") << "de"
                                          << "de5";
        QTest::newRow("ü with a tone") << "lǜ"
                                       << "lv4";
        QTest::newRow("ü without") << "nü"
                                   << "nv5";
        QTest::newRow("syllabic m") << "ḿ"
                                    << "m2";
        QTest::newRow("syllabic n") << "ň"
                                    << "n3";
        QTest::newRow("ê") << "ê"
                           << "e5";
        QTest::newRow("not pinyin") << "u+4e2d"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void toneMarksBecomeDigits() {
        // The names fetched must match the column names declared in the _data slot, as must their
        // types.
        QFETCH(QString, marked);
        QFETCH(QString, numbered);
        QCOMPARE(NumberedSyllable(marked), numbered);
    }

    // The fixture holds a character outside GBK and a line of another field.
    void unihanReadingsKeepGbkCharactersAndTheFirstReading() {
        QHash<char32_t, QString> read;
        QString error;
        QVERIFY2(ReadMandarinReadings(FixtureUnihan(), &read, &error), qPrintable(error));
        QCOMPARE(read.value(U'中'), QStringLiteral("zhong1"));
        QCOMPARE(read.value(U'的'), QStringLiteral("de5"));
        // U+20000 lies outside GBK, so its absence shows that the reader filters characters and
        // does not simply keep each line it can parse.
        QVERIFY(!read.contains(U'\U00020000'));
        // A file that cannot be opened must give both a false result and a message for the caller
        // to print.
        QVERIFY(!ReadMandarinReadings(FixtureUnihan() + QStringLiteral(".missing"), &read, &error));
        QVERIFY(!error.isEmpty());
    }

    // Debian's unicode-data: the compressed file as the builder reads it.
    void theInstalledUnihanFileReads() {
        // The package is optional on a build machine, so its absence skips the test and does not
        // fail it.
        if (!QFileInfo::exists(DefaultUnihanReadings()))
            QSKIP("unicode-data is not installed");
        QHash<char32_t, QString> read;
        QString error;
        QVERIFY2(ReadMandarinReadings(DefaultUnihanReadings(), &read, &error), qPrintable(error));
        QVERIFY(read.size() > 20000); // GBK holds about 21 000 Han characters
        QCOMPARE(read.value(U'女'), QStringLiteral("nv3"));
        QCOMPARE(read.value(U'地'), QStringLiteral("de5")); // "de dì": the first reading
        QVERIFY(!read.contains(U'\U00020000'));
    }

    // A phrase earns an entry only when its reading cannot be put together from the single
    // characters of the table. The character readings are therefore settled first, by counting how
    // the content reads each one, and the phrases are then compared with that outcome.
    void phrasesThatReadOtherwiseAreKept() {
        const QHash<char32_t, QString> chars = characters({{U'银', "yin2"},
                                                           {U'行', "xing2"},
                                                           {U'长', "zhang3"},
                                                           {U'城', "cheng2"},
                                                           {U'人', "ren2"},
                                                           {U'很', "hen3"},
                                                           {U'好', "hao3"},
                                                           {U'地', "de5"},
                                                           {U'方', "fang1"},
                                                           {U'图', "tu2"},
                                                           {U'慢', "man4"},
                                                           {U'子', "zi3"}});
        // Several meanings in one item are paired with their pinyin part by part: "长城；长" with
        // "Chang2 cheng2; chang2" yields 长城 and 长 separately. For 地 the list holds di4 four times
        // and de5 once, and for 子 it holds zi5 three times.
        const ContentSet set =
            contentWith({word(QStringLiteral("银行"), QStringLiteral("yin2 hang2")),
                         word(QStringLiteral("长城；长"), QStringLiteral("Chang2 cheng2; chang2")),
                         word(QStringLiteral("行人"), QStringLiteral("xing2 ren2")),
                         word(QStringLiteral("银行"), QStringLiteral("yin2 xing2")), // outvoted
                         word(QStringLiteral("很好"), QStringLiteral("hen3")), // counts differ: not used
                         word(QStringLiteral("地方"), QStringLiteral("di4 fang1")),
                         word(QStringLiteral("地图"), QStringLiteral("di4 tu2")),
                         word(QStringLiteral("慢慢地"), QStringLiteral("man4 man4 de5")),
                         word(QStringLiteral("地图；地方"), QStringLiteral("di4 tu2; di4 fang1")),
                         word(QStringLiteral("方子"), QStringLiteral("fang1 zi5")),
                         word(QStringLiteral("图子"), QStringLiteral("tu2 zi5")),
                         word(QStringLiteral("慢子"), QStringLiteral("man4 zi5"))},
                        {{QStringLiteral("银行很好。"), QStringLiteral("yin2 hang2 hen3 hao3.")},
                         {QStringLiteral("鑫"), QStringLiteral("xin1")}});
        const QMap<QString, QString> t = PinyinTableReadings(chars, set);
        // The first word and the sentence both give hang2, against a single xing2, so the majority
        // reading wins by two to one.
        QCOMPARE(t.value(QStringLiteral("银行")), QStringLiteral("yin2 hang2"));
        QCOMPARE(t.value(QStringLiteral("长")), QStringLiteral("chang2")); // used on its own, lower case
        // With 长 now chang2 and 城 cheng2 from the character list, the two joined already give the
        // right reading, so an entry would be redundant.
        QVERIFY(!t.contains(QStringLiteral("长城")));                      // reads as its characters now
        QCOMPARE(t.value(QStringLiteral("地")), QStringLiteral("di4"));    // 4 of 5 places
        QVERIFY(!t.contains(QStringLiteral("地图")));
        // Since 地 alone now reads di4, the characters would give "man4 man4 di4". The phrase
        // differs from that and has to be kept.
        QCOMPARE(t.value(QStringLiteral("慢慢地")), QStringLiteral("man4 man4 de5"));
        QCOMPARE(t.value(QStringLiteral("子")), QStringLiteral("zi3")); // mostly neutral: Unihan's stays
        // Follows from 子 staying zi3: the characters would give "fang1 zi3", so the neutral tone
        // survives only in a phrase entry.
        QCOMPARE(t.value(QStringLiteral("方子")), QStringLiteral("fang1 zi5"));
        QCOMPARE(t.value(QStringLiteral("鑫")), QStringLiteral("xin1")); // not in Unihan's list
        QVERIFY(!t.contains(QStringLiteral("行人")));                    // as its characters
        // The word with one syllable for two characters is dropped, and the sentence gives hen3
        // hao3, which is what the characters say.
        QVERIFY(!t.contains(QStringLiteral("很好")));
        QCOMPARE(t.value(QStringLiteral("银行很好")), QStringLiteral("yin2 hang2 hen3 hao3")); // up to four
        // What the app makes of it.
        HanziPinyin app;
        // The number parse returns must equal the table's size, so an entry lost or refused on the
        // way through the serialised form fails here.
        QVERIFY(app.parse(HanziPinyin::Serialise(t)) == t.size());
        // 长 must come out as chang2 at both ends of the text, although Unihan's reading was zhang3
        // and the table has no entry for 长城.
        QCOMPARE(app.pinyin(QStringLiteral("长城很长")), QStringLiteral("chang2 cheng2 hen3 chang2"));
    }
};

QTEST_MAIN(TestPinyinTable)
#include "test_pinyin_table.moc"
