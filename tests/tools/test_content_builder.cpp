// The content builder on a tiny fixture: tables, columns, encipherment, recordings,
// pictures, sounds, the no-change run, incremental rebuilds and refusals.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "audio/AudioFile.h"
#include "content/Pcm.h"
#include "content/Pictures.h"
#include "content/Tones.h"
#include "core/HanziPinyin.h"
#include "store/Catalogue.h"
#include "store/FieldCipher.h"
#include "support/ContentTestSupport.h"

// Builds the fixture content once in initTestCase and lets the read-only tests inspect that
// result. Tests that edit content or need an output folder of their own work in a Scratch or
// another temporary folder, so the shared build stays as it was; secondRunChangesNothing depends
// on that. Most of these builds reuse the shared cache folder, so that recordings already made
// need not be synthesised again. Tests that must see fresh synthesis, or none, use a cache of
// their own.
class TestContentBuilder : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Set in initTestCase, all below m_tmp. m_content is the source that copyContent copies from,
    // so a test must not edit it in place.
    QString m_content, m_out, m_cache;
    // The outcome of the shared build; later tests compare its written files and its number of
    // synthesised recordings with their own runs.
    BuildResult m_first;
    // Read back from the data folder of the shared build. They also open the other builds made
    // from the same keys.ini.
    StoreKeys m_keys;

    QString data(const QString& name) const { return m_out + QStringLiteral("/data/") + name; }

    // A build of its own: a copy of the fixture content, an app folder and what the build wrote.
    struct Scratch {
        // Must stay the first member: the initialisers of content and out call dir, and members
        // are initialised in the order of their declaration.
        QTemporaryDir dir;
        QString content = dir.filePath(QStringLiteral("content"));
        QString out = dir.filePath(QStringLiteral("bin"));
        // Reads the keys that the build left in this output folder, so it is of use only after a
        // build. A failed load is not reported here; it shows up as a table that does not open.
        StoreKeys keys() const {
            StoreKeys k;
            LoadKeys(out + QStringLiteral("/data"), &k, nullptr);
            return k;
        }
        TableRows table(const QString& file, const QString& name) const {
            return ReadTable(out + QStringLiteral("/data/") + file, keys().dbPassword, name);
        }
    };
    // Copies the fixture content into the scratch folder and writes `file` (relative) there.
    bool copyContent(const Scratch& s, const QString& file = {}, const QString& text = {}) const {
        // The copy has to come first, since the text goes into the copied tree. A path the fixture
        // already has, such as words/01-fixture.tsv, is replaced; a new one, such as
        // words/02-more.tsv, is added.
        return CopyTree(m_content, s.content) && (file.isEmpty() || WriteText(s.content + u'/' + file, text));
    }

