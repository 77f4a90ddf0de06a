// Making one lesson's MP3 and lyric file: exact lengths, stamps against the decoded
// sound, replacing, stopping, failing to write.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>

#include "audio/AudioFile.h"
#include "sentences/logic/ExportRun.h"
#include "sentences/logic/LessonExport.h"
#include "sentences/logic/PcmSource.h"
#include "sentences/logic/VoiceOutSettings.h"
#include "support/SoundMaker.h"

using namespace sentences;
using namespace listentest;

namespace {

// Exports generated tones through LessonExport, and through ExportRun for several lessons at once,
// then examines the files on disk. initTestCase builds three records and the pause sounds once;
// the tests read them and write below separate subfolders of m_dir. Timing is checked from two
// sides: the stamps timedLines reads from a lyric file are held against the summed lengths of the
// input sounds and against the places where the decoded MP3 turns loud. The other tests cover
// stops, failures, leftover part files, file names and the texts shown at the end of a run.
constexpr double GermanHz = 440.0, ChineseHz = 880.0;
// The tests look for samples above about 0.4 of full scale. German peaks at 0.6 and passes,
// Chinese at 0.12 does not, so a detected onset marks a German sound. Keep the two on either side
// of that threshold.
constexpr double GermanAmp = 0.6, ChineseAmp = 0.12;

// One lyric line: ms is a multiple of 10, since the file gives hundredths of a second, and text is
// what follows the bracket.
struct Stamp {
    qint64 ms;
    QString text;
};

// Timed lines of a lyric file (header and the three closing lines left out).
std::vector<Stamp> timedLines(const QString& path, int* trailerMs = nullptr) {
    QString text = QString::fromUtf8(ReadAll(path));
    // A mark still present after decoding would stop ^ from meeting the first bracket.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Digits are required after the bracket, so tags such as [ti:L] do not match. The minutes may
    // have any number of digits: "[61:05.37]x" gives (61 * 60 + 5) * 1000 + 370 = 3665370 ms.
    static const QRegularExpression re(QStringLiteral("^\\[(\\d+):(\\d\\d)\\.(\\d\\d)\\](.*)$"));
    std::vector<Stamp> out;
    // A file with bare line feeds would stay in one piece here, so the line counts in the tests
    // also check the CR LF endings.
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const auto m = re.match(line);
        if (m.hasMatch())
            out.push_back({(m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 1000 +
                               m.captured(3).toLongLong() * 10,
                           m.captured(4)});
    }
    // The closing lines carry stamps too and match like the rest. With nine matches the seventh
    // gives trailerMs and six remain. With fewer than three, nothing is cut and trailerMs keeps
    // the caller's value.
    if (out.size() >= 3) {
        if (trailerMs)
            *trailerMs = int(out[out.size() - 3].ms);
        out.resize(out.size() - 3);
    }
    return out;
}

// Length in samples per channel at the sound's own rate, so results may be added up only for
// sounds of one rate. It measures what the decoder delivers, not the milliseconds asked for.
qint64 framesOf(const QByteArray& sound) {
    return qint64(DecodeAudio(sound).frames());
}

} // namespace

// Qt Test runs these slots in declared order, and a slot ending in _data supplies the rows for the
// test of the same name. The members below are filled by initTestCase; tests that need altered
// records work on copies.
class TestLessonExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exactLengthAndStamps();
    void chineseFirstResampledMono();
    void replacesExistingFiles();
    void stopLeavesMatchingFiles();
    void failuresNameThePath();
    void undecodableSoundKeepsOlderFile();
    void staleParts();
    void staleParts_data();
    void stampsPastTheHour();
    void runsLessonsInParallel();
    void runStopsAndReportsFailure();
    void pathsAndNames();
    void namesForEveryStick_data();
    void namesForEveryStick();
    void bookTargetsAreUnique_data();
    void bookTargetsAreUnique();
    void failingLessonLeavesTheOthers();
    void abandonedStopKeepsOlderFiles_data();
    void abandonedStopKeepsOlderFiles();
    void pairIsReplacedTogether_data();
    void pairIsReplacedTogether();
    void oldLyricFileGoesWhenNoneIsMade();
    void failureMessage();

private:
    QTemporaryDir m_dir;
    QString m_mute;
    // Loaded for the default output format. Tests with another format load a bank of their own.
    PauseBank m_pauses;
    QVector<ExportRecord> m_records;
    // Parallel to m_records: entry i is the decoded length of the sounds in record i.
    std::vector<qint64> m_germanFrames, m_chineseFrames;
};

void TestLessonExport::initTestCase() {
    SetupEnvironment();
    QVERIFY(m_dir.isValid());
    m_mute = m_dir.filePath(QStringLiteral("MuteData"));
    // Five silent pause files of one to five seconds, the defaults of WriteMuteData.
    QVERIFY(WriteMuteData(m_mute));
    QString error;
    QVERIFY2(m_pauses.load(m_mute, AudioParams{}, &error), qPrintable(error));
    // Odd lengths, so that rounding per sound would show.
    const int germanMs[] = {713, 1042, 867};
    const int chineseMs[] = {505, 618, 777};
    const char* words[] = {"der Tisch", "die Straße", "schön"};
    const char* meanings[] = {"桌子", "街道", "美丽的"};
    // The four arrays are matched by index, so each needs three entries.
    for (int i = 0; i < 3; ++i) {
        ExportRecord r{QString::fromUtf8(words[i]), QString::fromUtf8(meanings[i]),
                       ToneMp3(GermanHz, germanMs[i], GermanAmp),
                       ToneMp3(ChineseHz, chineseMs[i], ChineseAmp)};
        // An empty sound would make the length sums below meaningless, so it stops the whole test
        // here.
        QVERIFY(!r.soundGerman.isEmpty() && !r.soundChinese.isEmpty());
        m_germanFrames.push_back(framesOf(r.soundGerman));
        m_chineseFrames.push_back(framesOf(r.soundChinese));
        m_records.append(r);
    }
}

