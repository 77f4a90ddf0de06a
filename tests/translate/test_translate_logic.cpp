// Reading translation without widgets: the request, the languages, the answer,
// the client against a local fake service, and the offline glossary.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include "core/Settings.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "support/FakeService.h"
#include "support/TranslateFixture.h"
#include "translate/logic/Glossary.h"
#include "translate/logic/Languages.h"
#include "translate/logic/NetLibrary.h"
#include "translate/logic/ReadAloud.h"
#include "translate/logic/TextFile.h"
#include "translate/logic/TranslateClient.h"
#include "translate/logic/TranslateService.h"

using namespace translate;
using namespace translatetest;
using Outcome = TranslateClient::Outcome;

// Declares the two enums to the meta-type system, so that the data columns of
// clientAgainstTheService can hold them and QFETCH can read them back.
Q_DECLARE_METATYPE(FakeService::Mode)
Q_DECLARE_METATYPE(TranslateClient::Outcome)

class TestTranslateLogic : public QObject {
    Q_OBJECT

    // Runs one request against the fake service and returns its result.
    TranslateClient::Result run(FakeService& service, TranslateClient& client, const QString& text = "Ja") {
        // finished has to come from the event loop. wait() counts only emissions made after it has
        // started, so a finished sent from inside translate() would be missed and end as "no
        // answer" after ten seconds.
        QSignalSpy done(&client, &TranslateClient::finished);
        client.translate(QUrl(BuildRequestUrl(service.baseUrl(), DefaultAppId(), text, "de", "zh-CHS")));
        // No data row expects Cancelled, so a client that stays silent fails the outcome
        // comparison instead of hanging the test.
        if (!done.wait(10000))
            return {Outcome::Cancelled, {}, QStringLiteral("no answer")};
        // The first first() picks the earliest emission, the second its first argument; the Result
        // is then unpacked from its QVariant.
        return done.first().first().value<TranslateClient::Result>();
    }

private slots:
    // Runs once before the tests. The spies store signal arguments as QVariants, which needs
    // Result known as a meta type.
    void initTestCase() { qRegisterMetaType<TranslateClient::Result>(); }

    // Even plain letters are escaped, in lower-case hex: J is 4a and a is 61. Other characters go
    // byte by byte through UTF-8, so ü gives c3 bc and 你 gives e4 bd a0.
    void encodesEveryUtf8Byte() {
        QCOMPARE(EncodeText("Ja"), QStringLiteral("%4a%61"));
        QCOMPARE(EncodeText(QStringLiteral("ü 你")), QStringLiteral("%c3%bc%20%e4%bd%a0"));
        QCOMPARE(EncodeText(QString()), QString());
        // A text with every kind of byte arrives as it was typed.
        FakeService service;
        TranslateClient client;
        // Sent raw, & would start a new parameter, # would end the query and % would open an
        // escape, so a missed escape shows up as a shortened or changed text.
        const QString text = QStringLiteral("Grüße & 你好 a+b=c?#%");
        // The translation itself is ignored here; the test looks at what reached the service.
        run(service, client, text);
        const QUrlQuery sent(QUrl(QString::fromLatin1(service.lastTarget())));
        // FullyDecoded undoes the percent escapes, which makes the value comparable with the typed
        // text.
        QCOMPARE(sent.queryItemValue("text", QUrl::FullyDecoded), text);
    }

    // The base address may end in a slash or not; both spellings give the same single slash before
    // V2. Equal source and target languages are passed on unchanged.
    void buildsTheRequestAddress() {
        const QString id = DefaultAppId();
        QVERIFY(IsAppId(id));
        QCOMPARE(BuildRequestUrl("http://h:1/", id, "Ja", "de", "de"),
                 "http://h:1/V2/http.svc/Translate?appId=" + id + "&text=%4a%61&from=de&to=de");
        QCOMPARE(BuildRequestUrl("http://h:1", id, "Ja", "zh-CHS", "de"),
                 "http://h:1/V2/http.svc/Translate?appId=" + id + "&text=%4a%61&from=zh-CHS&to=de");
    }

