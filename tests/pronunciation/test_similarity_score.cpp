/*
 * Checks the similarity score from the bare scorer up to the ways it is called: on file images, on
 * a stereo recording, on a background thread and from the command line. Most tests compare a model
 * with a changed copy of itself, which must stay high, and with a different sound, which must fall
 * clearly lower. Limits are set as ranges and gaps rather than exact scores, so the scoring can be
 * tuned without breaking them. Only the table on model sounds needs built content; the rest use
 * synthetic vowels.
 */
#include "pronunciation/logic/AttemptScoring.h"
#include "pronunciation/logic/PronunciationContent.h"
#include "pronunciation/logic/PronunciationTables.h"
#include "pronunciation/logic/ScoreCommand.h"
#include "pronunciation/logic/SimilarityScorer.h"
#include "store/Database.h"
#include "support/PronunciationFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace pronunciation;

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}
// score() takes samples without a rate, so whatever is handed to it directly must be made at this
// one.
constexpr int R = SimilarityScorer::Rate;
} // namespace

class TestSimilarityScore : public QObject {
    Q_OBJECT
private slots:
    // The honesty table on the content's own model recordings: the model against
    // itself, stretched in tempo by 20 % either way, against other symbols' models,
    // against silence and against noise.
    void scoreTableOnModelSounds() {
        const prontest::BuiltContent built = prontest::FindBuiltContent();
        if (!built.ok)
            QSKIP("no built content in the build folder: run `make content` first");
        Database vdb({U("Foreign_Voice"), built.dataDir + U("/VoiceDB.dat"), built.keys.dbPassword});
        PronunciationContent content(vdb);
        QVERIFY2(content.check(), qPrintable(content.problem()));
        // Pairs of clearly different sounds: vowels far apart, vowel against
        // fricative, nasal against hiss, diphthong against a long vowel.
        const QStringList symbols = {U("iː"), U("aː"), U("uː"), U("ʃ"), U("m"), U("aɪ̯"), U("x"), U("oː")};
        const QVector<QPair<QString, QString>> different = {
            {U("iː"), U("uː")}, {U("aː"), U("iː")}, {U("uː"), U("aː")}, {U("ʃ"), U("aː")},
            {U("m"), U("ʃ")},   {U("aɪ̯"), U("uː")}, {U("x"), U("iː")},  {U("oː"), U("iː")},
        };
        QHash<QString, std::vector<float>> model;
        for (const QString& s : symbols) {
            const SymbolEntry e = content.symbol(s);
            QVERIFY2(e.found, qPrintable(s));
            // An empty result would mean the model sound could not be used, so it is caught here,
            // before it can distort the table below.
            model[s] = MonoForScoring(e.sound);
            QVERIFY2(!model[s].empty(), qPrintable(s));
        }
        SimilarityScorer scorer;
        const std::vector<float> silence(std::size_t(R), 0.0f);
        const std::vector<float> hush = prontest::Noise(1000, R, 0.002f); // a quiet room
        const std::vector<float> noise = prontest::Noise(1000, R, 0.1f);
        for (const QString& s : symbols) {
            const auto& m = model[s];
            const SimilarityScore self = scorer.score(m, m);
            QVERIFY2(self.ok && self.score >= 95,
                     qPrintable(QStringLiteral("%1 self %2").arg(s).arg(self.score)));
            // A change of +20 shortens the sound to about 1/1.2, or 83 %, of its length; -20 draws
            // it out to 1/0.8, or 125 %.
            for (double tempo : {20.0, -20.0}) {
                const int st = scorer.score(m, prontest::Stretched(m, R, tempo)).score;
                QVERIFY2(st >= 80, qPrintable(QStringLiteral("%1 tempo %2: %3").arg(s).arg(tempo).arg(st)));
            }
            for (const auto* quiet : {&silence, &hush, &noise}) {
                const SimilarityScore q = scorer.score(m, *quiet);
                // ok must hold as well: a silent or noisy attempt is a valid one with a low score,
                // not a failure to score.
                QVERIFY2(q.ok && q.score <= 20,
                         qPrintable(QStringLiteral("%1 silence/noise %2").arg(s).arg(q.score)));
            }
        }
        for (const auto& [a, b] : different) {
            const int same = scorer.score(model[a], prontest::Stretched(model[a], R, 20)).score;
            const int other = scorer.score(model[a], model[b]).score;
            // Both limits count. If the stretched copy gets 90, the other sound may reach 50; if
            // it gets 78, the gap of 30 lowers that to 48.
            QVERIFY2(other <= 50 && other + 30 <= same,
                     qPrintable(QStringLiteral("%1 vs %2: %3, same %4").arg(a, b).arg(other).arg(same)));
        }
    }

