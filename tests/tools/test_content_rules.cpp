// The mechanical rules of word and sentence lines, case by case.
#include <QtTest>

#include "content/ContentRules.h"
#include "content/NotationCheck.h"
#include "core/Pinyin.h"

// Runs table-driven checks of functions that examine vocabulary entries: IPA transcriptions,
// German forms, pinyin against Chinese text, and the pinyin a Chinese voice reads. The checks come
// in pairs: a slot ending in _data fills a table of named rows, and QtTest then runs its partner
// once per row, where QFETCH reads the columns by name. Partners that expect a message hand the
// result to expectProblem, while the syllable count and the voiced pinyin are compared exactly.
// Rows share no state, so their order does not matter, but column names and types must agree
// between the two slots of a pair.
class TestContentRules : public QObject {
    Q_OBJECT

    // An empty expectation: no problem; otherwise the problem must contain it.
    static void expectProblem(const QString& problem, const QString& expected) {
        // The empty case needs its own branch because contains() is true for an empty argument, so
        // any problem at all would pass. A failing QVERIFY2 returns from this helper, not from the
        // slot that called it; the slots therefore call it as their last statement.
        if (expected.isEmpty())
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        else
            QVERIFY2(problem.contains(expected), qPrintable(QStringLiteral("got: ") + problem));
    }

private slots:
    void syllableNuclei_data() {
        // QtTest turns the narrow literals streamed into a QString column into QStrings by
        // decoding them as UTF-8. The column type has to be QString for that, and QFETCH has to
        // ask for the same type.
        QTest::addColumn<QString>("ipa");
        QTest::addColumn<int>("syllables");
        QTest::newRow("one vowel") << "tɪʃ" << 1;
        // A long vowel is one nucleus, since ː adds nothing: eː and ə give 2.
        QTest::newRow("long vowel then schwa") << "ˈɡeːən" << 2;
        QTest::newRow("marked diphthong") << "haɪ̯m" << 1;
        // Without the mark under ɪ the pair must still merge into one nucleus, so the result
        // equals that of the marked row above. Counting bare vowel letters would give 2.
        QTest::newRow("unmarked diphthong") << "haɪm" << 1;
        QTest::newRow("ɔʏ̯ diphthong") << "ˈfʁɔʏ̯ən" << 2;
        // The mark under n makes the consonant a nucleus of its own: aʊ̯ and n̩ give 2.
        QTest::newRow("syllabic n") << "ˈkaʊ̯fn̩" << 2;
        QTest::newRow("syllabic l") << "ˈʃpiːl̩" << 2;
        // The mark under ɐ decides here: uːɐ̯ is one syllable, while the unmarked ɐ in the next
        // row counts as a second nucleus after aː.
        QTest::newRow("non-syllabic ɐ") << "uːɐ̯" << 1;
        QTest::newRow("vocalic ɐ") << "ˈfaːtɐ" << 2;
        // Counted are a, iː and ə; the i̯ before ə is marked non-syllabic and adds none.
        QTest::newRow("non-syllabic i") << "faˈmiːli̯ə" << 3;
        // The nuclei are iː, a, a, aː and ə. The two neighbouring a vowels, parted by a stress
        // mark and ʔ, must not merge into one.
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
        // Words of one syllable may go without a stress mark; from two syllables on, ˈ is
        // required.
        QTest::newRow("one syllable needs none") << "tɪʃ"
                                                 << "";
        QTest::newRow("stressed") << "ˈɡeːən"
                                  << "";
        // The expected text is a fragment of the message, so wording around it may change without
        // breaking the row.
        QTest::newRow("two syllables unstressed") << "ɡeːən"
                                                  << "has 2 syllables but no stress mark";
        // The count behind the stress rule has to treat ɔɪ̯ as one nucleus; counted as two, this
        // word would wrongly be asked for a stress mark.
        QTest::newRow("diphthong stays one syllable") << "fʁɔɪ̯nt"
                                                      << "";
        QTest::newRow("syllabic consonant counts") << "kaʊ̯fn̩"
                                                   << "\"kaʊ̯fn̩\" has 2 syllables";
        // The secondary mark ˌ does not stand in for ˈ, even in a word of five syllables.
        QTest::newRow("secondary stress alone") << "kliːmaˌʔanlaːɡə"
                                                << "no stress mark";
        QTest::newRow("every word of a phrase") << "t͡sʊm ˈbaɪ̯ʃpiːl"
                                                << "";
        // Stress is judged word by word: the ˈ of the first word must not excuse the second, which
        // the message has to quote.
        QTest::newRow("unstressed word in a phrase") << "ˈɡuːtn̩ moʁɡn̩"
                                                     << "\"moʁɡn̩\" has 2 syllables";
        QTest::newRow("reflexive verb") << "zɪç ˈfʁɔʏ̯ən"
                                        << "";
        // Both words have one syllable, so stress cannot be the complaint. The first uses the IPA
        // length sign and the second an ASCII colon, which looks almost the same but is another
        // character.
        QTest::newRow("colon as length") << "taːk ta:k"
                                         << "write \"ː\"";
        // The ASCII apostrophe looks like ˈ but is another character. The message must name it, as
        // a bare report of missing stress would be puzzling beside a visible mark.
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
        // Noun forms use the full-width colon and repeat the article before the plural. The ASCII
        // colon row and the row without "die" below each break one of these two points.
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
        // A noun may lack its article when its forms open with 无冠词. The marker makes the
        // difference, not the word: the same Deutschland without it is reported further down.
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
        // Empty forms are a problem for a noun, while the weak verb row below accepts them.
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
        // The marker counts only in first place. Here it follows the plural, so the missing
        // article is still reported.
        QTest::newRow("plural only after the marker") << "Japan"
                                                      << "名"
                                                      << "复数：die Japans；无冠词"
                                                      << "has no article";
        // Verb forms have three parts joined by an en dash with a blank on each side, and the last
        // part starts with the auxiliary. The hyphens, no blanks, two parts and no auxiliary rows
        // each violate one of these conditions.
        QTest::newRow("strong verb") << "gehen"
                                     << "动"
                                     << "gehen – ging – ist gegangen"
                                     << "";
        // A changed present form may follow the infinitive in parentheses without counting as a
        // separate part.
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
        // Two parts would be refused for a verb, as the "gehen – ging" row shows; under 形 the same
        // shape passes.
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
        // The entry carries just the three fields the table supplies; ipa stays unset, as this
        // check concerns the article and the forms.
        WordItem w;
        w.german = german;
        w.partOfSpeech = pos;
        w.forms = forms;
        expectProblem(FormsProblem(w), problem);
    }

