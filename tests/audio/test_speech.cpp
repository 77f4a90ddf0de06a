// Voices and IPA for the learner's own entries, synthesised in-process by espeak-ng.
#include "support/AudioTestSupport.h"

#include "audio/Decoder.h"
#include "audio/SpeechSynth.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <cmath>

using namespace audiotest;

// Asks a speech synthesiser for sound and phonetic text and checks the answers. Each slot builds
// its own synthesiser; a request returns a token at once, and the answer follows as a signal
// carrying token, result and error. answer() matches the two by token while it runs the event loop
// that delivers the signals. A request counts as served when the error text is empty, and a
// refused one still gets an answer, with an empty result and an error.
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
};

QTEST_MAIN(TestSpeech)
#include "test_speech.moc"
