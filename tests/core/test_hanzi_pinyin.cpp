// Chinese text to the pinyin the Chinese voice reads: phrases first, then characters,
// signs and Latin text passed on, the tone changes of 一 and 不.
#include <QTemporaryDir>
#include <QtTest>

#include "core/HanziPinyin.h"

namespace {

// One entry a line: the text, a tab, then one syllable with its tone number for each character. 行
// and 长 alone read xing2 and zhang3, but hang2 and chang2 in some phrases, so a result shows
// whether the phrase or the single character was used.
const char* kTable = "# a small reading table\n"
                     "银\tyin2\n行\txing2\n长\tzhang3\n城\tcheng2\n一\tyi1\n个\tge4\n不\tbu4\n"
                     "是\tshi4\n人\tren2\n好\thao3\n你\tni3\n中\tzhong1\n国\tguo2\n恤\txu4\n"
                     "对\tdui4\n起\tqi3\n"
                     "银行\tyin2 hang2\n长城\tchang2 cheng2\n行长\thang2 zhang3\n对不起\tdui4 bu5 qi3\n"
                     "\n"
                     "国人\tguo2\n"     // one syllable for two characters: skipped
                     "好人\thao ren2\n" // a syllable without its tone: skipped
                     "abc\ta1 b2 c3\n"; // not Han: skipped

} // namespace

// All rows share one table, which is filled once and from then on only read.
class TestHanziPinyin : public QObject {
    Q_OBJECT
    HanziPinyin m_table;

private slots:
    // Runs before the other slots, which need the filled table. The count is of accepted entries,
    // sixteen characters and four phrases; the heading, the blank line and the three bad lines do
    // not count.
    void initTestCase() { QCOMPARE(m_table.parse(kTable), 20); }