// German first, German twice, Chinese once, pause 2: the file is the sum of its
// parts to the sample, and every German line sits where its sound starts.
void TestLessonExport::exactLengthAndStamps() {
    // With a count of two for German, each record gives two German sounds and two lyric lines,
    // which separates repeats from records in the checks below.
    ExportOptions o;
    o.steps.germanCount = 2;
    o.steps.chineseCount = 1;
    o.steps.pauseSeconds = 2;
    const LessonTarget t = TargetFor(m_dir.filePath(QStringLiteral("out")), QStringLiteral("测试词库"),
                                     QStringLiteral("第1组"), true);
    std::atomic<bool> stop{false};
    QVector<int> seen;
    // The callback receives the record number, counted from 1, and the total. A failing QCOMPARE
    // in the lambda leaves just the lambda; the test is still marked as failed.
    const ExportResult r = LessonExport(o, m_pauses).run(t, m_records, stop, [&](int rec, int n) {
        QCOMPARE(n, 3);
        seen << rec;
    });
    QCOMPARE(r.status, ExportResult::Done);
    QCOMPARE(seen, QVector<int>({1, 2, 3}));
    QVERIFY(QFile::exists(t.mp3Path) && QFile::exists(t.lrcPath));
    // Finished files must have replaced their part files, leaving no half-made copy beside them.
    QVERIFY(!QFile::exists(LessonExport::partPath(t.mp3Path)));
    QVERIFY(!QFile::exists(LessonExport::partPath(t.lrcPath)));

    // Expected: opening pause, then per record German, pause, German, pause, Chinese, pause.
    const qint64 p1 = framesOf(ReadAll(PauseBank::pauseFile(m_mute, 1)));
    const qint64 p2 = framesOf(ReadAll(PauseBank::pauseFile(m_mute, 2)));
    // The one-second pause decodes to exactly 44100 frames. Later tests use that number directly
    // for the opening and the one-second pauses.
    QCOMPARE(p1, qint64(44100));
    std::vector<qint64> germanStarts;
    qint64 sum = p1;
    // Walks the expected file in playing order. With nominal lengths the first record starts at
    // 1000 ms, its repeat at 1000 + 713 + 2000 = 3713 ms, and the second record at 1000 + 2 * 2713
    // + 505 + 2000 = 8931 ms.
    for (int i = 0; i < 3; ++i) {
        germanStarts.push_back(sum);
        germanStarts.push_back(sum + m_germanFrames[size_t(i)] + p2);
        sum += 2 * (m_germanFrames[size_t(i)] + p2) + m_chineseFrames[size_t(i)] + p2;
    }
    // The exporter's own count has to match exactly. An error of one frame per sound would show
    // here, although the decoded file is given some room below.
    QCOMPARE(r.frames, sum);

    const DecodedAudio out = DecodeFile(t.mp3Path);
    QCOMPARE(out.rate, 44100);
    // The tones are mono, yet the default output is stereo, so the channel count follows the
    // options and not the input.
    QCOMPARE(out.channels, 2);
    // Encoding and decoding may shift the length by up to 1152 frames, about 26 ms at 44.1 kHz.
    QVERIFY2(std::llabs(qint64(out.frames()) - sum) <= 1152,
             qPrintable(QStringLiteral("decoded %1, parts %2").arg(out.frames()).arg(sum)));

    int trailer = 0;
    const std::vector<Stamp> lines = timedLines(t.lrcPath, &trailer);
    QCOMPARE(int(lines.size()), 6); // two German lines per record
    // The pauses last two seconds, far beyond the 200 ms of quiet Onsets asks for, so a repeat
    // counts as a new onset while the swings of one sine do not.
    const std::vector<long> onsets = Onsets(out, 0.4f);
    QCOMPARE(int(onsets.size()), 6); // only the German tones are that loud
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(lines[size_t(i)].text, m_records[i / 2].german);
        const qint64 expectedMs = germanStarts[size_t(i)] * 1000 / 44100;
        // Against the calculated start just the rounding to hundredths is allowed. The comparison
        // with the decoded sound below gets 30 ms, as encoding can move an onset a little.
        QVERIFY(std::llabs(lines[size_t(i)].ms - expectedMs) <= 10);
        const qint64 heardMs = qint64(onsets[size_t(i)]) * 1000 / 44100;
        QVERIFY2(std::llabs(lines[size_t(i)].ms - heardMs) <= 30,
                 qPrintable(QStringLiteral("line %1 at %2 ms, heard at %3 ms")
                                .arg(i)
                                .arg(lines[size_t(i)].ms)
                                .arg(heardMs)));
    }
    // The first closing line stands one second after the end, cut down to hundredths: parts of
    // 26144 ms would give 27144 and then 27140.
    QCOMPARE(qint64(trailer), (sum * 1000 / 44100 + 1000) / 10 * 10);
}

// Chinese first into a 22 kHz mono file: sounds of other rates (a 16 kHz WAV) are
// brought to the one output format, and German lines still sit on their sounds.
void TestLessonExport::chineseFirstResampledMono() {
    ExportOptions o;
    o.steps.chineseFirst = true;
    o.steps.speakChinese = false; // Chinese first ignores it
    o.steps.pauseSeconds = 1;
    o.format = ParseAudioParams(QStringLiteral("64kBPS, 22kHz, Mono"));
    // m_pauses holds sound for the default format, so the pauses are loaded again for 22 kHz mono.
    PauseBank pauses;
    QString error;
    QVERIFY(pauses.load(m_mute, o.format, &error));
    QVector<ExportRecord> recs = m_records;
    // This puts a WAV at 16 kHz between MP3s at 44.1 kHz, so one lesson mixes containers as well
    // as rates.
    recs[1].soundGerman = ToneWav(GermanHz, 900, GermanAmp, 16000, 1);
    const LessonTarget t =
        TargetFor(m_dir.filePath(QStringLiteral("mono")), QStringLiteral("书"), QStringLiteral("课"), false);
    std::atomic<bool> stop{false};
    const ExportResult r = LessonExport(o, pauses).run(t, recs, stop);
    QCOMPARE(r.status, ExportResult::Done);
    // The last argument of TargetFor was false, which selects the -句子 folder.
    QVERIFY(t.mp3Path.contains(QStringLiteral("/书-句子/课.mp3")));
    const DecodedAudio out = DecodeFile(t.mp3Path);
    QCOMPARE(out.rate, 22050);
    QCOMPARE(out.channels, 1);
    // r.frames counts at the output rate, not at the rates of the inputs, so it can be compared
    // with the decoded file directly.
    QVERIFY(std::llabs(qint64(out.frames()) - r.frames) <= 1152);
    const std::vector<Stamp> lines = timedLines(t.lrcPath);
    const std::vector<long> onsets = Onsets(out, 0.4f);
    QCOMPARE(int(lines.size()), 3);
    QCOMPARE(int(onsets.size()), 3);
    // The first German sound follows the opening pause, the Chinese sound and a pause.
    QVERIFY(lines[0].ms > 1000 + 505);
    // Onsets are frame numbers at 22050 per second and must be divided by that rate. Dividing by
    // 44100 would halve each time.
    for (int i = 0; i < 3; ++i)
        QVERIFY(std::llabs(lines[size_t(i)].ms - qint64(onsets[size_t(i)]) * 1000 / 22050) <= 30);
}

