/*
 * Checks the Blowfish field cipher from the bottom up: raw blocks against published vectors, then
 * the text columns of CipherSet, then the key file that supplies the keys. Column text is
 * converted to a one- or two-byte code page, padded to whole blocks, encrypted and written as
 * upper-case hex; decoding goes the other way. Encoding reports text it cannot represent through
 * its ok flag, while decoding answers malformed input with an empty string. Most tests are
 * data-driven: a _data() function fills a table, and its partner runs once per row.
 */
#include <QtTest>

#include "store/FieldCipher.h"
#include "store/KeyFile.h"
#include "support/StoreFixture.h"

class TestFieldCipher : public QObject {
    Q_OBJECT
private slots:
    void officialVectors_data();
    void officialVectors();
    void variableKeyLength();
    void blockLengths_data();
    void blockLengths();
    void roundTrip_data();
    void roundTrip();
    void nonHexGivesEmpty_data();
    void nonHexGivesEmpty();
    void unrepresentableIsRefused_data();
    void unrepresentableIsRefused();
    void wordAndSentenceKeysDiffer();
    void keyFileRoundTrip();
    void keyFileErrors();
};

void TestFieldCipher::officialVectors_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    // Eric Young's published Blowfish ECB vectors.
    const char* v[][3] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
        {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    };
    for (auto& r : v)
        QTest::newRow(r[0]) << QByteArray::fromHex(r[0]) << QByteArray::fromHex(r[1])
                            << QByteArray::fromHex(r[2]);
}

void TestFieldCipher::officialVectors() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    FieldCipher c(key);
    // Eight bytes in give exactly eight bytes out, with no extra padding block. Both sides are
    // turned into hex so that a failure prints readable values.
    QCOMPARE(c.encryptBytes(plain).toHex().toUpper(), cipher.toHex().toUpper());
    QCOMPARE(c.decryptBytes(cipher).toHex(), plain.toHex());
}

void TestFieldCipher::variableKeyLength() {
    // The published set-key vectors: key F0E1D2C3B4A59687 78695A4B3C2D1E0F 0011223344556677 cut to n bytes.
    const QByteArray full = QByteArray::fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const QByteArray plain = QByteArray::fromHex("FEDCBA9876543210");
    const QPair<int, const char*> cases[] = {
        {1, "F9AD597C49DB005E"},  {4, "BE1E639408640F05"},  {8, "E87A244E2CC85E82"}, {12, "9409DA87A90F6BF2"},
        {16, "93142887EE3BE15C"}, {20, "10851C0E3858DA9F"}, {24, "05044B62FA52D080"}};
    // Blowfish repeats the key until its subkey table is filled, so the key length is free within
    // limits. For n = 4 the key is F0E1D2C3. The case n = 1 works at this level, although
    // LoadKeys() refuses such a short column key.
    for (const auto& [n, expect] : cases)
        QCOMPARE(FieldCipher(full.left(n)).encryptBytes(plain).toHex().toUpper(), QByteArray(expect));
}

void TestFieldCipher::blockLengths_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");
    // A block is 8 bytes, or 16 hex digits. Text is filled up to the next whole block, so 9
    // characters take 2 blocks and 32 digits, while exactly 8 stay at 16. Empty text still takes
    // one block, which keeps it apart from an empty column.
    QTest::newRow("empty: one zero block") << QString() << 16;
    QTest::newRow("1 char") << QStringLiteral("a") << 16;
    QTest::newRow("8 chars") << QStringLiteral("abcdefgh") << 16;
    QTest::newRow("9 chars") << QStringLiteral("abcdefghi") << 32;
    // The text has 8 characters, 5 of them outside ASCII. UTF-8 would need 13 bytes and so 32
    // digits; 16 digits prove one byte per character.
    QTest::newRow("8 chars with umlauts (1 byte each)") << QStringLiteral("Größeäöü") << 16;
    QTest::newRow("16 chars") << QStringLiteral("abcdefghijklmnop") << 32;
}