    // One notation in the books and the pages that teach it.
    void oneNotation_data() {
        QTest::addColumn<QString>("ipa");
        QTest::addColumn<QString>("problem");
        QTest::newRow("-en as schwa and n") << "ˈlaʊ̯fən"
                                            << "";
        QTest::newRow("ver- as fɛɐ̯") << "fɛɐ̯ˈʃteːən"
                                     << "";
        // The ɐ after f is fine at the end of a stressed word. The rows with fɐ before a stress
        // mark, or as the whole word, are refused, so the letter pair alone cannot decide.
        QTest::newRow("vocalic r at the end") << "ˈkɔfɐ"
                                              << "";
        // A lone ɐ, and ɐn in the next row, must pass so that a page can name the sound or the
        // ending by itself.
        QTest::newRow("the vowel named alone") << "ɐ"
                                               << "";
        QTest::newRow("the ending -ern alone") << "ɐn"
                                               << "";
        // The rule against syllabic n̩ does not extend to l̩, although both carry the same mark.
        QTest::newRow("syllabic l stays") << "ˈɔŋkl̩"
                                          << "";
        QTest::newRow("nasal vowel") << "ʁɛstoˈʁɑ̃ː"
                                     << "";
        // The stress check accepts n̩ and counts it as a syllable; this notation check refuses it
        // and wants ən. The two checks answer different questions, so tightening one must not
        // change the other.
        QTest::newRow("syllabic n for -en") << "ˈlaʊ̯fn̩"
                                            << "syllabic n̩";
        QTest::newRow("syllabic n inside a word") << "ˈœfn̩tlɪç"
                                                  << "syllabic n̩";
        QTest::newRow("ver- as bare ɐ") << "fɐˈʃteːən"
                                        << "ver-/er-";
        QTest::newRow("ver- alone as bare ɐ") << "fɐ"
                                              << "ver-/er-";
        // The offending ɐ opens the second word, so looking at the start of the whole string is
        // not enough.
        QTest::newRow("er- as bare ɐ in a phrase") << "ɪç ɐˈklɛːʁə"
                                                   << "ver-/er-";
        // The syllable table counts this same transcription as five syllables without objection;
        // refusing ʔ is the job of the notation check alone.
        QTest::newRow("glottal stop") << "ˈkliːmaˌʔanlaːɡə"
                                      << "glottal stop";
    }
    void oneNotation() {
        QFETCH(QString, ipa);
        QFETCH(QString, problem);
        expectProblem(NotationProblem(ipa), problem);
    }

