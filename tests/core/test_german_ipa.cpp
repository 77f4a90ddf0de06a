// Learners' own words are transcribed by espeak-ng; what they see must read like the
// built books' transcriptions.
#include "core/GermanIpa.h"

#include <QTest>

// Two table-driven checks: BookIpa turns espeak-ng's notation into the books', and TranscribedPart
// picks the part of a German entry that gets transcribed.
class TestGermanIpa : public QObject {
    Q_OBJECT
private slots:
    void bookNotation_data() {
        QTest::addColumn<QString>("espeak");
        QTest::addColumn<QString>("book");
        // espeak-ng 1.51's output for the words named
        QTest::newRow("Haus: stress to the word start, diphthong marked") << "hˈaʊs"
                                                                          << "ˈhaʊ̯s";
        // espeak-ng puts the stress mark right before the vowel, the books put it before the
        // syllable. Here only the k belongs to the stressed syllable, so the mark moves back by
        // one sign.
        QTest::newRow("bekommen: one consonant moves") << "bəkˈɔmən"
                                                       << "bəˈkɔmən";
        // Three changes in one word: the mark jumps back over all of ʃtɾ, ɾ becomes ʁ and ɑː
        // becomes aː.
        QTest::newRow("Straße: whole onset, tapped r, long a") << "ʃtɾˈɑːsə"
                                                               << "ˈʃtʁaːsə";
        // The mark moves over ʃ alone. Taking tʃ as one onset would put it before the t and split
        // the prefix.
        QTest::newRow("Entschuldigung: ent|schul, not en|tschul") << "ɛntʃˈʊldɪɡʊŋ"
                                                                  << "ɛntˈʃʊldɪɡʊŋ";
        // The secondary mark already stands at the start and stays there; ɜ becomes ɐ.
        QTest::newRow("Unterhaltung: secondary mark, vocalised r") << "ˌʊntɜhˈaltʊŋ"
                                                                   << "ˌʊntɐˈhaltʊŋ";
        QTest::newRow("verstehen: medial onset cluster") << "fɛɾʃtˈeːən"
                                                         << "fɛʁˈʃteːən";
        // Unlike tʃ above, ts moves as a whole.
        QTest::newRow("bezahlen: ts onset") << "bətsˈɑːlən"
                                            << "bəˈtsaːlən";
        // Of the cluster fʃt only ʃt moves; f closes the syllable before it.
        QTest::newRow("aufstehen: mark after a long vowel") << "ˈaʊfʃtˌeːən"
                                                            << "ˈaʊ̯fˌʃteːən";
        // The search for the onset ends at the blank, so each word gets its own mark.
        QTest::newRow("two words") << "ɡˈuːtən mˈɔɾɡən"
                                   << "ˈɡuːtən ˈmɔʁɡən";
        QTest::newRow("already marked diphthong is not marked twice") << "hˈaʊ̯s"
                                                                      << "ˈhaʊ̯s";
        // No consonant stands before the mark, so it stays; only ɔø changes, to ɔʏ̯.
        QTest::newRow("Euro: espeak's eu") << "ˈɔøroː"
                                           << "ˈɔʏ̯roː";
        QTest::newRow("empty") << ""
                               << "";
    }
    void bookNotation() {
        QFETCH(QString, espeak);
        QFETCH(QString, book);
        QCOMPARE(BookIpa(espeak), book);
    }

    void articleDropped_data() {
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("transcribed");
        QTest::newRow("neuter noun") << "das Haus"
                                     << "Haus";
        // Blanks before, between and after the words go too.
        QTest::newRow("feminine, extra spaces") << "  die   Straße "
                                                << "Straße";
        QTest::newRow("masculine") << "der Bahnhof"
                                   << "Bahnhof";
        QTest::newRow("no article") << "gehen"
                                    << "gehen";
        // With nothing behind it the article is kept, so there is still a word to transcribe.
        QTest::newRow("the article alone") << "die"
                                           << "die";
        // The word after "das" starts with a small letter, and the whole text stays.
        QTest::newRow("not a noun after it") << "das ist gut"
                                             << "das ist gut";
        // The article has to be a whole word; the first three letters of "Dienstag" do not count.
        QTest::newRow("a word starting like one") << "Dienstag"
                                                  << "Dienstag";
    }
    void articleDropped() {
        QFETCH(QString, german);
        QFETCH(QString, transcribed);
        QCOMPARE(TranscribedPart(german), transcribed);
    }
};

// No application object is made, as both functions work on strings alone.
QTEST_APPLESS_MAIN(TestGermanIpa)
#include "test_german_ipa.moc"
