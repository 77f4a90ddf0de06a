// The built-in content as built by `make content` (build/bin): it matches the
// sources, and every word and sentence has its transcription, meaning and both
// recordings, which decode; every noun has its forms; and there is as much content
// as a course to A2 needs.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

#include "audio/AudioFile.h"
#include "content/NotationCheck.h"
#include "content/Pictures.h"
#include "content/SourceReader.h"
#include "content/VocabularyReport.h"
#include "store/FieldCipher.h"
#include "support/ContentTestSupport.h"

// Compares the parsed source content with the databases and files built from it. Qt Test runs
// initTestCase first, which fills the folder paths, the keys and the parsed sources; the other
// slots only read these, so none depends on another's result. Most slots open tables with the
// shared password, compare row counts with the sources and then walk the rows, while
// notationAndReport looks at the sources alone and contentTargets holds fixed amounts. A failing
// check returns from its slot at once, so later lines may rely on it.
class TestRealContent : public QObject {
    Q_OBJECT

    QString m_bin, m_content;
    // Filled once from the built data folder; dbPassword opens the tables, and the whole set
    // builds the CipherSet that decrypts the text columns.
    StoreKeys m_keys;
    ContentSet m_sources;

    QString data(const QString& name) const { return m_bin + QStringLiteral("/data/") + name; }

    // Decoding is judged by length: the default 44100 / 5 is 8820 frames, a fifth of a second at
    // 44.1 kHz. A recording that decodes to fewer frames counts as broken.
    static bool decodes(const QByteArray& mp3, qint64 minFrames = 44100 / 5) {
        return DecodedFrames(mp3, AudioFile::Mp3) >= minFrames;
    }

private slots:
    // A skip here skips the whole class, and a failure here stops the other slots from running. A
    // missing environment or build is a skip, because there is nothing to test; unreadable keys or
    // faulty sources are a failure.
    void initTestCase() {
        const QString binary = qEnvironmentVariable("VK_BINARY_DIR");
        const QString source = qEnvironmentVariable("VK_SOURCE_DIR");
        if (binary.isEmpty() || source.isEmpty())
            QSKIP("VK_BINARY_DIR / VK_SOURCE_DIR not set (run through ctest)");
        m_bin = QDir(binary).filePath(QStringLiteral("bin"));
        m_content = QDir(source).filePath(QStringLiteral("content"));
        // This one file stands for the whole build; the presence of the others is left to the
        // slots.
        if (!QFileInfo::exists(data(QStringLiteral("m_Data.dat"))))
            QSKIP("no built content in the build folder: run `make content` (make test does) first");
        QString err;
        QVERIFY2(LoadKeys(m_bin + QStringLiteral("/data"), &m_keys, &err), qPrintable(err));
        QVector<ContentIssue> issues;
        ReadContent(m_content, &m_sources, &issues);
        // The message may be evaluated even when the check passes, so the conditional keeps
        // first() from being called on an empty list.
        QVERIFY2(issues.isEmpty(), qPrintable(issues.isEmpty() ? QString() : issues.first().text()));
    }

    void catalogueNamesEveryBookAndItsFile() {
        for (const QString& table : {QStringLiteral("TB_cBook"), QStringLiteral("TB_jBook")}) {
            const TableRows books = ReadTable(data(QStringLiteral("m_Data.dat")), m_keys.dbPassword, table);
            QVERIFY2(books.ok, qPrintable(books.error));
            const auto& src =
                table == QLatin1String("TB_cBook") ? m_sources.wordBooks : m_sources.sentenceBooks;
            // This has to come before the loop: a mismatch leaves the slot, so rows[i] below stays
            // within the table.
            QCOMPARE(books.rows.size(), src.size() + 1); // and the user's book, last
            for (int i = 0; i < src.size(); ++i) {
                // Books are paired by position, so the catalogue must keep the order of the
                // sources as well as their names.
                QCOMPARE(books.rows[i].value(QStringLiteral("Book")).toString(), src[i].name);
                QVERIFY2(
                    QFileInfo::exists(data(books.rows[i].value(QStringLiteral("DBFileName")).toString())),
                    qPrintable(src[i].name));
            }
            QCOMPARE(books.rows.last().value(QStringLiteral("DBFileName")).toString(),
                     QStringLiteral("u_Data.dat"));
        }
    }

