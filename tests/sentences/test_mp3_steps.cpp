// The sound sequence of one record in a made MP3, and the audio-parameter words.
#include <QTest>

#include "sentences/logic/Mp3Steps.h"

using namespace sentences;

// Tests three independent pure functions from tables: the order of sounds for one record, the
// number of the pause file, and the parsing of audio parameters. Each _data slot fills the rows
// and the slot of the same name runs once per row. Sound sequences are turned into short strings
// by letters(), so an expected order can be read straight from its row.
class TestMp3Steps : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void pauseFile_data();
    void pauseFile();
    void audioParams_data();
    void audioParams();
};

// Any step other than German becomes C, so a new kind of step would need its own letter here to be
// told apart.
static QString letters(const std::vector<Step>& steps) {
    QString s;
    for (Step st : steps)
        s += st == Step::German ? QLatin1Char('D') : QLatin1Char('C');
    return s;
}

void TestMp3Steps::steps_data() {
    QTest::addColumn<int>("german");
    QTest::addColumn<int>("chinese");
    QTest::addColumn<bool>("speakChinese");
    QTest::addColumn<bool>("chineseFirst");
    // The pauses are not part of the compared string; only the order and number of sounds are.
    QTest::addColumn<QString>("expected"); // D German, C Chinese; each followed by the pause
    QTest::newRow("German first 1/1") << 1 << 1 << true << false << "DC";
    QTest::newRow("German first 2/1") << 2 << 1 << true << false << "DDC";
    QTest::newRow("German first 3/2") << 3 << 2 << true << false << "DDDCC";
    QTest::newRow("German first 1/3") << 1 << 3 << true << false << "DCCC";
    QTest::newRow("Chinese off 2/1") << 2 << 1 << false << false << "DD";
    // With Chinese switched off its count has no effect: 5 is asked for and none is played.
    QTest::newRow("Chinese off 1/5") << 1 << 5 << false << false << "D";
    QTest::newRow("Chinese first 1/1") << 1 << 1 << true << true << "CD";
    QTest::newRow("Chinese first 2/1") << 2 << 1 << true << true << "CDD";
    QTest::newRow("Chinese first 1/2") << 1 << 2 << true << true << "CCD";
    // The order flag swaps the two blocks but not their counts: two Chinese sounds come first,
    // then three German.
    QTest::newRow("Chinese first 3/2") << 3 << 2 << true << true << "CCDDD";
    // Chinese first always starts with the Chinese sound, whatever the check box says.
    QTest::newRow("Chinese first, Chinese off") << 2 << 1 << false << true << "CDD";
    // Out-of-range counts from a hand-edited file are brought into 1..99.
    QTest::newRow("count 0 as 1") << 0 << 0 << true << false << "DC";
    QTest::newRow("negative as 1") << -4 << 1 << true << true << "CD";
}

void TestMp3Steps::steps() {
    QFETCH(int, german);
    QFETCH(int, chinese);
    QFETCH(bool, speakChinese);
    QFETCH(bool, chineseFirst);
    QFETCH(QString, expected);
    StepOptions o;
    o.germanCount = german;
    o.chineseCount = chinese;
    o.speakChinese = speakChinese;
    o.chineseFirst = chineseFirst;
    QCOMPARE(letters(RecordSteps(o)), expected);
}

void TestMp3Steps::pauseFile_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("file");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("5") << 5 << 5;
    // Longer pauses share the highest file: 9 seconds gives 5, just as 0 is raised to 1 in the
    // next row.
    QTest::newRow("past 5") << 9 << 5;
    QTest::newRow("below 1") << 0 << 1;
}

void TestMp3Steps::pauseFile() {
    QFETCH(int, seconds);
    QFETCH(int, file);
    QCOMPARE(PauseFileNumber(seconds), file);
}

void TestMp3Steps::audioParams_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kbps");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    // Ties the default text to the default values: parsing it must give the same numbers that
    // unknown words fall back to in the last row.
    QTest::newRow("the list's entry") << DefaultAudioParamsText() << 128 << 44100 << 2;
    // The kHz word is a rounded name for a rate, not a factor of 1000: 22 stands for 22050, not
    // 22000.
    QTest::newRow("mono 22k") << "64kBPS, 22kHz, Mono" << 64 << 22050 << 1;
    // Here the words are parted by spaces alone, so commas are not required.
    QTest::newRow("88k and 11k") << "320kBPS 88kHz Stereo" << 320 << 88200 << 2;
    QTest::newRow("11kHz") << "16kBPS, 11kHz, Mono" << 16 << 11025 << 1;
    // Each of the three values falls back by itself; an unknown word is no error.
    QTest::newRow("unknown words keep defaults") << "999kBPS, 7kHz, Quad" << 128 << 44100 << 2;
}

void TestMp3Steps::audioParams() {
    QFETCH(QString, text);
    const AudioParams p = ParseAudioParams(text);
    QTEST(p.kbps, "kbps");
    QTEST(p.sampleRate, "rate");
    QTEST(p.channels, "channels");
}

QTEST_GUILESS_MAIN(TestMp3Steps)
#include "test_mp3_steps.moc"