    void sichAndSeinVerbs_data() {
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("ipa");
        QTest::addColumn<QString>("forms");
        QTest::addColumn<QString>("problem");
        // The German text keeps "sich" but the transcription covers the verb alone. The next row
        // adds zɪç and is refused, though the stress check accepts that same phrase.
        QTest::newRow("sich verb, verb alone") << "sich freuen"
                                               << "ˈfʁɔʏ̯ən"
                                               << ""
                                               << "";
        QTest::newRow("sich verb transcribing sich") << "sich freuen"
                                                     << "zɪç ˈfʁɔʏ̯ən"
                                                     << ""
                                                     << "transcribes \"sich\"";
        QTest::newRow("weak sein verb with forms") << "reisen"
                                                   << "ˈʁaɪ̯zən"
                                                   << "reisen – reiste – ist gereist"
                                                   << "";
        // Empty forms satisfy the general forms check for a weak verb, yet a sein verb needs them,
        // since they are where the auxiliary is shown.
        QTest::newRow("weak sein verb without forms") << "reisen"
                                                      << "ˈʁaɪ̯zən"
                                                      << ""
                                                      << "takes \"sein\"";
        // These forms have the right shape of three parts with an auxiliary; what is wrong is
        // "hat" where the verb calls for "ist".
        QTest::newRow("sein verb with hat") << "landen"
                                            << "ˈlandən"
                                            << "landen – landete – hat gelandet"
                                            << "takes \"sein\"";
        // Naming both auxiliaries as ist/hat is enough, because "ist" is among them.
        QTest::newRow("either auxiliary") << "schwimmen"
                                          << "ˈʃvɪmən"
                                          << "schwimmen – schwamm – ist/hat geschwommen"
                                          << "";
        QTest::newRow("separable sein verb") << "aufwachen"
                                             << "ˈaʊ̯fˌvaxən"
                                             << ""
                                             << "takes \"sein\"";
        // With "sich" in front, "hat" is correct and must raise no sein problem, unlike in the
        // landen row.
        QTest::newRow("a sich verb takes haben") << "sich umziehen"
                                                 << "ˈʊmˌtsiːən"
                                                 << "sich umziehen – zog sich um – hat sich umgezogen"
                                                 << "";
        QTest::newRow("weak haben verb") << "kaufen"
                                         << "ˈkaʊ̯fən"
                                         << ""
                                         << "";
    }
    void sichAndSeinVerbs() {
        QFETCH(QString, german);
        QFETCH(QString, ipa);
        QFETCH(QString, forms);
        QFETCH(QString, problem);
        WordItem w;
        w.german = german;
        w.ipa = ipa;
        // The part of speech is fixed because the table holds verbs only.
        w.partOfSpeech = QStringLiteral("动");
        w.forms = forms;
        QString found = SichVerbProblem(w);
        // The sein check runs only when the sich check found nothing, so a row expecting no
        // problem passes only if both stay silent. When both would object, the sich message is the
        // one compared.
        if (found.isEmpty())
            found = SeinVerbProblem(w);
        expectProblem(found, problem);
    }