    // Walks the source tree and the built table side by side, one row per word, and compares the
    // text columns after decryption. The position and German word in each message lead back to the
    // source entry.
    void everyWordHasTranscriptionMeaningAndBothRecordings() {
        const CipherSet cipher(m_keys);
        int checked = 0;
        for (const BookSrc& b : m_sources.wordBooks) {
            const TableRows rows = ReadTable(data(b.fileName), m_keys.dbPassword, QStringLiteral("TB_Word"));
            QVERIFY2(rows.ok, qPrintable(b.fileName + QStringLiteral(": ") + rows.error));
            // The row count must equal the book's entry count before the walk below takes rows by
            // a running index.
            QCOMPARE(rows.rows.size(), b.entryCount());
            int i = 0;
            for (const UnitSrc& u : b.units)
                for (const LessonSrc& l : u.lessons)
                    for (const WordItem& w : l.words) {
                        // No key links a row to its word. The index runs on across units and
                        // lessons and restarts for each book, so the table must hold the words in
                        // source order; one row out of place makes the comparisons below fail from
                        // there on.
                        const QVariantMap& row = rows.rows[i++];
                        const QString where = w.pos.text() + QStringLiteral(" ") + w.german;
                        // The word and its meaning are stored encrypted, each with its own
                        // decoding method, and must decrypt to exactly the source text. The
                        // transcription, lesson and forms columns are compared as they are read.
                        QCOMPARE(cipher.decDanCi(row.value(QStringLiteral("DanCi")).toString()), w.german);
                        QCOMPARE(cipher.decCiYi(row.value(QStringLiteral("CiYi")).toString()), w.meaning);
                        QVERIFY2(!w.meaning.isEmpty(), qPrintable(where));
                        const QString ipa = row.value(QStringLiteral("YinBiao")).toString();
                        // The transcription must have something between its brackets: "[]" has
                        // size 2 and fails, "[a]" has size 3 and passes.
                        QVERIFY2(ipa.size() > 2 && ipa.startsWith(u'[') && ipa.endsWith(u']'),
                                 qPrintable(where));
                        QCOMPARE(row.value(QStringLiteral("Lesson")).toString(), l.name);
                        // Nouns show their plural (or that they have none) beside the meaning.
                        const QString forms = row.value(QStringLiteral("BianXing")).toString();
                        // The built column must equal the source first, so a noun that then fails
                        // the emptiness check below lacks its forms in the source too.
                        QCOMPARE(forms, w.forms);
                        if (w.partOfSpeech == QStringLiteral("名"))
                            QVERIFY2(!forms.isEmpty(), qPrintable(where + QStringLiteral(" has no plural")));
                        // Both recordings use the default minimum of 8820 frames, since a single
                        // word can be very short.
                        QVERIFY2(decodes(row.value(QStringLiteral("Sound_Vk")).toByteArray()),
                                 qPrintable(where + QStringLiteral(" German")));
                        QVERIFY2(decodes(row.value(QStringLiteral("Sound_Chi")).toByteArray()),
                                 qPrintable(where + QStringLiteral(" Chinese")));
                        ++checked;
                    }
        }
        // The number is only logged; the least number of words is held in contentTargets.
        qInfo("%d words checked", checked);
    }

    // Follows the same row-by-row walk as the words, but decrypts with the sentence methods of
    // CipherSet and asks for longer recordings.
    void everySentenceHasBothRecordings() {
        const CipherSet cipher(m_keys);
        int checked = 0;
        for (const BookSrc& b : m_sources.sentenceBooks) {
            const TableRows rows =
                ReadTable(data(b.fileName), m_keys.dbPassword, QStringLiteral("TB_Sentence"));
            QVERIFY2(rows.ok, qPrintable(b.fileName + QStringLiteral(": ") + rows.error));
            // Guards the running index below, as in the word check.
            QCOMPARE(rows.rows.size(), b.entryCount());
            int i = 0;
            for (const UnitSrc& u : b.units)
                for (const LessonSrc& l : u.lessons)
                    for (const SentenceItem& s : l.sentences) {
                        const QVariantMap& row = rows.rows[i++];
                        const QString where = s.pos.text() + QStringLiteral(" ") + s.german;
                        QCOMPARE(cipher.decJuZi(row.value(QStringLiteral("JuZi")).toString()), s.german);
                        QCOMPARE(cipher.decJuYi(row.value(QStringLiteral("JuYi")).toString()), s.chinese);
                        QVERIFY2(!s.chinese.isEmpty(), qPrintable(where));
                        // A sentence must last at least 22050 frames, half a second at 44.1 kHz,
                        // so a recording that would do for a word can be too short here.
                        QVERIFY2(decodes(row.value(QStringLiteral("Sound_Vk")).toByteArray(), 44100 / 2),
                                 qPrintable(where));
                        QVERIFY2(decodes(row.value(QStringLiteral("Sound_Chi")).toByteArray(), 44100 / 2),
                                 qPrintable(where));
                        ++checked;
                    }
        }
        qInfo("%d sentences checked", checked);
    }

