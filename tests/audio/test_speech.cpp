// Voices and IPA for the learner's own entries, synthesised in-process by espeak-ng.
#include "support/AudioTestSupport.h"

#include "audio/AudioFile.h"
#include "audio/Decoder.h"
#include "audio/PcmFeed.h"
#include "audio/Sound.h"
#include "audio/SpeechSynth.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cmath>

using namespace audiotest;

class TestSpeech : public QObject {
    Q_OBJECT

    // The answer to `token` among the spy's signals (arguments token, result, error).
    static QList<QVariant> answer(QSignalSpy& spy, quint64 token) {
        QDeadlineTimer limit(120000);
        while (!limit.hasExpired()) {
            // All signals so far are searched before waiting again: an answer that came in while
            // another token was awaited is already in the spy.
            for (const QList<QVariant>& args : spy)
                if (args.at(0).toULongLong() == token)
                    return args;
            spy.wait(1000);
        }
        // An empty list means no answer within two minutes; callers have to test for it before
        // they call at().
        return {};
    }

private slots:
    void initTestCase() { SetupEnvironment("dummy"); }

    void recordingsAreDecodableSpeech_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("German word") << int(SpeechSynth::German) << "Haus";
        QTest::newRow("German with umlauts") << int(SpeechSynth::German) << "Schönheit größer";
        QTest::newRow("Chinese from pinyin") << int(SpeechSynth::Chinese) << "ni3 hao3";
    }
    void recordingsAreDecodableSpeech() {
        QFETCH(int, language);
        QFETCH(QString, text);
        SpeechSynth synth;
        QSignalSpy spy(&synth, &SpeechSynth::synthesized);
        const quint64 token = synth.synthesize(SpeechSynth::Language(language), text);
        const QList<QVariant> args = answer(spy, token);
        QVERIFY2(!args.isEmpty(), "no answer");
        QVERIFY2(args.at(2).toString().isEmpty(), qPrintable(args.at(2).toString()));
        const DecodedAudio d = DecodeAudio(args.at(1).toByteArray());
        QCOMPARE(d.rate, 44100);
        QCOMPARE(d.channels, 1);
        const double seconds = double(d.frames()) / d.rate;
        QVERIFY2(seconds > 0.3 && seconds < 5.0, qPrintable(QString::number(seconds)));
        // Speech, not silence: loud (brought to about -1 dBFS) and loud for a good part of it.
        float peak = 0.f;
        size_t voiced = 0;
        for (float s : d.samples) {
            peak = std::max(peak, std::abs(s));
            voiced += std::abs(s) > 0.05f ? 1 : 0;
        }
        // -1 dBFS is an amplitude of about 0.89; 0.7 leaves room below it.
        QVERIFY2(peak > 0.7f, qPrintable(QString::number(peak)));
        // A single click could satisfy the peak, so more than 5 % of the samples must also exceed
        // 0.05.
        QVERIFY(double(voiced) / double(d.samples.size()) > 0.05);
    }

    void germanIpa() {
        SpeechSynth synth;
        QSignalSpy spy(&synth, &SpeechSynth::transcribed);
        const quint64 haus = synth.transcribe("Haus");
        // Both requests are out before either answer is read, so the answers have to be told apart
        // by token.
        const quint64 two = synth.transcribe("guten Morgen, danke");
        const QList<QVariant> a = answer(spy, haus);
        QVERIFY(!a.isEmpty());
        QVERIFY2(a.at(2).toString().isEmpty(), qPrintable(a.at(2).toString()));
        const QString ipa = a.at(1).toString();
        // IPA, not espeak's own letters: the diphthong of "Haus" is aʊ.
        QVERIFY2(ipa.contains(QStringLiteral("aʊ")) && ipa.startsWith(u'h'), qPrintable(ipa));
        const QList<QVariant> b = answer(spy, two);
        QVERIFY(!b.isEmpty());
        QVERIFY2(b.at(1).toString().contains(u' ') && b.at(1).toString().contains(QStringLiteral("ŋ")),
                 qPrintable(b.at(1).toString())); // both clauses, "danke" with its ŋ
        QVERIFY(haus != two);
    }

    void emptyTextIsRefused() {
        SpeechSynth synth;
        QSignalSpy voice(&synth, &SpeechSynth::synthesized);
        QSignalSpy ipa(&synth, &SpeechSynth::transcribed);
        // Two spaces count as empty text, like the empty string on the next line.
        const QList<QVariant> v = answer(voice, synth.synthesize(SpeechSynth::German, "  "));
        const QList<QVariant> i = answer(ipa, synth.transcribe(""));
        QVERIFY(!v.isEmpty() && !i.isEmpty());
        QVERIFY(v.at(1).toByteArray().isEmpty() && !v.at(2).toString().isEmpty());
        QVERIFY(i.at(1).toString().isEmpty() && !i.at(2).toString().isEmpty());
    }

    // The answers come on the owner's thread, in the order asked, while the
    // owner's thread is free (the work happens elsewhere).
    void answersArriveQueuedOnTheOwnersThread() {
        SpeechSynth synth;
        QList<quint64> order;
        bool onOwner = true;
        connect(&synth, &SpeechSynth::synthesized, this, [&](quint64 t, const QByteArray&, const QString&) {
            order << t;
            // Once false, this stays false, so one delivery on another thread fails the test.
            onOwner = onOwner && QThread::currentThread() == thread();
        });
        const quint64 a = synth.synthesize(SpeechSynth::German, "eins");
        const quint64 b = synth.synthesize(SpeechSynth::Chinese, "yi1");
        QVERIFY(order.isEmpty()); // nothing is delivered inside the call
        // The macro runs the event loop, without which the queued answers would not be delivered.
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 120000);
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(order, (QList<quint64>{a, b}));
        QVERIFY(onOwner);
    }

    // A streamed reading: the first sound is in the feed (and announced) before
    // the reading ends, it starts with at most the lead-in of silence, the pause
    // between pieces is cut, and the file written alongside holds the same voice.
    void streamedReadingFillsTheFeedAndTheFile_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("German") << int(SpeechSynth::German)
                                << QStringList{"Guten Morgen.", "Ich habe einen Hund."};
        QTest::newRow("Chinese") << int(SpeechSynth::Chinese) << QStringList{"ni3 hao3", "xie4 xie4"};
    }
    void streamedReadingFillsTheFeedAndTheFile() {
        QFETCH(int, language);
        QFETCH(QStringList, pieces);
        QTemporaryDir dir;
        auto writer = std::make_shared<AudioFile>();
        writer->WriterSetOutput(44100, 64, 1);
        QVERIFY(writer->WriterCreate(dir.filePath("r.mp3"), AudioFile::Mp3));
        auto feed = std::make_shared<PcmFeed>();
        SpeechSynth synth;
        QList<QString> events;
        size_t atStart = 0;
        connect(&synth, &SpeechSynth::streamStarted, this, [&](quint64) {
            events << "started";
            atStart = feed->available();
        });
        QSignalSpy finished(&synth, &SpeechSynth::streamFinished);
        connect(&synth, &SpeechSynth::streamFinished, this, [&] { events << "finished"; });
        const quint64 token = synth.stream(SpeechSynth::Language(language), pieces, feed, writer);
        QVERIFY(finished.wait(120000));
        QCOMPARE(events, (QList<QString>{"started", "finished"}));
        QCOMPARE(finished.first().at(0).toULongLong(), token);
        QCOMPARE(finished.first().at(1).toBool(), true);  // completed
        QCOMPARE(finished.first().at(2).toBool(), false); // the writer did fine
        QVERIFY(feed->closed());
        QVERIFY(atStart > 0);

        const int rate = feed->rate();
        QCOMPARE(rate, 22050);
        std::unique_ptr<SoundCursor> cursor = PcmFeed::cursor(feed);
        std::vector<float> pcm((feed->available() * 2 + 4) * 2); // up-sampled to 44.1 kHz stereo
        bool ended = false;
        pcm.resize(cursor->read(pcm.data(), pcm.size() / 2, &ended) * 2);
        QVERIFY(ended);
        QVERIFY(pcm.size() / 2 > size_t(Sound::Rate) / 2); // two pieces: more than half a second
        size_t firstLoud = 0;
        while (firstLoud < pcm.size() / 2 && std::abs(pcm[2 * firstLoud]) <= 0.01f)
            ++firstLoud;
        QVERIFY2(firstLoud <= size_t(Sound::Rate) * 41 / 1000, qPrintable(QString::number(firstLoud)));
        // No quiet stretch longer than a piece's tail and the next one's lead-in
        // (plus the quiet within a word's own pause).
        size_t quiet = 0, longest = 0;
        for (size_t f = firstLoud; f < pcm.size() / 2; ++f) {
            quiet = std::abs(pcm[2 * f]) <= 0.01f ? quiet + 1 : 0;
            longest = std::max(longest, quiet);
        }
        QVERIFY2(longest < size_t(Sound::Rate) * 400 / 1000, qPrintable(QString::number(longest)));

        AudioFile file;
        QVERIFY(file.ReaderOpen(dir.filePath("r.mp3"), AudioFile::Mp3));
        const qint64 spokenMs = qint64(feed->available()) * 1000 / rate;
        QVERIFY2(std::abs(file.ReaderDuration() - spokenMs) < 80,
                 qPrintable(QStringLiteral("%1 vs %2").arg(file.ReaderDuration()).arg(spokenMs)));
    }

    // Cancelled soon after the first sound, a long reading gives up: the feed is
    // closed with a small part of the text in it, the reading not completed.
    void cancelledReadingGivesUpSoon() {
        QStringList pieces;
        for (int i = 0; i < 40; ++i)
            pieces << QStringLiteral("Das ist der Satz Nummer %1 in einer langen Geschichte.").arg(i + 1);
        auto feed = std::make_shared<PcmFeed>();
        SpeechSynth synth;
        connect(&synth, &SpeechSynth::streamStarted, this, [&] { feed->cancel(); });
        QSignalSpy finished(&synth, &SpeechSynth::streamFinished);
        synth.stream(SpeechSynth::German, pieces, feed);
        QVERIFY(finished.wait(120000));
        QCOMPARE(finished.first().at(1).toBool(), false);
        QVERIFY(feed->closed());
        // Forty sentences are more than a minute of speech; far less was made.
        QVERIFY2(feed->available() < size_t(feed->rate()) * 20,
                 qPrintable(QString::number(feed->available())));
    }

    // A long reading does not hold the library for its whole length: another
    // synthesiser of the run is answered between two of its pieces.
    void otherVoicesAreServedDuringALongReading() {
        QStringList pieces(200, QStringLiteral("Ein langer Satz, der viel Zeit zum Sprechen braucht."));
        auto feed = std::make_shared<PcmFeed>();
        SpeechSynth reading, other;
        QSignalSpy started(&reading, &SpeechSynth::streamStarted);
        QSignalSpy finished(&reading, &SpeechSynth::streamFinished);
        QSignalSpy ipa(&other, &SpeechSynth::transcribed);
        reading.stream(SpeechSynth::German, pieces, feed);
        QVERIFY(started.wait(120000));
        other.transcribe(QStringLiteral("Haus"));
        QVERIFY(ipa.wait(120000));
        QVERIFY(!ipa.first().at(1).toString().isEmpty());
        QCOMPARE(finished.count(), 0); // the reading goes on
        feed->cancel();
        QVERIFY(finished.wait(120000));
    }

    // Going away, the synthesiser gives up the reading in progress and closes the
    // feeds of readings still queued, so a player on any of them comes to an end.
    void destroyedSynthesiserClosesEveryFeed() {
        QStringList pieces(200, QStringLiteral("Ein langer Satz, der viel Zeit zum Sprechen braucht."));
        auto running = std::make_shared<PcmFeed>(), queued = std::make_shared<PcmFeed>();
        {
            SpeechSynth synth;
            QSignalSpy started(&synth, &SpeechSynth::streamStarted);
            synth.stream(SpeechSynth::German, pieces, running);
            synth.stream(SpeechSynth::German, pieces, queued);
            QVERIFY(started.wait(120000));
        }
        QVERIFY(running->closed());
        QVERIFY(queued->closed());
        QCOMPARE(queued->available(), size_t(0));
    }
};

QTEST_MAIN(TestSpeech)
#include "test_speech.moc"