private slots:
    // Qt Test runs this slot before all others and skips them if it fails, so the tests can rely
    // on the build and the keys being there.
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        m_content = m_tmp.filePath(QStringLiteral("content"));
        m_out = m_tmp.filePath(QStringLiteral("bin"));
        m_cache = m_tmp.filePath(QStringLiteral("cache"));
        QVERIFY(CopyTree(FixtureContentDir(), m_content));
        // A human recording replaces the synthetic German one of fx0002.
        Pcm tone = Silence(1);
        // A step of 0.05 radians repeats about every 126 samples, and the peak of 8000 stays well
        // inside the 16-bit range. Any audible tone would do; it only has to differ from the
        // synthetic voice.
        for (int i = 0; i < tone.samples.size(); ++i)
            tone.samples[i] = qint16(8000 * std::sin(i * 0.05));
        // QFile::open does not create missing folders, so recordings has to exist before the MP3
        // is opened for writing.
        QVERIFY(WriteText(m_content + QStringLiteral("/recordings/.keep"), QString()));
        QFile human(m_content + QStringLiteral("/recordings/fx0002.mp3"));
        QVERIFY(human.open(QIODevice::WriteOnly));
        human.write(EncodeMp3(tone, 44100, 128, 2));
        // Closed before the build starts, so that the builder reads the complete file and not one
        // with data still in the buffer.
        human.close();

        m_first = BuildContent(m_content, m_out, m_cache);
        // On failure the message joins the general error with the first content issue, as a
        // refusal of content names its file and line there.
        QVERIFY2(m_first.ok,
                 qPrintable(m_first.error +
                            (m_first.issues.isEmpty() ? QString() : m_first.issues.first().text())));
        QVERIFY(!m_first.upToDate);
        QVERIFY(m_first.warnings.isEmpty());
        QString err;
        QVERIFY2(LoadKeys(m_out + QStringLiteral("/data"), &m_keys, &err), qPrintable(err));
    }

    void keysComeFromTheSettingsFile() {
        const QString keys = ReadText(m_content + QStringLiteral("/keys.ini"));
        // The key file holds the keys as upper-case hexadecimal, so the loaded bytes are brought
        // into that form before the search.
        QVERIFY(keys.contains(QString::fromLatin1(m_keys.dbPassword.toHex().toUpper())));
        QVERIFY(keys.contains(QString::fromLatin1(m_keys.wordKey.toHex().toUpper())));
        // A wrong password does not open the catalogue.
        QVERIFY(
            !ReadTable(data(QStringLiteral("m_Data.dat")), QByteArray(32, 'x'), QStringLiteral("TB_cBook"))
                 .ok);
    }

    // The catalogue has the fixture's books first and the user's own book after them, in the word
    // tables (TB_c) as in the sentence tables (TB_j). The user's rows point to u_Data.dat.
    void catalogueListsBooksUnitsLessonsAndTheUserBooks() {
        const TableRows books =
            ReadTable(data(QStringLiteral("m_Data.dat")), m_keys.dbPassword, QStringLiteral("TB_cBook"));
        QVERIFY2(books.ok, qPrintable(books.error));
        // One book from the fixture and the user's one.
        QCOMPARE(books.rows.size(), 2);
        QCOMPARE(books.rows[0].value(QStringLiteral("Book")).toString(), QStringLiteral("测试词汇"));
        QCOMPARE(books.rows[0].value(QStringLiteral("DBFileName")).toString(), QStringLiteral("FxWords.dat"));
        QCOMPARE(books.rows[1].value(QStringLiteral("Book")).toString(), QStringLiteral("用户词库"));
        QCOMPARE(books.rows[1].value(QStringLiteral("DBFileName")).toString(), QStringLiteral("u_Data.dat"));

        const TableRows units =
            ReadTable(data(QStringLiteral("m_Data.dat")), m_keys.dbPassword, QStringLiteral("TB_cUnit"));
        QCOMPARE(units.rows.size(), 2);
        QCOMPARE(units.rows[1].value(QStringLiteral("Unit")).toString(), QStringLiteral("测试词汇二"));
        // Units refer to their book by name and lessons to their unit by name, which is why the
        // builder insists on distinct names.
        QCOMPARE(units.rows[1].value(QStringLiteral("Book")).toString(), QStringLiteral("测试词汇"));
        const TableRows lessons =
            ReadTable(data(QStringLiteral("m_Data.dat")), m_keys.dbPassword, QStringLiteral("TB_cLesson"));
        QCOMPARE(lessons.rows.size(), 3);
        QCOMPARE(lessons.rows[1].value(QStringLiteral("Lesson")).toString(),
                 QStringLiteral("测试词汇一第2组"));
        QCOMPARE(lessons.rows[1].value(QStringLiteral("Unit")).toString(), QStringLiteral("测试词汇一"));

        const TableRows jbooks =
            ReadTable(data(QStringLiteral("m_Data.dat")), m_keys.dbPassword, QStringLiteral("TB_jBook"));
        QCOMPARE(jbooks.rows.size(), 2);
        QCOMPARE(jbooks.rows[0].value(QStringLiteral("DBFileName")).toString(), QStringLiteral("FxSent.dat"));
        QCOMPARE(jbooks.rows[1].value(QStringLiteral("Book")).toString(), QStringLiteral("用户句子"));
        QCOMPARE(jbooks.rows[1].value(QStringLiteral("DBFileName")).toString(), QStringLiteral("u_Data.dat"));
    }

    // Reads the word book with the database password and then deciphers single fields: word and
    // meaning are enciphered a second time inside the database, while IPA, part of speech, lesson,
    // unit and book are plain.
    void wordRowsAreEncipheredWithBothRecordings() {
        const TableRows words =
            ReadTable(data(QStringLiteral("FxWords.dat")), m_keys.dbPassword, QStringLiteral("TB_Word"));
        QVERIFY2(words.ok, qPrintable(words.error));
        QCOMPARE(words.rows.size(), 5);
        const CipherSet cipher(m_keys);
        const QVariantMap first = words.rows[0];
        const QString storedWord = first.value(QStringLiteral("DanCi")).toString();
        QVERIFY(storedWord != QStringLiteral("der Tisch"));
        // Enciphering the same text again gives the same stored string, so a stored word can be
        // compared without deciphering it.
        QCOMPARE(storedWord, cipher.encDanCi(QStringLiteral("der Tisch")));
        QCOMPARE(storedWord.size() % 16, 0);
        QCOMPARE(cipher.decDanCi(storedWord), QStringLiteral("der Tisch"));
        QCOMPARE(cipher.decCiYi(first.value(QStringLiteral("CiYi")).toString()), QStringLiteral("桌子"));
        QCOMPARE(first.value(QStringLiteral("YinBiao")).toString(), QStringLiteral("[tɪʃ]"));
        QCOMPARE(first.value(QStringLiteral("CiXing")).toString(), QStringLiteral("名"));
        QCOMPARE(first.value(QStringLiteral("Lesson")).toString(), QStringLiteral("测试词汇一第1组"));
        QCOMPARE(first.value(QStringLiteral("Unit")).toString(), QStringLiteral("测试词汇一"));
        QCOMPARE(first.value(QStringLiteral("Book")).toString(), QStringLiteral("测试词汇"));
        // The umlaut shows that the word cipher keeps German letters intact.
        QCOMPARE(cipher.decDanCi(words.rows[2].value(QStringLiteral("DanCi")).toString()),
                 QStringLiteral("schön"));
        QCOMPARE(words.rows[4].value(QStringLiteral("CiXing")).toString(), QString()); // no part of speech
        // The forms are stored as plain text (umlauts and dashes would not survive the GBK cipher).
        QCOMPARE(first.value(QStringLiteral("BianXing")).toString(), QStringLiteral("复数：die Tische"));
        QCOMPARE(words.rows[1].value(QStringLiteral("BianXing")).toString(),
                 QStringLiteral("gehen – ging – ist gegangen"));
        QCOMPARE(words.rows[3].value(QStringLiteral("BianXing")).toString(),
                 QStringLiteral("复数：die Straßen"));
        QCOMPARE(words.rows[4].value(QStringLiteral("BianXing")).toString(), QString());

        for (const QVariantMap& row : words.rows) {
            const QString w = cipher.decDanCi(row.value(QStringLiteral("DanCi")).toString());
            int rate = 0, channels = 0;
            const qint64 de = DecodedFrames(row.value(QStringLiteral("Sound_Vk")).toByteArray(),
                                            AudioFile::Mp3, &rate, &channels);
            // 44100 / 5 is 8820 frames, a fifth of a second at the rate checked below. An
            // undecodable recording gives 0 frames and fails here too.
            QVERIFY2(de > 44100 / 5, qPrintable(w));
            QCOMPARE(rate, 44100);
            QVERIFY2(DecodedFrames(row.value(QStringLiteral("Sound_Chi")).toByteArray(), AudioFile::Mp3) >
                         44100 / 5,
                     qPrintable(w));
        }
        // The human recording is stored as it is.
        QFile human(m_content + QStringLiteral("/recordings/fx0002.mp3"));
        QVERIFY(human.open(QIODevice::ReadOnly));
        // Comparing bytes and not frame counts also rules out that the file was decoded and
        // encoded again.
        QCOMPARE(words.rows[1].value(QStringLiteral("Sound_Vk")).toByteArray(), human.readAll());
        // The abbreviation is read from its spoken form: longer than "z. B." letters would take is hard
        // to pin down, but it is a different recording from the written text's.
        QVERIFY(words.rows[4].value(QStringLiteral("Sound_Vk")).toByteArray() !=
                words.rows[0].value(QStringLiteral("Sound_Vk")).toByteArray());
    }

    // The same checks as for words, but with the sentence ciphers: JuZi and JuYi have their own
    // functions in CipherSet. The lesson name is plain.
    void sentenceRowsAreEncipheredWithBothRecordings() {
        const TableRows rows =
            ReadTable(data(QStringLiteral("FxSent.dat")), m_keys.dbPassword, QStringLiteral("TB_Sentence"));
        QVERIFY2(rows.ok, qPrintable(rows.error));
        QCOMPARE(rows.rows.size(), 2);
        const CipherSet cipher(m_keys);
        QCOMPARE(cipher.decJuZi(rows.rows[1].value(QStringLiteral("JuZi")).toString()),
                 QStringLiteral("Wie geht es Ihnen?"));
        QCOMPARE(cipher.decJuYi(rows.rows[1].value(QStringLiteral("JuYi")).toString()),
                 QStringLiteral("您好吗？"));
        QCOMPARE(rows.rows[0].value(QStringLiteral("Lesson")).toString(), QStringLiteral("测试句子一第1课"));
        // A sentence must last longer than a word: 44100 / 2 is 22050 frames, half a second at
        // 44100 Hz.
        for (const QVariantMap& row : rows.rows) {
            QVERIFY(DecodedFrames(row.value(QStringLiteral("Sound_Vk")).toByteArray(), AudioFile::Mp3) >
                    44100 / 2);
            QVERIFY(DecodedFrames(row.value(QStringLiteral("Sound_Chi")).toByteArray(), AudioFile::Mp3) >
                    44100 / 2);
        }
    }

    // The voice database mixes formats: the models of letters and symbols are WAV images, while
    // the word samples are MP3. Each is therefore read with the matching kind.
    void pronunciationTablesHoldModelsExplanationsAndSamples() {
        const QString voice = data(QStringLiteral("VoiceDB.dat"));
        const TableRows letters = ReadTable(voice, m_keys.dbPassword, QStringLiteral("GermanLetter"));
        QVERIFY2(letters.ok, qPrintable(letters.error));
        QCOMPARE(letters.rows.size(), 2);
        QCOMPARE(letters.rows[1].value(QStringLiteral("Letter")).toString(), QStringLiteral("Ä"));
        for (const QVariantMap& r : letters.rows) {
            Pcm pcm;
            QVERIFY(ParseWav(r.value(QStringLiteral("Sound")).toByteArray(), &pcm));
            // More than a tenth of a second, measured at the file's own rate.
            QVERIFY(pcm.frames() > pcm.rate / 10);
            // The WAV is read twice, by the content code and by the audio engine's reader, and
            // both must find the same number of frames.
            QVERIFY(DecodedFrames(r.value(QStringLiteral("Sound")).toByteArray(), AudioFile::Wav) ==
                    pcm.frames());
        }
        const TableRows symbols = ReadTable(voice, m_keys.dbPassword, QStringLiteral("PhoneticVoice"));
        QCOMPARE(symbols.rows.size(), 2);
        QCOMPARE(symbols.rows[1].value(QStringLiteral("Letter")).toString(), QStringLiteral("ʃ"));
        // The explanation is stored as bytes, so it is decoded as UTF-8 before the search.
        QVERIFY(QString::fromUtf8(symbols.rows[1].value(QStringLiteral("Explain")).toByteArray())
                    .contains(QStringLiteral("辅音 ʃ")));
        Pcm pcm;
        QVERIFY(ParseWav(symbols.rows[0].value(QStringLiteral("Sound")).toByteArray(), &pcm));
        const TableRows samples = ReadTable(voice, m_keys.dbPassword, QStringLiteral("WordSample"));
        QCOMPARE(samples.rows.size(), 2);
        QCOMPARE(samples.rows[0].value(QStringLiteral("Word")).toString(), QStringLiteral("die Biene"));
        QCOMPARE(samples.rows[0].value(QStringLiteral("Chinese")).toString(), QStringLiteral("蜜蜂"));
        QVERIFY(DecodedFrames(samples.rows[0].value(QStringLiteral("Sound")).toByteArray(), AudioFile::Mp3) >
                44100 / 5);
    }

    // Each topic has a tree table ending in _TV and a table ending in _Data with the pages. A tree
    // may have more nodes than there are pages: the introduction has two nodes but only one
    // document, which belongs to the child.
    void documentTreesAndDocuments() {
        const QString g = data(QStringLiteral("GData.dat"));
        const TableRows intro = ReadTable(g, m_keys.dbPassword, QStringLiteral("Introduction_TV"));
        QVERIFY2(intro.ok, qPrintable(intro.error));
        QCOMPARE(intro.rows.size(), 2);
        // The second node hangs below the first; the parent is stored as text and is compared as
        // such.
        QCOMPARE(intro.rows[1].value(QStringLiteral("Parent")).toString(), QStringLiteral("1"));
        QCOMPARE(intro.rows[1].value(QStringLiteral("List")).toString(), QStringLiteral("元音"));
        const TableRows introDocs = ReadTable(g, m_keys.dbPassword, QStringLiteral("Introduction_Data"));
        QCOMPARE(introDocs.rows.size(), 1);
        QCOMPARE(introDocs.rows[0].value(QStringLiteral("Title")).toString(), QStringLiteral("元音"));
        const TableRows grammar = ReadTable(g, m_keys.dbPassword, QStringLiteral("Quorela_TV"));
        QCOMPARE(grammar.rows.size(), 3);
        const TableRows docs = ReadTable(g, m_keys.dbPassword, QStringLiteral("NevoriaCJ_Data"));
        QCOMPARE(docs.rows.size(), 1);
        QCOMPARE(docs.rows[0].value(QStringLiteral("Title")).toString(), QStringLiteral("名词的性"));
        // The page is kept as UTF-8 bytes, like the symbol explanations.
        QVERIFY(QString::fromUtf8(docs.rows[0].value(QStringLiteral("Data")).toByteArray())
                    .contains(QStringLiteral("der, die, das")));
    }

    // Pictures and icons are decoded for real, so a damaged image fails by its size:
    // QImage::fromData gives a null image, whose size matches neither expected value.
    void picturesIconsAndApplicationId() {
        const TableRows pics =
            ReadTable(data(QStringLiteral("Resource.dat")), m_keys.dbPassword, QStringLiteral("PIC"));
        QVERIFY2(pics.ok, qPrintable(pics.error));
        QCOMPARE(pics.rows.size(), kPictureCount);
        for (const QVariantMap& r : pics.rows) {
            const QByteArray jpeg = r.value(QStringLiteral("PIC")).toByteArray();
            // FF D8 is the marker every JPEG file starts with, so this tells the format apart from
            // others that QImage would decode just as well.
            QVERIFY(jpeg.startsWith("\xFF\xD8"));
            QCOMPARE(QImage::fromData(jpeg).size(), QSize(kBoardWidth, kBoardHeight));
        }
        const TableRows icons =
            ReadTable(data(QStringLiteral("Resource.dat")), m_keys.dbPassword, QStringLiteral("ICO"));
        QCOMPARE(icons.rows.size(), kIconCount);
        for (const QVariantMap& r : icons.rows)
            QCOMPARE(QImage::fromData(r.value(QStringLiteral("ICO")).toByteArray()).size(), QSize(32, 32));

        // This database has a password of its own, cuPassword. The last check of the test makes
        // sure that the common database password does not open it.
        const TableRows cu =
            ReadTable(data(QStringLiteral("VkCuVar.Dat")), m_keys.cuPassword, QStringLiteral("CuTable"));
        QVERIFY2(cu.ok, qPrintable(cu.error));
        QCOMPARE(cu.rows.size(), 1);
        const QString appId = cu.rows[0].value(QStringLiteral("APPID")).toString();
        QCOMPARE(appId.size(), 40);
        // The stored id must be the one in keys.ini, so the builder takes it over unchanged.
        QVERIFY(ReadText(m_content + QStringLiteral("/keys.ini")).contains(QStringLiteral("AppId=") + appId));
        QVERIFY(
            !ReadTable(data(QStringLiteral("VkCuVar.Dat")), m_keys.dbPassword, QStringLiteral("CuTable")).ok);
    }

    // The tables for the user's units, lessons, words and sentences must exist but hold no rows. A
    // missing table would show as ok being false, not as zero rows.
    void userLibraryAndProgressStoreStartEmpty() {
        for (const QString& t :
             {QStringLiteral("TB_cUnit"), QStringLiteral("TB_cLesson"), QStringLiteral("TB_Word"),
              QStringLiteral("TB_jUnit"), QStringLiteral("TB_jLesson"), QStringLiteral("TB_Sentence")}) {
            const TableRows r = ReadTable(data(QStringLiteral("u_Data.dat")), m_keys.dbPassword, t);
            QVERIFY2(r.ok, qPrintable(t + QStringLiteral(": ") + r.error));
            QCOMPARE(r.rows.size(), 0);
        }
        // The progress store is a plain database, hence the empty password in the binding.
        Database temp(
            DatabaseBinding{QStringLiteral("UnFinishedDB"), data(QStringLiteral("TempDB.dat")), {}, false});
        QString err;
        // SQLite reads a file only when a statement needs it, so a query on sqlite_master is what
        // proves that the file is a readable database. No table of its own is needed for that.
        QVERIFY2(temp.exec(QStringLiteral("select count(*) from sqlite_master"), &err), qPrintable(err));
    }

    void pauseFilesPromptSoundsVoiceSamplesAndHelp() {
        for (int n = 1; n <= 5; ++n) {
            QFile f(m_out + QStringLiteral("/MuteData/%1.MP3").arg(n));
            QVERIFY(f.open(QIODevice::ReadOnly));
            int rate = 0;
            // Each pause must last exactly n seconds: 3.MP3 decodes to 132300 frames. One MP3
            // frame holds 1152 samples and 44100 is no multiple of that, so the count comes out
            // exact only if the encoder's padding is cut off on reading.
            QCOMPARE(DecodedFrames(f.readAll(), AudioFile::Mp3, &rate), qint64(n) * 44100);
            QCOMPARE(rate, 44100);
        }
        // The sounds lie beside the program folder's other files, not in data. Names are listed in
        // the exact case used, as case matters on some file systems.
        for (const QString& name :
             {QStringLiteral("ok.wav"), QStringLiteral("no.wav"), QStringLiteral("click.wav"),
              QStringLiteral("fail.wav"), QStringLiteral("WRONG.wav"), QStringLiteral("pass.wav"),
              QStringLiteral("Win.wav"), QStringLiteral("OK.wav"), QStringLiteral("Fail.wav")}) {
            QFile f(m_out + u'/' + name);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
            Pcm pcm;
            QVERIFY2(ParseWav(f.readAll(), &pcm), qPrintable(name));
            QVERIFY(pcm.frames() > 0);
        }
        // These names differ only in case and are one file on a case-insensitive system. As the
        // contents are equal, it does not matter which of them was written last.
        QCOMPARE(ReadText(m_out + QStringLiteral("/OK.wav")), ReadText(m_out + QStringLiteral("/ok.wav")));
        for (const QString& name : {QStringLiteral("VkGer.mp3"), QStringLiteral("VkChi.mp3")}) {
            QFile f(data(name));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
            QVERIFY(DecodedFrames(f.readAll(), AudioFile::Mp3) > 44100 / 2);
        }
        QCOMPARE(ReadText(m_out + QStringLiteral("/Help/topics/a.htm")),
                 ReadText(m_content + QStringLiteral("/help/topics/a.htm")));
        // The build also has to create the Temp folder.
        QVERIFY(QFileInfo::exists(m_out + QStringLiteral("/Temp")));
    }

    // The reading table of the app: characters from Unihan (GBK ones only), phrases
    // from the content where they read otherwise than their characters.
    void hanziReadingsFromUnihanAndTheContentsPhrases() {
        // Paths in the written list are relative to the output folder and use forward slashes.
        QVERIFY(m_first.written.contains(QStringLiteral("data/HanziPinyin.dat")));
        const QByteArray bytes = ReadText(data(HanziPinyin::FileName())).toUtf8();
        HanziPinyin table;
        QVERIFY(table.parse(bytes) > 0);
        const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        // The key is anchored at the start of the line and closed by the tab, so that looking for
        // 上 does not hit the line of 早上.
        auto has = [&](const QString& key) {
            return !lines.filter(QRegularExpression(u'^' + key + u'\t')).isEmpty();
        };
        QVERIFY(has(QStringLiteral("中")));              // Unihan alone
        QVERIFY(!has(QString::fromUcs4(U"\U00020000"))); // outside GBK
        QVERIFY(has(QStringLiteral("早上")));            // zao3 shang5, not shang4
        QVERIFY(!has(QStringLiteral("桌子")));           // reads as its characters do
        // The phrase 早上 is found as a whole and gives shang5; 好 is then read on its own.
        QCOMPARE(table.pinyin(QStringLiteral("早上好")), QStringLiteral("zao3 shang5 hao3"));
        // Outside the phrase the character falls back to its own reading.
        QCOMPARE(table.pinyin(QStringLiteral("上")), QStringLiteral("shang4"));
        // This phrase has no line of its own, so the result is put together from the readings of
        // its two characters.
        QCOMPARE(table.pinyin(QStringLiteral("桌子")), QStringLiteral("zhuo1 zi5"));
        QCOMPARE(table.pinyin(QStringLiteral("中国")), QStringLiteral("zhong1")); // 国 is in neither source
        // A changed reading source rewrites the table; the same sources keep it.
        Scratch x;
        QVERIFY(copyContent(x));
        // A complete build first, so that the next run has something to compare with and its
        // written list shows only the effect of the new source.
        QVERIFY(BuildContent(x.content, x.out, m_cache).ok);
        const QString unihan = x.dir.filePath(QStringLiteral("Unihan.txt"));
        // U+56FD is 国, the character without a reading above. The source gives it with a tone
        // mark, guó, and the table must turn that into guo2.
        QVERIFY(WriteText(unihan, ReadText(FixtureUnihan()) + QStringLiteral("U+56FD\tkMandarin\tguó\n")));
        // The options are filled by hand because BuildContent has no parameter for the path of the
        // readings.
        BuildOptions o;
        o.contentDir = x.content;
        o.outDir = x.out;
        o.cacheDir = m_cache;
        o.toolIdentity = "test";
        o.unihanPath = unihan;
        const BuildResult r = ContentBuilder(o).run();
        QVERIFY2(r.ok, qPrintable(r.error));
        // The list must match exactly: a change in the readings concerns no other file of the
        // output.
        QCOMPARE(r.written, QStringList{QStringLiteral("data/HanziPinyin.dat")});
        QVERIFY(table.load(x.out + QStringLiteral("/data/HanziPinyin.dat")));
        QCOMPARE(table.pinyin(QStringLiteral("中国")), QStringLiteral("zhong1 guo2"));
    }

    // Runs the shared build again with the same content, output and cache. The time stamp is
    // compared as well as the flag, since a file rewritten with equal contents would still count
    // as a change.
    void secondRunChangesNothing() {
        const QDateTime stamp = QFileInfo(data(QStringLiteral("FxWords.dat"))).lastModified();
        const BuildResult again = BuildContent(m_content, m_out, m_cache);
        QVERIFY(again.ok);
        QVERIFY(again.upToDate);
        QCOMPARE(QFileInfo(data(QStringLiteral("FxWords.dat"))).lastModified(), stamp);
    }

    // Output and cache are both new, so nothing can be taken over and every recording has to be
    // synthesised again. That the number equals the one of the first build shows that this
    // happened.
    void soundsAreByteIdenticalFromAFreshCache() {
        QTemporaryDir other;
        const BuildResult r = BuildContent(m_content, other.filePath(QStringLiteral("bin")),
                                           other.filePath(QStringLiteral("cache")));
        QVERIFY(r.ok);
        QCOMPARE(r.synthesised, m_first.synthesised);
        // Each entry joins file and table with a bar. The databases are compared by their sound
        // columns, the plain sound files further down byte by byte.
        for (const QString& table :
             {QStringLiteral("FxWords.dat|TB_Word"), QStringLiteral("FxSent.dat|TB_Sentence")}) {
            const QStringList parts = table.split(u'|');
            const TableRows a = ReadTable(data(parts[0]), m_keys.dbPassword, parts[1]);
            // The keys of the shared build open this one too, since both were built from the same
            // keys.ini.
            const TableRows b = ReadTable(other.filePath(QStringLiteral("bin/data/")) + parts[0],
                                          m_keys.dbPassword, parts[1]);
            QCOMPARE(a.rows.size(), b.rows.size());
            for (int i = 0; i < a.rows.size(); ++i) {
                QCOMPARE(a.rows[i].value(QStringLiteral("Sound_Vk")),
                         b.rows[i].value(QStringLiteral("Sound_Vk")));
                QCOMPARE(a.rows[i].value(QStringLiteral("Sound_Chi")),
                         b.rows[i].value(QStringLiteral("Sound_Chi")));
            }
        }
        for (const QString& f : {QStringLiteral("MuteData/3.MP3"), QStringLiteral("Win.wav"),
                                 QStringLiteral("data/VkChi.mp3")}) {
            QFile x(m_out + u'/' + f), y(other.filePath(QStringLiteral("bin/")) + f);
            QVERIFY(x.open(QIODevice::ReadOnly) && y.open(QIODevice::ReadOnly));
            QVERIFY2(x.readAll() == y.readAll(), qPrintable(f));
        }
    }

    // Two edits in a row on one scratch build: first a changed word, then a removed book. Each run
    // is judged against the state that the previous one left.
    void anEditRebuildsOnlyWhatItTouches() {
        Scratch x;
        const QString &content = x.content, &out = x.out;
        QVERIFY(copyContent(x));
        QVERIFY(BuildContent(content, out, m_cache).ok);
        const QString path = content + QStringLiteral("/words/01-fixture.tsv");
        QString text = ReadText(path);
        // Changes the German word and its IPA but neither the id nor the Chinese. If the fixture
        // line ever reads otherwise, replace finds nothing and the check for one new recording
        // fails.
        text.replace(QStringLiteral("fx0003\tschön\tʃøːn\t形\t美丽的"),
                     QStringLiteral("fx0003\tschöner\tˈʃøːnɐ\t形\t美丽的"));
        QVERIFY(WriteText(path, text));
        const BuildResult r = BuildContent(content, out, m_cache);
        QVERIFY(r.ok);
        QCOMPARE(r.synthesised, 1); // the new German word; the pinyin is unchanged
        QVERIFY(r.written.contains(QStringLiteral("data/FxWords.dat")));
        // The edit left the names of books, units and lessons alone, so the catalogue has no
        // reason to change, nor have the sentences or pictures.
        QVERIFY(!r.written.contains(QStringLiteral("data/FxSent.dat")));
        QVERIFY(!r.written.contains(QStringLiteral("data/m_Data.dat")));
        QVERIFY(!r.written.contains(QStringLiteral("data/Resource.dat")));
        const TableRows words = x.table(QStringLiteral("FxWords.dat"), QStringLiteral("TB_Word"));
        // The row is found by position: editing an entry keeps its place in the book.
        QCOMPARE(CipherSet(x.keys()).decDanCi(words.rows[2].value(QStringLiteral("DanCi")).toString()),
                 QStringLiteral("schöner"));

        // A removed book's file goes; the catalogue follows.
        QVERIFY(QFile::remove(content + QStringLiteral("/sentences/01-fixture.tsv")));
        const BuildResult gone = BuildContent(content, out, m_cache);
        QVERIFY(gone.ok);
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/data/FxSent.dat")));
        // Only the user's own sentence book is left in the catalogue.
        QCOMPARE(x.table(QStringLiteral("m_Data.dat"), QStringLiteral("TB_jBook")).rows.size(), 1);
    }

    void aFileThatCannotBeWrittenFailsTheBuildAndIsRedoneNextRun() {
        Scratch x;
        // A folder where the sentence book goes: renaming the finished file into place fails.
        QVERIFY(QDir().mkpath(x.out + QStringLiteral("/data/FxSent.dat/x")));
        // The failure must not stop the build halfway: the error names the file that could not be
        // put in place, relative to the output folder.
        BuildResult r = BuildContent(m_content, x.out, m_cache);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("data/FxSent.dat: ")), qPrintable(r.error));
        // The other files were written all the same and are not written again.
        QVERIFY(r.written.contains(QStringLiteral("data/FxWords.dat")));
        // Clears the obstacle, so that the next run can put the file there.
        QVERIFY(QDir(x.out + QStringLiteral("/data/FxSent.dat")).removeRecursively());
        r = BuildContent(m_content, x.out, m_cache);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The failed run has to remember what it finished. Otherwise the retry would either write
        // all files again or take the missing one for done.
        QCOMPARE(r.written, QStringList{QStringLiteral("data/FxSent.dat")});
        QCOMPARE(x.table(QStringLiteral("FxSent.dat"), QStringLiteral("TB_Sentence")).rows.size(), 2);
    }

    // Puts a row into the user's library and rebuilds with force set. A forced build may rewrite
    // the content files, but u_Data.dat must keep the row and be listed as kept.
    void userDataIsNeverOverwritten() {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("bin"));
        QVERIFY(BuildContent(m_content, out, m_cache).ok);
        {
            // The inner block closes the database before the build runs and before the file is
            // opened again for reading.
            Database db(DatabaseBinding{QStringLiteral("U"), out + QStringLiteral("/data/u_Data.dat"),
                                        m_keys.dbPassword, false});
            QVERIFY(
                db.exec(QStringLiteral("INSERT INTO TB_cUnit (Book, Unit) VALUES ('用户词库', '我的单元')")));
        }
        // The last argument is force; without it an unchanged build would leave the file alone
        // anyway and the test would show nothing.
        const BuildResult r = BuildContent(m_content, out, m_cache, true);
        QVERIFY(r.ok);
        QVERIFY(r.kept.contains(QStringLiteral("data/u_Data.dat")));
        const TableRows units = ReadTable(out + QStringLiteral("/data/u_Data.dat"), m_keys.dbPassword,
                                          QStringLiteral("TB_cUnit"));
        QCOMPARE(units.rows.size(), 1);
        QCOMPARE(units.rows[0].value(QStringLiteral("Unit")).toString(), QStringLiteral("我的单元"));
    }

    // A content folder with nothing but keys.ini is valid. The output is still built, and the
    // catalogue lists only the user's book.
    void emptyContentBuildsAnEmptyCatalogue() {
        QTemporaryDir dir;
        const QString content = dir.filePath(QStringLiteral("content"));
        QDir().mkpath(content);
        // The key file is copied because the databases are opened below with the keys of the
        // shared build.
        QVERIFY(QFile::copy(m_content + QStringLiteral("/keys.ini"), content + QStringLiteral("/keys.ini")));
        const BuildResult r =
            BuildContent(content, dir.filePath(QStringLiteral("bin")), dir.filePath(QStringLiteral("cache")));
        QVERIFY2(r.ok, qPrintable(r.error));
        const TableRows books = ReadTable(dir.filePath(QStringLiteral("bin/data/m_Data.dat")),
                                          m_keys.dbPassword, QStringLiteral("TB_cBook"));
        QCOMPARE(books.rows.size(), 1);
        QCOMPARE(books.rows[0].value(QStringLiteral("Book")).toString(), QStringLiteral("用户词库"));
    }

    void aBookContinuesInALaterFile() {
        Scratch x;
        // The new file repeats the book name together with its database file, which marks it as a
        // continuation and not as a second book. Its name sorts after 01-fixture.tsv, as the dot
        // comes before the letter b, so its rows follow those already there.
        QVERIFY(copyContent(
            x, QStringLiteral("sentences/01-fixtureb.tsv"),
            QStringLiteral("@book\t测试句子\tFxSent.dat\n@unit\t测试句子二\n@lesson\t测试句子二第1课\n"
                           "fs0100\tGute Nacht!\t晚安！\twan3 an1!\n")));
        const BuildResult r = BuildContent(x.content, x.out, m_cache);
        QVERIFY2(r.ok, qPrintable(r.issues.isEmpty() ? r.error : r.issues.first().text()));
        // Two sentences from the fixture and the one added here.
        QCOMPARE(r.sentences, 3);
        QCOMPARE(x.table(QStringLiteral("m_Data.dat"), QStringLiteral("TB_jBook")).rows.size(),
                 2); // the book once, and the user's
        const TableRows units = x.table(QStringLiteral("m_Data.dat"), QStringLiteral("TB_jUnit"));
        // The new unit is added to the existing one and belongs to the same book.
        QCOMPARE(units.rows.size(), 2);
        QCOMPARE(units.rows[1].value(QStringLiteral("Unit")).toString(), QStringLiteral("测试句子二"));
        QCOMPARE(units.rows[1].value(QStringLiteral("Book")).toString(), QStringLiteral("测试句子"));
        const TableRows rows = x.table(QStringLiteral("FxSent.dat"), QStringLiteral("TB_Sentence"));
        // Both content files end up in one database, with the continued entry in the last row.
        QCOMPARE(rows.rows.size(), 3);
        QCOMPARE(CipherSet(x.keys()).decJuZi(rows.rows[2].value(QStringLiteral("JuZi")).toString()),
                 QStringLiteral("Gute Nacht!"));
        QCOMPARE(rows.rows[2].value(QStringLiteral("Lesson")).toString(), QStringLiteral("测试句子二第1课"));
    }

    void chineseVoiceReadsToneChanges() {
        // The Chinese recording of "不是" (written bu4 shi4) is the one of "bu2 shi4": the voice-sample
        // file spoken from that pinyin has the very same bytes.
        Scratch x;
        // In spoken Mandarin 不 changes from the fourth to the second tone before another fourth
        // tone. The content keeps the written bu4, so the change has to happen on the way to the
        // voice.
        QVERIFY(copyContent(x, QStringLiteral("words/02-more.tsv"),
                            QStringLiteral("@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\n"
                                           "fx0100\tnicht\tnɪçt\t副\t不是\tbu4 shi4\n")));
        const QString samples = x.content + QStringLiteral("/sounds/voice-samples.tsv");
        // Adds a sample file spoken from bu2 shi4, where no change is left to make. This is the
        // recording to compare with.
        QVERIFY(WriteText(samples, ReadText(samples) + QStringLiteral("VkTone.mp3\tzh\tbu2 shi4\n")));
        const BuildResult r = BuildContent(x.content, x.out, m_cache);
        QVERIFY2(r.ok, qPrintable(r.issues.isEmpty() ? r.error : r.issues.first().text()));
        const TableRows words = x.table(QStringLiteral("FxMore.dat"), QStringLiteral("TB_Word"));
        QCOMPARE(words.rows.size(), 1);
        QFile changed(x.out + QStringLiteral("/data/VkTone.mp3"));
        QVERIFY(changed.open(QIODevice::ReadOnly));
        // Equal bytes can be demanded because the synthesis is repeatable, as
        // soundsAreByteIdenticalFromAFreshCache shows.
        QCOMPARE(words.rows[0].value(QStringLiteral("Sound_Chi")).toByteArray(), changed.readAll());
    }

    // Each book database holds one row in TB_Check with a known text, enciphered like the book's
    // own entries: with the word cipher in a word book and the sentence cipher in a sentence book.
    // A reader can thus tell whether its key fits before it shows any entry.
    void everyBookCarriesItsCheckValue() {
        const CipherSet cipher(m_keys);
        const TableRows words =
            ReadTable(data(QStringLiteral("FxWords.dat")), m_keys.dbPassword, QStringLiteral("TB_Check"));
        QVERIFY2(words.ok, qPrintable(words.error));
        QCOMPARE(words.rows.size(), 1);
        QCOMPARE(cipher.decDanCi(words.rows[0].value(QStringLiteral("Value")).toString()), BookCheckText());
        const TableRows sentences =
            ReadTable(data(QStringLiteral("FxSent.dat")), m_keys.dbPassword, QStringLiteral("TB_Check"));
        QCOMPARE(sentences.rows.size(), 1);
        QCOMPARE(cipher.decJuZi(sentences.rows[0].value(QStringLiteral("Value")).toString()),
                 BookCheckText());
        // The user's library has none: it is not checked.
        QVERIFY(
            !ReadTable(data(QStringLiteral("u_Data.dat")), m_keys.dbPassword, QStringLiteral("TB_Check")).ok);
    }

    // With checkOnly set the builder reads and checks the content and fills the report, but
    // synthesises nothing and leaves no output folder, neither for valid content nor for faulty
    // content.
    void checkOnlyReadsAndChecksButMakesNothing() {
        Scratch x;
        const QString &content = x.content, &out = x.out;
        // A cache of its own, as the shared one already has recordings and could not show that
        // none were made.
        const QString cache = x.dir.filePath(QStringLiteral("cache"));
        QVERIFY(copyContent(
            x, QStringLiteral("words/02-more.tsv"),
            QStringLiteral("@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\n"
                           "fx0100\tder Morgen\tˈmɔʁɡən\t名\t早上\tzao3 shang5\t复数：die Morgen\n")));
        BuildOptions o;
        o.contentDir = content;
        o.outDir = out;
        o.cacheDir = cache;
        o.checkOnly = true;
        BuildResult r = ContentBuilder(o).run();
        QVERIFY2(r.ok, qPrintable(r.issues.isEmpty() ? r.error : r.issues.first().text()));
        // Five words of the fixture and the added one.
        QCOMPARE(r.words, 6);
        QCOMPARE(r.sentences, 2);
        QCOMPARE(r.synthesised, 0);
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(!QFileInfo::exists(cache + QStringLiteral("/recordings")));
        // "geht" is taught by "gehen", "Morgen" by the new word; the rest of the two sentences is not.
        QStringList untaught;
        // Each entry is brought into the form word, count, place, so that one comparison covers
        // the order as well. The list follows the order of the sentences.
        for (const UntaughtWord& w : r.untaught)
            untaught << QStringLiteral("%1 %2 %3").arg(w.word).arg(w.count).arg(w.first.text());
        QCOMPARE(untaught, (QStringList{QStringLiteral("Guten 1 sentences/01-fixture.tsv:4"),
                                        QStringLiteral("Wie 1 sentences/01-fixture.tsv:5"),
                                        QStringLiteral("es 1 sentences/01-fixture.tsv:5"),
                                        QStringLiteral("Ihnen 1 sentences/01-fixture.tsv:5")}));

        // A fault is reported the same way as by a build, and still nothing is made.
        QVERIFY(
            WriteText(content + QStringLiteral("/words/02-more.tsv"),
                      QStringLiteral("@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\n"
                                     "fx0100\tMorgen\tˈmɔʁɡən\t名\t早上\tzao3 shang5\t复数：die Morgen\n")));
        // The same options are used again, so the only difference to the first run is the article
        // missing before Morgen.
        r = ContentBuilder(o).run();
        QVERIFY(!r.ok);
        // Exactly one issue: the fault must not set off further messages about the same line.
        QCOMPARE(r.issues.size(), 1);
        QVERIFY2(
            r.issues.first().text().startsWith(QStringLiteral("words/02-more.tsv:4: the noun \"Morgen\"")),
            qPrintable(r.issues.first().text()));
        QVERIFY(!QFileInfo::exists(out));
    }

    // The report counts the distinct words and names those that more than one book teaches.
    void reportCountsWordsSharedBetweenBooks() {
        // Adds two words in a second book: Morgen is new, while Tisch repeats an entry of the
        // fixture. The same word in two books is allowed and only reported; within one book it is
        // refused, as a row of the data table below shows.
        Scratch x;
        QVERIFY(copyContent(
            x, QStringLiteral("words/02-more.tsv"),
            QStringLiteral("@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\n"
                           "fx0100\tder Morgen\tˈmɔʁɡən\t名\t早上\tzao3 shang5\t复数：die Morgen\n"
                           "fx0101\tder Tisch\ttɪʃ\t名\t桌子\tzhuo1 zi5\t复数：die Tische\n")));
        BuildOptions o;
        o.contentDir = x.content;
        o.outDir = x.out;
        o.cacheDir = x.dir.filePath(QStringLiteral("cache"));
        o.checkOnly = true;
        const BuildResult r = ContentBuilder(o).run();
        QVERIFY2(r.ok, qPrintable(r.issues.isEmpty() ? r.error : r.issues.first().text()));
        // 5 fixture words and 2 new ones make 7 entries. Tisch occurs twice, so 6 distinct words
        // remain.
        QCOMPARE(r.wordCount.entries, 7);
        QCOMPARE(r.wordCount.distinct, 6);
        QCOMPARE(r.wordCount.shared.size(), 1);
        const SharedWord& shared = r.wordCount.shared.first();
        QCOMPARE(shared.german, QStringLiteral("der Tisch"));
        // The places come in reading order, so the second one is the entry in the added file, its
        // fifth line.
        QCOMPARE(shared.places.size(), 2);
        QCOMPARE(shared.places[1].text(), QStringLiteral("words/02-more.tsv:5"));
        const QString report = VocabularyReport(r.wordCount, r.untaught);
        QVERIFY2(report.startsWith(QStringLiteral("# 7 word entries, 6 distinct words")), qPrintable(report));
        // The report puts content/ before each place, while the text of a place is relative to the
        // content folder.
        QVERIFY2(report.contains(QStringLiteral("der Tisch (名)\tcontent/words/01-fixture.tsv:5, "
                                                "content/words/02-more.tsv:5\n")),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("# %1 sentence words not taught").arg(r.untaught.size())),
                 qPrintable(report));
    }

    // Each row names a file to add to or replace in a copy of the fixture, its new text, and what
    // the report must say. The texts are written so that the broken rule sits on a known line.
    void badContentIsRefusedNamingFileAndLine_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // a line of the report must contain each "|" part

        QTest::newRow("unit name used in another book")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\t测试词汇二\n@lesson\t别的课\nfx0100\tdas "
               "Haus\thaʊs\t名\t房子\tfang2 zi5\t复数：die Häuser\n"
            << "words/02-more.tsv:2|word unit name \"测试词汇二\"|words/01-fixture.tsv:9";
        QTest::newRow("lesson name twice in a book")
            << "words/01-fixture.tsv"
            << "@book\t书\tFxWords.dat\n@unit\tU1\n@lesson\tL1\nfx0100\tdas Haus\thaʊs\t名\t房子\tfang2 "
               "zi5\t复数：die Häuser\n@unit\tU2\n@lesson\tL1\n"
            << "words/01-fixture.tsv:6|lesson name|\"L1\"|words/01-fixture.tsv:3";
        // Ids are shared between words and sentences. Here a sentence takes the id of a fixture
        // word, so the message names a place in another kind of file.
        QTest::newRow("id twice")
            << "sentences/02-more.tsv"
            << "@book\t别的句子\tFxSent2.dat\n@unit\tS9\n@lesson\tS9L\nfx0001\tHallo!\t你好！\tni3 hao3!\n"
            << "sentences/02-more.tsv:4|id \"fx0001\"|words/01-fixture.tsv:5";
        // The entry has five fields: it ends after the Chinese, and the pinyin is missing.
        QTest::newRow("missing field")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\nfx0100\tdas Haus\thaʊs\t名\t房子\n"
            << "words/02-more.tsv:4|6 to 8 fields";
        // Ł and ź have no place in Windows-1252, unlike the umlauts and ß of German words.
        QTest::newRow("German outside Windows-1252")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\nfx0100\tŁódź\twutʃ\t名\t罗兹\tluo2 zi1\n"
            << "words/02-more.tsv:4|Windows-1252";
        QTest::newRow("Han characters as pinyin")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\nfx0100\tdas Haus\thaʊs\t名\t房子\t房子\n"
            << "words/02-more.tsv:4|pinyin";
        QTest::newRow("entry before a lesson")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\tM1\nfx0100\tdas Haus\thaʊs\t名\t房子\tfang2 zi5\n"
            << "words/02-more.tsv:3|before any @lesson";
        // Written in lower case on purpose: the name of the catalogue, m_Data.dat, is reserved
        // whatever the case.
        QTest::newRow("reserved database file") << "words/02-more.tsv"
                                                << "@book\t别的书\tm_data.dat\n@unit\tM1\n@lesson\tM1L\n"
                                                << "words/02-more.tsv:1|reserved";
        // The builder adds a book of this name for the user, so content may not bring its own.
        QTest::newRow("the user's book as content")
            << "words/02-more.tsv"
            << "@book\t用户词库\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\n"
            << "words/02-more.tsv:1|user's own book";
        // The second node names g9 as its parent, but the tree has only g1 and g2.
        QTest::newRow("unknown tree parent") << "documents/grammar/tree.tsv"
                                             << "g1\t\t语法\t\ng2\tg9\t名词\t\n"
                                             << "documents/grammar/tree.tsv:2|parent key \"g9\"";
        // A human recording is stored as it is, so it has to be checked here. There is no line to
        // name, only the file.
        QTest::newRow("a recording that is not MP3") << "recordings/fx0003.mp3"
                                                     << "not a sound"
                                                     << "recordings/fx0003.mp3|not an MP3";
        // 房子 has two Han characters but the pinyin only one syllable. Without this check the voice
        // would leave out part of the word.
        QTest::newRow("pinyin of a word one syllable short")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\nfx0100\tdas Haus\thaʊs\t名\t房子\tfang2\t"
               "复数：die Häuser\n"
            << "words/02-more.tsv:4|1 syllables but \"房子\" has 2 Han characters";
        // The same count for sentences. Punctuation is left out: 你好！ has two characters to match,
        // and ni3! is one syllable.
        QTest::newRow("pinyin of a sentence one syllable short")
            << "sentences/02-more.tsv"
            << "@book\t别的句子\tFxSent2.dat\n@unit\tS9\n@lesson\tS9L\nfs0100\tHallo!\t你好！\tni3!\n"
            << "sentences/02-more.tsv:4|1 syllables";
        // The word has two syllables, so its IPA needs a stress mark. One-syllable words such as
        // Tisch pass without one.
        QTest::newRow("IPA without stress")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\nfx0100\tkaufen\tkaʊ̯fn̩\t动\t买\tmai3\n"
            << "words/02-more.tsv:4|no stress mark";
        // An entry marked 名 must begin with its article; everything else in this line is in order.
        QTest::newRow("noun without article")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\nfx0100\tHaus\thaʊs\t名\t房子\tfang2 zi5\t"
               "复数：die Häuser\n"
            << "words/02-more.tsv:4|has no article";
        // Six fields are enough for other words, but a noun must also give its forms in the
        // seventh.
        QTest::newRow("noun without forms") << "words/02-more.tsv"
                                            << "@book\t别的书\tFxMore.dat\n@unit\tM1\n@"
                                               "lesson\tM1L\nfx0100\tdas Haus\thaʊs\t名\t房子\tfang2 zi5\n"
                                            << "words/02-more.tsv:4|has no forms";
        // The forms of a verb are separated by en dashes, as in the fixture's gehen – ging – ist
        // gegangen. Plain hyphens are refused.
        QTest::newRow("verb forms with hyphens")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\nfx0100\tfahren\tˈfaːʁən\t动\t开车\tkai1 "
               "che1\tfahren - fuhr - ist gefahren\n"
            << "words/02-more.tsv:4|the forms \"fahren - fuhr - ist gefahren\" of the verb";
        // A verb that forms its perfect with sein has to state its forms, since a learner could
        // not tell this from the infinitive.
        QTest::newRow("sein verb without its forms")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\nfx0100\treisen\tˈʁaɪ̯zən\t动\t旅行\tlv3 "
               "xing2\n"
            << "words/02-more.tsv:4|\"reisen\" takes \"sein\"";
        // The transcription has everything else it needs, stress mark included; only the sign ʔ is
        // not accepted in a word book.
        QTest::newRow("glottal stop in a word book")
            << "words/02-more.tsv"
            << "@book\t别的书\tFxMore.dat\n@unit\tM1\n@lesson\tM1L\nfx0100\tdie "
               "Klimaanlage\tˈkliːmaˌʔanlaːɡə\t名\t"
               "空调\tkong1 tiao2\t复数：die Klimaanlagen\n"
            << "words/02-more.tsv:4|glottal stop";
        QTest::newRow("a page writing -en as a syllabic n")
            << "documents/introduction/i1.html"
            << "<html><body>\n<p>gehen [ˈɡeːən]</p>\n<p>laufen [ˈlaʊ̯fn̩]</p>\n</body></html>\n"
            << "documents/introduction/i1.html:3|syllabic n̩";
        // Symbol explanations are checked as well. Here the prefix ver- is written with ɐ alone.
        QTest::newRow("a symbol explanation writing ver- as a bare ɐ")
            << "pronunciation/explain/v01.html"
            << "<p>verstehen [fɐˈʃteːən]</p>\n"
            << "pronunciation/explain/v01.html:1|ver-/er-";
        // The new file continues the fixture's book, and the check for repeated words goes across
        // both files. The message names the entry already there.
        QTest::newRow("a word twice in a book, across a continued file")
            << "words/02-more.tsv"
            << "@book\t测试词汇\tFxWords.dat\n@unit\t测试词汇三\n@lesson\t测试词汇三第1组\nfx0100\tder "
               "Tisch\ttɪʃ\t名\t桌子\tzhuo1 zi5\t复数：die Tische\n"
            << "words/02-more.tsv:4|\"der Tisch\" (名) is already in book \"测试词汇\" at "
               "words/01-fixture.tsv:5";
        // The German text alone decides: the two entries have different ids, lessons and
        // translations and still count as the same sentence.
        QTest::newRow("a sentence twice in a book")
            << "sentences/01-fixture.tsv"
            << "@book\t测试句子\tFxSent.dat\n@unit\tS1\n@lesson\tS1L\nfs0001\tHallo!\t你好！\tni3 "
               "hao3!\n@lesson\tS2L\nfs0002\tHallo!\t喂！\twei4!\n"
            << "sentences/01-fixture.tsv:6|\"Hallo!\" is already in book \"测试句子\" at "
               "sentences/01-fixture.tsv:4";
        // A book is continued only if name and database file both match. With another file it is a
        // second book under a name already taken.
        QTest::newRow("a book name again with another file")
            << "words/02-more.tsv"
            << "@book\t测试词汇\tFxOther.dat\n@unit\t测试词汇三\n@lesson\t测试词汇三第1组\n"
            << "words/02-more.tsv:1|book name \"测试词汇\" is already used at words/01-fixture.tsv:2";
        // The unit last opened in the earlier file does not carry over, so a continuing file has
        // to start with a @unit line.
        QTest::newRow("a continued book opens its own unit")
            << "words/02-more.tsv"
            << "@book\t测试词汇\tFxWords.dat\n@lesson\t测试词汇二第2组\n"
            << "words/02-more.tsv:2|@lesson before any @unit";
        // Replaces the whole key file. XYZ are not hexadecimal digits, and the fault is reported
        // with its line like one in the word lists.
        QTest::newRow("bad key file") << "keys.ini"
                                      << "[Keys]\nDbPassword=XYZ\n"
                                      << "keys.ini:2|hexadecimal";
    }

    void badContentIsRefusedNamingFileAndLine() {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Scratch x;
        QVERIFY(copyContent(x, file, text));
        const BuildResult r = BuildContent(x.content, x.out, m_cache);
        // A refusal needs both: the build fails, and at least one issue says where.
        QVERIFY(!r.ok);
        QVERIFY(!r.issues.isEmpty());
        bool found = false;
        QStringList all;
        for (const ContentIssue& i : r.issues) {
            const QString line = i.text();
            all << line;
            bool every = true;
            // All parts must occur in the same message. Parts spread over several issues do not
            // count, so the file and line belong to the fault that is named.
            for (const QString& part : expected.split(u'|'))
                every = every && line.contains(part);
            found = found || every;
        }
        // On failure all messages are printed, which shows what the builder reported instead.
        QVERIFY2(found, qPrintable(all.join(QStringLiteral("\n"))));
        // The content is checked as a whole before any output is made, so a refused build leaves
        // no data folder, not even for the books without a fault.
        QVERIFY2(!QFileInfo::exists(x.out + QStringLiteral("/data")),
                 "nothing is written for refused content");
    }
};

QTEST_MAIN(TestContentBuilder)
#include "test_content_builder.moc"
