// Lyric-file text: time stamps past the hour, header and trailer, the two encodings.
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

#include "sentences/logic/LrcText.h"

using namespace sentences;

// Checks the text of timed lyric files built in memory, with no file written. One table-driven
// test covers the time stamp alone. The others fill an LrcDocument in the order begin, addLine,
// end, then read it back either as lines or as encoded bytes.
class TestLrcText : public QObject {
    Q_OBJECT
private slots:
    void stamp_data();
    void stamp();
    void document();
    void droppedLines();
    void encodings();
};

void TestLrcText::stamp_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    // The cast is needed: Qt Test checks each value against its column's type, and a plain int is
    // not a qint64.
    QTest::newRow("zero") << qint64(0) << "00:00.00";
    QTest::newRow("65 s") << qint64(65000) << "01:05.00";
    QTest::newRow("centiseconds") << qint64(3456) << "00:03.46";
    QTest::newRow("rounds down") << qint64(3454) << "00:03.45";
    // Rounding comes before the split into fields: 59996 ms is 5999.6 hundredths, so 6000, which
    // must carry into the minute and not give 00:60.00.
    QTest::newRow("rounds into the next second") << qint64(59996) << "01:00.00";
    QTest::newRow("just under an hour") << qint64(3599990) << "59:59.99";
    QTest::newRow("an hour") << qint64(3600000) << "60:00.00";
    QTest::newRow("61:05") << qint64(3665000) << "61:05.00";
    QTest::newRow("past 100 minutes") << qint64(6061230) << "101:01.23";
}

void TestLrcText::stamp() {
    QFETCH(qint64, ms);
    QTEST(LrcTimeStamp(ms), "text");
}

void TestLrcText::document() {
    LrcDocument d;
    d.begin(QStringLiteral("德语基础词汇一第1组"), QStringLiteral("德语基础词汇"));
    d.addLine(1000, QStringLiteral("der Tisch"));
    d.addLine(3661234, QStringLiteral("die Straße"));
    // The closing lines follow the end time at one-second steps: 3700 s is 61:40, so they stand at
    // 61:41, 61:42 and 61:43.
    d.end(3700000);
    const QString web = LrcDocument::webAddress();
    QVERIFY(web.startsWith(QLatin1String("http")));
    const QStringList expected = {
        "[ti:德语基础词汇一第1组]",
        "[ar:]",
        "[al:德语基础词汇]",
        "[by:Vokabro]",
        "[by:Trelmont]",
        "[by:" + web + "]",
        "",
        "[00:01.00]der Tisch",
        "[61:01.23]die Straße",
        "[61:41.00]Vokabro",
        "[61:42.00]Trelmont",
        "[61:43.00]" + web,
    };
    QCOMPARE(d.lines(), expected);
}

void TestLrcText::droppedLines() {
    LrcDocument d;
    d.begin(QStringLiteral("L"), QStringLiteral("B"));
    d.addLine(1000, QStringLiteral("eins"));
    d.addLine(5000, QStringLiteral("zwei"));
    // The limit is inclusive: the line stamped exactly 5000 goes, the one at 1000 stays.
    d.dropLinesFrom(5000);
    d.end(5000);
    const QStringList lines = d.lines();
    // Seven header lines, counting the blank one, then the surviving line and three closing lines.
    QCOMPARE(lines.size(), 7 + 1 + 3); // header lines are never dropped
    QCOMPARE(lines[7], QStringLiteral("[00:01.00]eins"));
    QCOMPARE(lines[8], QStringLiteral("[00:06.00]Vokabro"));
}

void TestLrcText::encodings() {
    LrcDocument d;
    d.begin(QStringLiteral("第1组"), QStringLiteral("书"));
    d.addLine(0, QStringLiteral("die Größe"));
    d.end(2000);

    const QByteArray utf8 = d.bytes(LrcEncoding::Unicode);
    QVERIFY(utf8.startsWith("\xEF\xBB\xBF"));
    // The three mark bytes are skipped so that this text can be compared with the decoded ANSI
    // bytes below.
    const QString text = QString::fromUtf8(utf8.mid(3));
    QVERIFY(text.contains(QStringLiteral("[ti:第1组]\r\n")));
    QVERIFY(text.contains(QStringLiteral("[00:00.00]die Größe\r\n")));
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // Equal counts mean that every line, the last included, ends in CR LF.
    QCOMPARE(text.count(QStringLiteral("\r\n")), d.lines().size());
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));

    // "ANSI" is the code page of a Chinese system: the Chinese of [ti:] and [al:] and the
    // German of the timed lines read back as written, in the bytes a GBK reader knows.
    const QByteArray ansi = d.bytes(LrcEncoding::Ansi);
    QVERIFY(!ansi.startsWith("\xEF\xBB\xBF"));
    // A question mark is the usual substitute for a character the code page lacks. The web address
    // is in these bytes too, so it may not contain one either.
    QVERIFY(!ansi.contains('?'));
    // The literal is split because a hex escape takes in all hex digits after it: the 1 would
    // otherwise join \xDA.
    QVERIFY(ansi.startsWith(QByteArray("[ti:\xB5\xDA"
                                       "1\xD7\xE9]\r\n"))); // 第1组 in GBK
    QStringDecoder gb("GB18030");
    const QString back = gb.decode(ansi);
    QVERIFY(!gb.hasError());
    QCOMPARE(back, text);
    QVERIFY(back.startsWith(QStringLiteral("[ti:第1组]\r\n[ar:]\r\n[al:书]\r\n")));
    QVERIFY(back.contains(QStringLiteral("[00:00.00]die Größe\r\n")));
    for (char c : ansi)
        QVERIFY(c != '\0');
    QCOMPARE(AnsiText(QStringLiteral("schön")), QStringLiteral("schön"));
}

QTEST_GUILESS_MAIN(TestLrcText)
#include "test_lrc_text.moc"