    // "dictionary" is the reading as the table has it, "voiced" the same after the tone changes of
    // 一 and 不. The two differ only in the rows that put one of these before a fourth tone.
    void readings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QString>("voiced");
        QTest::newRow("a phrase reads its own way") << "银行"
                                                    << "yin2 hang2"
                                                    << "yin2 hang2";
        QTest::newRow("the character alone") << "行"
                                             << "xing2"
                                             << "xing2";
        // 中国 is no entry, so it is read character by character until 银行 matches as a phrase.
        QTest::newRow("phrase inside a text") << "中国银行"
                                              << "zhong1 guo2 yin2 hang2"
                                              << "zhong1 guo2 yin2 hang2";
        // 银行 and 行长 overlap in 行. The phrase on the left takes it, and 长 is left with its own
        // reading, zhang3.
        QTest::newRow("longest match from the left") << "银行长"
                                                     << "yin2 hang2 zhang3"
                                                     << "yin2 hang2 zhang3";
        // 中 starts no phrase and is read alone; the search then goes on at 行 and finds 行长, so 行 is
        // hang2 and not xing2.
        QTest::newRow("a later phrase") << "中行长"
                                        << "zhong1 hang2 zhang3"
                                        << "zhong1 hang2 zhang3";
        QTest::newRow("polyphone by phrase") << "长城"
                                             << "chang2 cheng2"
                                             << "chang2 cheng2";
        // Tone 5 is the neutral tone. Read one by one the characters would give dui4 bu4 qi3.
        QTest::newRow("neutral tone of a phrase") << "对不起"
                                                  << "dui4 bu5 qi3"
                                                  << "dui4 bu5 qi3";
        // 吗 leaves neither a gap nor a blank at the end.
        QTest::newRow("a character not in the table is left out") << "你好吗"
                                                                  << "ni3 hao3"
                                                                  << "ni3 hao3";
        // A sign joins the syllable before it and a blank follows, except at the end of the text.
        QTest::newRow("full-width signs as ASCII") << "你好，中国！"
                                                   << "ni3 hao3, zhong1 guo2!"
                                                   << "ni3 hao3, zhong1 guo2!";
        QTest::newRow("ideographic full stop and comma") << "好。好、好"
                                                         << "hao3. hao3, hao3"
                                                         << "hao3. hao3, hao3";
        QTest::newRow("Latin passes through") << "你好 Anna"
                                              << "ni3 hao3 Anna"
                                              << "ni3 hao3 Anna";
        // A blank is put in between, or the letter would run into the syllable.
        QTest::newRow("Latin glued to Han") << "T恤"
                                            << "T xu4"
                                            << "T xu4";
        QTest::newRow("digits pass through") << "3个人"
                                             << "3 ge4 ren2"
                                             << "3 ge4 ren2";
        // The dropped signs leave no extra blanks: 》 and 《 stand between words here, yet one blank
        // parts guo2 and ren2.
        QTest::newRow("quotes and brackets dropped") << "“中国”《人》"
                                                     << "zhong1 guo2 ren2"
                                                     << "zhong1 guo2 ren2";
        // yi1 becomes yi2 because ge4 follows; pinyin() keeps the table's tone.
        QTest::newRow("一 before a fourth tone") << "一个人"
                                                 << "yi1 ge4 ren2"
                                                 << "yi2 ge4 ren2";
        QTest::newRow("不 before a fourth tone") << "不是"
                                                 << "bu4 shi4"
                                                 << "bu2 shi4";
        QTest::newRow("a blank does not part a phrase") << "不 是"
                                                        << "bu4 shi4"
                                                        << "bu2 shi4";
        QTest::newRow("a comma does") << "不，是"
                                      << "bu4, shi4"
                                      << "bu4, shi4";
        // In the output bu4 and shi4 are neighbours, exactly as for 不是. The tone rule therefore
        // has to know that a character without a reading stood between them, and cannot go by the
        // finished syllables alone.
        QTest::newRow("a missing character does") << "不吗是"
                                                  << "bu4 shi4"
                                                  << "bu4 shi4";
        // The rule looks forward only; the fourth tone before 一 does not matter.
        QTest::newRow("一 at the end keeps its tone") << "是一"
                                                      << "shi4 yi1"
                                                      << "shi4 yi1";
        // Had the bad line been taken, 国人 would match as a phrase and give guo2 alone.
        QTest::newRow("skipped lines are not phrases") << "国人"
                                                       << "guo2 ren2"
                                                       << "guo2 ren2";
        QTest::newRow("no Han at all") << "OK!"
                                       << "OK!"
                                       << "OK!";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void readings() {
        QFETCH(QString, text);
        QFETCH(QString, dictionary);
        QFETCH(QString, voiced);
        QCOMPARE(m_table.pinyin(text), dictionary);
        QCOMPARE(m_table.voicePinyin(text), voiced);
    }

    void fileRoundTripAndMissingFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(HanziPinyin::FileName());
        // 银 is also the start of 银行, so after loading, the longer entry has to win over the
        // shorter one.
        QMap<QString, QString> readings{{QStringLiteral("银"), QStringLiteral("yin2")},
                                        {QStringLiteral("银行"), QStringLiteral("yin2 hang2")}};
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(HanziPinyin::Serialise(readings));
        // QFile buffers what is written; without the close, load() could find an empty or partial
        // file.
        f.close();
        HanziPinyin t;
        QVERIFY(t.load(path));
        QCOMPARE(t.size(), 2);
        // The phrase matches first and the last 银 falls back to its single entry.
        QCOMPARE(t.pinyin(QStringLiteral("银行银")), QStringLiteral("yin2 hang2 yin2"));
        QString error;
        // The same object is used again on purpose: it still holds two readings when this load
        // fails.
        QVERIFY(!t.load(dir.filePath(QStringLiteral("none.dat")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(t.isEmpty()); // nothing of the last file stays
        // Without a table a Han text gives an empty string. QCOMPARE takes a null and an empty
        // QString as equal.
        QCOMPARE(t.voicePinyin(QStringLiteral("银行")), QString());
    }
};

QTEST_MAIN(TestHanziPinyin)
#include "test_hanzi_pinyin.moc"