    // Checks the three tables of the voice database against the sources. Letters and symbols hold
    // WAV sound and need more than 1000 frames; the sample words hold MP3 and go through decodes
    // with its default minimum.
    void pronunciationContent() {
        const QString voice = data(QStringLiteral("VoiceDB.dat"));
        const TableRows letters = ReadTable(voice, m_keys.dbPassword, QStringLiteral("GermanLetter"));
        QVERIFY2(letters.ok, qPrintable(letters.error));
        QCOMPARE(letters.rows.size(), m_sources.letters.size());
        for (const QVariantMap& r : letters.rows)
            QVERIFY2(DecodedFrames(r.value(QStringLiteral("Sound")).toByteArray(), AudioFile::Wav) > 1000,
                     qPrintable(r.value(QStringLiteral("Letter")).toString()));
        const TableRows symbols = ReadTable(voice, m_keys.dbPassword, QStringLiteral("PhoneticVoice"));
        QCOMPARE(symbols.rows.size(), m_sources.symbols.size());
        for (const QVariantMap& r : symbols.rows) {
            const QString s = r.value(QStringLiteral("Letter")).toString();
            QVERIFY2(DecodedFrames(r.value(QStringLiteral("Sound")).toByteArray(), AudioFile::Wav) > 1000,
                     qPrintable(s));
            // A symbol needs its explanation as well as its sound; letters have no such check.
            QVERIFY2(!r.value(QStringLiteral("Explain")).toByteArray().isEmpty(), qPrintable(s));
        }
        const TableRows samples = ReadTable(voice, m_keys.dbPassword, QStringLiteral("WordSample"));
        QCOMPARE(samples.rows.size(), m_sources.samples.size());
        for (const QVariantMap& r : samples.rows)
            QVERIFY2(decodes(r.value(QStringLiteral("Sound")).toByteArray()),
                     qPrintable(r.value(QStringLiteral("Word")).toString()));
    }

    // The two document trees are checked by their node counts only; whether topics have text is
    // checked in contentTargets.
    void documentsPicturesAndSounds() {
        const TableRows intro = ReadTable(data(QStringLiteral("GData.dat")), m_keys.dbPassword,
                                          QStringLiteral("Introduction_TV"));
        QVERIFY2(intro.ok, qPrintable(intro.error));
        QCOMPARE(intro.rows.size(), m_sources.introduction.nodes.size());
        const TableRows grammar =
            ReadTable(data(QStringLiteral("GData.dat")), m_keys.dbPassword, QStringLiteral("Quorela_TV"));
        QCOMPARE(grammar.rows.size(), m_sources.grammar.nodes.size());

        const TableRows pics =
            ReadTable(data(QStringLiteral("Resource.dat")), m_keys.dbPassword, QStringLiteral("PIC"));
        QCOMPARE(pics.rows.size(), kPictureCount);
        // Data that is not a readable JPEG gives a null image of size 0 x 0, so this one
        // comparison covers both decoding and the exact board size.
        for (const QVariantMap& r : pics.rows)
            QCOMPARE(QImage::fromData(r.value(QStringLiteral("PIC")).toByteArray(), "JPEG").size(),
                     QSize(kBoardWidth, kBoardHeight));
        const TableRows icons =
            ReadTable(data(QStringLiteral("Resource.dat")), m_keys.dbPassword, QStringLiteral("ICO"));
        QCOMPARE(icons.rows.size(), kIconCount);

        // Paths are relative to the bin folder, and only existence is checked. Some names differ
        // just in case, such as ok.wav and OK.wav: a case-sensitive file system needs both files,
        // so neither entry is a duplicate.
        for (const QString& f :
             {QStringLiteral("ok.wav"), QStringLiteral("no.wav"), QStringLiteral("click.wav"),
              QStringLiteral("fail.wav"), QStringLiteral("WRONG.wav"), QStringLiteral("pass.wav"),
              QStringLiteral("Win.wav"), QStringLiteral("OK.wav"), QStringLiteral("Fail.wav"),
              QStringLiteral("MuteData/1.MP3"), QStringLiteral("MuteData/5.MP3"),
              QStringLiteral("data/VkGer.mp3"), QStringLiteral("data/VkChi.mp3"),
              QStringLiteral("data/VkCuVar.Dat"), QStringLiteral("data/u_Data.dat"),
              QStringLiteral("data/TempDB.dat")})
            QVERIFY2(QFileInfo::exists(m_bin + u'/' + f), qPrintable(f));
    }