void TestLessonExport::replacesExistingFiles() {
    ExportOptions o;
    const LessonTarget t =
        TargetFor(m_dir.filePath(QStringLiteral("replace")), QStringLiteral("B"), QStringLiteral("L"), true);
    QVERIFY(QDir().mkpath(QFileInfo(t.mp3Path).path()));
    // Both files are filled, since the MP3 and the lyric file are each replaced as a whole.
    for (const QString& p : {t.mp3Path, t.lrcPath}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300000, 'x')); // longer than the new file: nothing of it may remain
    }
    std::atomic<bool> stop{false};
    const ExportResult r = LessonExport(o, m_pauses).run(t, m_records.mid(0, 1), stop);
    QCOMPARE(r.status, ExportResult::Done);
    const QByteArray mp3 = ReadAll(t.mp3Path);
    // A single x may occur in MP3 data by chance, so a run of 64 is taken as the sign of old
    // content.
    QVERIFY(!mp3.contains(QByteArray(64, 'x')));
    QVERIFY(std::llabs(qint64(DecodeAudio(mp3).frames()) - r.frames) <= 1152);
    QVERIFY(ReadAll(t.lrcPath).startsWith("\xEF\xBB\xBF[ti:L]\r\n"));
    QCOMPARE(int(timedLines(t.lrcPath).size()), 1);
}

// A stop as record 3 begins: the MP3 decodes, is as long as written, and the lyric
// file names only what is in it.
void TestLessonExport::stopLeavesMatchingFiles() {
    ExportOptions o;
    o.steps.pauseSeconds = 1;
    QVector<ExportRecord> recs;
    for (int i = 0; i < 6; ++i)
        recs += m_records;
    const LessonTarget t =
        TargetFor(m_dir.filePath(QStringLiteral("stop")), QStringLiteral("B"), QStringLiteral("L"), true);
    std::atomic<bool> stop{false};
    // The callback comes as a record begins, before its sound is added, so a stop set here takes
    // effect ahead of record 3.
    const ExportResult r = LessonExport(o, m_pauses).run(t, recs, stop, [&](int rec, int) {
        if (rec == 3)
            stop = true;
    });
    QCOMPARE(r.status, ExportResult::Stopped);
    // records counts the record that had begun, so it is 3 although two are in the file.
    QCOMPARE(r.records, 3);
    const DecodedAudio out = DecodeFile(t.mp3Path);
    QVERIFY(out.ok());
    QVERIFY(std::llabs(qint64(out.frames()) - r.frames) <= 1152);
    // Two whole records were written; the third never started.
    const qint64 p1 = 44100;
    // The opening second, then German, pause, Chinese and pause for two records. In nominal
    // lengths this is 1000 + 3218 + 3660 = 7878 ms.
    qint64 two = p1;
    for (int i = 0; i < 2; ++i)
        two += m_germanFrames[size_t(i)] + p1 + m_chineseFrames[size_t(i)] + p1;
    QCOMPARE(r.frames, two);
    int trailer = 0;
    const std::vector<Stamp> lines = timedLines(t.lrcPath, &trailer);
    QCOMPARE(int(lines.size()), 2);
    // A line for record 3 would be stamped at the very end of the sound or later, so the last
    // stamp has to lie before it.
    QVERIFY(lines.back().ms < r.frames * 1000 / 44100);
    QVERIFY(std::llabs(trailer - (r.frames * 1000 / 44100 + 1000)) <= 10);
    QVERIFY(!QFile::exists(LessonExport::partPath(t.mp3Path)));

    // A stop inside a sound also leaves a decodable file.
    std::atomic<bool> stop2{false};
    QVector<ExportRecord> longRec = {m_records[0]};
    // Twenty seconds is long enough that stopping early and finishing the sound give clearly
    // different lengths.
    longRec[0].soundGerman = ToneMp3(GermanHz, 20000, GermanAmp);
    const ExportResult r2 = LessonExport(o, m_pauses).run(t, longRec, stop2, [&](int, int) { stop2 = true; });
    QCOMPARE(r2.status, ExportResult::Stopped);
    // The stop comes as the sole record begins, so the file may hold nothing beyond the opening
    // second. That length is accepted as well.
    QVERIFY(DecodeFile(t.mp3Path).ok() || r2.frames == 44100);
    QVERIFY(std::llabs(qint64(DecodeFile(t.mp3Path).frames()) - r2.frames) <= 1152);
}