    void readsTheAppIdOrTheDefault_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // 16 + 16 + 8 = 40 hex digits, in lower and upper case, so both cases must be accepted and
        // kept as stored.
        const QString good = QStringLiteral("0123456789abcdef0123456789ABCDEF01234567");
        QTest::newRow("stored id") << good << good;
        QTest::newRow("blank id") << QString("   ") << DefaultAppId();
        // Pasted into the address: anything but 40 hex digits could change the query.
        QTest::newRow("query injection") << QString("abc&to=xx") << DefaultAppId();
        QTest::newRow("no database") << QString() << DefaultAppId();
    }

    // Each row stores its value through the fixture and reads it back from the CuTable database. A
    // value that is no valid id has to yield the default rather than an empty id.
    void readsTheAppIdOrTheDefault() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        TranslateFixture fx;
        QVERIFY(fx.build(stored));
        QCOMPARE(ReadAppId(fx.services->databases().get(DbName::CuTable)), expected);
    }

    // The source list runs de, zh-CHS, zh-CHT but the target list zh-CHS, zh-CHT, de. An index
    // therefore means a different language on each side, and a swap has to look up the language in
    // the other list instead of exchanging the numbers.
    void languagesSwapsAndFonts() {
        QCOMPARE(SourceCode(0), QStringLiteral("de"));
        QCOMPARE(SourceCode(1), QStringLiteral("zh-CHS"));
        QCOMPARE(SourceCode(2), QStringLiteral("zh-CHT"));
        QCOMPARE(TargetCode(0), QStringLiteral("zh-CHS"));
        QCOMPARE(TargetCode(1), QStringLiteral("zh-CHT"));
        QCOMPARE(TargetCode(2), QStringLiteral("de"));
        // 德语 -> 汉语（繁体） becomes 汉语（繁体） -> 德语.
        QCOMPARE(SwapIndices(0, 1), std::make_pair(2, 2));
        // 德语 -> 德语 stays.
        QCOMPARE(SwapIndices(0, 2), std::make_pair(0, 2));
        // 汉语（简体） -> 汉语（简体）: each finds its own caption.
        QCOMPARE(SwapIndices(1, 0), std::make_pair(1, 0));
        // Simplified Chinese to German becomes German to simplified Chinese: de is source 0 and
        // zh-CHS is target 0.
        QCOMPARE(SwapIndices(1, 2), std::make_pair(0, 0));
        QVERIFY(FontFor("de") == TextFont::German);
        QVERIFY(FontFor("zh-CHT") == TextFont::Chinese);
        QVERIFY(FontFor("zh-CHS") == TextFont::Chinese);
    }

    void parsesTheRootElementText() {
        QString text, error;
        QVERIFY(ParseAnswer(XmlAnswer(QStringLiteral("我有一只狗。")), &text, &error));
        QCOMPARE(text, QStringLiteral("我有一只狗。"));
        // A root element without a namespace is accepted too, and the entity &amp; comes back as a
        // plain ampersand.
        QVERIFY(ParseAnswer("<?xml version=\"1.0\"?><string>a &amp; b</string>", &text, &error));
        QCOMPARE(text, QStringLiteral("a & b"));
        // Three ways to fail: no markup, an element that is never closed, and an empty body. Each
        // must return false rather than pass on a partial text.
        QVERIFY(!ParseAnswer("not xml", &text, &error));
        QVERIFY(error.contains(QStringLiteral("XML")));
        QVERIFY(!ParseAnswer("<string>unclosed", &text, &error));
        QVERIFY(!ParseAnswer("", &text, &error));
    }

    // The column "shown" is a piece of the translation when the outcome is Ok and a piece of the
    // learner's message otherwise.
    void clientAgainstTheService_data() {
        QTest::addColumn<FakeService::Mode>("mode");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("shown");
        QTest::newRow("xml") << FakeService::Mode::Xml << Outcome::Ok << QStringLiteral("你好");
        QTest::newRow("500") << FakeService::Mode::Status500 << Outcome::HttpError
                             << QStringLiteral("HTTP 500");
        QTest::newRow("not xml") << FakeService::Mode::NotXml << Outcome::NotXml << QStringLiteral("不是XML");
        // The two redirect rows belong together: leaving for another site is refused with a
        // message, while a redirect within the service is followed to a normal answer.
        QTest::newRow("redirect away")
            << FakeService::Mode::RedirectAway << Outcome::Redirected << QStringLiteral("另一个网站");
        QTest::newRow("redirect here")
            << FakeService::Mode::RedirectHere << Outcome::Ok << QStringLiteral("你好");
        QTest::newRow("huge") << FakeService::Mode::Huge << Outcome::TooLarge << QStringLiteral("1 MB");
        QTest::newRow("stalled") << FakeService::Mode::Stall << Outcome::TimedOut
                                 << QStringLiteral("没有回答");
        // Has to end exactly like the stalled row, with the same outcome and the same message.
        QTest::newRow("trickle") << FakeService::Mode::Trickle << Outcome::TimedOut
                                 << QStringLiteral("没有回答");
    }

    void clientAgainstTheService() {
        QFETCH(FakeService::Mode, mode);
        QFETCH(Outcome, outcome);
        QFETCH(QString, shown);
        FakeService service;
        QVERIFY(service.isListening());
        service.mode = mode;
        TranslateClient client;
        // Keeps the two time-out rows short. The limit must stay well below the ten seconds that
        // run() waits, or run() would give up first and report Cancelled.
        client.setTimeoutMs(400);
        QSignalSpy busy(&client, &TranslateClient::busyChanged);
        const TranslateClient::Result r = run(service, client);
        // Compared as int so that a mismatch is printed as two numbers.
        QCOMPARE(int(r.outcome), int(outcome));
        QVERIFY2((outcome == Outcome::Ok ? r.text : r.message).contains(shown),
                 qPrintable(r.text + r.message));
        QVERIFY(!client.busy());
        // One change to busy and one back. A followed redirect or a failure must not add further
        // signals.
        QCOMPARE(busy.count(), 2);
        // A request line reads "GET target HTTP/1.1", so part 1 of the split is the target.
        // first() takes the original request, whatever a followed redirect adds after it.
        const QUrlQuery sent(QUrl(QString::fromLatin1(service.requests.first().split(' ').value(1))));
        QCOMPARE(sent.queryItemValue("text", QUrl::FullyDecoded), QStringLiteral("Ja"));
        QCOMPARE(sent.queryItemValue("from"), QStringLiteral("de"));
        QCOMPARE(sent.queryItemValue("to"), QStringLiteral("zh-CHS"));
    }

    // A cancelled request still reports finished, with the outcome Cancelled, so a caller waiting
    // for the signal is not left hanging.
    void cancelEndsTheRequest() {
        FakeService service;
        service.mode = FakeService::Mode::Stall;
        TranslateClient client;
        QSignalSpy done(&client, &TranslateClient::finished);
        QSignalSpy seen(&service, &FakeService::requestSeen);
        client.translate(QUrl(BuildRequestUrl(service.baseUrl(), DefaultAppId(), "Ja", "de", "de")));
        // Waits until the request has reached the service; cancelling earlier would not test a
        // request under way.
        QVERIFY(seen.wait(5000));
        QVERIFY(client.busy());
        client.cancel();
        // No event loop runs between cancel() and this check, so finished must be emitted before
        // cancel() returns.
        QCOMPARE(done.count(), 1);
        QCOMPARE(int(done.first().first().value<TranslateClient::Result>().outcome), int(Outcome::Cancelled));
        // The timer has to be a child of the client under this object name, since findChild gives
        // null otherwise. Left running, it could still fire for a request that has ended.
        QVERIFY(!client.findChild<QTimer*>("RequestTimer")->isActive());
    }

    void destroyedMidRequestSendsNothing() {
        FakeService service;
        service.mode = FakeService::Mode::Trickle;
        // Held by pointer so that the test can destroy the client at a chosen moment, while the
        // answer is still coming in.
        auto client = std::make_unique<TranslateClient>();
        QSignalSpy seen(&service, &FakeService::requestSeen);
        QSignalSpy closed(&service, &FakeService::connectionClosed);
        client->translate(QUrl(BuildRequestUrl(service.baseUrl(), DefaultAppId(), "Ja", "de", "de")));
        QVERIFY(seen.wait(5000));
        // Destroyed without a cancel() before it: the destructor alone has to end the request.
        client.reset();
        // The connection is dropped, and the trickle meets a closed socket without harm.
        QVERIFY(closed.wait(5000));
    }

    void unreachableServiceIsANetworkError() {
        quint16 port = 0;
        {
            // Port 0 lets the system pick a free port. The block closes the probe again, so the
            // port number is known but a connection to it is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        } // closed: nothing listens there now
        TranslateClient client;
        QSignalSpy done(&client, &TranslateClient::finished);
        client.translate(QUrl(QStringLiteral("http://127.0.0.1:%1/V2/http.svc/Translate?x").arg(port)));
        QVERIFY(done.wait(5000));
        QCOMPARE(int(done.first().first().value<TranslateClient::Result>().outcome),
                 int(Outcome::NetworkError));
    }

    // One client checks twice, first with the service up and then with it closed, so a check must
    // leave the client ready for the next one.
    void connectionCheck() {
        FakeService service;
        TranslateClient client;
        QSignalSpy checked(&client, &TranslateClient::checked);
        client.checkConnection(QUrl(service.baseUrl() + "/"));
        QVERIFY(checked.wait(5000));
        QCOMPARE(checked.first().first().toBool(), true);
        // Read before close(), because a QTcpServer that is not listening reports port 0.
        const quint16 port = service.serverPort();
        service.close();
        client.checkConnection(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QVERIFY(checked.wait(5000));
        // The spy keeps both results, so the second check is last(), not first().
        QCOMPARE(checked.last().first().toBool(), false);
    }

    // The transport is a module found beside the build; without it a request ends as a
    // network error that names the missing part and what to do, and no server is reachable.
    void networkModuleFoundOrMissing() {
        QVERIFY(NetLibrary::instance().loaded());
        QTemporaryDir dir;
        // The one path to try lies in a fresh, empty folder. The object is declared before the
        // client that is given it and is therefore destroyed after it.
        const NetLibrary missing({dir.filePath(QLatin1String(kNetLibraryFile))});
        QVERIFY(!missing.loaded());
        FakeService service;
        TranslateClient client(missing);
        QSignalSpy busy(&client, &TranslateClient::busyChanged);
        // The missing module must also be reported through the event loop, or run() would not
        // catch the signal.
        const TranslateClient::Result r = run(service, client);
        QCOMPARE(int(r.outcome), int(Outcome::NetworkError));
        QVERIFY2(r.message.contains(QStringLiteral("网络组件缺失（libvokabro-net.so）")) &&
                     r.message.contains(QStringLiteral("请重新安装")),
                 qPrintable(r.message));
        // busy goes on and off as in a normal request, so a window bound to it needs no special
        // case.
        QCOMPARE(busy.count(), 2);
        QVERIFY(!client.busy());
        // The service is up and listening, so an empty list shows that the client did not send
        // anything.
        QVERIFY(service.requests.isEmpty());
        QSignalSpy checked(&client, &TranslateClient::checked);
        client.checkConnection(QUrl(service.baseUrl() + "/"));
        QVERIFY(checked.wait(5000));
        QCOMPARE(checked.first().first().toBool(), false);
    }

    // Goes the whole way from the catalogue to the printed gloss: the books are found, loaded into
    // one glossary and applied to a sentence.
    void glossaryMatchesInflectedForms() {
        TranslateFixture fx;
        QVERIFY(fx.build());
        const Databases& dbs = fx.services->databases();
        const QVector<DatabaseBinding> books =
            GlossaryBooks(dbs.binding(DbName::MenuData), dbs.dataDir(), dbs.binding(DbName::UserData));
        QCOMPARE(books.size(), 2); // the word book and the learner's library
        const Glossary g = LoadGlossary(books, fx.services->ciphers());
        QCOMPARE(g.size(), 7);

        const QString text = g.gloss(QStringLiteral("Ich habe einen Hund."));
        const QStringList lines = text.split('\n');
        // The heading comes first and says that the lines below are not a translation.
        QCOMPARE(lines.first(), Glossary::Heading());
        QVERIFY(lines.first().contains(QStringLiteral("不是译文")));
        // A word that equals its entry stands alone; otherwise an arrow leads from the form in the
        // text to the entry. The gap before the bracket is a full-width space, not a normal one.
        QVERIFY2(text.contains(QStringLiteral("Ich　[代] 我")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("habe → haben　[动] 有")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("einen → ein　[冠] 一个")), qPrintable(text));
        // The article belongs to the entry, so even the basic form Hund gets an arrow to "der
        // Hund".
        QVERIFY2(text.contains(QStringLiteral("Hund → der Hund　[名] 狗")), qPrintable(text));
    }

    // An empty entry means that the lookup must find nothing.
    void glossaryLookups_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("entry");
        QTest::newRow("plural form") << "Hunde"
                                     << "der Hund";
        QTest::newRow("dative plural by ending") << "Hunden"
                                                 << "der Hund";
        QTest::newRow("third person in the forms") << "hat"
                                                   << "haben";
        QTest::newRow("past") << "hatte"
                              << "haben";
        QTest::newRow("participle") << "gegangen"
                                    << "gehen";
        // "ist" opens gehen's third part as the auxiliary; it is sein's form.
        QTest::newRow("auxiliary is not gehen") << "ist"
                                                << "sein";
        QTest::newRow("ending -t") << "geht"
                                   << "gehen";
        // Garten is in the learner's library, yet Gärten finds nothing: endings are taken off, but
        // an umlaut is not turned back.
        QTest::newRow("umlaut plural is not guessed") << "Gärten"
                                                      << "";
        QTest::newRow("user library head") << "Garten"
                                           << "der Garten";
        QTest::newRow("unknown") << "Katze"
                                 << "";
    }

    void glossaryLookups() {
        QFETCH(QString, word);
        QFETCH(QString, entry);
        TranslateFixture fx;
        QVERIFY(fx.build());
        const Databases& dbs = fx.services->databases();
        const Glossary g = LoadGlossary(
            GlossaryBooks(dbs.binding(DbName::MenuData), dbs.dataDir(), dbs.binding(DbName::UserData)),
            fx.services->ciphers());
        // lookup() returns null for an unknown word, which the next line turns into an empty
        // string to match the table.
        const Glossary::Entry* e = g.lookup(word);
        QCOMPARE(e ? e->word : QString(), entry);
    }

    void glossaryWordsAndUnknowns() {
        Glossary g;
        g.add("der Hund", "名", "狗", "复数：die Hunde");
        // Punctuation and Chinese characters are dropped, a hyphen stays inside its word, and
        // repeats and capitals are kept as they occur.
        QCOMPARE(Glossary::Words(QStringLiteral("Der Hund, der Hund! 你好 E-Mail")),
                 QStringList({"Der", "Hund", "der", "Hund", "E-Mail"}));
        const QString text = g.gloss(QStringLiteral("Der Hund bellt."));
        // An unknown word keeps its line with a note, so the learner sees that it was looked up.
        QVERIFY(text.contains(QStringLiteral("bellt　（词库中没有）")));
        QCOMPARE(text.count(QStringLiteral("Hund →")), 1); // each word once
    }

    void readingPiecesAndFileNames() {
        // Sentence marks of both scripts and the blank line end a piece. Chinese sentences are
        // split without a space between them, and the lone "..." is dropped since it holds nothing
        // to read.
        const QStringList pieces = SplitForReading(
            QStringLiteral("Guten Morgen! Wie geht es Ihnen?\n\nMir geht es gut. ... 你好。谢谢！"));
        QCOMPARE(pieces, QStringList({"Guten Morgen!", "Wie geht es Ihnen?", "Mir geht es gut.", "你好。",
                                      "谢谢！"}));
        // A long first sentence is cut early so the voice starts at once.
        const QString longSentence = QString("Das ist ein Satz, ").repeated(10) + "und dann kommt das Ende.";
        // The sentence has 10 * 18 + 24 = 204 characters and no full stop before its end, so it
        // has to be cut inside; the first piece may have 60 at most.
        const QStringList cut = SplitForReading(longSentence);
        QVERIFY(cut.size() >= 2);
        QVERIFY(cut.first().size() <= 60);
        // Joining the pieces gives the sentence back, so cutting loses no word. simplified() evens
        // out the spaces at the cuts.
        QCOMPARE(cut.join(' ').simplified(), longSentence.simplified());

        // The name keeps the first five words. The Chinese text further down has no spaces to
        // count words by and is cut after twelve characters.
        QCOMPARE(Mp3FileName(QStringLiteral("Ich habe einen Hund und eine Katze.")),
                 QStringLiteral("Ich habe einen Hund und.mp3"));
        // The nine characters that file systems reserve are taken out without a replacement, so
        // the letters close up.
        QCOMPARE(Mp3FileName(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j")), QStringLiteral("abcdefghij.mp3"));
        // Once dots and slashes are gone nothing is left, and the fixed name steps in. This also
        // keeps a text from naming a parent folder.
        QCOMPARE(Mp3FileName(QStringLiteral("../..")), QStringLiteral("朗读.mp3"));
        QCOMPARE(Mp3FileName(QStringLiteral("   ")), QStringLiteral("朗读.mp3"));
        QCOMPARE(Mp3FileName(QStringLiteral("我有一只狗，它很可爱，我们每天一起散步。")),
                 QStringLiteral("我有一只狗，它很可爱，我.mp3"));
        QTemporaryDir dir;
        QFile f(dir.filePath("Ja.mp3"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A taken name is not overwritten: the number goes before the extension and starts at 2.
        QCOMPARE(FreeFilePath(dir.path(), "Ja.mp3"), dir.filePath("Ja (2).mp3"));
    }

    void defaultOutputFolderIsTheMusicFolders() {
        QTemporaryDir dir;
        // The file does not exist yet, so the first two checks see the default folder. A stored
        // path is then returned exactly as written, with its trailing slash.
        Settings s(dir.filePath("Config.ini"));
        QVERIFY(OutputFolderFrom(s).endsWith(QStringLiteral("/VokabroMP3")));
        QVERIFY(!OutputFolderFrom(s).contains(QStringLiteral("C:")));
        s.WriteString("VoiceOut", "OutPath", dir.path() + "/out/");
        QCOMPARE(OutputFolderFrom(s), dir.path() + "/out/");
    }

    void textFiles() {
        QTemporaryDir dir;
        // The QFile closes when the lambda returns, so the bytes are on disk before ReadTextFile
        // opens the path.
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            return dir.filePath(name);
        };
        QString error;
        // The byte order mark ef bb bf must not appear in the text. The literal is split before
        // the e because the compiler would otherwise read \x9fe as one hex escape.
        QCOMPARE(ReadTextFile(write("u.txt", "\xef\xbb\xbfGr\xc3\xbc\xc3\x9f"
                                             "e"),
                              &error),
                 QStringLiteral("Grüße"));
        // c4 must be followed by a byte from 80 to bf in UTF-8, and e3 is not one. The bytes are
        // thus no valid UTF-8 and are read as GBK.
        QCOMPARE(ReadTextFile(write("g.txt", "\xc4\xe3\xba\xc3"), &error), QStringLiteral("你好")); // GBK
        QVERIFY(ReadTextFile(dir.filePath("missing.txt"), &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("无法读取")));
    }
};

QTEST_MAIN(TestTranslateLogic) // the fixture's host holds menus
#include "test_translate_logic.moc"
