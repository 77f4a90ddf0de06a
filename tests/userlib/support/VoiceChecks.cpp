/*
 * Helpers for tests that check generated speech: a reading table to work from, a wait for one
 * entry's signal, and a decoder whose result can be measured by length and by pitch.
 */
#include "support/VoiceChecks.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <algorithm>

#include "audio/AudioFile.h"
#include "core/HanziPinyin.h"
#include "support/UserLibFixture.h"

bool WriteReadings(const UserLibFixture& fx) {
    return UserLibFixture::writeAll(fx.data(HanziPinyin::FileName()),
                                    QByteArray("房\tfang2\n子\tzi5\n老\tlao3\n鼠\tshu3\n你\tni3\n好\thao3\n"
                                               "房子\tfang2 zi5\n"));
}

bool WaitForEntry(qint64 id, QSignalSpy& spy) {
    // The signals already caught are searched before each wait, so an entry that finished earlier
    // is found at once. Signals for other ids only start another round.
    for (QDeadlineTimer limit(60000); !limit.hasExpired();) {
        for (const QList<QVariant>& args : std::as_const(spy))
            if (args.at(1).toLongLong() == id)
                return true;
        spy.wait(1000);
    }
    return false;
}

Decoded DecodeMp3(const QByteArray& mp3) {
    Decoded d;
    QTemporaryFile f;
    if (mp3.isEmpty() || !f.open())
        return d;
    f.write(mp3);
    // Closing flushes the bytes for the reader; the file stays on disk until f is destroyed.
    f.close();
    AudioFile r;
    if (!r.ReaderOpen(f.fileName(), AudioFile::Mp3))
        return d;
    d.rate = r.ReaderSampleRate();
    d.channels = r.ReaderChannels();
    for (QVector<qint16> block = r.ReaderRead(8192); !block.isEmpty(); block = r.ReaderRead(8192))
        d.samples += block;
    r.ReaderClose();
    return d;
}

double Decoded::crossingsPerSecond(double from, double to) const {
    if (!rate || !channels || to <= from)
        return 0.0;
    // The end is cut to the clip's length. For 0.5 to 1.0 s at 44100 Hz, a is 22050 and b at most
    // 44100; 500 rising crossings then give 500 * 44100 / 22050 = 1000 per second.
    const qsizetype a = qsizetype(from * rate), b = std::min(qsizetype(to * rate), samples.size() / channels);
    int n = 0;
    for (qsizetype i = a + 1; i < b; ++i)
        if (samples[(i - 1) * channels] < 0 && samples[i * channels] >= 0)
            ++n;
    return b > a ? n * double(rate) / double(b - a) : 0.0;
}