    // One transcription notation, "ist" forms on every sein verb; and the report: the
    // words the books share and the sentence words no book teaches must not grow back
    // (after the A2 review: 2305 distinct words, 18 shared, 243 untaught; before it 2264, 30 and 257).
    void notationAndReport() {
        // Works on the sources alone, so a failure here is mended in the content files and not in
        // the build.
        const QVector<ContentIssue> notation = CheckNotation(m_sources);
        QVERIFY2(notation.isEmpty(), qPrintable(notation.isEmpty() ? QString() : notation.first().text()));
        const WordCount count = CountWords(m_sources);
        // The limits are one-sided: more distinct words pass, while a 19th shared word or a 244th
        // untaught one fails. When the content improves, tightening the numbers keeps the gain.
        QVERIFY2(count.distinct >= 2305, qPrintable(QStringLiteral("%1 distinct words").arg(count.distinct)));
        QVERIFY2(count.shared.size() <= 18,
                 qPrintable(QStringLiteral("%1 words in more than one book").arg(count.shared.size())));
        const QVector<UntaughtWord> untaught = SentenceWordsNotTaught(m_sources);
        QVERIFY2(untaught.size() <= 243,
                 qPrintable(QStringLiteral("%1 sentence words no book teaches").arg(untaught.size())));
    }

    // How much content there is: a course to A2.
    void contentTargets() {
        // Adds up entries book by book, so a word taught in two books counts twice here, unlike
        // the distinct count in notationAndReport.
        int words = 0;
        for (const BookSrc& b : m_sources.wordBooks)
            words += b.entryCount();
        QVERIFY2(words >= 2000, qPrintable(QStringLiteral("%1 words").arg(words)));

        // Points into m_sources, which must not change while the pointer is in use. It stays null
        // when no book has the name, and the check after the loop stops the slot before it is
        // dereferenced.
        const BookSrc* book900 = nullptr;
        for (const BookSrc& b : m_sources.sentenceBooks)
            if (b.name == QStringLiteral("德语900句"))
                book900 = &b;
        QVERIFY2(book900, "no sentence book 德语900句");
        const TableRows sentences =
            ReadTable(data(book900->fileName), m_keys.dbPassword, QStringLiteral("TB_Sentence"));
        QVERIFY2(sentences.ok, qPrintable(sentences.error));
        // The count is exact and taken from the built table, so an added sentence fails as surely
        // as a lost one.
        QCOMPARE(sentences.rows.size(), 900);

        const QString voice = data(QStringLiteral("VoiceDB.dat"));
        const TableRows letters = ReadTable(voice, m_keys.dbPassword, QStringLiteral("GermanLetter"));
        // pronunciationContent only compares the build with the sources, so an entry dropped from
        // both would pass there; the fixed numbers here catch it.
        QCOMPARE(letters.rows.size(), 30);
        const TableRows symbols = ReadTable(voice, m_keys.dbPassword, QStringLiteral("PhoneticVoice"));
        QCOMPARE(symbols.rows.size(), 48);
        const TableRows samples = ReadTable(voice, m_keys.dbPassword, QStringLiteral("WordSample"));
        // Tallies sample words by the Letter column, which must hold the same text as Letter in
        // PhoneticVoice for the two tables to match up.
        QHash<QString, int> perSymbol;
        for (const QVariantMap& r : samples.rows)
            ++perSymbol[r.value(QStringLiteral("Letter")).toString()];
        for (const QVariantMap& r : symbols.rows) {
            const QString symbol = r.value(QStringLiteral("Letter")).toString();
            // value() gives 0 for a symbol without samples, so such a symbol fails here as one
            // with two does.
            QVERIFY2(perSymbol.value(symbol) >= 3,
                     qPrintable(
                         QStringLiteral("%1 has %2 sample words").arg(symbol).arg(perSymbol.value(symbol))));
        }

        // A topic is a grammar node with its own document.
        const TableRows docs =
            ReadTable(data(QStringLiteral("GData.dat")), m_keys.dbPassword, QStringLiteral("NevoriaCJ_Data"));
        QVERIFY2(docs.ok, qPrintable(docs.error));
        int topics = 0;
        // A document of nothing but white space is trimmed to empty and not counted, so blank rows
        // cannot help reach the 40.
        for (const QVariantMap& r : docs.rows)
            if (!r.value(QStringLiteral("Data")).toByteArray().trimmed().isEmpty())
                ++topics;
        QVERIFY2(topics >= 40, qPrintable(QStringLiteral("%1 grammar topics with a document").arg(topics)));
    }
};

// Creates the application object and runs the slots. The moc file is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRealContent)
#include "test_real_content.moc"
