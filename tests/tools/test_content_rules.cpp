// The mechanical rules of word and sentence lines, case by case.
#include <QtTest>

#include "content/ContentRules.h"
#include "content/Pinyin.h"

class TestContentRules : public QObject {
    Q_OBJECT

    // An empty expectation: no problem; otherwise the problem must contain it.
    static void expectProblem(const QString& problem, const QString& expected) {
        if (expected.isEmpty())
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        else
            QVERIFY2(problem.contains(expected), qPrintable(QStringLiteral("got: ") + problem));
    }

private slots:
    void syllableNuclei_data() {
        QTest::addColumn<QString>("ipa");
        QTest::addColumn<int>("syllables");
        QTest::newRow("one vowel") << "tɪʃ" << 1;
        QTest::newRow("long vowel then schwa") << "ˈɡeːən" << 2;
        QTest::newRow("marked diphthong") << "haɪ̯m" << 1;
        QTest::newRow("unmarked diphthong") << "haɪm" << 1;
        QTest::newRow("ɔʏ̯ diphthong") << "ˈfʁɔʏ̯ən" << 2;
        QTest::newRow("syllabic n") << "ˈkaʊ̯fn̩" << 2;
        QTest::newRow("syllabic l") << "ˈʃpiːl̩" << 2;
        QTest::newRow("non-syllabic ɐ") << "uːɐ̯" << 1;
        QTest::newRow("vocalic ɐ") << "ˈfaːtɐ" << 2;
        QTest::newRow("non-syllabic i") << "faˈmiːli̯ə" << 3;
        QTest::newRow("compound") << "ˈkliːmaˌʔanlaːɡə" << 5;
        QTest::newRow("tie bar") << "t͡sʊk" << 1;
    }
    void syllableNuclei() {
        QFETCH(QString, ipa);
        QFETCH(int, syllables);
        QCOMPARE(IpaSyllables(ipa), syllables);
    }

    void stressAndLength_data() {
        QTest::addColumn<QString>("ipa");
        QTest::addColumn<QString>("problem");
        QTest::newRow("one syllable needs none") << "tɪʃ"
                                                 << "";
        QTest::newRow("stressed") << "ˈɡeːən"
                                  << "";
        QTest::newRow("two syllables unstressed") << "ɡeːən"
                                                  << "has 2 syllables but no stress mark";
        QTest::newRow("diphthong stays one syllable") << "fʁɔɪ̯nt"
                                                      << "";
        QTest::newRow("syllabic consonant counts") << "kaʊ̯fn̩"
                                                   << "\"kaʊ̯fn̩\" has 2 syllables";
        QTest::newRow("secondary stress alone") << "kliːmaˌʔanlaːɡə"
                                                << "no stress mark";
        QTest::newRow("every word of a phrase") << "t͡sʊm ˈbaɪ̯ʃpiːl"
                                                << "";
        QTest::newRow("unstressed word in a phrase") << "ˈɡuːtn̩ moʁɡn̩"
                                                     << "\"moʁɡn̩\" has 2 syllables";
        QTest::newRow("reflexive verb") << "zɪç ˈfʁɔʏ̯ən"
                                        << "";
        QTest::newRow("colon as length") << "taːk ta:k"
                                         << "write \"ː\"";
        QTest::newRow("apostrophe as stress") << "'haːbn̩"
                                              << "apostrophe";
    }
    void stressAndLength() {
        QFETCH(QString, ipa);
        QFETCH(QString, problem);
        expectProblem(IpaProblem(ipa), problem);
    }

