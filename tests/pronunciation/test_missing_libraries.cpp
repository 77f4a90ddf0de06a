// MP3 reading and writing (libmpg123, LAME), the tempo change (SoundTouch) and the
// similarity score (FFTW under aubio) open their libraries at the first use. Each check runs in a child
// process whose library path puts a library without those functions first, as on a machine where they are
// missing: the calls fail as for a bad file, with a Chinese message where the learner sees one, and nothing
// crashes.
#include "audio/AudioFile.h"
#include "audio/Decoder.h"
#include "audio/Stretcher.h"
#include "pronunciation/logic/SimilarityScorer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace pronunciation;

namespace {

const char* const kHidden = "VK_TEST_LIBRARIES_HIDDEN";
const char* const kMp3 = "VK_TEST_MP3";

std::vector<float> tone(double hz, double seconds) {
    std::vector<float> v(std::size_t(seconds * SimilarityScorer::Rate));
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = float(0.5 * std::sin(2 * M_PI * hz * double(i) / SimilarityScorer::Rate));
    return v;
}

// One second of a tone as an MP3 file, through the writer.
bool writeMp3(const QString& path) {
    AudioFile w;
    w.WriterSetOutput(44100, 128, 1);
    if (!w.WriterCreate(path, AudioFile::Mp3))
        return false;
    w.WriterSetInput(1, 44100);
    QVector<qint16> block(44100);
    for (int i = 0; i < block.size(); ++i)
        block[i] = qint16(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
    return w.WriterWrite(block) && w.WriterClose();
}

} // namespace

class TestMissingLibraries : public QObject {
    Q_OBJECT
private slots:
    // With the libraries where they belong, the same calls work: the checks below see
    // the missing libraries, not a broken fixture.
    void librariesPresentWork() {
        if (qEnvironmentVariableIsSet(kHidden))
            QSKIP("the child's half");
        QTemporaryDir dir;
        const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
        QVERIFY(writeMp3(mp3));
        QFile f(mp3);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(DecodeAudio(f.readAll()).ok());
        const SimilarityScore s = SimilarityScorer().score(tone(220, 1), tone(220, 1));
        QVERIFY2(s.ok, qPrintable(s.error));
        QVERIFY(Stretcher::Available());
        QVERIFY(Stretcher::Make(44100, 2, -30.f));
    }

    void withoutTheLibraries() {
        if (qEnvironmentVariableIsSet(kHidden))
            QSKIP("the child's half");
        QTemporaryDir dir;
        for (const char* name :
             {"libmpg123.so.0", "libmp3lame.so.0", "libfftw3f.so.3", "libSoundTouchDll.so.1"})
            QVERIFY(QFile::copy(QStringLiteral(VK_ABSENT_LIBRARY), dir.filePath(QLatin1String(name))));
        const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
        QVERIFY(writeMp3(mp3));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), dir.path());
        env.insert(QLatin1String(kHidden), QStringLiteral("1"));
        env.insert(QLatin1String(kMp3), mp3);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childChecks")});
        QVERIFY(child.waitForFinished(120000));
        const QString out = QString::fromUtf8(child.readAll());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("PASS   : TestMissingLibraries::childChecks()")),
                 qPrintable(out));
    }

    void childChecks() {
        if (!qEnvironmentVariableIsSet(kHidden))
            QSKIP("run by withoutTheLibraries in a child process");
        // An MP3 file reads as an unreadable one.
        QFile f(qEnvironmentVariable(kMp3));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!DecodeAudio(bytes).ok());
        QVERIFY(!DecoderStream(bytes, DecoderStream::Backend::Mpg123).ok());
        AudioFile r;
        QVERIFY(!r.ReaderOpen(f.fileName(), AudioFile::Mp3));

        // No MP3 is written, and the writer says so.
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.mp3"));
        QVERIFY(!writeMp3(out));

        // No score, and the learner is told why, in Chinese.
        const SimilarityScore s = SimilarityScorer().score(tone(220, 1), tone(220, 1));
        QVERIFY(!s.ok);
        QVERIFY2(s.error.contains(QStringLiteral("评分组件缺失")), qPrintable(s.error));

        // No stretcher: the player then plays the sound at its own tempo.
        QVERIFY(!Stretcher::Available());
        QVERIFY(!Stretcher::Make(44100, 2, -30.f));
    }
};

QTEST_GUILESS_MAIN(TestMissingLibraries)
#include "test_missing_libraries.moc"