    void pinyinMatchesHanCharacters_data() {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QString>("problem");
        QTest::newRow("word") << "桌子"
                              << "zhuo1 zi5"
                              << "";
        // Punctuation is left out of the count on both sides: two characters around ； match two
        // syllables around a comma.
        QTest::newRow("senses") << "去；走"
                                << "qu4, zou3"
                                << "";
        QTest::newRow("sentence") << "你好，安娜！"
                                  << "ni3 hao3, an1 na4."
                                  << "";
        QTest::newRow("ü as v") << "女人"
                                << "nv3 ren2"
                                << "";
        // Blanks are not needed between syllables, as the tone digit ends each one: san1, ge4,
        // ren2 make three for three characters.
        QTest::newRow("run together") << "三个人"
                                      << "san1ge4ren2"
                                      << "";
        QTest::newRow("one short") << "桌子"
                                   << "zhuo1"
                                   << "has 1 syllables but \"桌子\" has 2 Han characters";
        QTest::newRow("one too many") << "人"
                                      << "ren2 men5"
                                      << "has 2 syllables";
        // There are two syllables for two characters if the bare one is counted, so the message
        // has to point at the missing digit rather than at a difference in number.
        QTest::newRow("no tone digit") << "桌子"
                                       << "zhuo zi5"
                                       << "\"zhuo\" has no tone digit";
        // Tones run from 1 to 5, with 5 for the neutral tone, so zi5 passes in the first row and
        // zi6 fails here.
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

    // The Chinese voice reads 不 and 一 with their tone changes; the written pinyin stays as it is.
    void voiceToneChanges_data() {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QString>("voiced");
        // The tone of the following syllable decides: before shi4, bu4 becomes bu2; before hao3 in
        // the next row it stays.
        QTest::newRow("不 before a fourth tone") << "不是"
                                                 << "bu4 shi4"
                                                 << "bu2 shi4";
        QTest::newRow("不 before a third tone") << "不好"
                                                << "bu4 hao3"
                                                << "bu4 hao3";
        QTest::newRow("不 in a word") << "不客气"
                                      << "bu4 ke4 qi5"
                                      << "bu2 ke4 qi5";
        QTest::newRow("neutral 不 untouched") << "对不起"
                                              << "dui4 bu5 qi3"
                                              << "dui4 bu5 qi3";
        // Punctuation separates the two: the first 不 has a comma after it and stays bu4, the
        // second stands directly before shi4 and becomes bu2.
        QTest::newRow("不 before a comma") << "不；不是"
                                           << "bu4, bu4 shi4"
                                           << "bu4, bu2 shi4";
        QTest::newRow("in a sentence") << "我不去。"
                                       << "wo3 bu4 qu4."
                                       << "wo3 bu2 qu4.";
        // The syllable is bu4 before a fourth tone, but the character is 布. The change must
        // therefore look at the character belonging to a syllable, not at the pinyin alone.
        QTest::newRow("other bu4") << "布料"
                                   << "bu4 liao4"
                                   << "bu4 liao4";
        QTest::newRow("一 before a fourth tone") << "一个"
                                                 << "yi1 ge4"
                                                 << "yi2 ge4";
        // Before first, second and third tones yi1 becomes yi4; the fourth tone row above gives
        // yi2 instead.
        QTest::newRow("一 before a first tone") << "一天"
                                                << "yi1 tian1"
                                                << "yi4 tian1";
        QTest::newRow("一 before a second tone") << "一年"
                                                 << "yi1 nian2"
                                                 << "yi4 nian2";
        QTest::newRow("一 before a third tone") << "一起"
                                                << "yi1 qi3"
                                                << "yi4 qi3";
        QTest::newRow("一 before 百") << "一百"
                                      << "yi1 bai3"
                                      << "yi4 bai3";
        // Each 一 is decided by its own neighbour: mu2 turns the first into yi4, yang4 turns the
        // second into yi2.
        QTest::newRow("both in one phrase") << "一模一样"
                                            << "yi1 mu2 yi1 yang4"
                                            << "yi4 mu2 yi2 yang4";
        // 不 keeps bu4 because its neighbour is not in the fourth tone, either as written (yi1) or
        // as changed (yi2).
        QTest::newRow("不 before yi1, 一 changes") << "不一样"
                                                   << "bu4 yi1 yang4"
                                                   << "bu4 yi2 yang4";
        // The preceding 第 blocks the change; ci4 alone would have produced yi2.
        QTest::newRow("ordinal") << "第一次"
                                 << "di4 yi1 ci4"
                                 << "di4 yi1 ci4";
        QTest::newRow("in a number") << "十一点"
                                     << "shi2 yi1 dian3"
                                     << "shi2 yi1 dian3";
        // A digit after 一 means counting, so er4 does not produce yi2. 百 is also a numeral, yet
        // the row above for 一百 does change.
        QTest::newRow("counting") << "一二三"
                                  << "yi1 er4 san1"
                                  << "yi1 er4 san1";
        QTest::newRow("month") << "一月"
                               << "yi1 yue4"
                               << "yi1 yue4";
        QTest::newRow("date") << "一号"
                              << "yi1 hao4"
                              << "yi1 hao4";
        QTest::newRow("at the end") << "星期一"
                                    << "xing1 qi1 yi1"
                                    << "xing1 qi1 yi1";
        // The weekday must be recognised from 星期 before 一, since jian4 after it would otherwise
        // produce yi2.
        QTest::newRow("weekday before a word") << "星期一见"
                                               << "xing1 qi1 yi1 jian4"
                                               << "xing1 qi1 yi1 jian4";
        QTest::newRow("周一 as Monday") << "周一早上"
                                        << "zhou1 yi1 zao3 shang5"
                                        << "zhou1 yi1 zao3 shang5";
        // 周 before 一 is not proof of Monday: with 次 after it, 一 counts occasions and changes to
        // yi2, whereas 周一早上 above stays yi1.
        QTest::newRow("周 then 一次") << "每周一次"
                                      << "mei3 zhou1 yi1 ci4"
                                      << "mei3 zhou1 yi2 ci4";
        QTest::newRow("before a neutral tone") << "唯一的"
                                               << "wei2 yi1 de5"
                                               << "wei2 yi1 de5";
        QTest::newRow("before a comma") << "一，二"
                                        << "yi1, er4"
                                        << "yi1, er4";
        QTest::newRow("other yi1") << "医生"
                                   << "yi1 sheng1"
                                   << "yi1 sheng1";
        // One syllable for two characters leaves no way to pair them, so the pinyin comes back
        // unchanged instead of being altered by guesswork.
        QTest::newRow("counts differ: as written") << "不是"
                                                   << "bu4"
                                                   << "bu4";
    }
    void voiceToneChanges() {
        QFETCH(QString, chinese);
        QFETCH(QString, pinyin);
        QFETCH(QString, voiced);
        // Comparing the whole string also checks that blanks, commas and full stops come through
        // untouched.
        QCOMPARE(VoicePinyin(chinese, pinyin), voiced);
    }
};

// The macro supplies main(). Since the Q_OBJECT class lives in a .cpp file, the moc output is
// included below it, and that include must follow the file's name if it is renamed.
QTEST_MAIN(TestContentRules)
#include "test_content_rules.moc"