    // The same properties on synthetic vowels, so the mapping is checked without content.
    void syntheticVowels() {
        SimilarityScorer scorer;
        // The first two vowels have nearly the same lower resonance, 280 and 300 Hz, and differ in
        // the upper one, 2250 against 750 Hz. Telling them apart therefore shows that the scorer
        // hears more than the lowest resonance.
        const auto i = prontest::Vowel(280, 2250, 450, R);
        const auto u = prontest::Vowel(300, 750, 450, R);
        const auto a = prontest::Vowel(750, 1250, 450, R);
        QCOMPARE(scorer.score(i, i).score, 100);
        QVERIFY(scorer.score(i, prontest::Stretched(i, R, 20)).score >= 80);
        QVERIFY(scorer.score(i, u).score < scorer.score(i, prontest::Stretched(i, R, -20)).score - 30);
        QVERIFY(scorer.score(a, i).score <= 50);
        // Loudness does not count: the same sound 20 dB quieter is the same sound.
        std::vector<float> quiet = i;
        for (float& s : quiet)
            s *= 0.1f;
        QVERIFY(scorer.score(i, quiet).score >= 95);
        // Silence around the attempt is trimmed.
        std::vector<float> padded(std::size_t(R / 2), 0.0f);
        // Half a second of silence goes before the vowel and a full second after it, so the 0.45 s
        // of sound is less than a quarter of the attempt.
        padded.insert(padded.end(), i.begin(), i.end());
        padded.resize(padded.size() + std::size_t(R), 0.0f);
        QVERIFY(scorer.score(i, padded).score >= 95);
        // A sound drawn out to four times the model's length is not a match.
        std::vector<float> longer = prontest::Vowel(280, 2250, 1800, R);
        QVERIFY(scorer.score(i, longer).score < scorer.score(i, i).score - 30);
        // An empty attempt and an empty model.
        const SimilarityScore none = scorer.score(i, {});
        // The two empty cases differ: an empty attempt is scored 0 and still gets a verdict, while
        // an empty model leaves nothing to compare with, so ok is false.
        QVERIFY(none.ok);
        QCOMPARE(none.score, 0);
        QVERIFY(!none.verdict.isEmpty());
        QVERIFY(!scorer.score({}, i).ok);
    }

    void mappingAndVerdicts() {
        QCOMPARE(SimilarityScorer::ScoreForDistance(0, 1), 100);
        // Starts above the highest score, so the first step passes with 100. From then on no
        // larger distance may raise the score, and none may push it below 0.
        int last = 101;
        for (double d = 0; d < 6; d += 0.25) {
            const int s = SimilarityScorer::ScoreForDistance(d, 1);
            QVERIFY(s <= last && s >= 0);
            last = s;
        }
        // At the same distance, a larger second argument must cost points.
        QVERIFY(SimilarityScorer::ScoreForDistance(0.2, 4.0) < SimilarityScorer::ScoreForDistance(0.2, 1.2));
        QVERIFY(SimilarityScorer::Verdict(100).contains(U("很接近")));
        QVERIFY(SimilarityScorer::Verdict(40).contains(U("还需练习")));
        QVERIFY(SimilarityScorer::Verdict(5) != SimilarityScorer::Verdict(95));
    }

    void scoreFromFileImages() {
        SimilarityScorer scorer;
        const auto i = prontest::Vowel(280, 2250, 450, 22050);
        // The rate comes from the WAV header here, so the images need not be at the scorer's own
        // rate.
        const SimilarityScore s = scorer.scoreFiles(
            prontest::WavImage(i, 22050), prontest::WavImage(prontest::Stretched(i, 22050, 15), 22050));
        QVERIFY(s.ok);
        QVERIFY(s.score >= 80);
        QVERIFY(!scorer.scoreFiles(QByteArray("not a sound"), prontest::WavImage(i, 22050)).ok);
        // A recording as the recorder keeps it: stereo at 44.1 kHz.
        const auto i44 = prontest::Vowel(280, 2250, 450, 44100);
        // The recording is interleaved, left then right, so each mono sample is written twice. The
        // model stays mono at 22050 Hz, which means channels and rate must both be brought into
        // line before scoring.
        QVector<float> stereo;
        for (float v : i44)
            stereo << v << v;
        QVERIFY(scorer.scoreRecording(prontest::WavImage(i, 22050), stereo).score >= 90);
    }