    void articlesAndForms_data() {
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("pos");
        QTest::addColumn<QString>("forms");
        QTest::addColumn<QString>("problem");
        QTest::newRow("noun with plural") << "der Tisch"
                                          << "名"
                                          << "复数：die Tische"
                                          << "";
        QTest::newRow("noun without plural") << "das Obst"
                                             << "名"
                                             << "无复数"
                                             << "";
        QTest::newRow("plural-only noun") << "die Leute"
                                          << "名"
                                          << "只用复数"
                                          << "";
        QTest::newRow("country") << "Deutschland"
                                 << "名"
                                 << "无冠词；无复数"
                                 << "";
        QTest::newRow("no article") << "Tisch"
                                    << "名"
                                    << "复数：die Tische"
                                    << "has no article";
        QTest::newRow("no article, not marked") << "Deutschland"
                                                << "名"
                                                << "无复数"
                                                << "has no article";
        QTest::newRow("no forms") << "der Tisch"
                                  << "名"
                                  << ""
                                  << "has no forms";
        QTest::newRow("ASCII colon") << "der Tisch"
                                     << "名"
                                     << "复数: die Tische"
                                     << "are not";
        QTest::newRow("plural without die") << "der Tisch"
                                            << "名"
                                            << "复数：Tische"
                                            << "are not";
        QTest::newRow("plural only after the marker") << "Japan"
                                                      << "名"
                                                      << "复数：die Japans；无冠词"
                                                      << "has no article";
        QTest::newRow("strong verb") << "gehen"
                                     << "动"
                                     << "gehen – ging – ist gegangen"
                                     << "";
        QTest::newRow("vowel change") << "fahren"
                                      << "动"
                                      << "fahren (fährt) – fuhr – ist gefahren"
                                      << "";
        QTest::newRow("weak verb without forms") << "kaufen"
                                                 << "动"
                                                 << ""
                                                 << "";
        QTest::newRow("hyphens") << "gehen"
                                 << "动"
                                 << "gehen - ging - ist gegangen"
                                 << "are not";
        QTest::newRow("no blanks") << "gehen"
                                   << "动"
                                   << "gehen–ging–ist gegangen"
                                   << "are not";
        QTest::newRow("two parts") << "gehen"
                                   << "动"
                                   << "gehen – ging"
                                   << "are not";
        QTest::newRow("no auxiliary") << "gehen"
                                      << "动"
                                      << "gehen – ging – gegangen"
                                      << "are not";
        QTest::newRow("adjective forms are free") << "gut"
                                                  << "形"
                                                  << "besser – am besten"
                                                  << "";
    }
    void articlesAndForms() {
        QFETCH(QString, german);
        QFETCH(QString, pos);
        QFETCH(QString, forms);
        QFETCH(QString, problem);
        WordItem w;
        w.german = german;
        w.partOfSpeech = pos;
        w.forms = forms;
        expectProblem(FormsProblem(w), problem);
    }

    void pinyinMatchesHanCharacters_data() {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QString>("problem");
        QTest::newRow("word") << "桌子"
                              << "zhuo1 zi5"
                              << "";
        QTest::newRow("senses") << "去；走"
                                << "qu4, zou3"
                                << "";
        QTest::newRow("sentence") << "你好，安娜！"
                                  << "ni3 hao3, an1 na4."
                                  << "";
        QTest::newRow("ü as v") << "女人"
                                << "nv3 ren2"
                                << "";
        QTest::newRow("run together") << "三个人"
                                      << "san1ge4ren2"
                                      << "";
        QTest::newRow("one short") << "桌子"
                                   << "zhuo1"
                                   << "has 1 syllables but \"桌子\" has 2 Han characters";
        QTest::newRow("one too many") << "人"
                                      << "ren2 men5"
                                      << "has 2 syllables";
        QTest::newRow("no tone digit") << "桌子"
                                       << "zhuo zi5"
                                       << "\"zhuo\" has no tone digit";
        QTest::newRow("tone out of range") << "桌子"
                                           << "zhuo1 zi6"
                                           << "outside 1 to 5";
    }
    void pinyinMatchesHanCharacters() {
        QFETCH(QString, chinese);
        QFETCH(QString, pinyin);
        QFETCH(QString, problem);
        expectProblem(PinyinProblem(chinese, pinyin), problem);
    }
};

QTEST_MAIN(TestContentRules)
#include "test_content_rules.moc"