void TestFieldCipher::blockLengths() {
    QFETCH(QString, text);
    QFETCH(int, digits);
    const CipherSet c(TestKeys());
    bool ok = false;
    const QString hex = c.encDanCi(text, &ok);
    QVERIFY(ok);
    QCOMPARE(hex.size(), digits);
    QCOMPARE(hex, hex.toUpper());
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(hex).hasMatch());
    // Decoding must also remove the padding, otherwise the short texts would come back with
    // trailing zero characters.
    QCOMPARE(c.decDanCi(hex), text);
}

void TestFieldCipher::roundTrip_data() {
    QTest::addColumn<int>("column"); // 0 DanCi, 1 CiYi, 2 JuZi, 3 JuYi
    QTest::addColumn<QString>("text");
    QTest::newRow("umlauts and ß") << 0 << QStringLiteral("die Größe, Übung, Ärger, heiß");
    // The euro sign, the dash and the German quotes lie in the range 0x80 to 0x9F, where
    // Windows-1252 differs from Latin-1. A Latin-1 converter would pass the umlaut row and fail
    // this one.
    QTest::newRow("euro and quote (1252 specials)")
        << 2 << QStringLiteral("Das kostet 5 € – „gut“, oder? Wie geht's?");
    // These 9 characters take two bytes each in GBK, 18 in all, which fills 3 blocks or 48 digits.
    QTest::newRow("chinese meaning") << 1 << QStringLiteral("桌子；台子（名词）");
    QTest::newRow("chinese sentence") << 3 << QStringLiteral("你好吗？我很好，谢谢！");
    QTest::newRow("GBK beyond GB2312") << 1 << QStringLiteral("镕 堃 喆");
    QTest::newRow("ascii in GBK") << 3 << QStringLiteral("ABC 123 [x]");
}

void TestFieldCipher::roundTrip() {
    QFETCH(int, column);
    QFETCH(QString, text);
    const CipherSet c(TestKeys());
    bool ok = false;
    QString hex, back;
    // Each branch pairs an encoder with the decoder of the same column, since columns differ in
    // key or code page.
    switch (column) {
    case 0:
        hex = c.encDanCi(text, &ok);
        back = c.decDanCi(hex);
        break;
    case 1:
        hex = c.encCiYi(text, &ok);
        back = c.decCiYi(hex);
        break;
    case 2:
        hex = c.encJuZi(text, &ok);
        back = c.decJuZi(hex);
        break;
    default:
        hex = c.encJuYi(text, &ok);
        back = c.decJuYi(hex);
        break;
    }
    QVERIFY(ok);
    QCOMPARE(hex.size() % 16, 0);
    QCOMPARE(back, text);
}

void TestFieldCipher::nonHexGivesEmpty_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("plain word") << QStringLiteral("der Tisch");
    // Length and block size are right here, so only the final G can cause the refusal.
    QTest::newRow("16 chars, not hex") << QStringLiteral("0123456789ABCDEG");
    QTest::newRow("odd length") << QStringLiteral("0123456789ABCDE");
    // All digits are valid, but 18 of them make 9 bytes, one more than a block.
    QTest::newRow("not whole block") << QStringLiteral("0123456789ABCDEF01");
    QTest::newRow("empty") << QString();
    // QByteArray::fromHex() skips characters that are not hex digits, so the decoder has to check
    // the input itself to notice the blank.
    QTest::newRow("blank inside") << QStringLiteral("0123456789ABCDE ");
}

void TestFieldCipher::nonHexGivesEmpty() {
    QFETCH(QString, input);
    const CipherSet c(TestKeys());
    QCOMPARE(c.decDanCi(input), QString());
    QCOMPARE(c.decJuYi(input), QString());
}

void TestFieldCipher::unrepresentableIsRefused_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("chinese in 1252 word") << 0 << QStringLiteral("Tisch 桌");
    // Windows-1252 contains ó but neither Ł nor ź.
    QTest::newRow("polish letter in 1252") << 2 << QStringLiteral("Łódź");
    QTest::newRow("emoji in GBK") << 1 << QStringLiteral("桌子 😀");
    // The padding consists of zero bytes, so a zero inside the text could not be told from its
    // end: "ab", NUL, "cd" would come back as "ab".
    QTest::newRow("NUL would cut the text") << 0 << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
}