    // Scores arrive off the UI thread, only for the latest request.
    void scoringOffTheUiThread() {
        AttemptScoring scoring;
        QSignalSpy scored(&scoring, &AttemptScoring::scored);
        const auto i = prontest::Vowel(280, 2250, 450, 44100);
        const auto u = prontest::Vowel(300, 750, 450, 44100);
        QVector<float> same, other;
        for (float v : i)
            same << v << v;
        for (float v : u)
            other << v << v;
        const QByteArray model = prontest::WavImage(i, 44100);
        scoring.request(model, other); // stale once the next one is asked for
        scoring.request(model, same);
        // Waiting runs the event loop, which lets a result from the worker thread reach the spy.
        QVERIFY(scored.wait(20000));
        QTRY_VERIFY(!scoring.busy());
        // Counted once the scorer is idle, so a late result of the first request would show up.
        // The high score below then proves that the one signal belongs to the second request,
        // since the first compared different vowels.
        QCOMPARE(scored.count(), 1);
        QVERIFY(scored.first().first().value<SimilarityScore>().score >= 90);
        scoring.request(model, other);
        scoring.cancel();
        // The order matters: after cancel, wait for the worker to end, then let queued events
        // through. Only then does an unchanged count show that the cancelled score was dropped and
        // not merely still on its way.
        scoring.waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(scored.count(), 1);
        // The limit itself still records: 3500 goes on, 3501 stops.
        QVERIFY(RecordingShouldStop(3501));
        QVERIFY(!RecordingShouldStop(3500));
    }

    void commandLine() {
        QTemporaryDir dir;
        // The file is closed when f goes out of scope on return, so its bytes are on disk before
        // the command reads it.
        auto write = [&dir](const char* name, const QByteArray& bytes) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            return f.fileName();
        };
        const auto i = prontest::Vowel(280, 2250, 450, 22050);
        const QString model = write("model.wav", prontest::WavImage(i, 22050));
        const QString same = write("same.wav", prontest::WavImage(prontest::Stretched(i, 22050, -10), 22050));
        const QString other =
            write("other.wav", prontest::WavImage(prontest::Vowel(300, 750, 450, 22050), 22050));
        const QString junk = write("junk.wav", QByteArray("junk"));
        // Runs the command in this process with strings in place of the output streams. The exit
        // codes checked below are 0 for a score, 1 for a sound file that is absent or unreadable,
        // and 2 for a missing argument.
        auto run = [](const QStringList& args, QString* out, QString* err) {
            QTextStream o(out), e(err);
            const int rc = RunScoreCommand(args, o, e);
            o.flush();
            e.flush();
            return rc;
        };
        const QString opt = QStringLiteral("--score-pronunciation");
        QVERIFY(IsScoreCommand({U("vokabro"), opt, model, same}));
        QVERIFY(!IsScoreCommand({U("vokabro"), U("--export-mp3"), U("x")}));
        QString out, err;
        QCOMPARE(run({U("vokabro"), opt, model, same}, &out, &err), 0);
        // The output is the score, a space, then the verdict, so the first word is the number.
        const int good = out.section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY2(good >= 80, qPrintable(out));
        QVERIFY(out.trimmed().section(QLatin1Char(' '), 1).size() > 1); // the verdict
        // The stream appends to the string; without clearing it, the next check would read the
        // first run's score again.
        out.clear();
        QCOMPARE(run({U("vokabro"), opt, model, other}, &out, &err), 0);
        QVERIFY(out.section(QLatin1Char(' '), 0, 0).toInt() < good - 30);
        // Emptied so that the file name found below can only come from the run on the junk file.
        err.clear();
        QCOMPARE(run({U("vokabro"), opt, model, junk}, &out, &err), 1);
        QVERIFY(err.contains(U("junk.wav")));
        QCOMPARE(run({U("vokabro"), opt, model, dir.filePath(U("absent.wav"))}, &out, &err), 1);
        QCOMPARE(run({U("vokabro"), opt, model}, &out, &err), 2);
    }
};

// Creates a QCoreApplication without a GUI, whose event loop the threaded scoring test relies on.
QTEST_GUILESS_MAIN(TestSimilarityScore)
#include "test_similarity_score.moc"