void TestLessonExport::failuresNameThePath() {
    ExportOptions o;
    std::atomic<bool> stop{false};
    // The output folder cannot exist: a file is in its way.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
    {
        // Opening for writing creates the empty file, and the inner scope closes it before the
        // export tries to make a folder below it.
        QFile f(blocked);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const LessonTarget t1 = TargetFor(blocked, QStringLiteral("B"), QStringLiteral("L"), true);
    ExportResult r = LessonExport(o, m_pauses).run(t1, m_records, stop);
    QCOMPARE(r.status, ExportResult::Failed);
    // The folder could not be made, so the message names the folder and not the MP3 inside it.
    QVERIFY2(r.message.contains(blocked + QStringLiteral("/B-单词")), qPrintable(r.message));
    QVERIFY(r.message.contains(QStringLiteral("不能创建")));

    // A lesson name the file system refuses (longer than 255 bytes).
    const QString longName(100, QChar(0x8bfe));
    // The character takes three bytes in UTF-8, so a hundred of them make 300 bytes. The limit
    // counts bytes, not characters.
    const LessonTarget t2 =
        TargetFor(m_dir.filePath(QStringLiteral("long")), QStringLiteral("B"), longName, true);
    r = LessonExport(o, m_pauses).run(t2, m_records, stop);
    QCOMPARE(r.status, ExportResult::Failed);
    QVERIFY2(r.message.contains(t2.mp3Path), qPrintable(r.message));
    QVERIFY(r.message.contains(QStringLiteral("文件名太长")));
    // The folder itself could be created, but no file may be left in it, not even a hidden part
    // file.
    QVERIFY(QDir(QFileInfo(t2.mp3Path).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // An empty lesson is not made.
    const LessonTarget t3 =
        TargetFor(m_dir.filePath(QStringLiteral("empty")), QStringLiteral("B"), QStringLiteral("L0"), true);
    // Called directly, an export without records fails. Within a run, a job can set skipWhenEmpty
    // to have such a lesson passed over instead.
    r = LessonExport(o, m_pauses).run(t3, {}, stop);
    QCOMPARE(r.status, ExportResult::Failed);
    QVERIFY(!QFile::exists(t3.mp3Path));
}

void TestLessonExport::undecodableSoundKeepsOlderFile() {
    ExportOptions o;
    const LessonTarget t =
        TargetFor(m_dir.filePath(QStringLiteral("bad")), QStringLiteral("B"), QStringLiteral("L"), true);
    std::atomic<bool> stop{false};
    // A first good export creates the older file that has to survive.
    QCOMPARE(LessonExport(o, m_pauses).run(t, m_records.mid(0, 1), stop).status, ExportResult::Done);
    const QByteArray before = ReadAll(t.mp3Path);
    QVector<ExportRecord> recs = m_records;
    // The broken sound is the last one of the lesson, so everything before it is usable and the
    // export still has to be given up as a whole.
    recs[2].soundChinese = QByteArray("not a sound at all");
    const ExportResult r = LessonExport(o, m_pauses).run(t, recs, stop);
    QCOMPARE(r.status, ExportResult::Failed);
    // The message quotes the text of the record concerned, which lets the user find the bad sound.
    QVERIFY2(r.message.contains(QStringLiteral("美丽的")), qPrintable(r.message));
    // Compared byte for byte, so even a rewrite with equal sound would be noticed.
    QCOMPARE(ReadAll(t.mp3Path), before);
    QVERIFY(!QFile::exists(LessonExport::partPath(t.mp3Path)));
}

// Hidden part files of the same target left by killed exports go when an export
// starts, whatever it then does: whole, or refused at once (no records); also when
// their names differ in case only. Other files of the folder stay.
void TestLessonExport::staleParts_data() {
    QTest::addColumn<bool>("records");
    QTest::newRow("export runs") << true;
    QTest::newRow("export refused at once") << false;
}
void TestLessonExport::staleParts() {
    QFETCH(bool, records);
    ExportOptions o;
    const LessonTarget t = TargetFor(m_dir.filePath(QStringLiteral("stale")), QStringLiteral("B"),
                                     QStringLiteral("Lektion"), true);
    const QString folder = QFileInfo(t.mp3Path).path();
    QVERIFY(QDir().mkpath(folder));
    // The first two are this target's part names, the other two differ from them in case alone.
    const QStringList stale = {QStringLiteral(".Lektion.mp3.part"), QStringLiteral(".Lektion.lrc.part"),
                               QStringLiteral(".lektion.MP3.part"), QStringLiteral(".LEKTION.lrc.part")};
    // The first belongs to another lesson. The second has the right lesson but lacks the leading
    // dot, so it is not one of the export's part files.
    const QStringList kept = {QStringLiteral(".Andere.mp3.part"), QStringLiteral("Lektion.mp3.part")};
    for (const QString& name : stale + kept) {
        QFile f(folder + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("half an MP3");
    }
    std::atomic<bool> stop{false};
    const ExportResult r =
        LessonExport(o, m_pauses).run(t, records ? m_records.mid(0, 1) : QVector<ExportRecord>{}, stop);
    // An empty record list is refused, which gives the second row its early failure.
    QCOMPARE(r.status, records ? ExportResult::Done : ExportResult::Failed);
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Both rows use one folder, so the finished pair of the first row may still be there in the
    // second. removeAll does nothing when a name is absent.
    left.removeAll(QStringLiteral("Lektion.mp3"));
    left.removeAll(QStringLiteral("Lektion.lrc"));
    QStringList want = kept;
    want.sort();
    QCOMPARE(left, want);
}

// More than an hour of sound (16 kHz mono and ten-minute pause files keep it quick):
// the stamps count minutes on past 60 and still sit on their sounds.
void TestLessonExport::stampsPastTheHour() {
    const QString mute = m_dir.filePath(QStringLiteral("LongMute"));
    // The fifth pause file lasts ten minutes instead of five seconds. Its format equals the output
    // format chosen below.
    QVERIFY(WriteMuteData(mute, {1000, 2000, 3000, 4000, 600000}, 16000, 1, 48));
    ExportOptions o;
    o.format = ParseAudioParams(QStringLiteral("48kBPS, 16kHz, Mono"));
    // The setting picks pause file 5 and the length comes from the file itself, so each record
    // adds ten minutes.
    o.steps.pauseSeconds = 5;
    o.steps.speakChinese = false;
    PauseBank pauses;
    QString error;
    QVERIFY(pauses.load(mute, o.format, &error));
    // Eight records with a ten-minute pause after each come to about 80 minutes. The differing
    // tone lengths would show up if a line were matched to the wrong sound.
    QVector<ExportRecord> recs;
    for (int i = 0; i < 8; ++i)
        recs.append({QStringLiteral("Wort %1").arg(i + 1), QString(),
                     ToneWav(GermanHz, 500 + 37 * i, GermanAmp, 16000), QByteArray()});
    const LessonTarget t =
        TargetFor(m_dir.filePath(QStringLiteral("hour")), QStringLiteral("B"), QStringLiteral("L"), true);
    std::atomic<bool> stop{false};
    const ExportResult r = LessonExport(o, pauses).run(t, recs, stop);
    QCOMPARE(r.status, ExportResult::Done);
    QVERIFY(r.frames > qint64(16000) * 3600);

    const std::vector<Stamp> lines = timedLines(t.lrcPath);
    QCOMPARE(int(lines.size()), 8);
    QVERIFY(ReadAll(t.lrcPath).contains("]Wort 8"));
    // The last word starts after the opening second, seven pauses and seven tones: 1000 + 4200000
    // + 4277 = 4205277 ms, or [70:05.27] in nominal lengths.
    QVERIFY(lines.back().ms > 3600000);
    // The decoded file, read in blocks (it is longer than a whole-sound decode holds).
    AudioFile reader;
    QVERIFY(reader.ReaderOpen(t.mp3Path, AudioFile::Mp3));
    QCOMPARE(reader.ReaderSampleRate(), 16000);
    std::vector<qint64> onsets;
    // Starting lastLoud a full second before the beginning lets a loud sample at position 0 count
    // as an onset.
    qint64 pos = 0, lastLoud = -16000;
    // Reads up to a minute at a time until an empty block marks the end. The file is mono, so one
    // value is one frame and pos counts frames.
    for (QVector<qint16> b = reader.ReaderRead(16000 * 60); !b.isEmpty(); b = reader.ReaderRead(16000 * 60)) {
        for (qint16 s : b) {
            // 13000 of 32768 is just under 0.4 of full scale, in line with the threshold given to
            // Onsets elsewhere. The sample is widened to int first, as -32768 has no positive
            // counterpart in 16 bits.
            if (std::abs(int(s)) > 13000) {
                // 3200 samples are 200 ms at 16 kHz. pos and lastLoud outlive the block, so a tone
                // lying across two blocks gives one onset.
                if (pos - lastLoud > 3200)
                    onsets.push_back(pos);
                lastLoud = pos;
            }
            ++pos;
        }
    }
    QVERIFY2(std::llabs(pos - r.frames) <= 1152,
             qPrintable(QStringLiteral("%1 vs %2").arg(pos).arg(r.frames)));
    QCOMPARE(int(onsets.size()), 8);
    for (int i = 0; i < 8; ++i)
        QVERIFY2(std::llabs(lines[size_t(i)].ms - onsets[size_t(i)] * 1000 / 16000) <= 30,
                 qPrintable(QStringLiteral("line %1: %2 vs %3")
                                .arg(i)
                                .arg(lines[size_t(i)].ms)
                                .arg(onsets[size_t(i)] / 16)));
}

void TestLessonExport::runsLessonsInParallel() {
    const QString out = m_dir.filePath(QStringLiteral("book"));
    QVector<ExportJob> jobs;
    for (int i = 0; i < 4; ++i) {
        ExportJob j;
        j.target = TargetFor(out, QStringLiteral("书"), QStringLiteral("第%1课").arg(i + 1), true);
        j.skipWhenEmpty = true;
        // The lessons get one, two, three and no records, so each file can be told by its number
        // of lines.
        const int n = i == 3 ? 0 : i + 1; // the last lesson has no rows
        // The loader runs after this loop has moved on, so n is captured by value. It hands out a
        // copy and leaves m_records as it is.
        j.load = [this, n](QVector<ExportRecord>* recs, QString*) {
            *recs = m_records.mid(0, n);
            return true;
        };
        jobs.append(j);
    }
    ExportRun run;
    // The spies are attached before start(), so a signal sent early is counted too.
    QSignalSpy finished(&run, &ExportRun::finished);
    QSignalSpy progress(&run, &ExportRun::progressChanged);
    QSignalSpy done(&run, &ExportRun::lessonFinished);
    ExportOptions o;
    o.steps.pauseSeconds = 1;
    run.start(o, m_mute, jobs, 2);
    // start() returns while the work is still going on. The wait below runs the event loop until
    // the end is reported.
    QVERIFY(run.isRunning());
    QVERIFY(finished.wait(60000));
    QVERIFY(!run.isRunning());
    const RunSummary s = finished.first().first().value<RunSummary>();
    QCOMPARE(s.status, ExportResult::Done);
    QCOMPARE(s.lessons, 4);
    // The empty lesson counts as done but writes no file: four done, three written.
    QCOMPARE(s.lessonsDone, 4);
    QCOMPARE(s.written.size(), 3);
    QCOMPARE(done.size(), 4);
    // The progress value has to end at 1000 even though one lesson was passed over.
    QCOMPARE(progress.last().first().toInt(), 1000);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(int(timedLines(jobs[i].target.lrcPath).size()), i + 1);
    QVERIFY(!QFile::exists(jobs[3].target.mp3Path));
}

void TestLessonExport::runStopsAndReportsFailure() {
    const QString out = m_dir.filePath(QStringLiteral("book2"));
    QVector<ExportRecord> many;
    for (int i = 0; i < 10; ++i)
        many += m_records;
    // Builds three jobs with 30 records each. With failSecond the middle one gets a loader that
    // reports an error, while the others carry their records directly without a loader.
    auto jobsOf = [&](bool failSecond) {
        QVector<ExportJob> jobs;
        for (int i = 0; i < 3; ++i) {
            ExportJob j;
            j.target = TargetFor(out, QStringLiteral("书"), QStringLiteral("L%1").arg(i), true);
            if (failSecond && i == 1)
                j.load = [](QVector<ExportRecord>*, QString* e) {
                    *e = QStringLiteral("L1 课程无法读取");
                    return false;
                };
            else
                j.records = many;
            jobs.append(j);
        }
        return jobs;
    };
    ExportOptions o;
    {
        ExportRun run;
        QSignalSpy finished(&run, &ExportRun::finished);
        // The stop is given as the second record of the first lesson begins, so that file holds at
        // least one whole record and decodes.
        connect(&run, &ExportRun::recordStarted, &run, [&run](int, int record, int) {
            if (record == 2)
                run.stop();
        });
        run.start(o, m_mute, jobsOf(false), 1);
        QVERIFY(finished.wait(60000));
        const RunSummary s = finished.first().first().value<RunSummary>();
        QCOMPARE(s.status, ExportResult::Stopped);
        // A stopped lesson is listed in written but does not count as done.
        QCOMPARE(s.lessonsDone, 0);
        QCOMPARE(s.written.size(), 1); // the lesson under way, shorter; the others never began
        QVERIFY(DecodeFile(s.written.first()).ok());
    }
    {
        ExportRun run;
        QSignalSpy finished(&run, &ExportRun::finished);
        // Uses the same targets as the run above, so the file it left behind is replaced here.
        run.start(o, m_mute, jobsOf(true), 1);
        QVERIFY(finished.wait(60000));
        const RunSummary s = finished.first().first().value<RunSummary>();
        QCOMPARE(s.status, ExportResult::Failed);
        QVERIFY2(s.message.contains(QStringLiteral("L1 课程无法读取")), qPrintable(s.message));
        QCOMPARE(s.lessonsDone, 2); // the failed lesson stops no other
    }
    {
        // Missing pause files: the run fails naming the file; nothing is written.
        ExportRun run;
        QSignalSpy finished(&run, &ExportRun::finished);
        const QString out3 = m_dir.filePath(QStringLiteral("nomute"));
        QVector<ExportJob> jobs = jobsOf(false);
        // Gives the jobs an output folder of their own, so that its absence can be checked at the
        // end.
        for (ExportJob& j : jobs)
            j.target = TargetFor(out3, QStringLiteral("书"), j.target.lesson, true);
        run.start(o, m_dir.filePath(QStringLiteral("NoSuchMute")), jobs, 2);
        QVERIFY(finished.wait(60000));
        const RunSummary s = finished.first().first().value<RunSummary>();
        QCOMPARE(s.status, ExportResult::Failed);
        QVERIFY2(s.message.contains(QStringLiteral("NoSuchMute/1.MP3")), qPrintable(s.message));
        QVERIFY(s.written.isEmpty());
        // Not even the folder may exist, so the pause files have to be checked before anything is
        // created for a lesson.
        QVERIFY(!QDir(out3).exists());
    }
}

void TestLessonExport::pathsAndNames() {
    QCOMPARE(OutputFolder(QStringLiteral("/m/VokabroMP3"), QStringLiteral("德语900句"), false),
             QStringLiteral("/m/VokabroMP3/德语900句-句子"));
    // A root folder must not lead to a double slash.
    QCOMPARE(OutputFolder(QStringLiteral("/"), QStringLiteral("书"), true), QStringLiteral("/书-单词"));
    // A name cannot leave its folder.
    const LessonTarget t =
        TargetFor(QStringLiteral("/o"), QStringLiteral("../b"), QStringLiteral("../../x"), true);
    // The slashes become underscores while the dots stay, so "../../x" turns into the single
    // harmless name ".._.._x".
    QCOMPARE(t.mp3Path, QStringLiteral("/o/.._b-单词/.._.._x.mp3"));
    QCOMPARE(t.lrcPath, QStringLiteral("/o/.._b-单词/.._.._x.lrc"));
    // A name of two dots has no character to replace but would mean the parent folder, so an
    // underscore is put in front.
    QCOMPARE(FileNameOf(QStringLiteral("..")), QStringLiteral("_.."));
    QVERIFY(DefaultOutPath().endsWith(QStringLiteral("/VokabroMP3")));
}

// Characters FAT and exFAT refuse become "_" like "/", so a lesson exports to any stick.
void TestLessonExport::namesForEveryStick_data() {
    // name is the lesson as stored, file the name expected on disk without its extension.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "德语基础词汇一第1组"
                           << "德语基础词汇一第1组";
    QTest::newRow("slash") << "A/B"
                           << "A_B";
    QTest::newRow("colon") << "Lektion 1: Begrüßung"
                           << "Lektion 1_ Begrüßung";
    QTest::newRow("question") << "Wie geht's?"
                              << "Wie geht's_";
    // Each refused character gets its own underscore: the star and the quote on either side give
    // two in front and two behind.
    QTest::newRow("star and quote") << "*\"Hallo\"*"
                                    << "__Hallo__";
    QTest::newRow("angles and bar") << "<a>|b"
                                    << "_a__b";
    QTest::newRow("backslash") << "A\\B"
                               << "A_B";
    QTest::newRow("control") << "A\tB"
                             << "A_B";
    QTest::newRow("dots") << ".."
                          << "_..";
    // Umlauts, commas, ampersands and brackets pass unchanged, so the replacement stays limited to
    // what the file systems refuse.
    QTest::newRow("German kept") << "Größe, Maß & Übung (1)"
                                 << "Größe, Maß & Übung (1)";
}
void TestLessonExport::namesForEveryStick() {
    QFETCH(QString, name);
    // QTEST compares the result with the column "file" of the current row.
    QTEST(FileNameOf(name), "file");
}

void TestLessonExport::bookTargetsAreUnique_data() {
    QTest::addColumn<QStringList>("lessons");
    QTest::addColumn<QStringList>("files");   // base names, in book order
    QTest::addColumn<QString>("sharesFirst"); // the lesson a single run of the first one collides with
    QTest::newRow("distinct") << QStringList{"L1", "L2"} << QStringList{"L1", "L2"} << QString();
    // The slash turns into an underscore, so both lessons want A_B. The first in book order keeps
    // it and the second becomes A_B (2).
    QTest::newRow("slash and underscore")
        << QStringList{"A/B", "A_B"} << QStringList{"A_B", "A_B (2)"} << QStringLiteral("A_B");
    // Some file systems do not tell case apart, so these two count as the same name although their
    // letters differ.
    QTest::newRow("case only") << QStringList{"Lektion", "LEKTION"} << QStringList{"Lektion", "LEKTION (2)"}
                               << QStringLiteral("LEKTION");
    // All three become A_B. The colliding lesson reported is the next one in the book, A?B, and
    // not the one that is literally called A_B.
    QTest::newRow("three on one name") << QStringList{"A:B", "A?B", "A_B"}
                                       << QStringList{"A_B", "A_B (2)", "A_B (3)"} << QStringLiteral("A?B");
    // The second lesson would become A_B (2), but that name belongs to the third, so it moves on
    // to (3). Numbers must be checked against the whole book, not just the lessons already
    // handled.
    QTest::newRow("numbered name already a lesson")
        << QStringList{"A/B", "A_B", "A_B (2)"} << QStringList{"A_B", "A_B (3)", "A_B (2)"}
        << QStringLiteral("A_B");
    // A repeated name is the same lesson, so it gets no numbered file and does not count as
    // sharing a name with itself.
    QTest::newRow("repeated lesson row made once")
        << QStringList{"L1", "L2", "L1"} << QStringList{"L1", "L2"} << QString();
}
void TestLessonExport::bookTargetsAreUnique() {
    QFETCH(QStringList, lessons);
    QFETCH(QStringList, files);
    QFETCH(QString, sharesFirst);
    const QVector<LessonTarget> targets =
        BookTargets(QStringLiteral("/o"), QStringLiteral("书"), lessons, true);
    QStringList got, lyric, lessonsOfTargets;
    for (const LessonTarget& t : targets) {
        got << QFileInfo(t.mp3Path).completeBaseName();
        lyric << QFileInfo(t.lrcPath).completeBaseName();
        lessonsOfTargets << t.lesson; // the lesson's own name, for [ti:] and messages
    }
    QCOMPARE(got, files);
    QCOMPARE(lyric, files);
    // removeDuplicates keeps the first of equal names and their order, which is the order the
    // targets must have.
    QStringList distinct = lessons;
    distinct.removeDuplicates();
    QCOMPARE(lessonsOfTargets, distinct);
    // A single-lesson run refuses a file another lesson shares, naming both.
    QCOMPARE(LessonSharingFileName(lessons, lessons[0]), sharesFirst);
    // With an empty sharesFirst there is no clash and therefore no message to check.
    if (!sharesFirst.isEmpty()) {
        const QString text = SharedFileNameText(lessons[0], sharesFirst);
        QVERIFY(text.contains(lessons[0]) && text.contains(sharesFirst));
    }
}

// A whole book with a lesson that cannot be read, one whose sound is broken, two
// lessons on one file name and an older file: every good lesson is made completely,
// the older file is replaced, and the end names each failed lesson with its reason.
void TestLessonExport::failingLessonLeavesTheOthers() {
    const QString out = m_dir.filePath(QStringLiteral("bookfail"));
    QVector<ExportRecord> many;
    for (int i = 0; i < 4; ++i)
        many += m_records;
    QVector<ExportRecord> broken = m_records;
    // The record is "die Straße", the text the failure reason has to quote below.
    broken[1].soundGerman = QByteArray("no sound");
    const QStringList lessons = {QStringLiteral("坏的"), QStringLiteral("A/B"), QStringLiteral("A_B"),
                                 QStringLiteral("第4课"), QStringLiteral("录音坏了")};
    QVector<ExportJob> jobs;
    // The names are distinct, so the targets come in the order of lessons and jobs[i] belongs to
    // lessons[i].
    for (const LessonTarget& t : BookTargets(out, QStringLiteral("书"), lessons, true)) {
        ExportJob j;
        j.target = t;
        j.skipWhenEmpty = true;
        if (t.lesson == lessons[0])
            j.load = [](QVector<ExportRecord>*, QString* e) {
                *e = QStringLiteral("坏的 课程无法读取：file is not a database");
                return false;
            };
        else
            j.records = t.lesson == lessons[4] ? broken : many;
        jobs.append(j);
    }
    QCOMPARE(jobs.size(), 5);
    // A/B and A_B may be written at the same time, so they need separate files.
    QVERIFY(jobs[1].target.mp3Path != jobs[2].target.mp3Path);
    // An older complete file of lesson 4.
    QVERIFY(QDir().mkpath(QFileInfo(jobs[3].target.mp3Path).path()));
    for (const QString& p : {jobs[3].target.mp3Path, jobs[3].target.lrcPath}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("older");
    }
    ExportRun run;
    QSignalSpy finished(&run, &ExportRun::finished);
    ExportOptions o;
    o.steps.pauseSeconds = 1;
    run.start(o, m_mute, jobs, 4);
    QVERIFY(finished.wait(120000));
    const RunSummary s = finished.first().first().value<RunSummary>();
    // One failed lesson makes the whole run count as failed, although three files were written.
    QCOMPARE(s.status, ExportResult::Failed);
    QCOMPARE(s.lessonsDone, 3);
    QCOMPARE(s.written.size(), 3);
    QCOMPARE(s.failures.size(), 2);
    // The failures stand in book order, whichever of them was detected first.
    QCOMPARE(s.failures[0].lesson, lessons[0]);
    QCOMPARE(s.failures[1].lesson, lessons[4]);
    QVERIFY(s.failures[1].reason.contains(QStringLiteral("die Straße")));
    for (const QString& l : {lessons[0], lessons[4], s.failures[0].reason, s.failures[1].reason})
        QVERIFY2(s.message.contains(l), qPrintable(s.message));
    QVERIFY(s.message.contains(QStringLiteral("已导出 3 课")));
    // The opening second plus four rounds of three records, each with two one-second pauses: in
    // nominal lengths 1000 + 4 * (2622 + 1900 + 6000) = 43088 ms.
    qint64 whole = 44100;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            whole += m_germanFrames[size_t(k)] + 44100 + m_chineseFrames[size_t(k)] + 44100;
    for (int j : {1, 2, 3}) {
        const DecodedAudio a = DecodeFile(jobs[j].target.mp3Path);
        QVERIFY2(std::llabs(qint64(a.frames()) - whole) <= 1152, qPrintable(jobs[j].target.mp3Path));
        QCOMPARE(int(timedLines(jobs[j].target.lrcPath).size()), 12);
        // The title tag keeps the lesson's own name, such as A/B, although the file is called A_B.
        QVERIFY(ReadAll(jobs[j].target.lrcPath).contains(("[ti:" + jobs[j].target.lesson + "]").toUtf8()));
        QVERIFY(!QFile::exists(LessonExport::partPath(jobs[j].target.mp3Path)));
    }
    QVERIFY(!QFile::exists(jobs[0].target.mp3Path) && !QFile::exists(jobs[4].target.mp3Path));
}

// The learner's "停 止" leaves what was made; any other end (the module closing) keeps
// an older file, and makes the shorter one only where there was none.
void TestLessonExport::abandonedStopKeepsOlderFiles_data() {
    QTest::addColumn<bool>("learner");
    QTest::addColumn<bool>("older");
    // The fourth combination, a learner's stop with no older file, is the case in
    // stopLeavesMatchingFiles.
    QTest::newRow("learner, older files") << true << true;
    QTest::newRow("abandoned, older files") << false << true;
    QTest::newRow("abandoned, no older files") << false << false;
}
void TestLessonExport::abandonedStopKeepsOlderFiles() {
    QFETCH(bool, learner);
    QFETCH(bool, older);
    ExportOptions o;
    o.steps.pauseSeconds = 1;
    QVector<ExportRecord> recs;
    for (int i = 0; i < 4; ++i)
        recs += m_records;
    // A bool is inserted as 0 or 1, so the rows get the folders abandon11, abandon01 and abandon00
    // and do not meet each other's files.
    const LessonTarget t = TargetFor(m_dir.filePath(QStringLiteral("abandon%1%2").arg(learner).arg(older)),
                                     QStringLiteral("B"), QStringLiteral("L"), true);
    QVERIFY(QDir().mkpath(QFileInfo(t.mp3Path).path()));
    if (older)
        for (const QString& p : {t.mp3Path, t.lrcPath}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("older");
        }
    std::atomic<bool> stop{false}, abandoned{false};
    const ExportResult r = LessonExport(o, m_pauses)
                               .run(
                                   t, recs, stop,
                                   [&](int rec, int) {
                                       if (rec == 3) {
                                           // Set before stop, so whoever sees the stop already
                                           // finds out which kind it is.
                                           abandoned = !learner;
                                           stop = true;
                                       }
                                   },
                                   &abandoned);
    QCOMPARE(r.status, ExportResult::Stopped);
    // An older pair survives just when the stop did not come from the learner.
    const bool replaced = learner || !older;
    QCOMPARE(r.written, replaced);
    if (replaced) {
        QVERIFY(DecodeFile(t.mp3Path).ok());
        QCOMPARE(int(timedLines(t.lrcPath).size()), 2);
    } else {
        QCOMPARE(ReadAll(t.mp3Path), QByteArray("older"));
        QCOMPARE(ReadAll(t.lrcPath), QByteArray("older"));
    }
    // Exactly the pair remains: neither a part file nor a copy set aside may be left over.
    QCOMPARE(QDir(QFileInfo(t.mp3Path).path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The MP3 and its lyric file: a rename failing at any point leaves the older pair.
namespace {
// g_failAt is the number of the rename call that fails, counted from 1. With 0 no call fails, as
// g_calls is raised before it is compared.
int g_failAt = 0, g_calls = 0;
// Returns 0 or an error number. The chosen call reports an I/O error without touching the disk,
// and later calls work again, so renames that undo earlier steps can succeed.
int failingRename(const char* from, const char* to) {
    if (++g_calls == g_failAt)
        return EIO;
    return std::rename(from, to) == 0 ? 0 : errno;
}
} // namespace
void TestLessonExport::pairIsReplacedTogether_data() {
    QTest::addColumn<int>("failAt");
    // Replacing an existing pair has to reach at least four renames, otherwise the last row would
    // not see its failure.
    for (int n = 1; n <= 4; ++n)
        QTest::addRow("rename %d fails", n) << n;
}
void TestLessonExport::pairIsReplacedTogether() {
    QFETCH(int, failAt);
    ExportOptions o;
    const LessonTarget t = TargetFor(m_dir.filePath(QStringLiteral("pair%1").arg(failAt)),
                                     QStringLiteral("B"), QStringLiteral("L"), true);
    std::atomic<bool> stop{false};
    // Leaves a complete pair with one record, so the second export has something to replace.
    QCOMPARE(LessonExport(o, m_pauses).run(t, m_records.mid(0, 1), stop).status, ExportResult::Done);
    const QByteArray oldMp3 = ReadAll(t.mp3Path), oldLrc = ReadAll(t.lrcPath);
    LessonExport again(o, m_pauses);
    again.setRenameFunction(failingRename);
    // The counters are globals shared by all rows, so the count starts afresh here.
    g_calls = 0;
    g_failAt = failAt;
    const ExportResult r = again.run(t, m_records, stop);
    g_failAt = 0;
    QCOMPARE(r.status, ExportResult::Failed);
    QVERIFY(!r.written);
    QVERIFY2(r.message.contains(QStringLiteral("磁盘读写出错")), qPrintable(r.message));
    // Both files are compared. A new MP3 beside an old lyric file would have stamps that do not
    // fit its sound.
    QCOMPARE(ReadAll(t.mp3Path), oldMp3);
    QCOMPARE(ReadAll(t.lrcPath), oldLrc);
    QCOMPARE(QDir(QFileInfo(t.mp3Path).path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // Without a failure the pair is the new one.
    QCOMPARE(LessonExport(o, m_pauses).run(t, m_records, stop).status, ExportResult::Done);
    // Three lines instead of one prove that the new lyric file is in place.
    QCOMPARE(int(timedLines(t.lrcPath).size()), 3);
}

// With "输出歌词" off the old lyric file would no longer match the new MP3: it goes.
void TestLessonExport::oldLyricFileGoesWhenNoneIsMade() {
    ExportOptions o;
    const LessonTarget t =
        TargetFor(m_dir.filePath(QStringLiteral("nolrc")), QStringLiteral("B"), QStringLiteral("L"), true);
    std::atomic<bool> stop{false};
    QCOMPARE(LessonExport(o, m_pauses).run(t, m_records, stop).status, ExportResult::Done);
    QVERIFY(QFile::exists(t.lrcPath));
    o.writeLrc = false;
    // One record instead of three, so the lyric file still lying there would list words the new
    // MP3 does not contain.
    const ExportResult r = LessonExport(o, m_pauses).run(t, m_records.mid(0, 1), stop);
    QCOMPARE(r.status, ExportResult::Done);
    QVERIFY(!QFile::exists(t.lrcPath));
    QCOMPARE(QDir(QFileInfo(t.mp3Path).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("L.mp3")});
}

void TestLessonExport::failureMessage() {
    RunSummary one;
    one.lessons = 1;
    one.failures = {{QStringLiteral("L"), QStringLiteral("/o/L.mp3 文件写入失败！（磁盘空间不足）")}};
    // With a single lesson the reason stands alone, without a count or the lesson's name.
    QCOMPARE(FailureMessage(one), one.failures.first().reason);

    RunSummary book;
    book.lessons = 5;
    // Two written and three failed add up to the five lessons of the book.
    book.written = {QStringLiteral("/o/a.mp3"), QStringLiteral("/o/b.mp3")};
    for (int i = 1; i <= 3; ++i)
        book.failures.append({QStringLiteral("第%1课").arg(i), QStringLiteral("原因%1").arg(i)});
    QCOMPARE(FailureMessage(book),
             QStringLiteral("已导出 2 课，3 课没有导出：\n第1课：原因1\n第2课：原因2\n第3课：原因3"));
    // The second argument limits how many failures are listed. The third is not dropped silently
    // but counted in the closing line.
    QCOMPARE(FailureMessage(book, 2),
             QStringLiteral("已导出 2 课，3 课没有导出：\n第1课：原因1\n第2课：原因2\n"
                            "……另有 1 课没有导出"));
    // With nothing written, the text opens by saying that no lesson was exported instead of giving
    // a count of zero.
    book.lessons = 3;
    book.written.clear();
    QVERIFY(FailureMessage(book).startsWith(QStringLiteral("3 课都没有导出：\n第1课：原因1")));
}

// The event loop that QSignalSpy::wait needs comes from the QCoreApplication made here; no window
// system is required.
QTEST_GUILESS_MAIN(TestLessonExport)
#include "test_lesson_export.moc"