void TestFieldCipher::unrepresentableIsRefused() {
    QFETCH(int, column);
    QFETCH(QString, text);
    const CipherSet c(TestKeys());
    // Starting from true proves that the encoder itself sets the flag to false.
    bool ok = true;
    QString hex;
    switch (column) {
    case 0:
        hex = c.encDanCi(text, &ok);
        break;
    case 1:
        hex = c.encCiYi(text, &ok);
        break;
    default:
        hex = c.encJuZi(text, &ok);
        break;
    }
    QVERIFY(!ok);
    QVERIFY(hex.isEmpty());
    // A refusal leaves the converters usable for the next text.
    QCOMPARE(c.decDanCi(c.encDanCi(QStringLiteral("Grüße"), &ok)), QStringLiteral("Grüße"));
    QVERIFY(ok);
    // The Windows-1252 and GBK converters are checked one after the other, because a refusal in
    // either could leave state behind.
    QCOMPARE(c.decCiYi(c.encCiYi(QStringLiteral("问候"), &ok)), QStringLiteral("问候"));
    QVERIFY(ok);
}

void TestFieldCipher::wordAndSentenceKeysDiffer() {
    const CipherSet c(TestKeys());
    const QString w = c.encDanCi(QStringLiteral("Haus"));
    const QString s = c.encJuZi(QStringLiteral("Haus"));
    QVERIFY(w != s);
    QCOMPARE(c.decJuZi(s), QStringLiteral("Haus"));
    // A wrong column key gives different text, so the caller has to pick the decoder that belongs
    // to the column.
    QVERIFY(c.decJuZi(w) != QStringLiteral("Haus"));
}

void TestFieldCipher::keyFileRoundTrip() {
    QTemporaryDir dir;
    const StoreKeys k = TestKeys();
    QVERIFY(WriteKeys(dir.path(), k));
    StoreKeys back;
    QString err;
    QVERIFY2(LoadKeys(dir.path(), &back, &err), qPrintable(err));
    QCOMPARE(back.dbPassword, k.dbPassword);
    QCOMPARE(back.cuPassword, k.cuPassword);
    QCOMPARE(back.wordKey, k.wordKey);
    QCOMPARE(back.sentenceKey, k.sentenceKey);
    QFile f(dir.filePath(QStringLiteral("Keys.ini")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Keys are stored as upper-case hex, which lets arbitrary key bytes survive in a text file.
    QVERIFY(text.contains("WordKey=" + k.wordKey.toHex().toUpper()));
    QVERIFY(!text.contains(k.wordKey)); // hex only
}

void TestFieldCipher::keyFileErrors() {
    QTemporaryDir dir;
    StoreKeys k;
    QString err;
    QVERIFY(!LoadKeys(dir.path(), &k, &err));
    QVERIFY(err.contains(QStringLiteral("Keys.ini")));

    // The QFile closes when the lambda returns, so the body is fully on disk before LoadKeys()
    // reads it. Truncate removes what is left of a longer earlier body.
    auto write = [&](const QByteArray& body) {
        QFile f(dir.filePath(QStringLiteral("Keys.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body);
    };
    // SentenceKey is absent here and is not valid hex in the next body. Both times the error has
    // to name the key, so that a user knows which entry to correct.
    write("[Keys]\nDbPassword=00FF\nCuPassword=00FF\nWordKey=0011223344\n");
    QVERIFY(!LoadKeys(dir.path(), &k, &err));
    QVERIFY(err.contains(QStringLiteral("SentenceKey")));
    write("[Keys]\nDbPassword=00FF\nCuPassword=00FF\nWordKey=0011223344\nSentenceKey=XYZ1\n");
    QVERIFY(!LoadKeys(dir.path(), &k, &err));
    QVERIFY(err.contains(QStringLiteral("SentenceKey")));
    write("[Keys]\nDbPassword=00FF\nCuPassword=00FF\nWordKey=00\nSentenceKey=0011223344\n");
    QVERIFY(!LoadKeys(dir.path(), &k, &err)); // a 1-byte column key is refused
}

QTEST_GUILESS_MAIN(TestFieldCipher)
#include "test_field_cipher.moc"
